#pragma once

#include "Base.h"

#include <QDate>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

// The years of work, each with its invoice counter. The main window's year selection reads the
// same table, so every post refreshes it.
class TfrmEsercizi : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmEsercizi(QWidget* parent = nullptr);

    void FormCreate() override;
    QWidget* PrimoControllo() override;
    QString NomeFileGriglia() override { return QStringLiteral("Esercizi.grd"); }
    QString NomeTabella() override { return QStringLiteral("ANNI"); }
    void QueryAfterPost(DatasetState Stato) override;

    // The calendar a new year is taken from.
    std::function<QDate()> Oggi = &QDate::currentDate;

    QLineEdit* eAnno;
    QLineEdit* eIncrementaleFatture;
    QLineEdit* eNoteBrevi;
    QPlainTextEdit* eNote;

private:
    void QueryNewRecord();
};

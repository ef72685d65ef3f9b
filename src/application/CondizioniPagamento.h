#pragma once

#include "Base.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// The payment terms: up to four instalments, each with its days, percentage and month-end flag.
class TfrmCondizioniPagamento : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmCondizioniPagamento(QWidget* parent = nullptr);

    void FormCreate() override;
    QWidget* PrimoControllo() override;
    QString NomeFileGriglia() override { return QStringLiteral("CondizioniPagamento.grd"); }
    QString NomeTabella() override { return QStringLiteral("CONDIZIONI_PAGAMENTO"); }

    QLineEdit* eDescrizione;
    std::array<QLineEdit*, 4> eGGRata{};
    std::array<QLineEdit*, 4> ePercRata{};
    std::array<QCheckBox*, 4> chkFineMeseRata{};
    QPlainTextEdit* eNote;

private:
    void QueryNewRecord();
};

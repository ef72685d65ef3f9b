#pragma once

#include "ArchivioGenericoBase.h"

class QLineEdit;
class QPlainTextEdit;

// The product's eleven code-and-description tables in one form, chosen by the archive number
// (the table's number in the product's table map).
class TfrmArchivioGenerico : public TfrmArchivioGenericoBASE {
    Q_OBJECT
public:
    explicit TfrmArchivioGenerico(QWidget* parent = nullptr);

    void ImpostaArchivio(int Archivio) override;
    QWidget* PrimoControllo() override { return FPrimoControllo; }
    QString NomeTabella() override { return FNomeTabella; }
    void QueryAfterPost(DatasetState Stato) override;

    QWidget* tsEstesa;
    QLineEdit* eDescrizioneEstesa;
    QPlainTextEdit* mDescrizioneEstesa;

private:
    QWidget* FPrimoControllo = nullptr;
    QString FNomeTabella;
    bool FInvia = false;
};

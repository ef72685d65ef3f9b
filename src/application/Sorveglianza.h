#pragma once

#include "ContenutiAzienda.h"

// "Archivio Programmi di Sorveglianza": the current company's health-surveillance plans of every
// year, each with its contents from the descriptions catalogue. The print button gives the plan's
// document.
class TfrmSorveglianza : public TfrmContenutiAzienda {
    Q_OBJECT
public:
    explicit TfrmSorveglianza(QWidget* parent = nullptr);

    void FormCreate() override;
    QString NomeFileGriglia() override { return QStringLiteral("Sorveglianza.grd"); }
    // The table map has no number of its own for the plans: they are announced as the inspections.
    QString NomeTabella() override { return QStringLiteral("AZIENDE_SOPRALLUOGHI"); }

    // A content takes its plan's year.
    void AziendeSorveglianzaDettNewRecord();

    Dataset* AziendeSorveglianzaDett = Dett;

protected:
    void StampaDocumento(const QString& SiglaAzienda, int Anno, int Codice) override;
};

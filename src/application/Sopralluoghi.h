#pragma once

#include "ContenutiAzienda.h"

// "Archivio Sopralluoghi": the inspections of the current company's work places, of every year.
// Each has its findings, taken from the descriptions catalogue, and the prescriptions the yearly
// health report takes over.
class TfrmSopralluoghi : public TfrmContenutiAzienda {
    Q_OBJECT
public:
    explicit TfrmSopralluoghi(QWidget* parent = nullptr);

    void FormCreate() override;
    QString NomeFileGriglia() override { return QStringLiteral("Sopralluoghi.grd"); }
    QString NomeTabella() override { return QStringLiteral("AZIENDE_SOPRALLUOGHI"); }

    Dataset* AziendeSopralluoghiDett = Dett;
    QWidget* tsPrescrizioni = nullptr;

protected:
    void StampaDocumento(const QString& SiglaAzienda, int Anno, int Codice) override;
};

// Moves the form to the company's inspection and shows its details; a missing one beeps. Refused
// with a warning while the form is changing a record.
void PosizionaSopralluogo(TfrmSopralluoghi* Form, const QString& Sigla, int Anno, int Codice);

#pragma once

#include "MansioniBase.h"

// "Archivio Mansioni": the generic duties that companies adopt, each with its risks and the exams
// each risk of the duty calls for. "Azioni" pushes a duty to chosen companies ("Sincronizza con
// aziende...") or lists where it is used.
class TfrmMansioni : public TfrmMansioniBase {
    Q_OBJECT
public:
    explicit TfrmMansioni(QWidget* parent = nullptr);

    void FormCreate() override;
    QString CampoRicercaLike() override { return QStringLiteral("DESCRIZIONE"); }
    QString NomeFileGriglia() override { return QStringLiteral("Mansioni.grd"); }
    QString NomeTabella() override { return QStringLiteral("MANSIONI"); }
    QWidget* PrimoControllo() override;
    QString TitoloStampa() override;
    QString CampiStampaTabellare() override;
    QString CampiStampaDettagli() override;
    void DsStateChanged(DatasetState Stato) override;
    void mnuSincronizzaMansioniClick(QObject* Sender) override;

    Dataset* MansioniRischi;
    Dataset* MansioniRischiEsami;
    Dataset* MansioniUpdAziende;
    Dataset* InfoUtilizzi;
    QLineEdit* eDescrizione;
};

// Moves the form to the duty and shows its details; a missing one beeps. Refused with a warning
// while the duty is being changed.
void PosizionaMansione(TfrmMansioni* Form, int CMansione);

#pragma once

#include "DialogNecessari.h"

class QToolButton;

// "Vaccinazioni necessarie": the vaccines a worker needs, with where the worker stands with each
// (last vaccination, days since, next date, days late). "Aggiungi vaccino corrente" records the
// vaccine shown in the vaccinations form that owns the dialog: in the vaccination being changed,
// else in a new one of the dialog's worker.
class TdlgVacciniNecessari : public TdlgNecessariBASE {
    Q_OBJECT
public:
    explicit TdlgVacciniNecessari(QWidget* parent = nullptr);

    QString CampoRicercaLike() override { return QStringLiteral("DES_VACCINO"); }

    // The list of the worker's vaccines, the vaccination Vaccinazione not counted, shown modally.
    void MostraVacciniNecessari(const QString& SiglaAzienda, int Lavoratore, int Vaccinazione);
    // The same without showing.
    void ImpostaVaccinazione(const QString& SiglaAzienda, int Lavoratore, int Vaccinazione);
    void btnAggiungiTuttiClick(QObject* Sender);
    void OperazioneClick(QObject* Sender) override { btnAggiungiTuttiClick(Sender); }

    Dataset* AziendeLavTrovaVaccini = nullptr;
    QToolButton* btnAggiungiTutti = nullptr;
    QToolButton* btnAggiungiVaccino = nullptr;
    QToolButton* btnEliminaVaccino = nullptr;
    QToolButton* btnEliminaTutti = nullptr;

private:
    QString FSigla;
    int FLavoratore = 0;
};

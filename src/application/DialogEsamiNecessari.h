#pragma once

#include "DialogNecessari.h"

// "Esami necessari": the exams a visit's worker needs, with where the worker stands with each
// (last time done, days since, due date, days late), added to the visit or removed from it all at
// once or one at a time. Each button's procedure commits at once, and the visits form that owns
// the dialog shows the visit's exams again.
class TdlgEsamiNecessari : public TdlgNecessariBASE {
    Q_OBJECT
public:
    explicit TdlgEsamiNecessari(QWidget* parent = nullptr);

    QString CampoRicercaLike() override { return QStringLiteral("DES_ESAME"); }

    // The list of the worker's exams for the visit, shown modally.
    void MostraEsamiNecessari(const QString& SiglaAzienda, int Lavoratore, int Visita);
    // The same without showing: the list opened for the visit.
    void ImpostaVisita(const QString& SiglaAzienda, int Lavoratore, int Visita);
    void btnAggiungiTuttiClick(QObject* Sender);
    void OperazioneClick(QObject* Sender) override { btnAggiungiTuttiClick(Sender); }

    Dataset* AziendeLavVisiteTrovaEsami = nullptr;
    QToolButton* btnAggiungiTutti = nullptr;
    QToolButton* btnAggiungiEsame = nullptr;
    QToolButton* btnEliminaEsame = nullptr;
    QToolButton* btnEliminaEsami = nullptr;

private:
    // Runs one of the procedures on the visit; C_ESAME when Esame is valid. False on a failure,
    // which the application's handler has shown.
    bool Esegui(const QString& Procedura, const QVariant& Esame, bool ConEsame);

    QString FSigla;
    int FLavoratore = 0;
    int FVisita = 0;
};

#pragma once

#include "dialogSelezioneMultiplaBase.h"

class Dataset;
class DbTransaction;
class QDateEdit;
class QLabel;
class QToolButton;
class QWidget;

// "Sincronizzare con i lavoratori...": the workers of a company, or in its visits mode the visits
// of the company's workers (the last of each, or with "Tutte le visite" and "Cerca" every visit of
// a period). Both read the line SIGLAAZIENDA.
class TdlgSelezioneLavoratori : public TdlgSelezioneMultiplaBASE {
    Q_OBJECT
public:
    explicit TdlgSelezioneLavoratori(QWidget* parent = nullptr);

    // The CODICE of each ticked worker.
    bool Seleziona(QStringList& Parametri) override;
    // Modo 0 is Seleziona; Modo 1 lists visits and answers "C_LAVORATORE_C_VISITA" for each
    // ticked one. A worker without visits is listed but cannot be ticked.
    bool SelezionaVisite(int Modo, QStringList& Parametri);

    DbTransaction* Tran = nullptr;
    Dataset* Query;
    Dataset* qryAziendeLavorTrovaUltVisita;
    Dataset* qryAziendeLavorTrovaTutteVisite;
    QToolButton* btnSelezionaTutteVisite;
    QWidget* pnlPeriodo; // the second row of Panel2
    QLabel* lblDal;
    QDateEdit* dtpDal;
    QLabel* lblAl;
    QDateEdit* dtpAl;
    QToolButton* btnTrovaTutteVisite;

public slots:
    void btnSelezionaTutteVisiteClick();
    void btnTrovaTutteVisiteClick();

private:
    void createControls();
    void layoutControls();
    void connectSignals();
    // One item per visit row of the query, open with its parameters.
    void AggiungiVisite(Dataset& query);

    QString FSiglaAzienda; // of the visits mode
};

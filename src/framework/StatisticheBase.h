#pragma once

#include "NucleoElenco.h"
#include "RegistroQuery.h"

#include "db/AbstractDataset.h"

#include <QVariantList>

class AbstractDataset;
class Dataset;
class QPushButton;
class TKXCaptionPanel;

// The read-only summaries: a grid over one query (normally a selectable procedure) that the
// product writes, a filters panel it fills, "Visualizza" (bound by the product) and "Stampa", the
// row count in the status bar with optional totals of the product's (SelectTotali, kept open in
// qryTotali while FTotaliAperti), incremental search, the search bar's filter with "Annulla
// filtro", and a list print without confirmation. Opened like the archive forms: created, stored,
// then initialised (TfrmNucleoElenco::Inizializza runs FormCreate).
class TfrmStatisticheBASE : public TfrmNucleoElenco {
    Q_OBJECT
public:
    explicit TfrmStatisticheBASE(QWidget* parent = nullptr);
    ~TfrmStatisticheBASE() override;

    void FormCreate() override;

    // ---- Virtual operations -------------------------------------------------------------------
    // Focused when the query enters search, edit or insert.
    virtual QWidget* PrimoControllo() { return nullptr; }
    // The select list of the count and totals, "SELECT COUNT(*) AS CNT" and the product's sums.
    virtual QString SelectTotali() { return QStringLiteral("SELECT COUNT(*) AS CNT"); }
    virtual AbstractDataset* DatasetStampa();
    virtual int DimensioneFont() { return 8; }
    virtual QString EspressioneGruppo() { return {}; }
    virtual bool Cornice() { return true; }
    virtual QString Margini() { return {}; }
    virtual bool NascondiZeri() { return false; }
    virtual bool RigheOrizzontali() { return true; }
    virtual QString CampiStampa() { return {}; }
    virtual QString IntestazioniStampa() { return {}; }
    virtual bool Orizzontale() { return false; }
    virtual QString TotaliStampa() { return {}; }
    virtual QString TitoloGrande() { return {}; }
    virtual QString TitoloStampa() { return {}; }
    void AggiornaNumeroRighe() override;
    // The change broadcast: the registered queries of the table are brought up to date.
    virtual void RefreshDS(int Tabella, int Stato);
    virtual void SetModalitaSchermate(int Valore) { FModalitaSchermate = Valore; }
    virtual int GetModalitaSchermate() { return FModalitaSchermate; }

    // A filter, its label and its control at their own widths, after the ones before on their
    // line; one that would pass the form's width starts a new line of pnlFiltri.
    void AggiungiFiltro(QWidget* Etichetta, QWidget* Controllo);

    void RegistraQuery(Dataset* Query, int Tabella) { FQueryRegistrate.Registra(Query, Tabella); }
    void SvuotaQueryRegistrate() { FQueryRegistrate.Svuota(); }

    // ---- Event handlers -----------------------------------------------------------------------
    void FormActivate() override;
    void DsStateChanged(DatasetState Stato);
    void btnStampaClick();

    // ---- Components ---------------------------------------------------------------------------
    Dataset* Query = nullptr;
    TKXCaptionPanel* pnlFiltri = nullptr;
    // The body of pnlFiltri, parent of the products' filter controls (placed by AggiungiFiltro).
    QWidget* pnlFiltriCorpo = nullptr;
    TKXCaptionPanel* pnlOperazioni = nullptr;
    QPushButton* btnVisualizza = nullptr;
    QPushButton* btnStampa = nullptr;

protected:
    void ApriSorgenti() override;
    void FormClose(TCloseAction& Action) override;
    bool event(QEvent* event) override;

    bool FTotaliAperti = false;

private:
    // The main window is told once that the form is gone: at its close or its destruction.
    void Distruggi();

    TRegistroQuery FQueryRegistrate;
    int FModalitaSchermate = 0;
    bool FDistrutta = false;
};

#pragma once

#include "FormArchivio.h"
#include "ModalAndMDIForm.h"

#include <QString>
#include <QVariantList>

class DataSource;
class Dataset;
class DbGrid;
class DbTransaction;
class IncSearch;
class NavigationBar;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class SearchBar;
class TfrmMasterBASE;
class UpdateBar;

// What every form built around a list grid shares: the archive forms (TfrmArchivioCore) and the
// lookup and read-only lists (TfrmElencoCore). Its own transaction Tran with the scratch queries of
// the row count and the prints; the panels, top-down: the filter notice (pnlFiltro, hidden), the
// bars on Ds (pnlMaster), the descendant's body, the status bar with the row counter and the
// progress bar (hidden); the incremental search (pnlRicerca) and the grid on Ds, which the body
// places; the print menu; Enter moving between controls; and close through the main window's
// services, which saves the grid layout.
//
// The forms with a list page and a detail page (list/detail archives, lookup and read-only lists)
// build them with CreaPagine; on a single-page archive those members stay null.
class TfrmNucleoElenco : public TModalAndMDIForm {
    Q_OBJECT
public:
    explicit TfrmNucleoElenco(QWidget* parent = nullptr);

    // The second phase of the creation: the grid's look, the data sets (ApriSorgenti), the bars
    // hidden when the forms use the main window's, and the grid layout.
    virtual void FormCreate();
    // The second phase for ApriForm: FormCreate of a list form (archive, summary), nothing for others.
    static void Inizializza(QWidget* form, const QVariantList& valori);

    // ---- Virtual operations -------------------------------------------------------------------
    // The grid-layout file (GestioneGriglie); empty: none.
    virtual QString NomeFileGriglia() { return {}; }
    // The main data set's table as the product's table map knows it.
    virtual QString NomeTabella() = 0;
    // The form's data sources, Ds first; descendants append their detail sources.
    virtual bool ElencoDataSource(TDSrcArray& Elenco);
    // The controls in which Enter keeps its own meaning.
    virtual void ControlliSenzaInvio(TControlsArray& Controlli) { Controlli.clear(); }
    // The list's database query, which the row counter counts and the similarity search filters:
    // the data set of Ds when it is one.
    virtual Dataset* QueryElenco() const;
    // Counts the list's rows on the server and shows the number.
    virtual void AggiornaNumeroRighe();
    // The column of the similarity search.
    virtual QString CampoRicercaLike() { return QStringLiteral("DESCRIZIONE"); }
    // Tells the main window which data source the shared bars serve.
    virtual void AttivaDataSource(DataSource* Sorgente);

    TfrmMasterBASE* GetMaster() const;

    // ---- Event handlers -----------------------------------------------------------------------
    // The form came in front: the main window calls it (TfrmMasterBASE::BarreAllaFinestraInVista).
    virtual void FormActivate() {}
    void btnRicercaLikeClick(QObject* Sender);
    // "Annulla filtro": the search criteria dropped, back on the row shown (else the first).
    void btnAnnullaFiltroClick();
    void btnUscitaClick() { close(); }

    // ---- Components ---------------------------------------------------------------------------
    DbTransaction* Tran = nullptr;
    DataSource* Ds = nullptr;
    Dataset* qryTotali = nullptr;
    Dataset* qryStampa = nullptr;
    QWidget* pnlMaster = nullptr;
    NavigationBar* NavBar = nullptr;
    UpdateBar* UpdBar = nullptr;
    SearchBar* SrchBar = nullptr;
    QWidget* pnlFiltro = nullptr;
    QLabel* lblFiltroN = nullptr;
    QToolButton* btnAnnullaFiltro = nullptr;
    QWidget* pnlRicerca = nullptr;
    ::IncSearch* IncSearch = nullptr;
    DbGrid* Griglia = nullptr;
    QStatusBar* FriendlyStatusBar1 = nullptr;
    QLabel* lblNumRighe = nullptr;
    QLabel* stNumRighe = nullptr;
    QProgressBar* ProgBar = nullptr;
    // "Scheda" (hidden unless a descendant shows it), "Tabellare", "Dettagli"; no handlers here.
    QMenu* pupStampa = nullptr;
    QAction* mnuStampaScheda = nullptr;
    QAction* mnuStampaTabellare = nullptr;
    QAction* mnuStampaDettagli = nullptr;
    // The form's page control; CreaPagine makes it the list and detail pages.
    QTabWidget* PageC = nullptr;
    QWidget* tsElenco = nullptr;
    QWidget* tsDettagli = nullptr;
    QLineEdit* eRicercaLike = nullptr;
    QToolButton* btnRicercaLike = nullptr;
    QToolButton* btnAnnullaFiltroDescr = nullptr;

protected:
    // The form's body, between the bars and the status bar.
    void ImpostaCorpo(QWidget* Corpo);
    QVBoxLayout* LayoutForm() const { return FLayout; }
    // The page control PageC: tsElenco "&Elenco" with the search panel above the grid, and
    // tsDettagli "&Dettagli"; the similarity search ("Estesa") joins the search panel.
    void CreaPagine();
    // pnlFiltro shows exactly while the data set of Ds applies a search criterion.
    void AggiornaFiltro();
    // The row counter after a state change of Ds: counted again only when rows came or went since
    // the last count (an insert or a delete written while modifying); entering or saving an edit,
    // or cancelling, keeps the number shown.
    void AggiornaNumeroRigheCambiate();
    // The data sets opened at create; none here: a list's caller chooses its data set.
    virtual void ApriSorgenti() {}

    bool FormCloseQuery() override;
    // The main window's answer; unless caNone the grid layout is saved.
    void FormClose(TCloseAction& Action) override;

private:
    // The rows of Ds were read again or one came or went (open, refresh, search, a new master row,
    // an insert or a delete written): counted at once in browse, else when the change ends.
    void RigheReimpostate();

    QVBoxLayout* FLayout = nullptr;
    bool FContoScaduto = false;
};

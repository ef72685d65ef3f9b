#pragma once

#include "FormArchivio.h"
#include "ModalAndMDIForm.h"

#include <QString>

#include "db/AbstractDataset.h"

class DataSource;
class Dataset;
class DbGrid;
class DbTransaction;
class IncSearch;
class NavigationBar;
class QAction;
class QEventLoop;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class QToolButton;
class SearchBar;
class TfrmMasterBASE;
class UpdateBar;

// What the lookup windows (TfrmZoomBASE) and the read-only lists (TfrmInfoBASE) share: a tool
// window with the list page (grid, incremental and similarity search), an optional detail page,
// the hidden filter notice and status bar, Enter moving between controls, and close through the
// main window's services. Nothing is edited here: the data set of Ds is chosen at run time, by the
// descendant or by the caller, on the form's own transaction Tran.
//
// Created in two phases: construct, then FormCreate, which asks the virtual MostraDettagli.
class TfrmElencoCore : public TModalAndMDIForm {
    Q_OBJECT
    Q_PROPERTY(int Quale READ Quale WRITE SetQuale)
public:
    explicit TfrmElencoCore(QWidget* parent = nullptr);
    ~TfrmElencoCore() override;

    virtual void FormCreate();
    // Shows the form modally and answers ModalResult once it is closed or hidden.
    int ShowModal();
    int ModalResult = 0;

    // A kind number: which catalogue a lookup window lists; the caller's own for a list.
    int Quale() const { return FQuale; }
    void SetQuale(int Valore) { FQuale = Valore; }

    // ---- Virtual operations -------------------------------------------------------------------
    // The column of the similarity search.
    virtual QString CampoRicercaLike() { return QStringLiteral("DESCRIZIONE"); }
    virtual bool ElencoDataSource(TDSrcArray& Elenco);
    // The grid-layout file (GestioneGriglie); empty: none.
    virtual QString NomeFileGriglia() { return {}; }
    virtual QString NomeTabella() = 0;
    virtual void AggiornaNumeroRighe();
    virtual void AttivaDataSource(DataSource* Sorgente);
    // False: the list alone, without page tabs.
    virtual bool MostraDettagli() { return false; }

    TfrmMasterBASE* GetMaster() const;
    // The data set of Ds when it is a database query.
    Dataset* QueryElenco() const;

    // ---- Event handlers -----------------------------------------------------------------------
    virtual void FormActivate() {}
    void DsStateChanged(DatasetState Stato);
    void GrigliaDblClick();
    void btnRicercaLikeClick(QObject* Sender);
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
    QTabWidget* PageC = nullptr;
    QWidget* tsElenco = nullptr;
    QWidget* tsDettagli = nullptr;
    QWidget* pnlRicerca = nullptr;
    ::IncSearch* IncSearch = nullptr;
    QLineEdit* eRicercaLike = nullptr;
    QToolButton* btnRicercaLike = nullptr;
    QToolButton* btnAnnullaFiltroDescr = nullptr;
    DbGrid* Griglia = nullptr;
    QWidget* pnlFiltro = nullptr;
    QToolButton* btnAnnullaFiltro = nullptr;
    QStatusBar* FriendlyStatusBar1 = nullptr;
    QLabel* stNumRighe = nullptr;
    QProgressBar* ProgBar = nullptr;
    QMenu* pupStampa = nullptr;
    QAction* mnuStampaScheda = nullptr;
    QAction* mnuStampaTabellare = nullptr;
    QAction* mnuStampaDettagli = nullptr;

protected:
    bool FormCloseQuery() override;
    void FormClose(TCloseAction& Action) override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int FQuale = 0;
    QEventLoop* FCicloModale = nullptr;
};

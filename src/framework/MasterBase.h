#pragma once

#include "FunzioniBase.h"
#include "ModalAndMDIForm.h"
#include "OpzioniProgramma.h"
#include "VoceMenu.h"

#include <QDate>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

class AbstractDataset;
class DataSource;
class Dataset;
class DbConnection;
class DbTransaction;
class DatasetActions;
class IniFile;
class NavigationBar;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;
class SearchBar;
class TMessaggio;
class TfrmAvvisi;
class TfrmNucleoElenco;
class UpdateBar;
class QMdiArea;
class QMenuBar;
class QMouseEvent;
class QStatusBar;
class QTabBar;
class QTimer;
class QToolBar;
class TBalloon;
class TBalloonControl;
class TDwnExpandPanel;
class TQZScrollingText;
class TOutlookBar;
class QTreeWidget;
class QTreeWidgetItem;
namespace fb { class Error; struct ConnectionParams; }
namespace Manutenzione { struct TArchivio; struct TCredenziali; }
class TAnimationThread;
class TDMPumperBase;

// How a user command meets the command gate (see AccessoComando).
enum class TAccessoComando {
    Controllato,               // refused while Occupato
    Libero,                    // runs without the gate
    SoloOccupato,              // tests only the busy flag and does not mark a running command
    LiberoSenzaConnessione,    // the gate, skipped while the connection has failed
};

// A form class as the hooks answer it: a factory that makes a new form with the given owner.
// An empty one is "no class".
using TClasseForm = std::function<QWidget*(QWidget* owner)>;

// The framework's main window: the program's one MDI parent. It connects to the archive, runs the
// archive's initialisation and update procedures after every connection, keeps the current company
// and year, the program parameters and the settings, runs the login cycle and asks before the
// program ends. What is product specific it asks its hooks, which the product's main window
// overrides.
//
// Created in two phases: construct, store into the form variable, then FormCreate(), so that the
// hooks FormCreate calls dispatch to the product's overrides. FormShow runs at the first show.
class TfrmMasterBASE : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMasterBASE(QWidget* parent = nullptr);
    ~TfrmMasterBASE() override;

    void FormCreate();

    // The program parameters, copied out and in whole.
    TParametriProgramma GetParametri() const { return FParametri; }
    void SetParametri(const TParametriProgramma& parametri) { FParametri = parametri; }
    const TParametriConnessione& ParametriConnessione() const { return FConnessione; }

    // Connects with the connection parameters; on failure shows the connection-error dialog.
    void Connetti();
    bool CicloLogin();
    // The error event of the connection: a failed connection, or an error of a command on a live
    // one. It shows the error balloon; the caller still fails.
    void ConnError(const QStringList& righe);
    // Every exception that reaches the event loop.
    void AppException(const std::exception& e);

    // Read at the first show / written at close.
    void LeggiOpzioni();
    void ScriviOpzioni();
    // The background picture of the MDI area from [INIZIALE] SFONDO; none when it is empty.
    void CaricaSfondo(const IniFile& ini);
    // Set when the user options changed the server or the path: the path is not written at close.
    void SetNonSalvarePercorso(bool nonSalvare) { FNonSalvarePercorso = nonSalvare; }

    // The current company and year, as the status bar shows them.
    QString GetAziendaCorrente() const;
    int GetAnnoCorrente() const;
    bool AziendaAnnoMancanti() const;
    bool Pronto() const { return FPronto; }
    bool OperazioneInCorso() const { return FOperazioneInCorso; }
    // Why the last archive maintenance failed, in the user's words; empty when it did not say.
    const QString& CausaErrore() const { return FCausaErrore; }
    // Why the last connection failed, in the user's words; empty when it did not fail or the
    // engine told no known cause.
    const QString& CausaConnessione() const { return FCausaConnessione; }
    // The failure of a maintenance in an error box: the text, then its cause, which is then spent.
    void MostraErroreManutenzione(const QString& testo);
    // A restore's outcome, as the menu and the connection error dialog tell it.
    void MostraEsitoRipristino(bool riuscito);
    // While it lives the program is busy, as in an archive operation: commands wait and the program
    // does not close. For work that lets the windows paint meanwhile.
    class TOperazioneInCorso {
    public:
        explicit TOperazioneInCorso(TfrmMasterBASE* master);
        ~TOperazioneInCorso();
        TOperazioneInCorso(const TOperazioneInCorso&) = delete;
        TOperazioneInCorso& operator=(const TOperazioneInCorso&) = delete;

    private:
        QPointer<TfrmMasterBASE> FMaster;
        bool FPrima = false;
    };

    // The hooks, in the order of the original's virtual table.
    virtual void Riservato1() {}
    virtual void Riservato2() {}
    virtual void Riservato3() {}
    virtual void DopoAvvio() {}
    virtual void DopoLogin();
    virtual void AbilitaMenu();
    virtual ProtocolloConnessione GetProtocollo();
    virtual bool UsaAggiornamentiCustom() { return false; }
    virtual QVariant GetParametroAggiornamentiCustom(int indice);
    virtual int Riservato4() { return -1; }
    virtual QString Riservato5() { return {}; }
    virtual QString GetCampoSiglaAzienda() { return QStringLiteral("SIGLA"); }
    // Tables whose rows go into a new archive; empty: every table.
    virtual QStringList GetTabelleNuovoArchivio() { return {}; }
    // The catalogues the initial archive fills as a start: in a new or converted archive the
    // rows the current archive has of them take their place.
    virtual QStringList GetCataloghiIniziali() { return {}; }
    // Whether the data pump copies the table into a new archive.
    virtual bool FiltroTabellaPump(QObject* sender, const QString& nomeTabella);
    virtual void Riservato6() {}
    virtual void Riservato7() {}
    virtual bool ApriOperatori() { return true; }
    virtual void ApriDataSetArray(const QList<AbstractDataset*>& dataSets);
    virtual void SetModalitaSchermate(int valore);
    virtual int GetModalitaSchermate() { return FModalitaSchermate; }
    virtual bool Login();
    // Archive maintenance: backup and restore, compaction, new, open and converted archives.
    virtual bool CopiaSicurezza(const QString& modo, int metodo);
    virtual bool CompattaArchivio();
    virtual bool CreaNuovoArchivio(const QString& nomeFile, int soloStruttura);
    virtual bool ApriArchivio(const QString& nomeFile);
    virtual bool ConvertiArchivio(const QString& riferimento, const QString& vecchio, const QString& nuovo);
    // The date of the newest backup in the backup folder; false when there is none.
    bool DataUltimaCopia(QDate& Data);
    // After login: an administrator is told when the newest backup is too old, or missing.
    void ControlloCopiaSicurezza();
    // Today, for the backup names and the reminder.
    std::function<QDate()> Oggi = [] { return QDate::currentDate(); };
    virtual int GetNumeroTabella(const QString& nomeTabella) = 0;
    virtual QString GetTabellaValoriDefault() { return QStringLiteral("VALORIDEFAULT"); }
    virtual Dataset* GetQueryValoriDefault() { return ValoriDefault; }
    virtual bool UsaModelli() { return false; }
    virtual bool UsaAziende() { return true; }
    virtual bool UsaAnni() { return true; }
    virtual TClasseForm ClasseOpzioni() = 0;
    virtual TClasseForm ClasseSelezioneAziendaAnno() = 0;
    virtual TClasseForm ClasseSelezioneAnno() = 0;
    virtual TClasseForm ClasseSelezioneAzienda() = 0;
    virtual TClasseForm ClasseMenu() = 0;
    virtual TClasseForm ClassePrimoAvvio() = 0;
    virtual TClasseForm ClasseSelezioneUtente() = 0;
    virtual TClasseForm ClasseStampaAnagrafica() = 0;
    virtual QWidget* GetFormAbout() = 0;
    virtual TClasseForm ClasseZoom() = 0;
    virtual TClasseForm ClasseOperatori() = 0;
    virtual TClasseForm ClasseGestioneArchivio();
    virtual TClasseForm ClasseAppunti();
    virtual QWidget* GetAppunti() { return FFormAppunti; }
    virtual TClasseForm ClasseArchivioSupporto();
    virtual QWidget* GetFormZoom(int tipo);
    virtual void RilasciaFormZoom(QWidget* form);
    virtual QWidget* GetFormFastReport() = 0;
    virtual QWidget* GetFormRTFReport() = 0;
    virtual QString GetTitolo() = 0;
    virtual int GetCodiceProgramma() = 0;
    virtual QString GetNomeProgramma() = 0;
    virtual QString GetVersione() = 0;
    virtual QString GetFileHelp() = 0;
    virtual bool VerificaAziendaAnno() { return AziendaAnnoMancanti(); }
    virtual QString GetIntestazioneStampe() { return QStringLiteral("DATIAZIENDA"); }
    // Folders end with '/'.
    virtual QString GetCartellaModelliBase();
    virtual QString GetCartellaModelli();
    // The user's copy in Modelli first, then the shipped one; where neither exists, the shipped
    // one's place, which a document made from it names as missing.
    virtual QString GetFileModello(const QString& nomeFile);
    // Modelli when it exists, else ModelliBase when that exists, else attiva unchanged.
    virtual QString GetCartellaModelliAttiva(const QString& attiva);
    virtual QString GetCartellaDocumenti();
    // The first main-menu item, depth first, whose caption without '&', trimmed, equals the text
    // without regard to case.
    virtual QAction* TrovaVoceMenu(const QString& caption);
    virtual QString GetFileManuale() { return QStringLiteral("Manuale.PDF"); }
    virtual QString ElaboraTesto(const QString& testo) { return testo; }
    // "3.2 - 15/01/2008".
    virtual QString FormattaVersioneDB(int major, int minor, const QDate& data);
    virtual bool DebugAttivo() { return false; }
    virtual int ContaAvvisi() { return 0; }
    virtual TAvviso GetAvviso(int indice);
    virtual bool UsaLogin() { return true; }
    virtual bool AggiungiAppunto(int tabella, int quantita, const QString& descrizione, const QString& dati);
    // Copies the current row's columns, but the excluded ones (one name a line), into the
    // destination's edit buffer; false without raising at the first column that cannot be copied.
    virtual bool CopiaCampi(const AbstractDataset& origine, AbstractDataset& destinazione, const QString& esclusi);
    virtual bool CreaArchivioIniziale();
    virtual bool CreaBarre();
    virtual QString GetCartellaStampe();
    virtual void MemorizzaUtente();

    // Shows the menu item with the caption of the debug item exactly when the flag is set.
    void SetDebug(bool attivo);

    // ---- Services for child forms -------------------------------------------------------------
    // The command gate: commands are refused until the login was accepted, while a long operation
    // or the start-up procedures run, and while the program closes without asking. A running
    // command does not close it, so a command may start another. A command that passes checks the
    // connection first: an attachment the server dropped unseen is attached again, so the command
    // runs on the new one.
    bool Occupato() const;
    bool IniziaComando();
    // As the command's kind asks: the tools' commands pass Libero themselves.
    bool IniziaComando(TAccessoComando accesso);
    void FineComando();
    // The kind of the command of a main-menu caption ('&' and blanks around ignored).
    static TAccessoComando AccessoComando(const QString& caption);

    // Nestable lock of the MDI area's painting.
    void BloccaRidisegno();
    void SbloccaRidisegno();

    using TInizializzaForm = std::function<void(QWidget* form, const QVariantList& valori)>;
    // One window per form variable: creates the form only when Riferimento is empty (it is stored
    // there before Inizializza runs, and clears itself when the form goes), else brings it forward.
    template <class T>
    void ApriForm(QPointer<T>& Riferimento, const TClasseForm& Classe, const QVariantList& Valori = {},
                  const TInizializzaForm& Inizializza = {}, QObject* Sender = nullptr)
    {
        ApriFormIn(Riferimento.data(), [&Riferimento](QWidget* form) { Riferimento = dynamic_cast<T*>(form); }, Classe,
                   Valori, Inizializza, Sender);
    }
    // Connects when needed, then opens the data sets in the order given.
    void ApriDataSets(QObject* Sender, const QList<DataSource*>& DataSources);

    // The shared bars serve this data source (none: the bars are disabled).
    void ImpostaDataSourceBarre(DataSource* dataSource);
    DataSource* DsPnlBars() const;
    void AggiornaToolBarMini();

    // Brings an open child form to the front as the active one, as its tab does.
    void AttivaForm(QWidget* Form);
    // The form the main window shows in front: the current sub-window, or the embedded form of the
    // work panel; none while it is minimised.
    QWidget* FormInVista() const;
    // A child form's activation, close query, close and destruction handlers call these.
    void FormAttivata(QWidget* Sender, DataSource* dataSource);
    bool ConfermaChiusura(QWidget* Sender, const QList<DataSource*>& DataSources);
    // Each window with a change still pending (a form, a lookup window) asks its own close
    // question, brought in front, as before the program closes or the forms' data sets are closed;
    // then Conferma, when given, asks for the whole operation. False as soon as one is refused,
    // which keeps every change; the changes agreed to are dropped only once all agreed.
    bool ConfermaChiusuraFinestre(const std::function<bool()>& Conferma = {});
    // The close question of a window (its caption names it) that drops its data set's pending
    // change (edit, insert or delete) only when the user agrees; agreed, the change is cancelled.
    static bool ConfermaAnnullamento(AbstractDataset& Dati, const QString& Finestra = {});
    TCloseAction ChiusuraForm(QWidget* Sender, const QList<DataSource*>& DataSources);
    void FormDistrutta(QWidget* Sender);
    // The form of a tab of MDITab.
    QWidget* FormDelTab(int indice) const;

    // Refreshes, on every other open form, the queries that read the table.
    void AggiornaForms(QWidget* Escluso, const QString& NomeTabella);
    // An archive form refreshes its own transaction's queries; any other form those of the given one.
    void AggiornaDataSetForm(QWidget* Form, DbTransaction* Transazione, const QString& NomeTabella);

    QString GetRagioneSocialeAzienda() const;
    // Closes every lookup form still open.
    void ChiudiFormZoom();
    // A new query on the data set's transaction with its SQL; the caller frees it.
    Dataset* ClonaQuery(const Dataset* dataSet);
    void MostraAppunti();
    // Chooses another archive and connects to it; true when it is open.
    bool SelezionaArchivio();
    // Runs the program with its arguments (never through a shell) and waits for it, keeping the
    // event loop alive. Answers its exit code; -1 when it could not start or crashed.
    int EseguiProcesso(const QString& programma, const QStringList& argomenti);
    // Depth first, the item before its sub-items: the first whose caption without '&', trimmed,
    // equals Testo exactly.
    static QAction* TrovaSottoVoce(QAction* Voce, const QString& Testo);
    // A click on the side bar's item or a double click on the tree's node: the main-menu command
    // under the top-level item of the page (or parent node) caption.
    void OutlookItemClick(const QString& pagina, const QString& voce);
    void TreeViewDblClick(const QString& padre, const QString& nodo);
    // The side bar's pages, the tree and the toolbar rows, from the main menu (CreaBarre). The page
    // bar and the tree leave out "Finestre" and "?", the rows also "Strumenti" and "Amministrazione";
    // the user tools' submenu and the separators appear in none of them.
    void CreaBarraOutlook();
    void CreaAlbero();
    void CreaToolbars();
    // A tool button at the right end of the row.
    static QToolButton* NuovoBottone(QToolBar* barra);
    // The page bar or the tree, as the sender (the style items or buttons) asks; the panel is 180
    // wide with the pages, 360 with the tree.
    void mnuStileOutlookClick(QObject* Sender);
    void pnlBarraExpanded();
    void pnlBarraCollapsed();
    // Refuses every collapse: the tree stays expanded.
    static bool TreeViewCollapsing(QTreeWidgetItem* nodo);
    // The open child forms by window mode: MDI children, or the tab forms in modes 2 and 5.
    QList<QWidget*> FormFigli() const;

    void pnlBarsDblClick();
    void pnlHelpDblClick();
    void btnNascondiPnlHelpClick(QObject* Sender);
    void AggiornaContatoreAvvisi();
    // Checks the notices (unless busy) and drops their panel down.
    void btnAvvisiClick();
    // The notices form in pnlAvvisiContenitore.
    TfrmAvvisi* FormAvvisi() const;

    NavigationBar* NavBar = nullptr;
    UpdateBar* UpdBar = nullptr;
    SearchBar* SrchBar = nullptr;
    QToolButton* btnAvvisi = nullptr;
    QLabel* stAvvisi = nullptr;
    QFrame* pnlAvvisiContenitore = nullptr;
    DatasetActions* actBars = nullptr;
    QAction* IB_ActionEdit = nullptr;
    QAction* IB_ActionNew = nullptr;
    QAction* IB_ActionDelete = nullptr;
    QAction* IB_ActionPost = nullptr;
    QAction* IB_ActionCancel = nullptr;
    QAction* IB_ActionRefresh = nullptr;
    QAction* IB_ActionSearchSearch = nullptr;
    QAction* IB_ActionFirst = nullptr;
    QAction* IB_ActionPrior = nullptr;
    QAction* IB_ActionNext = nullptr;
    QAction* IB_ActionLast = nullptr;
    QAction* A_Taglia = nullptr;
    QAction* A_Copia = nullptr;
    QAction* A_Incolla = nullptr;
    QAction* A_AggiornaLU = nullptr;
    QMenu* pupAzioniDB = nullptr;
    QMenu* pupMDITab = nullptr;
    QPointer<QWidget> FFormMenuSchede; // the form of the tab pupMDITab was opened on
    QToolButton* btnNascondiPnlHelp = nullptr;
    QToolButton* btnMiniCount = nullptr;
    // ---- end of the services for child forms -------------------------------------------------

    // The layout, named as the form names its components.
    QMenuBar* MainMenu = nullptr;
    QWidget* pnlAbout = nullptr;
    TQZScrollingText* ScrTxt = nullptr;
    QWidget* pnlBars = nullptr;
    QLabel* pnlInfo = nullptr;
    QWidget* ControlBar = nullptr; // holds the toolbar rows built from the menu
    QToolBar* ToolBarMini = nullptr;
    TDwnExpandPanel* pnlBarra = nullptr;
    QWidget* pnlBottoniBase = nullptr;
    QToolButton* btnStileOutlook = nullptr;
    QToolButton* btnStileTreeView = nullptr;
    TOutlookBar* Outlook = nullptr;
    QTreeWidget* TreeView = nullptr;
    QMenu* pupBarra = nullptr;
    QAction* mnuStileOutlook = nullptr;
    QAction* mnuStileTreeView = nullptr;
    TImageList ImgListMenu; // the pictures of the main menu's items
    QMdiArea* MDIArea = nullptr;  // the MDI client area
    QWidget* pnlModal = nullptr;  // the work panel of embedded forms, over the MDI area
    QTabBar* MDITab = nullptr;    // the tab strip of the open child forms
    QLabel* pnlHelp = nullptr;
    QWidget* pnlWait = nullptr;
    QStatusBar* pnlStatusBarBase = nullptr;
    QLabel* pnlAziendaBar = nullptr;
    QLabel* pnlAnnoBar = nullptr;
    QLabel* pnlImgAnnoBase = nullptr;
    QLabel* pnlUtenteBar = nullptr;
    QLabel* pnlDBVersioneBar = nullptr;
    QLabel* pnlPathDBBar = nullptr;
    TBalloonControl* blInizializzazione = nullptr;
    TBalloonControl* blEsercizio = nullptr;
    QTimer* TimerPrimoAvvio = nullptr;

    // The connection and the main window's own transaction, with its queries.
    DbConnection* Conn = nullptr;
    DbTransaction* Tran = nullptr;
    Dataset* qryInizializzaDB = nullptr;
    Dataset* qryAggiornaDB = nullptr;
    Dataset* qryAggiornaDBCustom = nullptr;
    Dataset* qryVersione = nullptr;
    Dataset* ValoriDefault = nullptr;
    Dataset* Operatori = nullptr;
    Dataset* Aziende = nullptr;
    DataSource* DsAziende = nullptr;
    Dataset* Anni = nullptr;
    DataSource* DsAnni = nullptr;

    // The pictures of the MDI client's background.
    QPixmap ImgTexture;
    QPixmap imgSfondo;
    QPixmap ImgSfondoCentrale;

protected:
    void FormShow();
    void ConnAfterConnect();
    void TimerPrimoAvvioTimer();
    void HandleMessaggioAfterShow();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void AziendeAfterScroll();
    void AnniAfterScroll();

    // Opens the current company's and years' queries the first time: the product sets their
    // orderings and labels here once the fields are known.
    virtual void PreparaQueryMaster();
    // Enables the menu item by the current operator's group right (or administrator).
    void AbilitaVoce(const QString& caption, const QString& gruppo);

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    TParametriProgramma FParametri;
    TParametriConnessione FConnessione;
    bool FPronto = false;
    bool FOperazioneInCorso = false;
    QString FCausaErrore;
    QString FCausaConnessione;
    bool FChiusuraSenzaConferma = false;
    bool FErroreConnessione = false;
    QPointer<TBalloon> FBalloonConnessione; // the failed connection's, until a connection succeeds
    bool FInComando = false;
    bool FNonSalvarePercorso = false;
    bool FDebug = false;
    int FModalitaSchermate = 0;
    QPointer<QWidget> FFormMenu;
    QList<QToolBar*> FToolbars; // the toolbar rows in ControlBar
    QPointer<QWidget> FFormAppunti;
    QPointer<TfrmAvvisi> FFormAvvisi;
    QList<QPointer<QWidget>> FFormZoom;
    // The lookup windows' lists closed with the connection, and their windows.
    QList<std::pair<QPointer<QWidget>, QPointer<Dataset>>> FListeZoom;
    QStringList FTabelleNuovoArchivio;
    QString FUtente; // the operator kept across a compaction

    // ---- Services for child forms -------------------------------------------------------------
    void HandleMessaggioRefreshDS(const TMessaggio& messaggio);
    void A_AggiornaLUExecute();
    void mnuFinestreChiudiClick(int voce);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The wheel notice to the active list/detail archive form.
    void AppEventMessage(QEvent* event);
    // The input as the shared bars see it: a click in a form of the main window chooses it, and a
    // press made on what the bars served before they were bound anew is no command (answers true:
    // the press is dropped).
    bool FiltraComandoBarre(QObject* destinatario, QEvent* event);
    bool PressioneBarre(QWidget* destinatario, const QMouseEvent* pressione);
    // ---- end of the services for child forms -------------------------------------------------

private:
    void CreaComponenti();
    void CreaLayout();
    void CreaCartelleModelli();
    fb::ConnectionParams ParametriDatabase() const;
    // At the start it waits for the main window to be on the screen, painted; the login follows it.
    void MostraErroreConnessione();
    // The main window is on the screen for the first time.
    void PrimaEsposizione();
    // A command starts: the connection's check (DbConnection::check); while the server does not
    // answer, the command's own reads say so.
    void VerificaConnessione();
    void MostraErroreInizializzazione(const QString& ultimo, const QString& messaggio);
    void ChiudiDataSets();
    // The lookup windows' lists that ChiudiDataSets closed, open again on the new connection.
    void RiapriListeZoom();
    QList<TfrmNucleoElenco*> FinestreInModifica() const;
    GanciOpzioni Ganci();

    bool FMostrato = false;
    bool FEsposta = false;              // the main window has been on the screen
    bool FErroreAllEsposizione = false; // the connection-error dialog waits for it

    // ---- Archive maintenance ------------------------------------------------------------------
    bool EseguiCopiaSicurezza();
    bool RipristinaCopiaSicurezza();
    // Run after every attach, before anything reads the archive: an archive that lacks updates the
    // program carries is brought up to date; one that is not the program's, or records updates the
    // program does not know, is refused. Empty when the archive can be used, else why not.
    QStringList PreparaArchivio();
    // The missing updates applied to a proven copy of the archive that then takes its place; the
    // backup stays in BAK. The connection is open again afterwards.
    QStringList AggiornaArchivio(const Manutenzione::TArchivio& archivio);
    // The busy flag, the wait panel and its bar around the operation, cleared in every case. An
    // exception of the operation is its failure, its cause kept for CausaErrore.
    bool InAttesa(const std::function<bool()>& operazione);
    // The work on a worker thread; false (logged, its cause kept for CausaErrore) when it threw. A row the pump could not copy is
    // told to the user.
    bool EseguiLavoro(const char* operazione, const std::function<void()>& lavoro, TDMPumperBase* pump = nullptr);
    std::unique_ptr<TDMPumperBase> NuovoPump(const QString& da, const QString& a);
    Manutenzione::TCredenziali Credenziali() const;
    Manutenzione::TArchivio ArchivioCorrente() const;
    QPointer<TAnimationThread> FThreadAttesa;
    bool FInAttesa = false;

    // ---- Services for child forms -------------------------------------------------------------
    void CreaServizi();
    void AdattaBarre();
    void CreaBarraLaterale();
    void ApriFormIn(QWidget* esistente, const std::function<void(QWidget*)>& memorizza, const TClasseForm& Classe,
                    const QVariantList& Valori, const TInizializzaForm& Inizializza, QObject* Sender);
    void EseguiVoce(const QString& principale, const QString& voce);
    // The shared bars and their keys serve the window the user has in front and chose: the form of
    // the main window the user chose (its own data source), nothing for a window that is no list
    // form (the agenda) or while the main window shows none. Run after every change of the active window, of the
    // active sub-window and of a form minimised, restored or closed; the queued one once the area
    // or the panel has finished with such a change.
    void BarreAllaFinestraInVista();
    void RichiediBarreAllaFinestraInVista();
    // Of the main window, the form the user chose: the one in front, unless a window of its own
    // that the user chose after it still stands over it (the agenda beside embedded forms), which
    // a click on the main window's bars or menus does not put behind.
    QWidget* FormScelta() const;
    // The window the user chose last: a form of the main window, or a window of the program's own.
    QPointer<QWidget> FFinestraScelta;
    // The bars were bound anew and no input has come since: a press on them now was made on what
    // they showed before (the press that brought the main window in front).
    bool FBarreNuove = false;
    QPointF FUltimaPosizione;
    int FBloccoRidisegno = 0;
    QPointer<QObject> FDsPnlBars; // a DataSource: the header does without its definition
    qulonglong FUltimaRotella = 0;
    // A mini toolbar button and the shared bar's action it runs and copies.
    struct TBottoneMini {
        QPointer<QToolButton> Pulsante;
        QPointer<QToolBar> Barra;
        QPointer<QAction> Comando;
    };
    QList<TBottoneMini> FBottoniMini;
    // ---- end of the services for child forms -------------------------------------------------
};

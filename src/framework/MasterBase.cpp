/*
 * Main window of the program. The constructor creates one connection and one transaction shared by
 * the window's queries, then builds the layout and the status panels. At its first show the window
 * reads its options, clears what killed maintenance runs left behind, attaches to the archive,
 * runs the archive's start-up procedures and opens companies, years, defaults and operators; login
 * follows, either there or on the after-show message. A connection failure is reported in a
 * balloon and then a dialog, which waits for the window's first expose when the window is visible
 * but not yet painted. FOperazioneInCorso keeps the window from closing while an archive operation
 * runs, and FListeZoom carries the lookup windows' open lists from ChiudiDataSets to
 * RiapriListeZoom across a reconnection.
 */
#include "MasterBase.h"

#include "ManutenzioneArchivio.h"

#include "Avvisi.h"

#include "Applicazione.h"
#include "ArchivioSupportoBase.h"
#include "ClipboardBase.h"
#include "ErroriArchivio.h"
#include "HeaderBase.h"
#include "Info.h"
#include "InterfacciaDLLs.h"
#include "MenuBase.h"
#include "MenuPrincipale.h"
#include "ManutenzioneArchivio.h"
#include "Messaggi.h"
#include "Utilita.h"
#include "dialogErroreConnessione.h"
#include "Balloon.h"
#include "DwnExpandPanel.h"
#include "QZScrollingText.h"
#include "core/AdminCredentials.h"
#include "core/CommandIcons.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/DbConnection.h"
#include "db/DbTransaction.h"
#include "db/fb/Database.h"
#include "db/fb/Error.h"
#include "db/fb/Transaction.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace {

// The embedded forms' stack needs the least room of the form shown: the largest of them all would
// make a small form scroll for a large one behind it.
class PilaIncorporate : public QStackedLayout {
public:
    using QStackedLayout::QStackedLayout;
    // The current form's minimum size hint, grown to its explicit minimum and then capped by its
    // maximum. For example, a hint of 300x200 with a minimum of 400x0 and no maximum gives
    // 400x200. With no current form the stack asks for nothing.
    QSize minimumSize() const override
    {
        const QWidget* form = currentWidget();
        return form ? form->minimumSizeHint().expandedTo(form->minimumSize()).boundedTo(form->maximumSize()) : QSize(0, 0);
    }
};

// The work panel scrolls where the form shown needs more room than the area gives; the scroll
// area shows and hides with the panel.
class ScorrimentoPannello : public QScrollArea {
public:
    // With widgetResizable set, the panel fills the scroll area when it fits and keeps its own
    // minimum, scrolling, when it does not. The filter installed on the panel is what makes the
    // scroll area follow the panel's visibility.
    explicit ScorrimentoPannello(QWidget* parent, QWidget* pannello) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(pannello);
        pannello->installEventFilter(this);
    }

protected:
    // A layout request is posted rather than sent, so the scroll area handles it on a later pass
    // of the event loop instead of inside the panel's own event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            setVisible(event->type() == QEvent::ShowToParent);
        // Another form shown, or the form's needs changed: the panel is sized again.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
        // The event is always passed on, never eaten, so the base class still sees every event of
        // the widget it scrolls.
        return QScrollArea::eventFilter(watched, event);
    }
};

// The MDI client area, which paints the main window's background pictures over its own.
class TMdiClient : public QMdiArea {
public:
    // Only the master pointer is kept; the pictures and panel sizes are read from it again at
    // every paint.
    explicit TMdiClient(TfrmMasterBASE* master) : QMdiArea(master), m_master(master) {}

protected:
    // Three layers are drawn over the area's own paint. The texture fills the viewport. The
    // background picture is anchored to the bottom-right, 130 to the left of the side bar and 100
    // above the bottom. The central picture is centred in what the bar and the about panel leave.
    // For example, with a 1000x700 client, a visible 180-wide bar and a 200x100 picture, the
    // picture goes at x = 1000-200-180-130 = 490 and y = 700-100-100 = 500.
    void paintEvent(QPaintEvent* event) override
    {
        QMdiArea::paintEvent(event);
        QPainter p(viewport());
        const QSize client = m_master->centralWidget()->size();
        // A hidden side bar counts as zero width, so the pictures move right to take its room.
        const int barra = m_master->pnlBarra->isVisible() ? m_master->pnlBarra->width() : 0;
        if (!m_master->ImgTexture.isNull())
            p.drawPixmap(viewport()->rect(), m_master->ImgTexture);
        const QPixmap& sfondo = m_master->imgSfondo;
        if (!sfondo.isNull())
            p.drawPixmap(client.width() - sfondo.width() - barra - 130, client.height() - sfondo.height() - 100, sfondo);
        const QPixmap& centrale = m_master->ImgSfondoCentrale;
        // Worked example: with a 1000x700 client, a 400x300 picture, a 180-wide bar and a 20-high
        // about panel, x = (1000-610)/2 = 195 and y = (700-370)/2 = 165.
        if (!centrale.isNull())
            p.drawPixmap((client.width() - (centrale.width() + barra + 30)) / 2,
                         (client.height() - (centrale.height() + m_master->pnlAbout->height() + 50)) / 2, centrale);
    }

private:
    TfrmMasterBASE* m_master;
};

// A status-bar panel: its picture (that of its name), then its text.
QLabel* pannelloStato(QStatusBar* bar, const QString& nome, const QString& suggerimento, QLabel** immagine = nullptr)
{
    auto* img = new QLabel(bar);
    img->setPixmap(CommandIcons::icon(nome).pixmap(16, 16));
    auto* testo = new QLabel(bar);
    testo->setObjectName(nome);
    testo->setToolTip(suggerimento);
    bar->addWidget(img);
    bar->addWidget(testo, 1);
    if (immagine)
        *immagine = img;
    return testo;
}

// The balloon is owned by `owner`, points at `controllo` and always has its arrow at the top left;
// its type and text are set apart with ImpostaBalloon.
TBalloonControl* creaBalloon(QObject* owner, const char* nome, QWidget* controllo, TBalloonHoriz orizzontale,
                             TBalloonVert verticale)
{
    auto* balloon = new TBalloonControl(owner);
    balloon->setObjectName(QString::fromLatin1(nome));
    balloon->SetHorizontal(orizzontale);
    balloon->SetVertical(verticale);
    balloon->SetPosition(blnArrowTopLeft);
    balloon->SetControl(controllo);
    return balloon;
}

void ImpostaBalloon(TBalloonControl& balloon, TBalloonType tipo, int durata, const QString& titolo, const QStringList& testo)
{
    balloon.SetBalloonType(tipo);
    balloon.SetDuration(durata);
    balloon.SetTitle(titolo);
    balloon.SetText(testo);
}

// Gives an empty string when the dataset is closed, has no current record (recNo below 0) or lacks
// the field. Callers can therefore compare the result with "S" or convert it with no further
// checks.
QString campoTesto(const AbstractDataset* ds, const QString& campo)
{
    const Field* f = ds->isOpen() && ds->recNo() >= 0 ? ds->findField(campo) : nullptr;
    return f ? f->asString() : QString();
}

} // namespace

// Registered as the master before anything is created. Components come before the layout, and the
// services last.
TfrmMasterBASE::TfrmMasterBASE(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMasterBASE"));
    RegistraFormMaster(this);
    CreaComponenti();
    CreaLayout();
    CreaServizi();
}

// FormDestroy closes the datasets and detaches while the children still exist. The window
// unregisters itself only if it is still the registered master, so a newer master stays
// registered.
TfrmMasterBASE::~TfrmMasterBASE()
{
    // What goes with the window (its sub-windows, the forms of its tabs) no longer calls back into it.
    QObject::disconnect(MDIArea, nullptr, this, nullptr);
    for (int i = 0; i < MDITab->count(); ++i)
        QObject::disconnect(FormDelTab(i), &QObject::destroyed, MDITab, nullptr);
    FormDestroy();
    if (FormMaster() == this)
        RegistraFormMaster(nullptr);
}

// Every query here runs on the one transaction Tran and has the window as parent: ChiudiDataSets
// finds them as direct children and resets them before it detaches.
void TfrmMasterBASE::CreaComponenti()
{
    Conn = new DbConnection(this);
    Conn->setObjectName(QStringLiteral("Conn"));
    Tran = new DbTransaction(*Conn, this);
    Tran->setObjectName(QStringLiteral("Tran"));
    auto query = [this](const char* nome, const char* sql) {
        return new Dataset(QString::fromLatin1(nome), Tran, QString::fromLatin1(sql), this);
    };
    qryInizializzaDB = query("qryInizializzaDB", "SELECT * FROM INIZIALIZZA_DB");
    qryAggiornaDB = query("qryAggiornaDB", "SELECT * FROM AGGIORNA_DB");
    qryAggiornaDBCustom = query("qryAggiornaDBCustom", "SELECT * FROM AGGIORNA_DB_CUSTOM(:PROGRAMMA, :CLIENTE)");
    qryVersione = query("qryVersione", "SELECT * FROM VERSIONE");
    ValoriDefault = query("ValoriDefault", "SELECT * FROM VALORIDEFAULT");
    Operatori = query("Operatori", "SELECT * FROM OPERATORI ORDER BY CODICE");
    Aziende = query("Aziende", "SELECT * FROM AZIENDE");
    Anni = query("Anni", "SELECT * FROM ANNI ORDER BY ANNO");
    DsAziende = new DataSource(Aziende, this);
    DsAziende->setObjectName(QStringLiteral("DsAziende"));
    DsAnni = new DataSource(Anni, this);
    DsAnni->setObjectName(QStringLiteral("DsAnni"));
    // Both status-bar panels follow the current record through these scroll signals.
    connect(Aziende, &AbstractDataset::scrolled, this, &TfrmMasterBASE::AziendeAfterScroll);
    connect(Anni, &AbstractDataset::scrolled, this, &TfrmMasterBASE::AnniAfterScroll);
    // An error of a command on the live connection shows the error balloon; the command still fails.
    // The start-up procedures report their own errors.
    for (Dataset* q : {qryVersione, ValoriDefault, Operatori, Aziende, Anni})
        connect(q, &Dataset::errorOccurred, this, [this](const fb::Error& e) { ConnError(e.messageLines()); });

    // A single-shot 4-second delay, started by DopoLogin only when the company or year is missing;
    // its handler checks again before it opens the first-start form.
    TimerPrimoAvvio = new QTimer(this);
    TimerPrimoAvvio->setObjectName(QStringLiteral("TimerPrimoAvvio"));
    TimerPrimoAvvio->setInterval(4000);
    TimerPrimoAvvio->setSingleShot(true);
    connect(TimerPrimoAvvio, &QTimer::timeout, this, &TfrmMasterBASE::TimerPrimoAvvioTimer);
}

// Top to bottom, the central column holds the about panel (hidden), the 48-high bars panel, the
// control bar (hidden), the body with the side panel and work area, the tab strip (hidden) and the
// help panel. The status bar gets five panels, and the two balloons are anchored to pnlInfo and
// the year icon.
void TfrmMasterBASE::CreaLayout()
{
    setMinimumSize(652, 580);
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPixelSize(13);
    setFont(carattere);

    setMenuBar(new TMenuPrincipale(this));
    MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    auto* centrale = new QWidget(this);
    auto* colonna = new QVBoxLayout(centrale);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);

    pnlAbout = new QWidget(centrale);
    pnlAbout->setObjectName(QStringLiteral("pnlAbout"));
    auto* riga = new QHBoxLayout(pnlAbout);
    riga->setContentsMargins(0, 0, 20, 0);
    ScrTxt = new TQZScrollingText(pnlAbout);
    ScrTxt->setObjectName(QStringLiteral("ScrTxt"));
    // The "%s" is a placeholder that FormCreate replaces with the program's title.
    ScrTxt->SetText(QStringLiteral("%s"));
    riga->addStretch();
    riga->addWidget(ScrTxt);
    pnlAbout->hide();
    colonna->addWidget(pnlAbout);

    pnlBars = new QWidget(centrale);
    pnlBars->setObjectName(QStringLiteral("pnlBars"));
    pnlBars->setFixedHeight(48);
    auto* barre = new QHBoxLayout(pnlBars);
    // The bars show their captions under the icons: they need the panel's whole height.
    barre->setContentsMargins(2, 0, 2, 0);
    pnlInfo = new QLabel(pnlBars);
    pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
    barre->addStretch();
    barre->addWidget(pnlInfo);
    colonna->addWidget(pnlBars);

    ControlBar = new QWidget(centrale);
    ControlBar->setObjectName(QStringLiteral("ControlBar"));
    new QVBoxLayout(ControlBar);
    ControlBar->hide();
    colonna->addWidget(ControlBar);

    ToolBarMini = new QToolBar(this);
    ToolBarMini->setObjectName(QStringLiteral("ToolBarMini"));
    addToolBar(ToolBarMini);

    // The side panel docks on the left and sizes itself (collapsed, or wider with the tree); the
    // work area takes the rest.
    auto* corpo = new QWidget(centrale);
    pnlBarra = new TDwnExpandPanel(corpo);
    pnlBarra->setObjectName(QStringLiteral("pnlBarra"));
    pnlBarra->resize(180, pnlBarra->height());
    pnlBarra->SetAlign(Vcl::alLeft);
    CreaBarraLaterale();

    auto* lavoro = new QWidget(corpo);
    Vcl::SetAlign(lavoro, Vcl::alClient);
    auto* sovrapposti = new QGridLayout(lavoro);
    sovrapposti->setContentsMargins(0, 0, 0, 0);
    // Built with the window as master, so it can read the pictures, then moved into the work area.
    MDIArea = new TMdiClient(this);
    MDIArea->setParent(lavoro);
    MDIArea->setObjectName(QStringLiteral("MDIArea"));
    // A window closed gives the front back to the one the user had before it, not to the next one
    // opened.
    MDIArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // A window larger than the area is reached by scrolling the area.
    MDIArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MDIArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Created without a parent: ScorrimentoPannello's setWidget takes it over.
    pnlModal = new QWidget;
    pnlModal->setObjectName(QStringLiteral("pnlModal"));
    // The embedded forms each fill the panel, one shown at a time: the one brought forward, which
    // the tab strip chooses.
    new PilaIncorporate(pnlModal);
    // The work panel covers the whole MDI area while it is shown.
    sovrapposti->addWidget(MDIArea, 0, 0);
    // The scroll area goes in the same grid cell as the MDI area and is added after it, so it lies
    // on top.
    sovrapposti->addWidget(new ScorrimentoPannello(lavoro, pnlModal), 0, 0);
    colonna->addWidget(corpo, 1);

    MDITab = new QTabBar(centrale);
    MDITab->setObjectName(QStringLiteral("MDITab"));
    MDITab->setToolTip(QStringLiteral("Barra delle schermate"));
    MDITab->hide();
    colonna->addWidget(MDITab);

    pnlHelp = new QLabel(centrale);
    pnlHelp->setObjectName(QStringLiteral("pnlHelp"));
    pnlHelp->setFixedHeight(24);
    colonna->addWidget(pnlHelp);
    setCentralWidget(centrale);

    // A child of the window but outside any layout, so it keeps its own 185x25 geometry while
    // hidden.
    pnlWait = new QWidget(this);
    pnlWait->setObjectName(QStringLiteral("pnlWait"));
    pnlWait->resize(185, 25);
    pnlWait->hide();

    pnlStatusBarBase = new QStatusBar(this);
    pnlStatusBarBase->setObjectName(QStringLiteral("pnlStatusBarBase"));
    pnlStatusBarBase->setSizeGripEnabled(false);
    setStatusBar(pnlStatusBarBase);
    pnlAziendaBar = pannelloStato(pnlStatusBarBase, QStringLiteral("pnlAziendaBar"), QStringLiteral("Azienda corrente"));
    // The year panel's icon is kept as pnlImgAnnoBase because the year balloon points at it.
    pnlAnnoBar = pannelloStato(pnlStatusBarBase, QStringLiteral("pnlAnnoBar"), QStringLiteral("Anno corrente"),
                               &pnlImgAnnoBase);
    pnlImgAnnoBase->setObjectName(QStringLiteral("pnlImgAnnoBase"));
    pnlUtenteBar = pannelloStato(pnlStatusBarBase, QStringLiteral("pnlUtenteBar"), QStringLiteral("Utente corrente"));
    pnlDBVersioneBar = pannelloStato(pnlStatusBarBase, QStringLiteral("pnlDBVersioneBar"),
                                     QStringLiteral("Versione archivio corrente"));
    pnlPathDBBar = pannelloStato(pnlStatusBarBase, QStringLiteral("pnlPathDBBar"),
                                 QStringLiteral("Percorso archivio corrente"));

    // The balloon's pixel position is set again on each resize (resizeEvent), relative to pnlInfo.
    blInizializzazione = creaBalloon(this, "blInizializzazione", pnlInfo, blnMiddle, blnBottom);
    ImpostaBalloon(*blInizializzazione, blnInfo, 7, QStringLiteral("Informazioni"),
                   {QStringLiteral("Inizializzazione completata con successo")});
    blEsercizio = creaBalloon(this, "blEsercizio", pnlImgAnnoBase, blnRight, blnTop);
    ImpostaBalloon(*blEsercizio, blnWarning, 0, QStringLiteral("Esercizio differente"),
                   {QStringLiteral("Attenzione... l'esercizio selezionato è differente da quello corrente.")});
}

// The initial archive is created before the DLLs are loaded and before anything connects. The menu
// form is built and then fills MainMenu. `parametri` is a copy taken after CaricaVarieDLL; its
// changes reach the program only with SetParametri near the end.
void TfrmMasterBASE::FormCreate()
{
    FPronto = false;
    FNonSalvarePercorso = false;
    pnlModal->hide();
    ToolBarMini->hide();

    CreaArchivioIniziale();
    CaricaVarieDLL();

    TParametriProgramma parametri = GetParametri();
    parametri.NascondiBarreForm = true;
    // Exceptions that reach the application go to AppException until FormDestroy clears the
    // handler.
    TApplicazione::ImpostaGestoreEccezioni([this](const std::exception& e) { AppException(e); });
    CreaCartelleModelli();

    FFormZoom.clear();
    if (const TClasseForm classe = ClasseMenu())
        FFormMenu = classe(this);
    if (auto* menu = qobject_cast<TfrmMenuBASE*>(FFormMenu))
        menu->CreaMenu(MainMenu, ImgListMenu);
    if (const TClasseForm classe = ClasseAppunti())
        FFormAppunti = classe(this);
    SetDebug(DebugAttivo());

    CreaBarre();

    parametri.Debug = false;
    FTabelleNuovoArchivio.clear();
    parametri.StatoLogin = -1;
    FUtente.clear();
    FChiusuraSenzaConferma = false;

    // The window is first sized to the whole screen, then maximized.
    if (const QScreen* schermo = screen())
        setGeometry(QRect(QPoint(0, 0), schermo->size()));
    setWindowState(Qt::WindowMaximized);

    ScrTxt->SetText(ScrTxt->Text().replace(QStringLiteral("%s"), GetTitolo()));
    pnlInfo->setText(QStringLiteral("STANDARD"));

    SetParametri(parametri);
    pnlWait->hide();
    // Posted, so it is handled after FormCreate returns; event() accepts it and does nothing with
    // it.
    PostaMessaggio(this, TMessaggio::DopoCreazione);
}

// Runs once, from the first showEvent. Leftovers are cleared before Connetti so nothing reads a
// half-swapped archive. The local path goes to EliminaResidui only for a local archive, else an
// empty path. When a connection error was deferred to the first expose, PrimaEsposizione posts the
// after-show message instead of this method.
void TfrmMasterBASE::FormShow()
{
    FInComando = false;
    FOperazioneInCorso = false;
    setWindowTitle(GetTitolo() + QStringLiteral(" v") + GetVersione());
    LeggiOpzioni();
    if (auto* menu = qobject_cast<TfrmMenuBASE*>(FFormMenu))
        menu->CaricaStrumentiUtente();
    const Manutenzione::TArchivio archivio = Manutenzione::TArchivio::DaNome(FConnessione.NomeDatabase());
    // What maintenance runs killed before their end left goes before anything reads the archive.
    Manutenzione::EliminaResidui(archivio.Locale() ? archivio.Path : QString(), Credenziali());
    Connetti();
    if (!FErroreAllEsposizione)
        PostaMessaggio(this, TMessaggio::DopoVisualizzazione);
}

// The hooks are passed as lambdas, so OpzioniProgramma asks this window's answers at the moment it
// reads or writes.
GanciOpzioni TfrmMasterBASE::Ganci()
{
    return {[this] { return UsaAziende(); }, [this] { return UsaAnni(); }, [this] { return GetProtocollo(); }};
}

// The parameters and FConnessione are read into place, then the background picture and the control
// bar's visibility follow the options.
void TfrmMasterBASE::LeggiOpzioni()
{
    const IniFile ini(OpzioniProgramma::NomeFile());
    TParametriProgramma parametri = GetParametri();
    OpzioniProgramma::LeggiOpzioni(ini, parametri, FConnessione, Ganci());
    SetParametri(parametri);
    CaricaSfondo(ini);
    ControlBar->setVisible(parametri.Toolbars);
}

// An empty path or an unreadable picture leaves a null pixmap, so the previous background is
// removed in either case. The viewport is then repainted.
void TfrmMasterBASE::CaricaSfondo(const IniFile& ini)
{
    const QString sfondo = Paths::fromStored(Opzioni::leggi(ini, Opzioni::Sfondo));
    QPixmap immagine;
    // A picture that cannot be read leaves the background without it.
    if (!sfondo.isEmpty() && !immagine.load(sfondo))
        qWarning("Impossibile leggere l'immagine di sfondo %s", qPrintable(sfondo));
    ImgSfondoCentrale = immagine;
    MDIArea->viewport()->update();
}

void TfrmMasterBASE::ScriviOpzioni()
{
    IniFile ini(OpzioniProgramma::NomeFile());
    if (!OpzioniProgramma::ScriviOpzioni(ini, FParametri, FConnessione, FNonSalvarePercorso, Ganci()))
        qWarning("Impossibile scrivere %s", qPrintable(ini.fileName()));
}

// ChiudiDataSets detaches any earlier attachment before the new attach. PreparaArchivio returns
// the lines of a refusal, empty when the archive can be used. A refusal then goes through
// ChiudiDataSets, which detaches, so Conn->isConnected() is false below and ConnAfterConnect does
// not run.
void TfrmMasterBASE::Connetti()
{
    FErroreConnessione = false;
    FCausaConnessione.clear();
    ChiudiDataSets();
    QStringList rifiuto;
    try {
        Conn->attach(ParametriDatabase());
        // The start-up's test connection kept the archive open for this attachment; let go before
        // anything looks at who else has the archive open.
        TEsisteArchivio::Rilascia();
        rifiuto = PreparaArchivio();
    } catch (const fb::Error& e) {
        TEsisteArchivio::Rilascia();
        ChiudiDataSets();
        RegistraErroreArchivio(e);
        FCausaConnessione = CausaErroreArchivio(e);
        // The message is chosen in order: the cause in the user's words split into lines, else the
        // error's message lines, else its single message.
        ConnError(!FCausaConnessione.isEmpty()    ? FCausaConnessione.split(QLatin1Char('\n'))
                  : e.messageLines().isEmpty() ? QStringList{e.message()}
                                               : e.messageLines());
    }
    if (!rifiuto.isEmpty()) {
        // Nothing reads or writes an archive the program cannot use as it is; the connection error
        // dialog tells why.
        ChiudiDataSets();
        FCausaConnessione = rifiuto.join(QLatin1Char('\n'));
        ConnError(rifiuto);
    }
    if (Conn->isConnected())
        ConnAfterConnect();
    if (FErroreConnessione)
        MostraErroreConnessione();
}

// The user name comes from the connection options and the password from AdminCredentials, not from
// the options.
fb::ConnectionParams TfrmMasterBASE::ParametriDatabase() const
{
    fb::ConnectionParams params;
    params.database = FConnessione.NomeDatabase();
    params.user = FConnessione.UserName;
    params.password = AdminCredentials::password();
    return params;
}

// The dialog is deferred only when the window is visible but not yet exposed; when the window is
// not visible at all, the dialog shows at once.
void TfrmMasterBASE::MostraErroreConnessione()
{
    // Shown before the main window is painted, it would open over a black screen.
    if (isVisible() && !FEsposta) {
        FErroreAllEsposizione = true;
        return;
    }
    TdlgErroreConnessione dialogo;
    UiServices::instance().execDialog(dialogo);
}

// std::exchange clears the flag, so at most one deferred dialog is shown. The after-show message
// follows it in the same queued call.
void TfrmMasterBASE::PrimaEsposizione()
{
    FEsposta = true;
    // Queued: after the window has painted what the expose asks for.
    if (std::exchange(FErroreAllEsposizione, false))
        QMetaObject::invokeMethod(this, [this] {
            MostraErroreConnessione();
            PostaMessaggio(this, TMessaggio::DopoVisualizzazione);
        }, Qt::QueuedConnection);
}

// The title depends on whether the error came on a live connection or while connecting. Only a
// connection failure keeps the balloon in FBalloonConnessione, so that a later successful
// connection (ConnAfterConnect) closes it.
void TfrmMasterBASE::ConnError(const QStringList& righe)
{
    if (Conn->isConnected())
        ImpostaBalloon(*blInizializzazione, blnError, 0, QStringLiteral("ERRORE"),
                       QStringList{QStringLiteral("Si è verificato un errore durante un comando")} + righe);
    else
        ImpostaBalloon(*blInizializzazione, blnError, 0, QStringLiteral("ERRORE DURANTE LA CONNESSIONE"),
                       QStringList{QStringLiteral("Impossibile connettersi all'archivio del programma!!!")} + righe);
    FErroreConnessione = true;
    TBalloon* balloon = blInizializzazione->ShowBalloon();
    if (!Conn->isConnected())
        FBalloonConnessione = balloon;
}

// In order, this runs the first-run and update procedures and commits them, shows the version and
// path, opens companies and years, reads the default flags, opens the operators, reopens the
// lookup lists and, without a login form, starts the login. FOperazioneInCorso is held while the
// procedures run and restored to its previous value afterwards.
void TfrmMasterBASE::ConnAfterConnect()
{
    FErroreConnessione = false;
    if (FBalloonConnessione)
        FBalloonConnessione->close();
    // A reconnection inside an archive operation keeps that operation's busy flag.
    const bool inCorso = FOperazioneInCorso;
    FOperazioneInCorso = true;
    QString ultimo;
    // Each non-empty value of the column, followed by a line break.
    auto leggi = [&ultimo](Dataset* query, const char* colonna) {
        QString testo;
        query->close();
        query->open();
        for (query->first(); !query->eof(); query->next()) {
            const QString valore = query->fieldByName(QString::fromLatin1(colonna))->asString();
            ultimo = valore;
            if (!valore.isEmpty())
                testo += valore + QLatin1Char('\n');
        }
        query->close();
        return testo;
    };
    try {
        const QString inizializzazione = leggi(qryInizializzaDB, "RISULTATO");
        QString aggiornamenti = leggi(qryAggiornaDB, "NOMEFILE");
        if (UsaAggiornamentiCustom()) {
            qryAggiornaDBCustom->setParam(QStringLiteral("PROGRAMMA"), GetParametroAggiornamentiCustom(0));
            qryAggiornaDBCustom->setParam(QStringLiteral("CLIENTE"), GetParametroAggiornamentiCustom(1));
            aggiornamenti += leggi(qryAggiornaDBCustom, "NOMEFILE");
        }
        // A single commit after all three procedures, so the first-run rows and the updates are
        // kept or lost together.
        Tran->commit();
        if (!inizializzazione.isEmpty() || !aggiornamenti.isEmpty()) {
            QString testo;
            if (!inizializzazione.isEmpty())
                testo = QStringLiteral("Inizializzazione completata con successo");
            if (!aggiornamenti.isEmpty())
                testo += QStringLiteral("\n\nAggiornamento completato con successo: \n") + aggiornamenti;
            ImpostaBalloon(*blInizializzazione, blnInfo, 7, QStringLiteral("Informazioni"), testo.split(QLatin1Char('\n')));
            blInizializzazione->ShowBalloon();
        }
    } catch (const std::exception& e) {
        for (Dataset* q : {qryInizializzaDB, qryAggiornaDB, qryAggiornaDBCustom})
            q->close();
        // Half-made first-run rows or updates are not kept.
        try {
            Tran->rollback();
        } catch (const fb::Error& annullamento) {
            qWarning("Annullamento dell'inizializzazione: %s", qPrintable(annullamento.message()));
        }
        MostraErroreInizializzazione(ultimo, TApplicazione::MessaggioEccezione(e));
    }
    // The previous busy state comes back even after a failure in the catch.
    FOperazioneInCorso = inCorso;

    qryVersione->open();
    // A record number of 0 or more means the VERSIONE query returned a row.
    if (qryVersione->recNo() >= 0) {
        pnlDBVersioneBar->setText(FormattaVersioneDB(qryVersione->fieldByName(QStringLiteral("MAJOR"))->value().toInt(),
                                                     qryVersione->fieldByName(QStringLiteral("MINOR"))->value().toInt(),
                                                     qryVersione->fieldByName(QStringLiteral("DATA"))->value().toDate()));
        qInfo("Versione archivio: %s", qPrintable(pnlDBVersioneBar->text()));
    } else {
        // Never the version of the archive opened before.
        pnlDBVersioneBar->clear();
    }
    pnlPathDBBar->setText(FConnessione.Path);
    qryVersione->close();

    if (UsaAziende()) {
        PreparaQueryMaster();
        Aziende->open();
        // The company saved in the parameters becomes current. The panel is filled by a direct
        // call as well, not only by a scroll signal.
        Aziende->locate(QStringLiteral("SIGLA"), {FParametri.Azienda});
        AziendeAfterScroll();
    } else {
        pnlAziendaBar->hide();
    }
    if (UsaAnni()) {
        Anni->open();
        // The master link is set only once: on a later connection masterSource is already set and
        // this block is skipped. The years are closed before the link is set and opened again
        // after it.
        if (UsaAziende() && Anni->findField(QStringLiteral("SIGLAAZIENDA")) && !Anni->masterSource()) {
            // The years follow the current company.
            Anni->close();
            Anni->setMasterSource(DsAziende);
            Anni->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
            Anni->open();
        }
        Anni->locate(QStringLiteral("ANNO"), {FParametri.Anno});
        AnniAfterScroll();
    } else {
        pnlAnnoBar->hide();
    }
    // The warning shows when the selected year differs from today's calendar year.
    if (UsaAnni() && !Anni->isEmpty() && GetAnnoCorrente() != QDate::currentDate().year())
        blEsercizio->ShowBalloon();

    ValoriDefault->open();
    // A missing row or field reads as empty. The help bar then stays hidden, because it needs "S",
    // while the side bar shows, because only "N" hides it.
    pnlHelp->setVisible(campoTesto(ValoriDefault, QStringLiteral("BARRAAIUTO")) == QLatin1String("S"));
    pnlBarra->setVisible(campoTesto(ValoriDefault, QStringLiteral("BARRALATERALE")) != QLatin1String("N"));
    ValoriDefault->close();

    if (ApriOperatori())
        Operatori->open();
    RiapriListeZoom();
    // With a login form (UsaLogin), the login waits for HandleMessaggioAfterShow; otherwise it
    // runs here.
    if (!UsaLogin())
        CicloLogin();
}

// Preparation happens only once: once prepare has made the ANNO field, later calls return at once
// and the labels set here stay.
void TfrmMasterBASE::PreparaQueryMaster()
{
    if (Anni->findField(QStringLiteral("ANNO")))
        return;
    Anni->prepare();
    if (Field* f = Anni->findField(QStringLiteral("ANNO")))
        f->displayLabel = QStringLiteral("Anno");
    if (Field* f = Anni->findField(QStringLiteral("NOTEBREVI")))
        f->displayLabel = QStringLiteral("Note brevi");
}

void TfrmMasterBASE::MostraErroreInizializzazione(const QString& ultimo, const QString& messaggio)
{
    ImpostaBalloon(*blInizializzazione, blnError, 0, QStringLiteral("ERRORE"),
                   {QStringLiteral("ERRORE DURANTE L'INIZIALIZZAZIONE DELL'ARCHIVIO"), ultimo, messaggio});
    blInizializzazione->ShowBalloon();
}

// Does nothing while not attached. The transactions collected include Tran, which is a child of
// the window, as well as those of the open lookup windows. Each transaction is rolled back through
// its handle, with failures only logged, so the detach always follows.
void TfrmMasterBASE::ChiudiDataSets()
{
    if (!Conn->isConnected())
        return;
    // Statements are freed before the attachment they were prepared on: each query gives its
    // statement up (and closes) and prepares again at its next open.
    for (Dataset* q : findChildren<Dataset*>(Qt::FindDirectChildrenOnly)) {
        q->setTransaction(nullptr);
        q->setTransaction(Tran);
    }
    // So do the queries of the forms still open, on their own transactions, and those of the
    // lookup windows, which have no parent: their lists open again on the next connection. The
    // attachment is detached only with no transaction left on it; the forms' posts were committed
    // already.
    QList<DbTransaction*> transazioni = findChildren<DbTransaction*>();
    for (const QPointer<QWidget>& zoom : std::as_const(FFormZoom)) {
        if (!zoom)
            continue;
        for (DbTransaction* transazione : zoom->findChildren<DbTransaction*>()) {
            for (Dataset* q : Dataset::onTransaction(*transazione))
                if (q->isOpen())
                    FListeZoom.append({zoom, q});
            transazioni << transazione;
        }
    }
    for (DbTransaction* transazione : std::as_const(transazioni)) {
        for (Dataset* q : Dataset::onTransaction(*transazione)) {
            q->setTransaction(nullptr);
            q->setTransaction(transazione);
        }
        try {
            transazione->handle().rollback();
        } catch (const fb::Error& e) {
            qWarning("Chiusura della transazione: %s", qPrintable(e.message()));
        }
    }
    Conn->detach();
}

// std::exchange empties FListeZoom first, so each entry is reopened at most once. The QPointer
// checks skip windows and lists destroyed since they were queued.
void TfrmMasterBASE::RiapriListeZoom()
{
    for (const auto& [zoom, lista] : std::exchange(FListeZoom, {})) {
        if (!zoom || !lista)
            continue;
        try {
            lista->open();
        } catch (const std::exception& e) {
            // A window that cannot show its list on this archive goes.
            qWarning("Riapertura della finestra %s: %s", qPrintable(zoom->windowTitle()), e.what());
            zoom->close();
        }
    }
}

void TfrmMasterBASE::AziendeAfterScroll()
{
    pnlAziendaBar->setText(campoTesto(Aziende, GetCampoSiglaAzienda()));
}

void TfrmMasterBASE::AnniAfterScroll()
{
    pnlAnnoBar->setText(campoTesto(Anni, QStringLiteral("ANNO")));
}

// The const_cast lets the non-const hooks be asked. Gives an empty company when companies are not
// used or there is no current one.
QString TfrmMasterBASE::GetAziendaCorrente() const
{
    return const_cast<TfrmMasterBASE*>(this)->UsaAziende() ? campoTesto(Aziende, QStringLiteral("SIGLA")) : QString();
}

// Gives -1 when years are not used. Without a current record the empty text converts to 0.
int TfrmMasterBASE::GetAnnoCorrente() const
{
    if (!const_cast<TfrmMasterBASE*>(this)->UsaAnni())
        return -1;
    return campoTesto(Anni, QStringLiteral("ANNO")).toInt();
}

bool TfrmMasterBASE::AziendaAnnoMancanti() const
{
    auto* self = const_cast<TfrmMasterBASE*>(this);
    return (self->UsaAziende() && Aziende->isEmpty()) || (self->UsaAnni() && Anni->isEmpty());
}

// StatoLogin is reset to -1, then Login is repeated until it succeeds or sets -100. A -100
// detaches, queues the program's exit and returns false.
bool TfrmMasterBASE::CicloLogin()
{
    TParametriProgramma parametri = GetParametri();
    parametri.StatoLogin = -1;
    SetParametri(parametri);
    while (!Login()) {
        if (GetParametri().StatoLogin == -100)
            break;
    }
    if (GetParametri().StatoLogin == -100) {
        ChiudiDataSets();
        // The program ends without the question of a user's close; queued, so that it ends even
        // when the login runs before the event loop has started.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return false;
    }
    return true;
}

// The framework's body always succeeds, so CicloLogin's loop runs once. StatoLogin is set to 100
// before DopoLogin runs.
bool TfrmMasterBASE::Login()
{
    TParametriProgramma parametri = GetParametri();
    parametri.StatoLogin = 100;
    SetParametri(parametri);
    DopoLogin();
    FUtente.clear();
    return true;
}

// FPronto is set before the backup check. The first-start timer runs only when the company or year
// is still missing.
void TfrmMasterBASE::DopoLogin()
{
    FPronto = true;
    ControlloCopiaSicurezza();
    if (AziendaAnnoMancanti())
        TimerPrimoAvvio->start();
}

// Checked again, because a company or year may have been created during the 4-second delay. The
// form has no parent and deletes itself on close.
void TfrmMasterBASE::TimerPrimoAvvioTimer()
{
    TimerPrimoAvvio->stop();
    if (!AziendaAnnoMancanti())
        return;
    if (const TClasseForm classe = ClassePrimoAvvio()) {
        QWidget* form = classe(nullptr);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
    }
}

// The notices are added only while the tree is empty, so a second after-show message does not add
// them twice; the refresh and counter always run.
void TfrmMasterBASE::HandleMessaggioAfterShow()
{
    const bool accettato = UsaLogin() ? CicloLogin() : true;
    if (!accettato)
        return;
    // The product's notices go into the tree once; then they are checked.
    if (FFormAvvisi && FFormAvvisi->tvAvvisi->topLevelItemCount() == 0)
        for (int i = 0; i < ContaAvvisi(); ++i) {
            const TAvviso avviso = GetAvviso(i);
            FFormAvvisi->Aggiungi(nullptr, avviso.Titolo, avviso);
        }
    if (FFormAvvisi)
        FFormAvvisi->Aggiorna();
    AggiornaContatoreAvvisi();
    DopoAvvio();
}

// A reporter from the CreaEccezione hook, when there is one, takes the exception instead of the
// default message.
void TfrmMasterBASE::AppException(const std::exception& e)
{
    if (const TCreaEccezione reporter = CreaEccezione()) {
        reporter(QCoreApplication::instance(), &e);
        return;
    }
    TApplicazione::MostraErrore(e);
}

// The guard keeps the previous value so nested guards unwind correctly. For example, the outer
// guard saves false and sets true, the inner guard saves true, the inner destructor restores true
// and the outer restores false. A null master does nothing.
TfrmMasterBASE::TOperazioneInCorso::TOperazioneInCorso(TfrmMasterBASE* master) : FMaster(master)
{
    if (FMaster)
        FPrima = std::exchange(FMaster->FOperazioneInCorso, true);
}

TfrmMasterBASE::TOperazioneInCorso::~TOperazioneInCorso()
{
    if (FMaster)
        FMaster->FOperazioneInCorso = FPrima;
}

// Closing without confirmation wins over everything else, even a running operation.
bool TfrmMasterBASE::FormCloseQuery()
{
    if (FChiusuraSenzaConferma)
        return true;
    // An archive operation cannot be stopped halfway.
    if (FOperazioneInCorso)
        return false;
    // A change still pending first asks its window's own question; the program's follows, and a
    // refusal of any keeps the program open with every change.
    return ConfermaChiusuraFinestre([] {
        return UiServices::instance().question(QStringLiteral("Esco dal programma?"), UiButton::Ok | UiButton::Cancel)
               == UiButton::Ok;
    });
}

// The datasets are closed after the options are written, because the current company and year are
// read from the open datasets first.
void TfrmMasterBASE::FormClose()
{
    // The company and year in use are those the next start opens on, also when they were never
    // chosen from the selection.
    TParametriProgramma parametri = GetParametri();
    if (Aziende->isOpen() && Aziende->recNo() >= 0)
        parametri.Azienda = GetAziendaCorrente();
    if (Anni->isOpen() && Anni->recNo() >= 0)
        parametri.Anno = GetAnnoCorrente();
    SetParametri(parametri);
    ScriviOpzioni();
    ChiudiDataSets();
    delete FFormMenu;
    delete FFormAppunti;
    ChiudiFormZoom();
}

// Called from the destructor. The exception handler is cleared before the DLLs are unloaded and
// the toolbars deleted.
void TfrmMasterBASE::FormDestroy()
{
    ChiudiDataSets();
    TApplicazione::ImpostaGestoreEccezioni({});
    FTabelleNuovoArchivio.clear();
    FFormZoom.clear();
    ScaricaVarieDLL();
    qDeleteAll(FToolbars);
    FToolbars.clear();
    MainMenu->clear();
}

// The message number picks the handler; anything else goes to QMainWindow.
bool TfrmMasterBASE::event(QEvent* event)
{
    switch (TMessaggio::Numero(event)) {
    case TMessaggio::DopoCreazione:
        return true;
    case TMessaggio::DatiCambiati:
    case TMessaggio::ModalitaSchermate:
        HandleMessaggioRefreshDS(*static_cast<TMessaggio*>(event));
        return true;
    case TMessaggio::DopoVisualizzazione:
        HandleMessaggioAfterShow();
        return true;
    default:
        return QMainWindow::event(event);
    }
}

// FMostrato limits FormShow to the first show; later shows only run the base handler.
void TfrmMasterBASE::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!FMostrato) {
        FMostrato = true;
        FormShow();
    }
}

// A refused close query ignores the event, so FormClose does not run and the window stays open.
void TfrmMasterBASE::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

// The initialization balloon points 200 pixels right of pnlInfo's left edge and 50 below its
// bottom.
void TfrmMasterBASE::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    const QRect info = pnlInfo->geometry();
    blInizializzazione->SetPixelCoordinateX(info.left() + 200);
    blInizializzazione->SetPixelCoordinateY(info.bottom() + 50);
    update();
}

// The hooks' framework bodies.

void TfrmMasterBASE::AbilitaMenu()
{
    AbilitaVoce(QStringLiteral("Archivi"), QStringLiteral("GRUPPOARCHIVI"));
    AbilitaVoce(QStringLiteral("Funzioni"), QStringLiteral("GRUPPOFUNZIONI"));
    AbilitaVoce(QStringLiteral("Statistiche"), QStringLiteral("GRUPPOSTATISTICHE"));
    AbilitaVoce(QStringLiteral("Amministrazione"), QStringLiteral("GRUPPOAMMINISTRAZIONE"));
    AbilitaVoce(QStringLiteral("Strumenti"), QStringLiteral("GRUPPOSTRUMENTI"));
}

// The item is enabled when the current operator has "S" in the group's column or in
// AMMINISTRATORE. With no operator record, campoTesto is empty and the item is disabled. A caption
// not found in the menu is ignored.
void TfrmMasterBASE::AbilitaVoce(const QString& caption, const QString& gruppo)
{
    QAction* voce = TrovaVoceMenu(caption);
    if (!voce)
        return;
    const auto si = [this](const QString& colonna) { return campoTesto(Operatori, colonna) == QLatin1String("S"); };
    voce->setEnabled(si(gruppo) || si(QStringLiteral("AMMINISTRATORE")));
}

ProtocolloConnessione TfrmMasterBASE::GetProtocollo()
{
    return ProtocolloDelServer(FConnessione.Server);
}

// Index 0 gives the program's code; any other index gives a null value.
QVariant TfrmMasterBASE::GetParametroAggiornamentiCustom(int indice)
{
    return indice == 0 ? QVariant(GetCodiceProgramma()) : QVariant();
}

// An empty list lets every table through. The name is upper-cased before the lookup, so the list
// must hold upper-case names.
bool TfrmMasterBASE::FiltroTabellaPump(QObject* sender, const QString& nomeTabella)
{
    Q_UNUSED(sender);
    return FTabelleNuovoArchivio.isEmpty() || FTabelleNuovoArchivio.contains(nomeTabella.toUpper());
}

void TfrmMasterBASE::ApriDataSetArray(const QList<AbstractDataset*>& dataSets)
{
    for (AbstractDataset* ds : dataSets)
        ds->open();
}

// Sent to the window itself; event() hands it to HandleMessaggioRefreshDS.
void TfrmMasterBASE::SetModalitaSchermate(int valore)
{
    FModalitaSchermate = valore;
    InviaMessaggio(this, TMessaggio::ModalitaSchermate, valore);
}

TClasseForm TfrmMasterBASE::ClasseGestioneArchivio()
{
    return {};
}

TClasseForm TfrmMasterBASE::ClasseAppunti()
{
    return [](QWidget* owner) -> QWidget* { return new TfrmClipboardBASE(owner); };
}

TClasseForm TfrmMasterBASE::ClasseArchivioSupporto()
{
    return [](QWidget* owner) -> QWidget* { return new TfrmArchivioSupportoBASE(owner); };
}

QString TfrmMasterBASE::GetCartellaModelliBase()
{
    return Paths::programDir() + QStringLiteral("/ModelliBase/");
}

QString TfrmMasterBASE::GetCartellaModelli()
{
    return Paths::programDir() + QStringLiteral("/Modelli/");
}

// Modelli comes before ModelliBase. When neither folder holds the file, the ModelliBase path is
// returned anyway.
QString TfrmMasterBASE::GetFileModello(const QString& nomeFile)
{
    for (const QString& cartella : {GetCartellaModelli(), GetCartellaModelliBase()}) {
        const QString file = Paths::resolve(cartella, nomeFile);
        if (QFileInfo(file).isFile())
            return file;
    }
    return Paths::resolve(GetCartellaModelliBase(), nomeFile);
}

// Gives the first of Modelli and ModelliBase that exists as a folder, else `attiva` unchanged.
QString TfrmMasterBASE::GetCartellaModelliAttiva(const QString& attiva)
{
    for (const char* nome : {"Modelli", "ModelliBase"}) {
        const QString cartella = Paths::programFile(QString::fromLatin1(nome));
        if (QFileInfo(cartella).isDir())
            return cartella;
    }
    return attiva;
}

// `attiva` is computed before any folder is made. With neither folder present both are created.
// With only ModelliBase present, `attiva` is ModelliBase and Modelli is not created.
void TfrmMasterBASE::CreaCartelleModelli()
{
    if (!UsaModelli())
        return;
    const QString base = GetCartellaModelliBase();
    const QString attiva = GetCartellaModelliAttiva(QString());
    if (!QFileInfo(base).isDir())
        QDir().mkpath(Paths::programDir() + QStringLiteral("/ModelliBase"));
    if (attiva.isEmpty() || !QFileInfo(attiva).isDir())
        QDir().mkpath(Paths::programDir() + QStringLiteral("/Modelli"));
}

QString TfrmMasterBASE::GetCartellaDocumenti()
{
    return Paths::programDir() + QStringLiteral("/Documenti/");
}

QString TfrmMasterBASE::GetCartellaStampe()
{
    return Paths::programDir() + QStringLiteral("/Stampe/");
}

// A depth-first search through submenus that returns the first match. Ampersands are removed and
// the text is trimmed and compared case-blind, so "&Archivi" matches "Archivi". std::function lets
// the lambda call itself.
QAction* TfrmMasterBASE::TrovaVoceMenu(const QString& caption)
{
    const QString cercata = caption.toUpper();
    const std::function<QAction*(const QList<QAction*>&)> cerca = [&](const QList<QAction*>& voci) -> QAction* {
        for (QAction* voce : voci) {
            if (QString(voce->text()).remove(QLatin1Char('&')).trimmed().toUpper() == cercata)
                return voce;
            if (voce->menu())
                if (QAction* trovata = cerca(voce->menu()->actions()))
                    return trovata;
        }
        return nullptr;
    };
    return cerca(MainMenu->actions());
}

// Major 3 and minor 12 give "3.12 - " followed by the date as dd/MM/yyyy.
QString TfrmMasterBASE::FormattaVersioneDB(int major, int minor, const QDate& data)
{
    return QStringLiteral("%1.%2 - %3").arg(major).arg(minor).arg(data.toString(QStringLiteral("dd/MM/yyyy")));
}

// The framework has no notices of its own: it returns an empty one.
TAvviso TfrmMasterBASE::GetAvviso(int indice)
{
    Q_UNUSED(indice);
    return {};
}

// Gives false when the clipboard form is missing or is not a TfrmClipboardBASE.
bool TfrmMasterBASE::AggiungiAppunto(int tabella, int quantita, const QString& descrizione, const QString& dati)
{
    auto* appunti = qobject_cast<TfrmClipboardBASE*>(GetAppunti());
    return appunti && appunti->AggiungiAppunto(tabella, quantita, descrizione, dati);
}

// The excluded names come one per line and are trimmed and compared case-blind. The first field
// missing from the destination returns false, and the fields copied before it keep their new
// values.
bool TfrmMasterBASE::CopiaCampi(const AbstractDataset& origine, AbstractDataset& destinazione, const QString& esclusi)
{
    QStringList escluse;
    for (const QString& riga : esclusi.split(QLatin1Char('\n')))
        if (!riga.trimmed().isEmpty())
            escluse << riga.trimmed().toUpper();
    try {
        for (int i = 0; i < origine.fieldCount(); ++i) {
            const Field* campo = origine.field(i);
            if (escluse.contains(campo->name().toUpper()))
                continue;
            Field* destinato = destinazione.findField(campo->name());
            if (!destinato)
                return false;
            destinato->setValue(campo->value());
        }
    } catch (const std::exception& e) {
        qWarning("Copia dei campi: %s", e.what());
        return false;
    }
    return true;
}

// The busy flag holds for the whole creation. The notice exists only when an archive is to be
// created. Deleting a null QPointer does nothing, so a notice that was never made is skipped. A
// failure is only logged; the method returns false.
bool TfrmMasterBASE::CreaArchivioIniziale()
{
    FOperazioneInCorso = true;
    bool creato = false;
    QPointer<TfrmInfo> avviso;
    if (TDecompattaArchivio::DaCreare()) {
        avviso = new TfrmInfo();
        avviso->setWindowFlag(Qt::WindowSystemMenuHint, false);
        avviso->pnlBottoni->hide();
        avviso->ImpostaTesti(GetTitolo(), QStringLiteral("Creazione archivio iniziale in corso...\n\n"
                                                         "Attendere fino alla completa apertura del programma"));
        // Placed at the screen's bottom-right corner and repainted at once, so it is drawn before
        // the blocking creation starts.
        avviso->show();
        if (const QScreen* schermo = avviso->screen())
            avviso->move(schermo->geometry().width() - avviso->width(), schermo->geometry().height() - avviso->height());
        avviso->repaint();
    }
    try {
        const QVariantList parametri = TAzioneDB::Parametri(
            this, AdminCredentials::userName(IniFile(OpzioniProgramma::NomeFile())), AdminCredentials::password());
        creato = TDecompattaArchivio::Esegui(parametri).toBool();
    } catch (const std::exception& e) {
        // The connection that follows reports the missing archive.
        qWarning("Creazione dell'archivio iniziale: %s", qPrintable(TApplicazione::MessaggioEccezione(e)));
    }
    delete avviso;
    FOperazioneInCorso = false;
    return creato;
}

void TfrmMasterBASE::MemorizzaUtente()
{
    // The operator is let back in by identity after a compaction: no password is kept.
    FUtente = campoTesto(Operatori, QStringLiteral("UTENTE"));
}

// The "Gestione Debug" menu item, when the menu has one, is shown only while debug is active.
void TfrmMasterBASE::SetDebug(bool attivo)
{
    FDebug = attivo;
    if (QAction* voce = TrovaVoceMenu(QStringLiteral("Gestione Debug")))
        voce->setVisible(attivo);
}

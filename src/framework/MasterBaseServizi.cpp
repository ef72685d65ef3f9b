// TfrmMasterBASE: the services the main window gives its child forms (the command gate, opening
// forms, the shared bars, closing, the change relay, the lookup-form list). The start, the
// connection and the hooks are in MasterBase.cpp.
#include "MasterBase.h"

#include "Avvisi.h"
#include "ErroriArchivio.h"

#include "FormArchivio.h"
#include "GestioneFinestre.h"
#include "MenuBase.h"
#include "MenuPrincipale.h"
#include "Messaggi.h"
#include "NucleoElenco.h"
#include "ZoomBase.h"
#include "core/OnScreen.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/DbConnection.h"
#include "db/DbTransaction.h"
#include "db/ui/DatasetActions.h"
#include "db/ui/DbGrid.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"
#include "db/ui/NavigationBar.h"
#include "db/ui/SearchBar.h"
#include "db/ui/UpdateBar.h"
#include "db/fb/Error.h"
#include "core/Paths.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStackedLayout>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using DatasetCommands::Command;

namespace {

const char* const RigaAiuto = "F2 : Modifica -- F3 : Aggiungi -- F4 : Cancella -- F5 : Conferma -- F6 : Annulla -- "
                              "F7 : Aggiorna -- F8 : Ricerca";

QString SenzaTasti(const QString& caption)
{
    return QString(caption).remove(QLatin1Char('&'));
}

bool ModalitaIncorporata(int modalita)
{
    return modalita == 2 || modalita == 5;
}

bool InSospeso(const DataSource* ds)
{
    return ds && (ds->state() == DatasetState::Edit || ds->state() == DatasetState::Insert);
}

// While the program asks every window with a pending change, a change the user agreed to drop is
// dropped only once every window agreed: a later refusal keeps the program, and every change, as
// they were.
QList<QPointer<AbstractDataset>>* AnnullamentiRinviati = nullptr;

void Annulla(AbstractDataset& dati)
{
    if (AnnullamentiRinviati)
        *AnnullamentiRinviati << &dati;
    else
        dati.cancel();
}

// A window that only serves another (a dialog or message box, a pop-up, one that stays on top like
// the records clipboard): while it is active the bars stay on the window it serves.
bool Serve(const QWidget* window)
{
    const Qt::WindowType tipo = window->windowType();
    return qobject_cast<const QDialog*>(window) || tipo == Qt::Tool || tipo == Qt::Popup || tipo == Qt::ToolTip
           || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

void TfrmMasterBASE::CreaServizi()
{
    auto* barre = static_cast<QHBoxLayout*>(pnlBars->layout());
    NavBar = new NavigationBar(pnlBars);
    UpdBar = new UpdateBar(pnlBars);
    SrchBar = new SearchBar(pnlBars);
    int posizione = 0;
    // Fixed in their panel, without a handle, their buttons side by side without the style's gaps
    // and captioned a point smaller: every button shows on a screen 1400 pixels wide.
    for (DataBar* bar : std::initializer_list<DataBar*>{NavBar, UpdBar, SrchBar}) {
        bar->setShowCaptions(true);
        bar->setEnabled(false);
        bar->setMovable(false);
        bar->layout()->setSpacing(0);
        QFont didascalie = bar->font();
        if (didascalie.pixelSize() > 0)
            didascalie.setPixelSize(didascalie.pixelSize() - 1);
        else
            didascalie.setPointSizeF(didascalie.pointSizeF() - 1);
        bar->setFont(didascalie);
        barre->insertWidget(posizione++, bar);
    }
    NavBar->setObjectName(QStringLiteral("NavBar"));
    UpdBar->setObjectName(QStringLiteral("UpdBar"));
    SrchBar->setObjectName(QStringLiteral("SrchBar"));

    btnAvvisi = new QToolButton(pnlBars);
    btnAvvisi->setObjectName(QStringLiteral("btnAvvisi"));
    btnAvvisi->setText(QStringLiteral("Avvisi"));
    stAvvisi = new QLabel(pnlBars);
    stAvvisi->setObjectName(QStringLiteral("stAvvisi"));
    // The notices form lives in the panel that the button drops down.
    pnlAvvisiContenitore = new QFrame(this, Qt::Popup);
    pnlAvvisiContenitore->setObjectName(QStringLiteral("pnlAvvisiContenitore"));
    pnlAvvisiContenitore->setFrameShape(QFrame::Box);
    pnlAvvisiContenitore->resize(360, 300);
    FFormAvvisi = new TfrmAvvisi(pnlAvvisiContenitore);
    auto* contenitore = new QVBoxLayout(pnlAvvisiContenitore);
    contenitore->setContentsMargins(1, 1, 1, 1);
    contenitore->addWidget(FFormAvvisi);
    connect(FFormAvvisi, &TfrmAvvisi::OnCambio, this, &TfrmMasterBASE::AggiornaContatoreAvvisi);
    connect(btnAvvisi, &QToolButton::clicked, this, &TfrmMasterBASE::btnAvvisiClick);
    const int info = barre->indexOf(pnlInfo);
    barre->insertWidget(info, btnAvvisi);
    barre->insertWidget(info + 1, stAvvisi);
    pnlBars->installEventFilter(this);
    AdattaBarre();

    actBars = new DatasetActions(this);
    actBars->setObjectName(QStringLiteral("actBars"));
    IB_ActionEdit = actBars->action(Command::Edit);
    IB_ActionNew = actBars->action(Command::Insert);
    IB_ActionDelete = actBars->action(Command::Delete);
    IB_ActionPost = actBars->action(Command::Post);
    IB_ActionCancel = actBars->action(Command::Cancel);
    IB_ActionRefresh = actBars->action(Command::RefreshAll);
    IB_ActionSearchSearch = actBars->action(Command::Search);
    IB_ActionFirst = actBars->action(Command::First);
    IB_ActionPrior = actBars->action(Command::Prior);
    IB_ActionNext = actBars->action(Command::Next);
    IB_ActionLast = actBars->action(Command::Last);
    addActions(actBars->actions());

    auto azione = [this](const char* nome, const char* testo, const QKeySequence& tasto, auto&& esegui) {
        auto* a = new QAction(QString::fromUtf8(testo), this);
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(tasto);
        connect(a, &QAction::triggered, this, esegui);
        addAction(a);
        return a;
    };
    // The standard edit actions work on the focused control; a control with its own cut, copy and
    // paste keys takes them first.
    auto modifica = [](const char* metodo) {
        return [metodo] {
            QWidget* w = QApplication::focusWidget();
            if (w && w->metaObject()->indexOfMethod(QByteArray(metodo) + "()") >= 0)
                QMetaObject::invokeMethod(w, metodo);
        };
    };
    A_Taglia = azione("A_Taglia", "Taglia", QKeySequence(Qt::CTRL | Qt::Key_X), modifica("cut"));
    A_Copia = azione("A_Copia", "Copia", QKeySequence(Qt::CTRL | Qt::Key_C), modifica("copy"));
    A_Incolla = azione("A_Incolla", "Incolla", QKeySequence(Qt::CTRL | Qt::Key_V), modifica("paste"));
    A_AggiornaLU = azione("A_AggiornaLU", "Aggiorna lista", QKeySequence(Qt::CTRL | Qt::Key_F5),
                          [this] { A_AggiornaLUExecute(); });

    pupAzioniDB = new QMenu(this);
    pupAzioniDB->setObjectName(QStringLiteral("pupAzioniDB"));
    pupAzioniDB->addActions({IB_ActionEdit, IB_ActionNew, IB_ActionDelete, IB_ActionPost, IB_ActionCancel,
                             IB_ActionRefresh, IB_ActionSearchSearch});
    pupAzioniDB->addSeparator();
    pupAzioniDB->addActions({A_Taglia, A_Copia, A_Incolla});

    // The mini toolbar's buttons run the shared bars' commands and follow their enabled state.
    struct Mini {
        const char* nome;
        DataBar* bar;
        Command comando;
    };
    const Mini mini[] = {
        {"btnMiniFirst", NavBar, Command::First},    {"btnMiniPrev", NavBar, Command::Prior},
        {"btnMiniNext", NavBar, Command::Next},      {"btnMiniLast", NavBar, Command::Last},
        {"btnMiniEdit", UpdBar, Command::Edit},      {"btnMiniNew", UpdBar, Command::Insert},
        {"btnMiniDelete", UpdBar, Command::Delete},  {"btnMiniPost", UpdBar, Command::Post},
        {"btnMiniCancel", UpdBar, Command::Cancel},  {"btnMiniRefresh", UpdBar, Command::RefreshAll},
        {"btnMiniSearch", SrchBar, Command::Search}, {"btnMiniCount", SrchBar, Command::Count},
    };
    for (const Mini& m : mini) {
        QAction* comando = m.bar->action(m.comando);
        auto* b = new QToolButton(ToolBarMini);
        b->setObjectName(QString::fromLatin1(m.nome));
        b->setIcon(comando->icon());
        b->setText(comando->text());
        b->setToolTip(comando->toolTip());
        connect(b, &QToolButton::clicked, comando, &QAction::trigger);
        // NavBarButtonsStateChanged.
        connect(comando, &QAction::changed, this, &TfrmMasterBASE::AggiornaToolBarMini);
        ToolBarMini->addWidget(b);
        FBottoniMini.append({b, m.bar, comando});
        if (m.comando == Command::Count)
            btnMiniCount = b;
    }
    btnMiniCount->setText(QStringLiteral("Conta"));
    btnMiniCount->setToolTip(QStringLiteral("Conta le registrazioni"));

    pnlHelp->setAttribute(Qt::WA_Hover);
    auto* aiuto = new QHBoxLayout(pnlHelp);
    aiuto->setContentsMargins(0, 0, 2, 0);
    aiuto->addStretch();
    btnNascondiPnlHelp = new QToolButton(pnlHelp);
    btnNascondiPnlHelp->setObjectName(QStringLiteral("btnNascondiPnlHelp"));
    btnNascondiPnlHelp->setText(QStringLiteral("Nascondi"));
    btnNascondiPnlHelp->setToolTip(QStringLiteral("Nascondi il pannello"));
    btnNascondiPnlHelp->setAutoRaise(true);
    aiuto->addWidget(btnNascondiPnlHelp);
    connect(btnNascondiPnlHelp, &QToolButton::clicked, this, [this] { btnNascondiPnlHelpClick(btnNascondiPnlHelp); });
    pnlHelp->installEventFilter(this);

    pupMDITab = new QMenu(MDITab);
    pupMDITab->setObjectName(QStringLiteral("pupMDITab"));
    int voce = 0;
    for (const char* testo : {"Chiudi", "Tutto schermo", "Minimizza"})
        connect(pupMDITab->addAction(QString::fromUtf8(testo)), &QAction::triggered, this,
                [this, v = voce++] { mnuFinestreChiudiClick(v); });
    MDITab->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(MDITab, &QWidget::customContextMenuRequested, this, [this](const QPoint& punto) {
        // The tab under the mouse is selected, its form in front, and the menu acts on it: the
        // click made the main window active, whose own form in front would take the strip (the
        // agenda is a window of its own).
        QWidget* form = FormDelTab(MDITab->tabAt(punto));
        if (!form)
            return;
        AttivaForm(form);
        FFormMenuSchede = form;
        pupMDITab->popup(MDITab->mapToGlobal(punto));
    });
    connect(MDITab, &QTabBar::tabBarClicked, this, [this](int indice) {
        if (QWidget* form = FormDelTab(indice))
            AttivaForm(form);
    });

    connect(MDIArea, &QMdiArea::subWindowActivated, this, &TfrmMasterBASE::BarreAllaFinestraInVista);

    qApp->installEventFilter(this);
    AggiornaToolBarMini();
}

// ---- The command gate ---------------------------------------------------------------------------

bool TfrmMasterBASE::Occupato() const
{
    return FOperazioneInCorso || FChiusuraSenzaConferma || !FPronto;
}

bool TfrmMasterBASE::IniziaComando()
{
    if (Occupato())
        return false;
    if (!FInComando)
        VerificaConnessione();
    FInComando = true;
    return true;
}

void TfrmMasterBASE::VerificaConnessione()
{
    try {
        Conn->check();
    } catch (const fb::Error& e) {
        RegistraErroreArchivio(e);
    }
}

bool TfrmMasterBASE::IniziaComando(TAccessoComando accesso)
{
    switch (accesso) {
    case TAccessoComando::Libero:
        return true;
    case TAccessoComando::SoloOccupato:
        return !Occupato();
    case TAccessoComando::LiberoSenzaConnessione:
        // The connection-error dialog offers these while no archive is open.
        if (FErroreConnessione)
            return true;
        return IniziaComando();
    case TAccessoComando::Controllato:
        break;
    }
    return IniziaComando();
}

void TfrmMasterBASE::FineComando()
{
    FInComando = false;
}

TAccessoComando TfrmMasterBASE::AccessoComando(const QString& caption)
{
    static const QStringList liberi = {
        QStringLiteral("Sistema"), QStringLiteral("In cascata"), QStringLiteral("Sistema icone"), QStringLiteral("Help"),
        QStringLiteral("Sito web"), QStringLiteral("Apri cartella copie sicurezza")};
    static const QStringList senzaConnessione = {QStringLiteral("Ripristina copia sicurezza"),
                                                 QStringLiteral("Seleziona archivio")};
    const QString testo = SenzaTasti(caption).trimmed();
    if (liberi.contains(testo, Qt::CaseInsensitive))
        return TAccessoComando::Libero;
    if (senzaConnessione.contains(testo, Qt::CaseInsensitive))
        return TAccessoComando::LiberoSenzaConnessione;
    if (testo.compare(QLatin1String("Operatori"), Qt::CaseInsensitive) == 0)
        return TAccessoComando::SoloOccupato;
    return TAccessoComando::Controllato;
}

// ---- Painting lock ----------------------------------------------------------------------------

void TfrmMasterBASE::BloccaRidisegno()
{
    if (FBloccoRidisegno++ == 0)
        MDIArea->setUpdatesEnabled(false);
}

void TfrmMasterBASE::SbloccaRidisegno()
{
    // An unlock without its lock leaves painting as it is.
    if (FBloccoRidisegno == 0)
        return;
    if (--FBloccoRidisegno == 0) {
        MDIArea->setUpdatesEnabled(true);
        MDIArea->update();
    }
}

// ---- Opening forms ----------------------------------------------------------------------------

void TfrmMasterBASE::ApriFormIn(QWidget* esistente, const std::function<void(QWidget*)>& memorizza,
                                const TClasseForm& Classe, const QVariantList& Valori,
                                const TInizializzaForm& Inizializza, QObject* Sender)
{
    if (!esistente && !Classe)
        return;
    if (!IniziaComando())
        return;
    {
        BloccaRidisegno();
        struct Sblocca {
            TfrmMasterBASE* master;
            ~Sblocca() { master->SbloccaRidisegno(); }
        } sblocca{this};
        const Hourglass clessidra;
        QWidget* form = esistente;
        if (!form) {
            form = Classe(this);
            // Stored before its initialisation, which may reach the form through its variable.
            memorizza(form);
            if (Inizializza) {
                try {
                    Inizializza(form, Valori);
                } catch (...) {
                    // A half-built form is not kept: its variable clears, so the next command
                    // opens a new one instead of bringing this one forward.
                    delete CorniceForm(form);
                    throw;
                }
            }
            if (const auto* menu = qobject_cast<TfrmMenuBASE*>(FFormMenu))
                menu->ImpostaIconaForm(form, Sender);
            // Alt with a letter opens the main menu's menu, whichever form is in front.
            Mnemonici::Distingui(*form, Mnemonici::Lettere(MainMenu->actions()));
        }
        PortaAvantiForm(form);
        FFinestraScelta = form;
        BarreAllaFinestraInVista();
    }
    FineComando();
}

void TfrmMasterBASE::ApriDataSets(QObject* Sender, const QList<DataSource*>& DataSources)
{
    Q_UNUSED(Sender);
    // A lost attachment is attached again by the data sets' open, which says so while it fails.
    if (!Conn->isConnected() && !Conn->isLost())
        Connetti();
    for (DataSource* ds : DataSources)
        if (ds && ds->dataset())
            ds->dataset()->open();
}

// ---- Shared bars ------------------------------------------------------------------------------

void TfrmMasterBASE::ImpostaDataSourceBarre(DataSource* dataSource)
{
    if (dataSource != FDsPnlBars) {
        // A press in progress on the bars was made on what they served before: it clicks nothing.
        for (QWidget* barre : std::initializer_list<QWidget*>{pnlBars, ToolBarMini})
            for (QAbstractButton* pulsante : barre->findChildren<QAbstractButton*>())
                if (pulsante->isDown())
                    pulsante->setDown(false);
    }
    FDsPnlBars = dataSource;
    // The help line tells the bars' keys only while they serve a form.
    pnlHelp->setText(dataSource ? QString::fromUtf8(RigaAiuto) : QString());
    for (DataBar* bar : std::initializer_list<DataBar*>{NavBar, UpdBar, SrchBar}) {
        bar->setDataSource(dataSource);
        bar->setEnabled(dataSource != nullptr);
    }
    actBars->setDataSource(dataSource);
    AggiornaToolBarMini();
}

DataSource* TfrmMasterBASE::DsPnlBars() const
{
    return static_cast<DataSource*>(FDsPnlBars.data());
}

void TfrmMasterBASE::AggiornaToolBarMini()
{
    for (const TBottoneMini& b : std::as_const(FBottoniMini))
        if (b.Pulsante && b.Barra && b.Comando)
            b.Pulsante->setEnabled(b.Barra->isEnabled() && b.Comando->isEnabled());
}

// ---- Child forms' activation and close ----------------------------------------------------------

void TfrmMasterBASE::AttivaForm(QWidget* Form)
{
    PortaAvantiForm(Form);
    FFinestraScelta = Form;
    // Another top-level window (a lookup window) may hold the activation.
    Form->window()->activateWindow();
    BarreAllaFinestraInVista();
}

QWidget* TfrmMasterBASE::FormInVista() const
{
    if (ModalitaIncorporata(FParametri.ModalitaFinestre)) {
        const auto* pila = qobject_cast<QStackedLayout*>(pnlModal->layout());
        QWidget* form = pila ? pila->currentWidget() : nullptr;
        return form && !form->isHidden() ? form : nullptr;
    }
    const QMdiSubWindow* sub = MDIArea->currentSubWindow();
    return sub && !sub->isHidden() && !sub->isMinimized() ? sub->widget() : nullptr;
}

void TfrmMasterBASE::BarreAllaFinestraInVista()
{
    // Once a dialog or message box has gone, whichever window owned it, the window that comes back
    // decides; while it shows, nothing changes.
    QWidget* attiva = QApplication::activeWindow();
    if (QApplication::activeModalWidget() || (attiva && Serve(attiva)))
        return;
    QWidget* form = !attiva || attiva == this ? FormScelta() : attiva;
    if (auto* elenco = qobject_cast<TfrmNucleoElenco*>(form)) {
        elenco->FormActivate();
        return;
    }
    // A window that is no list form (the agenda) takes its tab like the forms and binds nothing.
    if (qobject_cast<TModalAndMDIForm*>(form))
        FormAttivata(form, nullptr);
    ImpostaDataSourceBarre(nullptr);
}

QWidget* TfrmMasterBASE::FormScelta() const
{
    // A window with an owner stays above it; one without goes behind the main window.
    QWidget* scelta = FFinestraScelta;
    if (scelta && scelta != this && scelta->isWindow() && scelta->parentWidget() && scelta->isVisible()
        && !scelta->isMinimized())
        return scelta;
    // Never a form covered by another window or minimised.
    return FormInVista();
}

void TfrmMasterBASE::RichiediBarreAllaFinestraInVista()
{
    QMetaObject::invokeMethod(this, &TfrmMasterBASE::BarreAllaFinestraInVista, Qt::QueuedConnection);
}

void TfrmMasterBASE::FormAttivata(QWidget* Sender, DataSource* dataSource)
{
    if (dataSource)
        ImpostaDataSourceBarre(dataSource);
    int indice = -1;
    for (int i = 0; i < MDITab->count() && indice < 0; ++i)
        if (FormDelTab(i) == Sender)
            indice = i;
    if (Sender && indice < 0) {
        indice = MDITab->addTab(Sender->windowTitle());
        MDITab->setTabData(indice, QVariant::fromValue(reinterpret_cast<quintptr>(Sender)));
        // The tab goes with its form; the strip then shows the form left in front, not the tab
        // that happens to sit beside the one removed.
        connect(Sender, &QObject::destroyed, MDITab, [this, tab = MDITab](QObject* form) {
            for (int i = 0; i < tab->count(); ++i)
                if (tab->tabData(i).value<quintptr>() == reinterpret_cast<quintptr>(form)) {
                    tab->removeTab(i);
                    break;
                }
            tab->setVisible(tab->count() > 0);
            RichiediBarreAllaFinestraInVista();
        });
    }
    // The strip shows which form is in front.
    if (indice >= 0)
        MDITab->setCurrentIndex(indice);
    MDITab->setVisible(MDITab->count() > 0);
}

QWidget* TfrmMasterBASE::FormDelTab(int indice) const
{
    if (indice < 0 || indice >= MDITab->count())
        return nullptr;
    return reinterpret_cast<QWidget*>(MDITab->tabData(indice).value<quintptr>());
}

bool TfrmMasterBASE::ConfermaChiusura(QWidget* Sender, const QList<DataSource*>& DataSources)
{
    for (qsizetype i = 0; i < DataSources.size(); ++i) {
        if (!InSospeso(DataSources[i]))
            continue;
        // Its caption names the form the question is about.
        if (UiServices::instance().message(QStringLiteral("Operazione in corso. Procedo lo stesso alla chiusura?"),
                                           Sender ? Sender->windowTitle() : QString(), MessageKind::Confirmation,
                                           UiButton::Yes | UiButton::No)
            != UiButton::Yes)
            return false;
        for (qsizetype j = i; j < DataSources.size(); ++j)
            if (InSospeso(DataSources[j]))
                Annulla(*DataSources[j]->dataset());
        return true;
    }
    return true;
}

bool TfrmMasterBASE::ConfermaAnnullamento(AbstractDataset& Dati, const QString& Finestra)
{
    if (!Dati.isModifying())
        return true;
    if (UiServices::instance().message(
            QStringLiteral("Per chiudere la finestra è necessario annullare l'operazione in corso. Procedo alla chiusura?"),
            Finestra, MessageKind::Warning, UiButton::Ok | UiButton::Cancel)
        != UiButton::Ok)
        return false;
    Annulla(Dati);
    return true;
}

QList<TfrmNucleoElenco*> TfrmMasterBASE::FinestreInModifica() const
{
    QList<TfrmNucleoElenco*> finestre = findChildren<TfrmNucleoElenco*>();
    for (const QPointer<QWidget>& zoom : FFormZoom)
        if (auto* elenco = qobject_cast<TfrmNucleoElenco*>(zoom.data()))
            finestre << elenco;
    finestre.removeIf([](TfrmNucleoElenco* finestra) {
        TDSrcArray sorgenti;
        finestra->ElencoDataSource(sorgenti);
        return std::none_of(sorgenti.begin(), sorgenti.end(), InSospeso);
    });
    return finestre;
}

bool TfrmMasterBASE::ConfermaChiusuraFinestre(const std::function<bool()>& Conferma)
{
    // Each question runs an event loop, in which another window may go.
    QList<QPointer<TfrmNucleoElenco>> finestre;
    for (TfrmNucleoElenco* finestra : FinestreInModifica())
        finestre << finestra;
    QList<QPointer<AbstractDataset>> annullare;
    AnnullamentiRinviati = &annullare;
    const auto fine = qScopeGuard([] { AnnullamentiRinviati = nullptr; });
    for (const QPointer<TfrmNucleoElenco>& finestra : std::as_const(finestre)) {
        if (!finestra)
            continue;
        // Asked with its window in front (the form that holds it, for a panel's): the user sees
        // the change the answer is about.
        const QList<QWidget*> forms = FormFigli();
        QWidget* davanti = finestra;
        while (!davanti->isWindow() && !forms.contains(davanti) && davanti->parentWidget())
            davanti = davanti->parentWidget();
        AttivaForm(davanti);
        if (!finestra || !finestra->ConfermaChiusura())
            return false;
    }
    if (Conferma && !Conferma())
        return false;
    AnnullamentiRinviati = nullptr;
    for (const QPointer<AbstractDataset>& dati : std::as_const(annullare))
        if (dati)
            dati->cancel();
    return true;
}

TCloseAction TfrmMasterBASE::ChiusuraForm(QWidget* Sender, const QList<DataSource*>& DataSources)
{
    Q_UNUSED(Sender);
    for (DataSource* ds : DataSources)
        if (ds && ds->dataset() && ds->dataset()->isModifying())
            ds->dataset()->cancel();
    AggiornaToolBarMini();
    return caFree;
}

void TfrmMasterBASE::FormDistrutta(QWidget* Sender)
{
    // The closing form's tab is still there: the tab control removes it afterwards.
    MDITab->setVisible(MDITab->count() > 1);
    if (MDITab->isHidden() || !ModalitaIncorporata(GetParametri().ModalitaFinestre))
        return;
    int b = -1;
    for (int i = 0; i < MDITab->count() && b < 0; ++i)
        if (FormDelTab(i) == Sender)
            b = i;
    if (b < 0)
        return;
    const int vicino = b == 0 ? 1 : b == MDITab->count() - 1 ? b - 1 : b + 1;
    MDITab->setCurrentIndex(vicino);
    if (QWidget* form = FormDelTab(vicino)) {
        PortaAvantiForm(form);
        BarreAllaFinestraInVista();
    }
}

void TfrmMasterBASE::mnuFinestreChiudiClick(int voce)
{
    QWidget* form = FFormMenuSchede;
    if (!form)
        return;
    switch (voce) {
    case 0: CorniceForm(form)->close(); break;
    case 1: MassimizzaForm(form); break;
    case 2: MinimizzaForm(form); break;
    default: break;
    }
}

// ---- Change relay and refreshes -----------------------------------------------------------------

QList<QWidget*> TfrmMasterBASE::FormFigli() const
{
    QList<QWidget*> forms;
    if (ModalitaIncorporata(FParametri.ModalitaFinestre)) {
        for (int i = 0; i < MDITab->count(); ++i)
            forms << FormDelTab(i);
    } else {
        for (QMdiSubWindow* sub : MDIArea->subWindowList(QMdiArea::CreationOrder))
            if (sub->widget())
                forms << sub->widget();
    }
    return forms;
}

void TfrmMasterBASE::HandleMessaggioRefreshDS(const TMessaggio& messaggio)
{
    // Posted: the receivers refresh once the sender's post has finished. The sender is among them.
    const int numero = TMessaggio::Numero(&messaggio);
    for (QWidget* form : FormFigli())
        PostaMessaggio(form, numero, messaggio.WParam, messaggio.LParam);
    for (const QPointer<QWidget>& zoom : std::as_const(FFormZoom))
        if (zoom)
            PostaMessaggio(zoom, numero, messaggio.WParam, messaggio.LParam);
}

void TfrmMasterBASE::AggiornaForms(QWidget* Escluso, const QString& NomeTabella)
{
    for (QWidget* form : FormFigli())
        if (form != Escluso)
            AggiornaDataSetForm(form, nullptr, NomeTabella);
}

void TfrmMasterBASE::AggiornaDataSetForm(QWidget* Form, DbTransaction* Transazione, const QString& NomeTabella)
{
    if (!Form)
        return;
    // Pending events run between the queries: the form, its queries or the transaction may go.
    const QPointer<QWidget> form = Form;
    QPointer<QProgressBar> barra;
    QPointer<QProgressBar> temporanea; // goes with the form, should the form go first
    QPointer<DbTransaction> transazione = Transazione;
    if (const auto* archivio = dynamic_cast<IFormArchivio*>(Form)) {
        barra = archivio->BarraAvanzamento();
        transazione = archivio->TransazioneArchivio();
    }
    if (!transazione)
        return;
    if (!barra) {
        temporanea = new QProgressBar(Form);
        temporanea->move(10, 10);
        temporanea->raise();
        barra = temporanea;
    }
    QList<QPointer<Dataset>> queries;
    for (Dataset* q : Dataset::onTransaction(*transazione))
        queries << q;
    barra->setRange(0, int(queries.size()));
    barra->setValue(0);
    barra->show();
    const QString tabella = NomeTabella.toUpper();
    for (const QPointer<Dataset>& q : std::as_const(queries)) {
        if (!form)
            return;
        if (q && q->isOpen() && q->sqlFrom().toUpper().contains(tabella)) {
            const QVariantList segno = q->bookmark();
            q->refresh();
            if (q)
                q->gotoBookmark(segno);
        }
        if (barra)
            barra->setValue(barra->value() + 1);
        QCoreApplication::processEvents();
    }
    if (barra)
        barra->setValue(0);
    delete temporanea.data();
}

// ---- Company, year and lookup forms ------------------------------------------------------------

QString TfrmMasterBASE::GetRagioneSocialeAzienda() const
{
    if (!const_cast<TfrmMasterBASE*>(this)->UsaAziende() || !Aziende->isOpen() || Aziende->recNo() < 0)
        return {};
    const Field* f = Aziende->findField(QStringLiteral("RAGIONESOCIALE"));
    return f ? f->asString() : QString();
}

// The lookup forms carry their kind in the property "Quale" (TfrmZoomBASE's). A lookup window is
// then created in two phases and opens its kind's list.
QWidget* TfrmMasterBASE::GetFormZoom(int tipo)
{
    for (const QPointer<QWidget>& zoom : std::as_const(FFormZoom))
        if (zoom && zoom->property("Quale").toInt() == tipo)
            return zoom;
    const TClasseForm classe = ClasseZoom();
    if (!classe)
        return nullptr;
    QWidget* zoom = classe(nullptr);
    zoom->setProperty("Quale", tipo);
    FFormZoom.append(zoom);
    if (auto* lookup = qobject_cast<TfrmZoomBASE*>(zoom)) {
        try {
            lookup->FormCreate();
            lookup->ApriArchivio(tipo);
        } catch (...) {
            // Not kept half-built: the next request for the kind makes a new one.
            delete zoom;
            throw;
        }
    }
    return zoom;
}

void TfrmMasterBASE::RilasciaFormZoom(QWidget* form)
{
    FFormZoom.removeAll(QPointer<QWidget>(form));
    FFormZoom.removeAll(QPointer<QWidget>());
}

void TfrmMasterBASE::ChiudiFormZoom()
{
    const QList<QPointer<QWidget>> aperte = FFormZoom;
    for (const QPointer<QWidget>& zoom : aperte)
        if (zoom)
            zoom->close();
}

Dataset* TfrmMasterBASE::ClonaQuery(const Dataset* dataSet)
{
    if (!dataSet)
        return nullptr;
    auto* copia = new Dataset(this);
    copia->setTransaction(dataSet->transaction());
    copia->setSql(dataSet->sql());
    return copia;
}

void TfrmMasterBASE::MostraAppunti()
{
    if (QWidget* appunti = GetAppunti()) {
        appunti->show();
        appunti->raise();
    }
}

bool TfrmMasterBASE::SelezionaArchivio()
{
    const QString file = UiServices::instance().openFileName(QStringLiteral("Selezionare l'archivio da aprire"),
                                                             Paths::programDir(), QStringLiteral("Archivi (*.GDB)"));
    return ApriArchivio(file);
}

int TfrmMasterBASE::EseguiProcesso(const QString& programma, const QStringList& argomenti)
{
    QProcess processo;
    processo.setProgram(programma);
    processo.setArguments(argomenti);
    processo.setProcessChannelMode(QProcess::ForwardedChannels);
#ifdef Q_OS_UNIX
    // A process group of its own, as the original's: a terminal's Ctrl+C does not reach it.
    processo.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
    QEventLoop attesa;
    connect(&processo, &QProcess::finished, &attesa, &QEventLoop::quit);
    connect(&processo, &QProcess::errorOccurred, &attesa, [&attesa, &processo](QProcess::ProcessError errore) {
        if (errore == QProcess::FailedToStart || processo.state() == QProcess::NotRunning)
            attesa.quit();
    });
    processo.start();
    if (processo.state() != QProcess::NotRunning)
        attesa.exec(QEventLoop::ExcludeUserInputEvents);
    if (processo.error() == QProcess::FailedToStart || processo.exitStatus() != QProcess::NormalExit)
        return -1;
    return processo.exitCode();
}

// ---- Menu items, side bar and tree --------------------------------------------------------------

QAction* TfrmMasterBASE::TrovaSottoVoce(QAction* Voce, const QString& Testo)
{
    if (!Voce)
        return nullptr;
    if (SenzaTasti(Voce->text()).trimmed() == Testo)
        return Voce;
    if (Voce->menu())
        for (QAction* sotto : Voce->menu()->actions())
            if (QAction* trovata = TrovaSottoVoce(sotto, Testo))
                return trovata;
    return nullptr;
}

void TfrmMasterBASE::EseguiVoce(const QString& principale, const QString& voce)
{
    if (Occupato())
        return;
    // The top-level items' captions end with three blanks; hotkey marks and case do not count.
    for (QAction* radice : MainMenu->actions())
        if (SenzaTasti(radice->text()).compare(principale, Qt::CaseInsensitive) == 0) {
            if (QAction* trovata = TrovaSottoVoce(radice, voce))
                trovata->trigger();
            return;
        }
}

void TfrmMasterBASE::OutlookItemClick(const QString& pagina, const QString& voce)
{
    EseguiVoce(pagina + QStringLiteral("   "), voce);
}

void TfrmMasterBASE::TreeViewDblClick(const QString& padre, const QString& nodo)
{
    if (padre.isEmpty())
        return;
    EseguiVoce(padre + QStringLiteral("   "), nodo);
}

// ---- Panels -------------------------------------------------------------------------------------

void TfrmMasterBASE::pnlBarsDblClick()
{
    const bool didascalie = !NavBar->showCaptions();
    for (DataBar* bar : std::initializer_list<DataBar*>{NavBar, UpdBar, SrchBar})
        bar->setShowCaptions(didascalie);
    AdattaBarre();
    btnAvvisi->setVisible(didascalie);
    stAvvisi->setVisible(didascalie);
}

void TfrmMasterBASE::AdattaBarre()
{
    // The designed height, or what the buttons need where the font is larger: captions never cut.
    const int disegnata = NavBar->showCaptions() ? 48 : 32;
    pnlBars->setFixedHeight(std::max(disegnata, pnlBars->minimumSizeHint().height()));
}

void TfrmMasterBASE::pnlHelpDblClick()
{
    pnlHelp->setFixedHeight(pnlHelp->height() > 23 ? 6 : 24);
}

void TfrmMasterBASE::btnNascondiPnlHelpClick(QObject* Sender)
{
    if (auto* pulsante = qobject_cast<QWidget*>(Sender); pulsante && pulsante->parentWidget())
        pulsante->parentWidget()->hide();
}

void TfrmMasterBASE::AggiornaContatoreAvvisi()
{
    stAvvisi->setText(FFormAvvisi ? QString::number(FFormAvvisi->ContaAperti()) : QString());
}

TfrmAvvisi* TfrmMasterBASE::FormAvvisi() const
{
    return FFormAvvisi;
}

void TfrmMasterBASE::btnAvvisiClick()
{
    if (!FFormAvvisi)
        return;
    if (!Occupato())
        FFormAvvisi->Aggiorna();
    // Dropped down under the button, as far as the screen allows.
    const QRect sotto(btnAvvisi->mapToGlobal(QPoint(0, btnAvvisi->height())), pnlAvvisiContenitore->size());
    pnlAvvisiContenitore->move(keptOnScreen(sotto).topLeft());
    pnlAvvisiContenitore->show();
}

void TfrmMasterBASE::A_AggiornaLUExecute()
{
    auto* combo = qobject_cast<LookupCombo*>(QApplication::focusWidget());
    if (!combo || combo->view()->isVisible())
        return;
    const auto* binder = combo->findChild<LookupComboBinder*>();
    Dataset* lookup = binder ? binder->lookup() : nullptr;
    if (!lookup)
        return;
    const QVariantList segno = lookup->isOpen() ? lookup->bookmark() : QVariantList();
    lookup->close();
    lookup->open();
    lookup->gotoBookmark(segno);
}

bool TfrmMasterBASE::eventFilter(QObject* watched, QEvent* event)
{
    if (FiltraComandoBarre(watched, event))
        return true;
    if (event->type() == QEvent::Expose && !FEsposta && watched == windowHandle() && windowHandle()->isExposed())
        PrimaEsposizione();
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == pnlBars)
            pnlBarsDblClick();
        else if (watched == pnlHelp)
            pnlHelpDblClick();
    } else if (event->type() == QEvent::Wheel) {
        AppEventMessage(event);
    } else if (event->type() == QEvent::WindowActivate) {
        // Every widget of a window that comes to the front is told so: only the window counts.
        if (auto* finestra = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr; finestra && finestra->isWindow()) {
            if (finestra != this && !Serve(finestra))
                FFinestraScelta = finestra;
            const QPointer<QObject> prima = FDsPnlBars;
            BarreAllaFinestraInVista();
            // The press that brought the window in front may still come, after the bars changed.
            if (FDsPnlBars != prima)
                FBarreNuove = true;
        }
    } else if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::HideToParent
               || event->type() == QEvent::ShowToParent) {
        // A sub-window minimised or restored, an embedded form hidden or shown: once the area or
        // the panel has done with it, the bars follow what is left in front.
        auto* w = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
        auto* sub = qobject_cast<QMdiSubWindow*>(w);
        if ((sub && sub->mdiArea() == MDIArea && event->type() == QEvent::WindowStateChange)
            || (w && w->parentWidget() == pnlModal && event->type() != QEvent::WindowStateChange))
            RichiediBarreAllaFinestraInVista();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmMasterBASE::FiltraComandoBarre(QObject* destinatario, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // Seen first by the window, then by the widget under the pointer, and by its parents while
        // they pass it on: the widget decides.
        if (!destinatario->isWidgetType())
            return false;
        return PressioneBarre(static_cast<QWidget*>(destinatario), static_cast<QMouseEvent*>(event));
    }
    case QEvent::MouseMove: {
        // Moves the toolkit makes up where the pointer already was are no input.
        const QPointF posizione = static_cast<QMouseEvent*>(event)->globalPosition();
        if (posizione != FUltimaPosizione)
            FBarreNuove = false;
        FUltimaPosizione = posizione;
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        FBarreNuove = false;
        return false;
    default:
        return false;
    }
}

bool TfrmMasterBASE::PressioneBarre(QWidget* destinatario, const QMouseEvent* pressione)
{
    FUltimaPosizione = pressione->globalPosition();
    // The press the window manager passes on once it has brought the main window in front comes
    // after the bars were bound anew for it: the user pressed what they showed before.
    const bool nuove = std::exchange(FBarreNuove, false);
    if (destinatario->window() != this)
        return false;
    if (nuove && (pnlBars->isAncestorOf(destinatario) || ToolBarMini->isAncestorOf(destinatario)))
        return true;
    // A click in a form of the main window chooses it.
    for (QWidget* form : FormFigli())
        if (QWidget* cornice = CorniceForm(form); cornice && (cornice == destinatario || cornice->isAncestorOf(destinatario))) {
            if (FFinestraScelta != form) {
                FFinestraScelta = form;
                BarreAllaFinestraInVista();
            }
            break;
        }
    return false;
}

void TfrmMasterBASE::AppEventMessage(QEvent* event)
{
    // A wheel event travels up the parents: one notice per turn.
    const auto* rotella = static_cast<QWheelEvent*>(event);
    if (rotella->timestamp() == FUltimaRotella && FUltimaRotella != 0)
        return;
    FUltimaRotella = rotella->timestamp();
    auto* griglia = qobject_cast<DbGrid*>(QApplication::focusWidget());
    if (!griglia)
        return;
    for (QWidget* w = griglia->parentWidget(); w; w = w->parentWidget())
        if (const auto* archivio = dynamic_cast<IFormArchivio*>(w)) {
            if (archivio->ListaDettaglio())
                PostaMessaggio(w, TMessaggio::RotellaGriglia, reinterpret_cast<qintptr>(griglia));
            return;
        }
}

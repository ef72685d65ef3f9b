#include "BasePageC.h"

#include "ClipboardBase.h"
#include "DwnExpandPanel.h"
#include "FormSlider.h"
#include "GestioneFinestre.h"
#include "GestioneGriglie.h"
#include "HeaderBase.h"
#include "MasterBase.h"
#include "Messaggi.h"
#include "ScPanel.h"
#include "TastoInvio.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldBinder.h"
#include "db/ui/NavigationBar.h"
#include "db/ui/SearchBar.h"
#include "db/ui/UpdateBar.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TfrmBasePageC::TfrmBasePageC(QWidget* parent) : TfrmArchivioCore(parent)
{
    setObjectName(QStringLiteral("FormBasePageC"));
    setWindowTitle(QStringLiteral("FormBasePageC"));
    resize(761, 442);
    FInviaSoloTabelleNumerate = true;

    CreaPagine();

    connect(Griglia, &DbGrid::rowDoubleClicked, this, &TfrmBasePageC::GrigliaDblClick);
    Griglia->setDropRule([this](const QDropEvent* evento) { return GrigliaDragOver(evento); });
    connect(Griglia, &DbGrid::dropped, this, [this](QDropEvent* evento) { GrigliaDragDrop(evento); });

    ScrollPanelDettagli = new TScrollPanel(tsDettagli);
    ScrollPanelDettagli->setObjectName(QStringLiteral("ScrollPanelDettagli"));
    auto* dettagli = new QVBoxLayout(tsDettagli);
    dettagli->setContentsMargins(0, 0, 0, 0);
    dettagli->addWidget(ScrollPanelDettagli);

    // The side panel docks on the right and sizes itself (collapsed to its strip or expanded); the
    // pages take the rest.
    auto* corpo = new QWidget(this);
    pnlFormSliderBase = new TDwnExpandPanel(corpo);
    pnlFormSliderBase->setObjectName(QStringLiteral("pnlFormSliderBase"));
    pnlFormSliderBase->SetAlign(Vcl::alRight);
    FormSliderBase = new TFormSlider(pnlFormSliderBase);
    FormSliderBase->setObjectName(QStringLiteral("FormSliderBase"));
    Vcl::SetAlign(FormSliderBase, Vcl::alClient);
    pnlFormSliderBase->SetExpandState(esCollapsed);
    pnlFormSliderBase->hide();
    PageC->setParent(corpo);
    Vcl::SetAlign(PageC, Vcl::alClient);
    ImpostaCorpo(corpo);

    connect(mnuStampaScheda, &QAction::triggered, this, [this] { StampaScheda(); });
    connect(mnuStampaTabellare, &QAction::triggered, this, [this] { StampaTabellare(); });
    connect(mnuStampaDettagli, &QAction::triggered, this, [this] { StampaDettagli(); });
    btnStampa->setPopupMode(QToolButton::MenuButtonPopup);
    connect(btnStampa, &QToolButton::clicked, this, [this] { StampaTabellare(); });

    // Azioni, Stampa, a separator, Uscita.
    ToolBarPrincipale->addSeparator();
    btnUscita = PulsanteBarra("btnUscita", QStringLiteral("Uscita"), QStringLiteral("Uscita dalla schermata"));
    connect(btnUscita, &QToolButton::clicked, this, &TfrmBasePageC::btnUscitaClick);

    connect(PageC, &QTabWidget::currentChanged, this, [this](int Pagina) { PreparaPagina(PageC->widget(Pagina)); });

    TimerWheelMouse = new QTimer(this);
    TimerWheelMouse->setObjectName(QStringLiteral("TimerWheelMouse"));
    TimerWheelMouse->setInterval(100);
    connect(TimerWheelMouse, &QTimer::timeout, this, &TfrmBasePageC::TimerWheelMouseTimer);
}

void TfrmBasePageC::FormCreate()
{
    TfrmArchivioCore::FormCreate();
    // The title bar's exit: the form has its own "Uscita".
    if (auto* btnEsci = findChild<QWidget*>(QStringLiteral("btnEsci")))
        btnEsci->hide();
    SpaziaVociAzioni();
    MostraInBarra(btnAzioniBase, !pupAzioniBase->actions().isEmpty());
    ToolBarPrincipale->setFixedWidth(307);
    PosizionaBarra(32);
    SetModalitaSchermate(GetMaster()->GetModalitaSchermate());
    FDsAttivo = nullptr;
    FSupporto.clear();
    // Hiding a tool-bar button through its action disables it.
    AggiornaPulsanti();
}

void TfrmBasePageC::showEvent(QShowEvent* event)
{
    TfrmArchivioCore::showEvent(event);
    FormSliderBase->SetShowGlyphs(true);
    if (FSchedeMisurate)
        return;
    FSchedeMisurate = true;
    // Once laid out, the form is wider by what its tabs lack, as far as its area allows: every
    // page is reached without the tab bar's arrows.
    QTimer::singleShot(0, this, [this] {
        if (const int mancano = PageC->tabBar()->sizeHint().width() - PageC->tabBar()->width(); mancano > 0)
            IngrandisciForm(this, mancano, 0);
    });
}

// ---- Pages prepared when first shown --------------------------------------------------------------

void TfrmBasePageC::AllaPrimaVista(QWidget* Pagina, const std::function<void()>& Prepara)
{
    FDaPreparare.append({Pagina, Prepara});
    if (Pagina->isVisible())
        PreparaPagina(Pagina);
}

void TfrmBasePageC::PreparaPagina(QWidget* Pagina)
{
    // Taken out first: what Prepara does may show the page again.
    for (qsizetype i = 0; i < FDaPreparare.size();) {
        if (FDaPreparare[i].first != Pagina) {
            ++i;
            continue;
        }
        const std::function<void()> prepara = FDaPreparare.takeAt(i).second;
        prepara();
    }
    if (!Pagina || !Pagina->isVisible())
        return;
    // Controls made under a page already shown stay hidden until told (a layout shows them only
    // later, from the event loop): the page is painted whole at once. Parents come before their
    // children, and a parent shown shows them.
    for (QWidget* w : Pagina->findChildren<QWidget*>())
        if (w->isHidden() && !w->isWindow() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide)
            && w->parentWidget()->isVisible())
            w->show();
    // Rows read for a page already shown change the room its grids ask of its layout: asked and
    // laid out now, before the page paints.
    for (DbGrid* g : Pagina->findChildren<DbGrid*>())
        if (g->isVisible())
            g->shareRoomNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void TfrmBasePageC::PreparaPagine()
{
    while (!FDaPreparare.isEmpty())
        PreparaPagina(FDaPreparare.constFirst().first);
}

bool TfrmBasePageC::PaginaPronta(const QWidget* Pagina) const
{
    return std::none_of(FDaPreparare.begin(), FDaPreparare.end(), [Pagina](const auto& p) { return p.first == Pagina; });
}

void TfrmBasePageC::ApriConPagina(QWidget* Pagina, const QList<DataSource*>& Sorgenti)
{
    FDifferite << Sorgenti;
    AllaPrimaVista(Pagina, [this, Sorgenti] {
        for (DataSource* ds : Sorgenti) {
            FDifferite.removeAll(ds);
            if (ds->dataset() && Query->isOpen())
                ds->dataset()->open();
        }
    });
}

void TfrmBasePageC::ApriDettagli()
{
    for (DataSource* ds : std::as_const(FDifferite))
        if (ds->dataset())
            ds->dataset()->open();
    FDifferite.clear();
}

bool TfrmBasePageC::SorgenteDifferita(const DataSource* Sorgente) const
{
    return FDifferite.contains(Sorgente);
}

// ---- Data sources and buttons -------------------------------------------------------------------

void TfrmBasePageC::AttivaDataSource(DataSource* Sorgente)
{
    FDsAttivo = Sorgente;
    TfrmArchivioCore::AttivaDataSource(Sorgente);
}

void TfrmBasePageC::ImpostaBarrePagina()
{
    DataSource* sorgente = DataSourceAttivo();
    for (DataBar* barra : std::initializer_list<DataBar*>{NavBar, UpdBar, SrchBar})
        barra->setDataSource(sorgente);
    FDsAttivo = sorgente;
    GetMaster()->ImpostaDataSourceBarre(sorgente);
}

DataSource* TfrmBasePageC::DataSourceAttivazione()
{
    return FDsAttivo ? FDsAttivo.data() : DataSourceAttivo();
}

bool TfrmBasePageC::NessunaModifica()
{
    TDSrcArray sorgenti;
    ElencoDataSource(sorgenti);
    for (DataSource* ds : std::as_const(sorgenti)) {
        const DatasetState s = ds ? ds->state() : DatasetState::Inactive;
        if (s == DatasetState::Search || s == DatasetState::Edit || s == DatasetState::Insert || s == DatasetState::Delete)
            return false;
    }
    return true;
}

void TfrmBasePageC::AggiornaPulsanti()
{
    const bool libero = NessunaModifica();
    btnStampa->setEnabled(libero);
    btnAzioniBase->setEnabled(libero);
}

void TfrmBasePageC::ImpostaGriglie(const QList<DbGrid*>& Griglie)
{
    const int altezza = Griglia->verticalHeader()->defaultSectionSize();
    for (DbGrid* g : Griglie) {
        ColoreRigheAlterne(*g);
        g->verticalHeader()->setDefaultSectionSize(altezza);
    }
}

// ---- Pages --------------------------------------------------------------------------------------

namespace {

// The focus stands in a control of the page that takes what is typed or ticked.
bool InUnCampo(const QWidget* fuoco, const QWidget* pagina)
{
    return fuoco && pagina && pagina->isAncestorOf(fuoco)
           && (qobject_cast<const QLineEdit*>(fuoco) || qobject_cast<const QPlainTextEdit*>(fuoco)
               || qobject_cast<const QTextEdit*>(fuoco) || qobject_cast<const QComboBox*>(fuoco)
               || qobject_cast<const QAbstractSpinBox*>(fuoco) || qobject_cast<const QCheckBox*>(fuoco)
               || qobject_cast<const QRadioButton*>(fuoco));
}

} // namespace

void TfrmBasePageC::MostraDettagli()
{
    PageC->setCurrentWidget(tsDettagli);
}

void TfrmBasePageC::GrigliaDblClick()
{
    MostraDettagli();
}

void TfrmBasePageC::DsStateChanged(DatasetState Stato)
{
    const bool modifica = Stato == DatasetState::Search || Stato == DatasetState::Edit || Stato == DatasetState::Insert
                          || Stato == DatasetState::Delete;
    if (modifica) {
        // Leaving the list hides the grid or search line that had the focus: the page shown takes it.
        // A change started in a field keeps it there, except an insert; one started anywhere else
        // on the page (its tab, a button, nowhere) puts the cursor in its first control.
        const bool dallElenco = PageC->currentWidget() == tsElenco;
        const bool inserimento = Stato == DatasetState::Insert;
        if (dallElenco || (inserimento && PrimoControllo()))
            MostraDettagli();
        if (dallElenco || inserimento || !InUnCampo(QApplication::focusWidget(), PageC->currentWidget()))
            if (QWidget* primo = PrimoDellaPagina())
                primo->setFocus(Qt::OtherFocusReason);
    }
    AggiornaFiltro();
    AggiornaPulsanti();
    AggiornaNumeroRigheCambiate();
}

QWidget* TfrmBasePageC::PrimoDellaPagina()
{
    QWidget* pagina = PageC->currentWidget();
    if (QWidget* primo = PrimoControllo(); primo && pagina->isAncestorOf(primo))
        return primo;
    // A field of the form's record first: the page's lists of other rows (and their fields) may
    // refuse the focus while the record changes.
    const auto delRecord = [this, pagina](const QWidget* w) {
        for (; w && w != pagina; w = w->parentWidget())
            for (const FieldBinder* legame : w->findChildren<FieldBinder*>(QString(), Qt::FindDirectChildrenOnly))
                if (legame->dataSource() == Ds)
                    return true;
        return false;
    };
    if (QWidget* primo = PrimoControlloDi(pagina, delRecord))
        return primo;
    return PrimoControlloDi(pagina);
}

// ---- Records clipboard ----------------------------------------------------------------------------

namespace {

TfrmClipboardBASE* Appunti()
{
    TfrmMasterBASE* master = FormMaster();
    return master ? qobject_cast<TfrmClipboardBASE*>(master->GetAppunti()) : nullptr;
}

} // namespace

bool TfrmBasePageC::GrigliaDragOver(const QDropEvent* Evento)
{
    const TfrmClipboardBASE* appunti = Appunti();
    return appunti && Evento->source() == appunti->ListView;
}

void TfrmBasePageC::GrigliaDragDrop(const QDropEvent* Evento)
{
    if (GrigliaDragOver(Evento))
        IncollaAppuntoScelto();
}

bool TfrmBasePageC::IncollaAppuntoScelto()
{
    const TfrmClipboardBASE* appunti = Appunti();
    const QList<QListWidgetItem*> scelti = appunti ? appunti->ListView->selectedItems() : QList<QListWidgetItem*>();
    if (scelti.isEmpty())
        return false;
    // The rows pasted onto the list stay in sight: the inserts that make them would show the details.
    QWidget* pagina = PageC->currentWidget();
    IncollaDagliAppunti(appunti->AppuntoDiElemento(scelti.constFirst()));
    if (PageC->currentWidget() != pagina) {
        PageC->setCurrentWidget(pagina);
        if (QWidget* primo = PrimoDellaPagina())
            primo->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

bool TfrmBasePageC::IncollaDagliAppunti(const TAppunto& Appunto)
{
    Q_UNUSED(Appunto);
    return true;
}

// ---- Print layout file --------------------------------------------------------------------------

QString TfrmBasePageC::FileImpostazioniStampa()
{
    return GetMaster()->GetCartellaStampe() + objectName() + QStringLiteral(".stm");
}

// ---- Support forms and messages -----------------------------------------------------------------

void TfrmBasePageC::ApriArchivioSupporto(int Archivio, const QString& Mappa)
{
    const TClasseForm classe = GetMaster()->ClasseArchivioSupporto();
    if (!classe)
        return;
    pnlFormSliderBase->show();
    pnlFormSliderBase->SetExpandState(esExpanded);
    pnlFormSliderBase->resize(200, pnlFormSliderBase->height());
    Vcl::Realign(pnlFormSliderBase->parentWidget());
    QWidget* form = classe(FormSliderBase);
    FormSliderBase->AddForm(form);
    if (auto* supporto = dynamic_cast<IArchivioSupporto*>(form))
        supporto->ImpostaArchivio(this, Archivio, Mappa);
    FormSliderBase->UpdateButtonCaption(form);
    FSupporto.append(form);
}

QString TfrmBasePageC::FileImpostazioniForm() const
{
    return Paths::resolve(CartellaGriglie(), objectName() + QStringLiteral(".ini"));
}

void TfrmBasePageC::RipristinaPannelloSupporto()
{
    if (!IniFile(FileImpostazioniForm()).readBool(QStringLiteral("PANNELLOLATERALE"), QStringLiteral("ESPANSO"), true))
        pnlFormSliderBase->SetExpandState(esCollapsed);
}

void TfrmBasePageC::FormClose(TCloseAction& Action)
{
    TfrmArchivioCore::FormClose(Action);
    if (Action == caNone || pnlFormSliderBase->isHidden())
        return;
    QDir().mkpath(CartellaGriglie());
    IniFile impostazioni(FileImpostazioniForm());
    impostazioni.writeBool(QStringLiteral("PANNELLOLATERALE"), QStringLiteral("ESPANSO"),
                           pnlFormSliderBase->ExpandState() == esExpanded);
    // Losing the panel's state is no reason to keep the form open.
    if (!impostazioni.save())
        qWarning("Impossibile salvare le impostazioni in %s", qUtf8Printable(impostazioni.fileName()));
}

void TfrmBasePageC::InoltraMessaggio(int Tabella, int Stato)
{
    for (const QPointer<QWidget>& form : std::as_const(FSupporto)) {
        if (form)
            PostaMessaggio(form, TMessaggio::DatiCambiati, Tabella, Stato);
        ProgBar->setValue(ProgBar->value() + 1);
    }
}

void TfrmBasePageC::GestisciMessaggio(int Numero, const TMessaggio& Messaggio)
{
    switch (Numero) {
    case TMessaggio::RotellaGriglia:
        // Only a grid of this form: the message carries a pointer.
        for (DbGrid* g : findChildren<DbGrid*>())
            if (reinterpret_cast<qintptr>(g) == Messaggio.WParam) {
                AvviaTimerRotella(g);
                break;
            }
        break;
    case TMessaggio::AggiornaDettagli:
        AggiornaDettagliGriglia(FGrigliaRotella);
        break;
    default:
        TfrmArchivioCore::GestisciMessaggio(Numero, Messaggio);
    }
}

void TfrmBasePageC::AvviaTimerRotella(DbGrid* Grid)
{
    if (TimerWheelMouse->isActive())
        return;
    FGrigliaRotella = Grid;
    TimerWheelMouse->start();
}

void TfrmBasePageC::TimerWheelMouseTimer()
{
    TimerWheelMouse->stop();
    PostaMessaggio(this, TMessaggio::AggiornaDettagli);
}

void TfrmBasePageC::AggiornaDettagliGriglia(DbGrid* Grid)
{
    DataSource* sorgente = Grid ? Grid->dataSource() : nullptr;
    if (!sorgente || !sorgente->dataset())
        return;
    for (QObject* figlio : children())
        if (auto* q = qobject_cast<Dataset*>(figlio); q && q->masterSource() == sorgente)
            q->refresh();
}

/*
 * Lists the upcoming events (visits, exams, vaccinations and company events) that the
 * EVENTI_VISUALIZZA procedure returns for one company or for all, up to a date set by the chosen
 * period. Three views share a stacked page: the grid bound to the list, a tree grouped by company,
 * workers and worker, and a matrix of workers against event descriptions. The tree and the matrix
 * are built inside Costruisci, which shows a busy bar, guards against building again while a build
 * is running, and runs any build asked for meanwhile once it ends. During a build, Pausa lets the
 * window repaint at most every PausaPitturaMs. Both views read rows through PercorriEventi, a
 * separate statement on the list's query. Deleting an event and changing its date run procedures
 * that commit at once, and printing copies the list's statement to qryStampa.
 */
#include "DialogEventiScadenza.h"

#include "ErroriArchivio.h"
#include "FastReportBase.h"
#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "GestioneFinestre.h"
#include "GestioneGriglie.h"
#include "GrigliaFoglio.h"
#include "HeaderBase.h"
#include "KxCapPnl.h"
#include "MasterBase.h"
#include "StampaAnagraficaBase.h"
#include "core/CommandIcons.h"
#include "core/Formats.h"
#include "core/IniFile.h"
#include "core/SqlText.h"
#include "core/UiServices.h"
#include "core/WallClock.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"
#include "db/fb/Error.h"
#include "db/fb/Statement.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <utility>

namespace {

// Tree icons.
enum : int { icoAziende, icoAzienda, icoEventoAzienda, icoLavoratori, icoLavoratore, icoVisita, icoEsame, icoVaccinazione };

// Matrix columns before the events'.
enum : int { colChiave, colAzienda, colLavoratore, colDataNascita, colVisita };

// The columns PercorriEventi reads, in this order; the enum below indexes into them, so the two
// must change together.
const char* const Colonne[] = {"C_EVENTO", "SIGLAAZIENDA", "DES_RAGIONESOCIALE", "DES_EVENTO", "FLAG_TIPO",
                               "DES_LAVORATORE", "DATANASCITA", "DATA"};
enum : int { fEvento, fSigla, fAzienda, fDescrizione, fTipo, fLavoratore, fNascita, fData };

// Compared with FLAG_TIPO as they stand in the tree and in upper case in the matrix.
const QString VisitaMedica = QStringLiteral("Visita medica");
const QString Esame = QStringLiteral("Esame");
const QString Vaccinazione = QStringLiteral("Vaccinazione");

// A caption panel with a bold 13-pixel Arial title, no button, placed by the given alignment.
TKXCaptionPanel* Pannello(QWidget* parent, const char* nome, const QString& titolo, Vcl::TAlign allineamento)
{
    auto* pannello = new TKXCaptionPanel(parent);
    pannello->setObjectName(QString::fromLatin1(nome));
    pannello->SetCaption(titolo);
    pannello->SetButtonVisible(false);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(13);
    pannello->SetCaptionFont(font);
    pannello->SetCaptionHeight(18);
    Vcl::SetAlign(pannello, allineamento);
    return pannello;
}

// The body of a caption panel, under its strip.
template <class Layout>
Layout* Corpo(QWidget* pannello)
{
    // The body fills whatever room the panel's strip leaves, with small margins.
    auto* corpo = new QWidget(pannello);
    Vcl::SetAlign(corpo, Vcl::alClient);
    auto* layout = new Layout(corpo);
    layout->setContentsMargins(4, 2, 4, 2);
    return layout;
}

QString TestoData(const QVariant& Data)
{
    // A null date gives an empty text; any other is formatted by Formats::dateToStr.
    return Data.isNull() ? QString() : Formats::dateToStr(Data.toDate());
}

// The dates of a walk over the list, each written once: they repeat (a worker's birth date, a busy day).
class TTestiDate {
public:
    // One instance lives for a single build, so the cache never outlasts the walk that filled it.
    QString operator()(const QVariant& Data)
    {
        if (Data.isNull())
            return {};
        const QDate giorno = Data.toDate();
        auto testo = FTesti.constFind(giorno);
        // For example, a birth date that appears on forty events is formatted once, and the other
        // thirty-nine calls find it in the hash.
        if (testo == FTesti.constEnd())
            testo = FTesti.insert(giorno, Formats::dateToStr(giorno));
        return *testo;
    }

private:
    QHash<QDate, QString> FTesti;
};

// A date typed as the date edits take it (day, month and year, a two-digit year in 1950-2049),
// within the years the archive keeps.
bool LeggiData(const QString& Testo, QDate& Data)
{
    // The year limits are inclusive; a text that reads as a valid date but falls outside them is
    // refused just like an unreadable one.
    return Formats::strToDate(Testo, Data) && Data.year() >= 1900 && Data.year() <= 2100;
}

} // namespace

// The file the list grid's layout is loaded from in FormCreate and saved to in FormDestroy.
const char* const TdlgEventiScadenza::NomeFileGriglia = "EventiScadenza.grd";
// A paint every twentieth of a second at most: each one flushes the whole window.
int TdlgEventiScadenza::PausaPitturaMs = 50;

TdlgEventiScadenza::TdlgEventiScadenza(QWidget* parent) : TModalAndMDIForm(parent)
{
    setObjectName(QStringLiteral("dlgEventiScadenza"));
    setWindowTitle(QStringLiteral("Eventi in scadenza"));
    FIsMDIChild = true;
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPixelSize(13);
    setFont(carattere);
    setMinimumSize(700, 300);
    resize(900, 560);
    createControls();
    connectSignals();
}

TdlgEventiScadenza::~TdlgEventiScadenza()
{
    // The grid layout is saved here unless a close already did it; FormDestroy runs at most once
    // because of FDistrutto.
    Scollega();
    FormDestroy();
    // The built views are taken apart in steps before the widgets go, and the freed memory is then
    // trimmed.
    ScartaViste();
    RestituisciMemoria();
}

void TdlgEventiScadenza::createControls()
{
    // Without a transaction from the main window the form cannot work, so construction fails here.
    Tran = NuovaTransazione(this);
    if (!Tran)
        throw std::logic_error("Gli eventi in scadenza si aprono solo nella finestra principale");
    // The named parameters are filled by cboPeriodoChange before each open.
    const QString sql = QStringLiteral("SELECT * FROM EVENTI_VISUALIZZA (:SIGLAAZIENDA, :FLAG_TUTTI, :DATAMAX, 'S')");
    // The print copy orders as its own first item always does.
    qryEventiVisualizza = new Dataset(QStringLiteral("qryEventiVisualizza"), Tran, sql, this);
    qryStampa = new Dataset(QStringLiteral("qryStampa"), Tran, sql, this);
    const QStringList ordinamenti = {
        QStringLiteral("SIGLAAZIENDA"),
        QStringLiteral("DES_RAGIONESOCIALE, DATA, DES_LAVORATORE, DATANASCITA, DES_EVENTO"),
        QStringLiteral("C_EVENTO"),
        QStringLiteral("DES_EVENTO, DATA, DES_RAGIONESOCIALE, DES_LAVORATORE, DATANASCITA"),
        QStringLiteral("FLAG_TIPO"),
        QStringLiteral("DES_LAVORATORE, DATANASCITA, DES_RAGIONESOCIALE, DES_EVENTO, DATA"),
        QStringLiteral("DATANASCITA, DES_LAVORATORE, DES_RAGIONESOCIALE, DES_EVENTO, DATA"),
        QStringLiteral("DATA, DES_RAGIONESOCIALE, DES_LAVORATORE, DATANASCITA, DES_EVENTO"),
        QStringLiteral("DATAORA"),
        QStringLiteral("NOTEBREVI"),
    };
    QStringList voci;
    for (const QString& ordine : ordinamenti) {
        QStringList discendente = ordine.split(QStringLiteral(", "));
        for (QString& colonna : discendente)
            colonna += QStringLiteral(" DESC");
        // Each item reads "first column=ascending;descending". For example, "DES_EVENTO, DATA, …"
        // gives "DES_EVENTO=DES_EVENTO, DATA, …;DES_EVENTO DESC, DATA DESC, …", and "C_EVENTO"
        // gives "C_EVENTO=C_EVENTO;C_EVENTO DESC".
        voci << ordine.section(QLatin1Char(','), 0, 0) + QLatin1Char('=') + ordine + QLatin1Char(';')
                    + discendente.join(QStringLiteral(", "));
    }
    // The print copy takes the items before the first one is emptied, so its item 1 still orders
    // by SIGLAAZIENDA.
    qryStampa->setOrderingItems(voci);
    // The procedure answers by company, then date: the list's first item sorts nothing, so its first
    // screen comes without reading every event.
    voci[0] = QStringLiteral("SIGLAAZIENDA=;SIGLAAZIENDA DESC");
    qryEventiVisualizza->setOrderingItems(voci);
    // Both data sets start on their first item.
    for (Dataset* q : {qryEventiVisualizza, qryStampa})
        q->setOrderingItemNo(1);
    Ds = new DataSource(qryEventiVisualizza, this);
    Ds->setObjectName(QStringLiteral("Ds"));

    // The actions strip collapses to 21 pixels and expands to 145.
    KXCaptionPanel2 = Pannello(this, "KXCaptionPanel2", QStringLiteral("Azioni"), Vcl::alTop);
    KXCaptionPanel2->SetCollapsable(true);
    KXCaptionPanel2->SetCollapsedHeight(21);
    KXCaptionPanel2->SetExpandedHeight(145);
    KXCaptionPanel2->SetButtonCollapseVisible(true);
    KXCaptionPanel2->resize(width(), 145);

    KXCaptionPanel3 = Pannello(KXCaptionPanel2, "KXCaptionPanel3", QStringLiteral("Filtri"), Vcl::alLeft);
    KXCaptionPanel3->resize(260, KXCaptionPanel3->height());
    auto* filtri = Corpo<QVBoxLayout>(KXCaptionPanel3);
    Label1 = new QLabel(QStringLiteral("Periodo"));
    Label1->setObjectName(QStringLiteral("Label1"));
    cboPeriodo = new QComboBox;
    cboPeriodo->setObjectName(QStringLiteral("cboPeriodo"));
    // The items' positions are the indices that DataMassima maps to days; "Tutti" is index 4,
    // which DataMassima treats as no limit.
    cboPeriodo->addItems({QStringLiteral("Prossimo mese"), QStringLiteral("Prossimi tre mesi"),
                          QStringLiteral("Prossimi sei mesi"), QStringLiteral("Prossimo anno"), QStringLiteral("Tutti")});
    chkAziendaCorrente = new QCheckBox(QStringLiteral("Solo azienda corrente"));
    chkAziendaCorrente->setObjectName(QStringLiteral("chkAziendaCorrente"));
    // Right to left puts the check box after its text.
    chkAziendaCorrente->setLayoutDirection(Qt::RightToLeft);
    filtri->addWidget(Label1);
    filtri->addWidget(cboPeriodo);
    filtri->addWidget(chkAziendaCorrente, 0, Qt::AlignLeft);
    filtri->addStretch();

    KXCaptionPanel4 = Pannello(KXCaptionPanel2, "KXCaptionPanel4", QStringLiteral("Operazioni"), Vcl::alClient);
    auto* operazioni = Corpo<QVBoxLayout>(KXCaptionPanel4);
    auto* pulsanti = new QHBoxLayout;
    // Each button takes its icon from its object name, is 32 pixels with the text under it, and
    // goes into one row.
    auto pulsante = [&](const char* nome, const char* testo, const char* suggerimento) {
        QToolButton* b = NuovoPulsante(KXCaptionPanel4, nome, testo);
        b->setToolTip(QString::fromUtf8(suggerimento));
        b->setIcon(CommandIcons::icon(b->objectName()));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setMinimumWidth(96);
        pulsanti->addWidget(b);
        return b;
    };
    btnEliminaEvento = pulsante("btnEliminaEvento", "Elimina evento", "Elimina l'evento selezionato");
    btnModificaData = pulsante("btnModificaData", "Modifica data", "Modifica la data");
    btnStampa = pulsante("btnStampa", "Stampa righe", "Stampa le righe visualizzate");
    pulsanti->addStretch();
    cboVisualizzazione = new QComboBox;
    cboVisualizzazione->setObjectName(QStringLiteral("cboVisualizzazione"));
    cboVisualizzazione->setToolTip(QStringLiteral("Tipologia di visualizzazione"));
    cboVisualizzazione->setIconSize(QSize(16, 16));
    const char* const viste[] = {"Elenco completo", "Raggruppamento", "Griglia esami / lavoratori"};
    // An item's index is the page shown in PageC and the value btnEliminaEventoClick switches on,
    // so this order must match the pages below.
    for (int i = 0; i < 3; ++i)
        cboVisualizzazione->addItem(CommandIcons::icon(QStringLiteral("ImageListCombo%1").arg(i)), QString::fromUtf8(viste[i]));
    ProgrBar = new QProgressBar;
    ProgrBar->setObjectName(QStringLiteral("ProgrBar"));
    ProgrBar->hide();
    operazioni->addLayout(pulsanti);
    operazioni->addWidget(cboVisualizzazione);
    operazioni->addWidget(ProgrBar);
    operazioni->addStretch();

    PageC = new QStackedWidget(this);
    PageC->setObjectName(QStringLiteral("PageC"));
    Vcl::SetAlign(PageC, Vcl::alClient);
    // Pages are added in order: 0 is the list, 1 is the tree and 2 is the matrix.
    auto pagina = [&](const char* nome) {
        auto* p = new QWidget(PageC);
        p->setObjectName(QString::fromLatin1(nome));
        new Vcl::AlignLayout(p);
        PageC->addWidget(p);
        return p;
    };
    tsElenco = pagina("tsElenco");
    tsGruppi = pagina("tsGruppi");
    tsGriglia = pagina("tsGriglia");

    KXCaptionPanel1 = Pannello(tsElenco, "KXCaptionPanel1", QStringLiteral(" Elenco eventi in scadenza"), Vcl::alClient);
    QPalette rosso = KXCaptionPanel1->palette();
    rosso.setColor(QPalette::WindowText, Qt::red);
    KXCaptionPanel1->setPalette(rosso);
    Griglia = new DbGrid(KXCaptionPanel1);
    Griglia->setObjectName(QStringLiteral("Griglia"));
    Vcl::SetAlign(Griglia, Vcl::alClient);
    // Rows 17 pixels high.
    Griglia->verticalHeader()->setDefaultSectionSize(17);
    Griglia->setDataSource(Ds);

    tvGruppi = new QTreeWidget(tsGruppi);
    tvGruppi->setObjectName(QStringLiteral("tvGruppi"));
    tvGruppi->setHeaderHidden(true);
    tvGruppi->setIndentation(19);
    tvGruppi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvGruppi->setUniformRowHeights(true);
    Vcl::SetAlign(tvGruppi, Vcl::alClient);
    // The icons are stored in the order of the tree icon enum, so NuovoNodo can look one up by its
    // enum value.
    for (int i = icoAziende; i <= icoVaccinazione; ++i)
        ImgListGruppi << CommandIcons::icon(QStringLiteral("ImgListGruppi%1").arg(i));

    KXCaptionPanel5 = Pannello(tsGriglia, "KXCaptionPanel5", QStringLiteral("Esami lavoratori"), Vcl::alClient);
    GrigliaEsami = new TGrigliaFoglio(KXCaptionPanel5);
    GrigliaEsami->setObjectName(QStringLiteral("GrigliaEsami"));
    Vcl::SetAlign(GrigliaEsami, Vcl::alClient);
    QFont piccolo(QStringLiteral("Arial"));
    piccolo.setPointSize(8);
    GrigliaEsami->setFont(piccolo);
}

void TdlgEventiScadenza::connectSignals()
{
    // Only a click reloads the list, not a programmatic change of the box.
    connect(cboPeriodo, &QComboBox::currentIndexChanged, this, &TdlgEventiScadenza::cboPeriodoChange);
    connect(chkAziendaCorrente, &QCheckBox::clicked, this, &TdlgEventiScadenza::cboPeriodoChange);
    // activated fires on every user choice, even one of the same view, so choosing a view again
    // rebuilds it.
    connect(cboVisualizzazione, &QComboBox::activated, this, [this] { btnEliminaEventoClick(cboVisualizzazione); });
    for (QToolButton* b : {btnEliminaEvento, btnModificaData})
        connect(b, &QToolButton::clicked, this, [this, b] { btnEliminaEventoClick(b); });
    connect(btnStampa, &QToolButton::clicked, this, &TdlgEventiScadenza::btnStampaClick);
    // After the strip collapses or expands, the panels are laid out again.
    connect(KXCaptionPanel2, &TKXCaptionPanel::OnBtnCollapseClick, this, [this] {
        KXCaptionPanel2->SetCollapseStatus(KXCaptionPanel2->CollapseStatus() == kxcsExpanded ? kxcsCollapsed : kxcsExpanded);
        Vcl::Realign(this);
    });
}

// Valori is not used; FormCreate is called only when the form given is this window.
void TdlgEventiScadenza::Inizializza(QWidget* Form, const QVariantList& Valori)
{
    Q_UNUSED(Valori);
    if (auto* eventi = qobject_cast<TdlgEventiScadenza*>(Form))
        eventi->FormCreate();
}

void TdlgEventiScadenza::FormCreate()
{
    // Without a main window the window mode is left as it is.
    if (TfrmMasterBASE* master = FormMaster())
        ImpostaModalitaFinestraEventi(this, master->GetParametri().ModalitaFinestre);
    {
        // The filter step below opens the list once.
        const QSignalBlocker periodo(cboPeriodo);
        cboPeriodo->setCurrentIndex(0);
    }
    // The list opens here with the first period and, with the box unchecked, for every company.
    cboPeriodoChange();
    TitoliCampi(*qryEventiVisualizza, {{"DES_RAGIONESOCIALE", "Azienda"}, {"DES_EVENTO", "Evento"},
                                       {"DES_LAVORATORE", "Lavoratore"}, {"DATA", "Data"}, {"NOTEBREVI", "Note brevi"},
                                       {"NOTE", "Note"}, {"DATANASCITA", "Data nascita"}, {"FLAG_TIPO", "Tipo"}});
    ColonneGriglia(*Griglia, {QStringLiteral("DATA=80"), QStringLiteral("DES_RAGIONESOCIALE=160"), QStringLiteral("DES_EVENTO"),
                              QStringLiteral("FLAG_TIPO=100"), QStringLiteral("DES_LAVORATORE=160"),
                              QStringLiteral("DATANASCITA=80"), QStringLiteral("NOTEBREVI=120")});
    Griglia->horizontalHeader()->setStretchLastSection(false);
    // Fields are looked up by name only once the list is open; DES_EVENTO, the column given
    // without a number, stretches over the width left over.
    Griglia->horizontalHeader()->setSectionResizeMode(
        Griglia->datasetModel()->columnOf(qryEventiVisualizza->fieldByName(QStringLiteral("DES_EVENTO"))), QHeaderView::Stretch);
    // Loaded after the defaults, so a saved layout overrides them.
    CaricaGriglia(*Griglia, QLatin1String(NomeFileGriglia));
    // setCurrentIndex does not emit activated, so the handler is called directly to show page 0
    // and enable the list's buttons.
    cboVisualizzazione->setCurrentIndex(0);
    btnEliminaEventoClick(cboVisualizzazione);
    ColoreRigheAlterne(*Griglia);
}

QDate TdlgEventiScadenza::DataMassima(int Periodo, const QDate& Oggi)
{
    // Indices 0 to 3 add 30, 90, 180 or 365 days to Oggi; index 1, for example, gives Oggi plus 90
    // days.
    static const int Giorni[] = {30, 90, 180, 365};
    if (Periodo >= 0 && Periodo < 4)
        return Oggi.addDays(Giorni[Periodo]);
    // Day 100000 counted from 30 December 1899.
    return QDate(1899, 12, 30).addDays(100000);
}

void TdlgEventiScadenza::cboPeriodoChange()
{
    // The company stays null, meaning every company, unless the box is checked and a main window
    // exists.
    QVariant sigla;
    if (chkAziendaCorrente->isChecked())
        if (TfrmMasterBASE* master = FormMaster())
            sigla = master->GetAziendaCorrente();
    qryEventiVisualizza->close();
    qryEventiVisualizza->setParam(QStringLiteral("SIGLAAZIENDA"), sigla);
    qryEventiVisualizza->setParam(QStringLiteral("FLAG_TUTTI"), QStringLiteral("I"));
    qryEventiVisualizza->setParam(QStringLiteral("DATAMAX"), DataMassima(cboPeriodo->currentIndex(), WallClock::today()));
    qryEventiVisualizza->open();
    // The tree and the matrix copy the rows they show, so whichever one is on screen is rebuilt
    // from the reopened list.
    if (cboVisualizzazione->currentIndex() == 1)
        CostruisciAlbero();
    else if (cboVisualizzazione->currentIndex() == 2)
        CostruisciGrigliaEsami();
}

void TdlgEventiScadenza::btnEliminaEventoClick(QObject* Sender)
{
    // One handler serves both buttons and the view combo, telling them apart by the sender.
    if (Sender == btnEliminaEvento) {
        EliminaEvento();
    } else if (Sender == btnModificaData) {
        ModificaData();
    } else if (Sender == cboVisualizzazione) {
        const int vista = cboVisualizzazione->currentIndex();
        if (vista == 0) {
            // Built views are discarded only when one exists, inside Costruisci so that the busy
            // bar and the guard against a nested build apply.
            if (tvGruppi->topLevelItemCount() > 0 || GrigliaEsami->ColCount() > 0)
                Costruisci([this] { ScartaViste(); });
            if (qryEventiVisualizza->isOpen())
                qryEventiVisualizza->refresh();
            else
                qryEventiVisualizza->open();
        } else if (vista == 1) {
            CostruisciAlbero();
        } else if (vista == 2) {
            CostruisciGrigliaEsami();
        }
        // Delete and change date act on the list's current row, so they are enabled only on the
        // list page.
        PageC->setCurrentIndex(vista);
        btnEliminaEvento->setEnabled(vista == 0);
        btnModificaData->setEnabled(vista == 0);
    }
}

bool TdlgEventiScadenza::EseguiProcedura(const QString& Sql, const QVariant& Data)
{
    try {
        fb::Statement procedura(Tran->handle(), Sql);
        // The event is the list's current row.
        procedura.setParam(QStringLiteral("C_EVENTO"), int(qryEventiVisualizza->fieldByName(QStringLiteral("C_EVENTO"))->asInteger()));
        // The date is bound only when one is given; deleting passes an empty QVariant.
        if (Data.isValid())
            procedura.setParam(QStringLiteral("DATA"), Data);
        procedura.execute();
        Tran->commit();
        return true;
    } catch (const fb::Error& errore) {
        // The error is recorded before the rollback; the caller shows its own message.
        RegistraErroreArchivio(errore);
        Tran->rollback();
        return false;
    }
}

void TdlgEventiScadenza::EliminaEvento()
{
    if (!qryEventiVisualizza->isOpen() || qryEventiVisualizza->isEmpty())
        return;
    UiServices& ui = UiServices::instance();
    // Nothing is deleted unless the user confirms with Ok.
    if (ui.message(QStringLiteral("Procedo alla eliminazione dell'evento selezionato?"), QString(), MessageKind::Confirmation,
                   UiButton::Ok | UiButton::Cancel)
        != UiButton::Ok)
        return;
    if (!EseguiProcedura(QStringLiteral("EXECUTE PROCEDURE EVENTI_ELIMINA (:C_EVENTO)"), QVariant()))
        ui.error(QStringLiteral("Impossibile eliminare l'evento selezionato"));
    // The list is refreshed whether the procedure committed or was rolled back.
    qryEventiVisualizza->refresh();
}

void TdlgEventiScadenza::ModificaData()
{
    if (!qryEventiVisualizza->isOpen() || qryEventiVisualizza->isEmpty())
        return;
    UiServices& ui = UiServices::instance();
    // The input starts with the event's current date; inputQuery edits testo in place and returns
    // true on Ok.
    QString testo = TestoData(qryEventiVisualizza->fieldByName(QStringLiteral("DATA"))->value());
    if (ui.inputQuery(QStringLiteral("Modifica data evento"), QStringLiteral("Indicare la nuova data"), testo)) {
        QDate data;
        // An unreadable date and a failed procedure give the same message, and a refused date
        // never reaches the database.
        if (!LeggiData(testo, data)
            || !EseguiProcedura(QStringLiteral("EXECUTE PROCEDURE EVENTI_MODIFICA_DATA (:C_EVENTO, :DATA)"), data))
            ui.error(QStringLiteral("Errore nella data inserita"));
    }
    // The list is refreshed even when the user cancels.
    qryEventiVisualizza->refresh();
}

void TdlgEventiScadenza::Costruisci(const std::function<void()>& Lavoro)
{
    // Pausa processes events during a build, and these can ask for another build; such a request
    // is only marked here and is run once this one ends.
    if (FInCostruzione) {
        FDaRicostruire = true;
        return;
    }
    FInCostruzione = true;
    const TfrmMasterBASE::TOperazioneInCorso occupato(FormMaster());
    // Fine runs on every exit, an exception from Lavoro included. It clears the guard, hides the
    // bar and, when a build was asked for meanwhile, queues the view combo's handler so that the
    // view chosen at that time is rebuilt.
    struct Fine {
        TdlgEventiScadenza* form;
        ~Fine()
        {
            form->FInCostruzione = false;
            form->ProgrBar->hide();
            if (std::exchange(form->FDaRicostruire, false))
                QMetaObject::invokeMethod(
                    form, [f = form] { f->btnEliminaEventoClick(f->cboVisualizzazione); }, Qt::QueuedConnection);
        }
    } fine{this};
    // A 0..0 range makes the bar show busy without a percentage; the events are processed so that
    // it is drawn before the work starts.
    ProgrBar->setRange(0, 0);
    ProgrBar->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // FPasso measures the time since the last paint, which Pausa compares with PausaPitturaMs.
    FPasso.start();
    Lavoro();
    // The trim comes after the new view has taken the memory it needs.
    RestituisciMemoria();
}

void TdlgEventiScadenza::Pausa()
{
    // Outside a build Pausa does nothing, so ScartaViste called from the destructor runs straight
    // through without processing events.
    if (!FInCostruzione || FPasso.elapsed() < PausaPitturaMs)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    FPasso.start();
}

void TdlgEventiScadenza::PercorriEventi(const std::function<void(const QVariant* Valori)>& Riga)
{
    // The list's statement and parameter values as it is open now are run again as a separate
    // statement, with the select list narrowed to Colonne.
    const DatasetSnapshot elenco = qryEventiVisualizza->snapshot();
    SqlText testo(elenco.sql);
    QStringList colonne;
    for (const char* colonna : Colonne)
        colonne << QLatin1String(colonna);
    testo.setSelectList(colonne.join(QStringLiteral(", ")));
    fb::Statement righe(Tran->handle(), testo.text());
    for (qsizetype i = 0; i < elenco.paramNames.size(); ++i)
        righe.setParam(elenco.paramNames[i], elenco.paramValues[i]);
    righe.execute();
    // One array is reused for every row, so Riga must copy whatever it keeps; the pointer is valid
    // only during its call.
    QVariant valori[std::size(Colonne)];
    while (righe.fetch()) {
        for (size_t c = 0; c < std::size(Colonne); ++c)
            valori[c] = righe.value(int(c));
        Riga(valori);
        Pausa();
    }
}

void TdlgEventiScadenza::ScartaViste()
{
    // What clear does at once, in steps. The open nodes close from the top: the view forgets their
    // layout at once, then each node under a closed one, one at a time.
    QTreeWidgetItem* radice = tvGruppi->invisibleRootItem();
    // Noted before the tree is taken apart, for FScartate below.
    const bool albero = radice->childCount() > 0;
    QList<QTreeWidgetItem*> pila;
    // Only nodes that have children are pushed; leaves are never expanded, so they need no visit.
    for (int i = 0; i < radice->childCount(); ++i)
        pila.append(radice->child(i));
    while (!pila.isEmpty()) {
        QTreeWidgetItem* nodo = pila.takeLast();
        nodo->setExpanded(false);
        for (int i = 0; i < nodo->childCount(); ++i)
            if (nodo->child(i)->childCount() > 0)
                pila.append(nodo->child(i));
        Pausa();
    }
    // Then the root's children leave the view one by one, each node of theirs deleted on its own.
    while (radice->childCount() > 0) {
        // Nodes are always taken from the end, so no siblings move. The top node gives up its last
        // company, whose subtree is then deleted leaf by leaf; once the top node has no children
        // left, it is taken from the root and deleted too.
        QTreeWidgetItem* cima = radice->child(radice->childCount() - 1);
        pila = {cima->childCount() > 0 ? cima->takeChild(cima->childCount() - 1)
                                       : radice->takeChild(radice->childCount() - 1)};
        while (!pila.isEmpty()) {
            QTreeWidgetItem* nodo = pila.last();
            if (nodo->childCount() > 0) {
                pila.append(nodo->takeChild(nodo->childCount() - 1));
            } else {
                delete pila.takeLast();
                Pausa();
            }
        }
    }
    const bool griglia = GrigliaEsami->ColCount() > 0;
    // Svuota hands back the matrix's rows, which are freed one at a time with a pause between
    // them.
    for (QList<QStringList> righe = GrigliaEsami->Svuota(); !righe.isEmpty(); righe.removeLast())
        Pausa();
    // A discard from an earlier call that has not been trimmed yet stays marked.
    FScartate = FScartate || albero || griglia;
}

// The flag is cleared even where glibc is absent from the build, so a later trim only follows a
// new discard.
void TdlgEventiScadenza::RestituisciMemoria()
{
#ifdef __GLIBC__
    // glibc keeps for the process what the hundreds of thousands of small blocks of a large view
    // held; trimmed, its free pages go back to the system. Once the view built in its place has
    // taken what it needs of them, so that they are not given back only to be asked for again.
    if (std::exchange(FScartate, false))
        malloc_trim(0);
#endif
}

void TdlgEventiScadenza::ConsegnaAlbero(std::unique_ptr<QTreeWidgetItem> Radice)
{
    // What addTopLevelItem and expandAll do at once, in steps: the root goes in without its
    // companies, then each company; the nodes under them open while the root is closed, which
    // lays out nothing; last the root and each company open, each laying out its own nodes only.
    // Nothing goes in once nodes are open: the view would go over every open one at each insert.
    const QList<QTreeWidgetItem*> aziende = Radice->takeChildren();
    // The view owns the root from here on.
    QTreeWidgetItem* radice = Radice.release();
    tvGruppi->addTopLevelItem(radice);
    for (QTreeWidgetItem* azienda : aziende) {
        radice->addChild(azienda);
        Pausa();
    }
    QList<QTreeWidgetItem*> pila;
    // The stack starts below the companies, so the root and the companies stay closed until the
    // end.
    for (QTreeWidgetItem* azienda : aziende)
        for (int i = 0; i < azienda->childCount(); ++i)
            pila.append(azienda->child(i));
    while (!pila.isEmpty()) {
        QTreeWidgetItem* nodo = pila.takeLast();
        // Leaves are skipped because opening them would do nothing.
        if (nodo->childCount() == 0)
            continue;
        nodo->setExpanded(true);
        for (int i = 0; i < nodo->childCount(); ++i)
            pila.append(nodo->child(i));
        Pausa();
    }
    // Laid out now, with the root closed, if no paint did it yet: else it would be laid out open.
    tvGruppi->doItemsLayout();
    // Opening the root and then each company lays out only their own nodes, with a pause after
    // each company.
    radice->setExpanded(true);
    for (QTreeWidgetItem* azienda : aziende) {
        azienda->setExpanded(true);
        Pausa();
    }
}

QTreeWidgetItem* TdlgEventiScadenza::NuovoNodo(QTreeWidgetItem* Padre, const QString& Testo, int Icona)
{
    // The new node becomes the parent's last child; its icon index is also kept in UserRole.
    auto* nodo = new QTreeWidgetItem(Padre, {Testo});
    nodo->setData(0, Qt::UserRole, Icona);
    nodo->setIcon(0, ImgListGruppi.value(Icona));
    return nodo;
}

QTreeWidgetItem* TdlgEventiScadenza::TrovaOAggiungiNodo(QTreeWidgetItem* Padre, const QString& Testo, int Icona)
{
    // Keyed by parent and then by exact text. The reference makes the first lookup insert a null
    // entry, which is then filled, so each node is found without scanning its siblings.
    QTreeWidgetItem*& nodo = FNodi[Padre][Testo];
    if (!nodo)
        nodo = NuovoNodo(Padre, Testo, Icona);
    return nodo;
}

void TdlgEventiScadenza::TrovaOAggiungiEvento(QTreeWidgetItem* Lavoratore, const QString& Testo, int Icona)
{
    // Events are not kept in FNodi; a worker's children are searched from the last one, and an
    // event with the same text (description and date) is added only once.
    for (int i = Lavoratore->childCount() - 1; i >= 0; --i)
        if (Lavoratore->child(i)->text(0) == Testo)
            return;
    NuovoNodo(Lavoratore, Testo, Icona);
}

void TdlgEventiScadenza::CostruisciAlbero()
{
    Costruisci([this] {
        ScartaViste();
        // Built apart, then handed to the view.
        auto radice = std::make_unique<QTreeWidgetItem>(QStringList{QStringLiteral("Aziende")});
        radice->setData(0, Qt::UserRole, int(icoAziende));
        radice->setIcon(0, ImgListGruppi.value(icoAziende));
        // FNodi holds pointers only for this build, so it is emptied before and after it.
        FNodi.clear();
        TTestiDate testoData;
        PercorriEventi([&](const QVariant* valori) {
            const auto valore = [valori](int campo) -> const QVariant& { return valori[campo]; };
            QTreeWidgetItem* azienda = TrovaOAggiungiNodo(radice.get(), valore(fAzienda).toString(), icoAzienda);
            const QString evento = valore(fDescrizione).toString() + QStringLiteral(" - ") + testoData(valore(fData));
            const QString lavoratore = valore(fLavoratore).toString();
            // An event without a worker goes directly under its company. One with a worker goes
            // under "Lavoratori" and then the worker; a FLAG_TIPO other than the three known ones
            // still adds the worker's node but no event.
            if (lavoratore.isEmpty()) {
                TrovaOAggiungiNodo(azienda, evento, icoEventoAzienda);
            } else {
                QTreeWidgetItem* gruppo = TrovaOAggiungiNodo(azienda, QStringLiteral("Lavoratori"), icoLavoratori);
                QTreeWidgetItem* nodo = TrovaOAggiungiNodo(gruppo, lavoratore, icoLavoratore);
                const QString tipo = valore(fTipo).toString();
                if (tipo == VisitaMedica)
                    TrovaOAggiungiEvento(nodo, evento, icoVisita);
                else if (tipo == Esame)
                    TrovaOAggiungiEvento(nodo, evento, icoEsame);
                else if (tipo == Vaccinazione)
                    TrovaOAggiungiEvento(nodo, evento, icoVaccinazione);
            }
        });
        // Emptied before the hand-over, so no pointer to nodes that the view now owns remains.
        FNodi.clear();
        ConsegnaAlbero(std::move(radice));
    });
}

namespace {

// The titles the matrix starts with: the key's column, then company, worker, birth date, visit.
QStringList TitoliIniziali()
{
    // The empty first title belongs to the key column.
    return {QString(), QStringLiteral("Azienda"), QStringLiteral("Lavoratore"), QStringLiteral("Data Nascita"),
            QStringLiteral("VISITA MEDICA")};
}

} // namespace

void TdlgEventiScadenza::CostruisciGrigliaEsami()
{
    Costruisci([this] {
        ScartaViste();
        // The cells are gathered apart and handed to the grid whole, which keeps them as they are.
        QStringList titoli = TitoliIniziali();
        QList<QStringList> celle;
        // Rows by key and columns by title, both without regard to case.
        QHash<QString, int> righeChiave;
        QHash<QString, int> colonne;
        // Only "VISITA MEDICA" is known at the start, so any event whose description matches it in
        // upper case lands in the visit column.
        for (int c = colVisita; c < titoli.size(); ++c)
            colonne.insert(titoli[c].toUpper(), c);
        const QSet<QString> tipi = {Esame.toUpper(), VisitaMedica.toUpper(), Vaccinazione.toUpper()};
        TTestiDate testoData;
        PercorriEventi([&](const QVariant* valori) {
            const auto valore = [valori](int campo) -> const QVariant& { return valori[campo]; };
            // Company events and any other type are left out of the matrix.
            if (!tipi.contains(valore(fTipo).toString().toUpper()))
                return;
            const QString azienda = valore(fAzienda).toString();
            const QString lavoratore = valore(fLavoratore).toString();
            const QString nascita = testoData(valore(fNascita));
            // For company A, worker W and birth text N the key is "A\rW\rN"; it is looked up in
            // upper case but kept as given in the row's first cell.
            const QString chiave = azienda + QLatin1Char('\r') + lavoratore + QLatin1Char('\r') + nascita;
            int riga = righeChiave.value(chiave.toUpper(), -1);
            if (riga < 0) {
                // A row is added the first time its key appears; a column is added the first time
                // its description appears.
                riga = int(celle.size());
                righeChiave.insert(chiave.toUpper(), riga);
                celle.append({chiave, azienda, lavoratore, nascita});
            }
            const QString descrizione = valore(fDescrizione).toString();
            int colonna = colonne.value(descrizione.toUpper(), -1);
            if (colonna < 0) {
                colonna = int(titoli.size());
                titoli.append(descrizione);
                colonne.insert(descrizione.toUpper(), colonna);
            }
            QStringList& cella = celle[riga];
            // A row grows only as far as its last filled column. A later event in the same cell
            // overwrites the earlier one, so the last one read wins.
            if (cella.size() <= colonna)
                cella.resize(colonna + 1);
            cella[colonna] = testoData(valore(fData));
        });
        // titoli and celle are moved into the grid and are empty after this call.
        GrigliaEsami->Carica(std::move(titoli), std::move(celle));
        GrigliaEsami->setColumnWidth(colChiave, 20);
        GrigliaEsami->AdattaColonne(colAzienda);
    });
}

// qryStampa gets the list's statement and parameter values but orders by its own first item, which
// still sorts by company.
void TdlgEventiScadenza::PreparaQueryStampa()
{
    // The list's statement with its criteria and values, every value bound as a parameter.
    qryStampa->setSnapshot(qryEventiVisualizza->snapshot());
}

void TdlgEventiScadenza::btnStampaClick()
{
    if (!qryEventiVisualizza->isOpen() || qryEventiVisualizza->isEmpty())
        return;
    PreparaQueryStampa();
    // A null form means the print was not confirmed; the row count is asked of the list only
    // through the lambda.
    TfrmFastReportBASE* elenco =
        ConfermaStampaElenco(this, qryStampa, false, [this] { return qryEventiVisualizza->countRows(); });
    if (!elenco)
        return;
    TfrmMasterBASE* master = FormMaster();
    // Print settings come from the section GENERALI of a file in the print folder named after the
    // window; each key falls back to the default given when it is missing.
    const IniFile impostazioni(master->GetCartellaStampe() + objectName() + QStringLiteral(".stm"));
    const QString generali = QStringLiteral("GENERALI");
    TParametriElenco p;
    p.NomeProgramma = master->GetNomeProgramma();
    p.Intestazione = master->GetIntestazioneStampe();
    p.Orizzontale = true;
    p.Modo = QStringLiteral("T");
    p.Titolo = QStringLiteral("Eventi in scadenza");
    // One column per line, lines ended by CRLF and fields split by '|'.
    p.Colonne = QStringLiteral("Data|DATA|C|80\r\nAzienda|DES_RAGIONESOCIALE|L|200\r\nLavoratore|DES_LAVORATORE|L|200\r\n"
                               "Data Nascita|DATANASCITA|C|80\r\nTipo evento|DES_EVENTO|L|200\r\nNote|NOTEBREVI|L|60\r\n");
    p.DimensioneFont = 8;
    p.TitoloGrande = QStringLiteral("Eventi in scadenza");
    p.Cornice = impostazioni.readBool(generali, QStringLiteral("FRAME"), true);
    p.EspressioneGruppo = impostazioni.readString(generali, QStringLiteral("EXPR_GRUPPO"));
    p.NascondiZeri = impostazioni.readBool(generali, QStringLiteral("ZEROES"), false);
    p.RigheOrizzontali = impostazioni.readBool(generali, QStringLiteral("RIGHE_ORIZZ"), true);
    p.Margini = impostazioni.readString(generali, QStringLiteral("MARGINI"));
    elenco->StampaElenco(qryStampa->snapshot(), p);
}

void TdlgEventiScadenza::keyPressEvent(QKeyEvent* event)
{
    // Esc with no modifier closes the window; every other key gets the base handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    TModalAndMDIForm::keyPressEvent(event);
}

bool TdlgEventiScadenza::FormCloseQuery()
{
    // A close is refused while a build runs, since Costruisci would go on in a form being closed.
    return !FInCostruzione;
}

void TdlgEventiScadenza::FormClose(TCloseAction& Action)
{
    // The window is freed when it closes.
    Action = caFree;
}

void TdlgEventiScadenza::FormDestroy()
{
    // The grid is saved once, whether FormDestroy is reached by a close or by the destructor.
    if (FDistrutto)
        return;
    FDistrutto = true;
    SalvaGriglia(*Griglia, QLatin1String(NomeFileGriglia));
}

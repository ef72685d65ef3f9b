/*
 * Builds a list form: a dataset shown in a grid through the DataSource Ds, with navigation, update
 * and search bars above it, a notice shown while criteria filter the rows, an incremental search,
 * and a status bar with the row count. ImpostaCorpo places a body between the bars and the status
 * bar, and CreaPagine adds the Elenco/Dettagli pages with an extended LIKE search. Inizializza
 * then runs FormCreate, which opens the sources and loads the saved grid layout. The row count
 * runs the list query's count statement in qryTotali each time Ds resets its records in Browse
 * state. Closing defers to the main window and saves the grid layout.
 */
#include "NucleoElenco.h"

#include "GestioneGriglie.h"
#include "HeaderBase.h"
#include "MasterBase.h"
#include "TastoInvio.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"
#include "db/ui/IncSearch.h"
#include "db/ui/NavigationBar.h"
#include "db/ui/SearchBar.h"
#include "db/ui/UpdateBar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The backslash is escaped first so the escapes added for % and _ are not doubled. For example,
// "50%_a" becomes "%50\%\_a%", which matches ESCAPE '\' below.
QString TestoLike(const QString& testo)
{
    QString t = testo;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

const char* const ParametroLike = "QV_RICERCALIKE";

QWidget* Contenitore(QWidget* parent, const char* nome)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Names the component and returns it, so that creating and naming fit in one expression.
template <class T>
T* Componente(T* componente, const char* nome)
{
    componente->setObjectName(QString::fromLatin1(nome));
    return componente;
}

QToolButton* Pulsante(QWidget* parent, const char* nome, const QString& testo, const QString& suggerimento = {})
{
    auto* b = Componente(new QToolButton(parent), nome);
    b->setText(testo);
    b->setToolTip(suggerimento);
    return b;
}

QAction* Voce(QMenu* menu, const char* nome, const char* testo)
{
    return Componente(menu->addAction(QString::fromLatin1(testo)), nome);
}

// The rows of the open query with its criteria, master conditions and parameters, as text.
// qryTotali runs the count; qryStampa keeps the statement for the prints.
QString ContaRighe(Dataset& Query, Dataset& qryTotali, Dataset& qryStampa)
{
    // Closed before its statement changes, and closed again after reading, so it holds no open
    // result between counts.
    qryTotali.close();
    const DatasetSnapshot copia = Query.snapshot();
    qryStampa.setSql(copia.sql);
    qryTotali.setSql(copia.countSql());
    // Names and values are paired by index.
    for (qsizetype i = 0; i < copia.paramNames.size(); ++i)
        qryTotali.setParam(copia.paramNames[i], copia.paramValues[i]);
    qryTotali.open();
    // The first field of the first row, as text. It is empty when the count returns no column or
    // no row.
    const QString righe = qryTotali.fieldCount() > 0 && !qryTotali.isEmpty() ? qryTotali.field(0)->asString() : QString();
    qryTotali.close();
    return righe;
}

// Reopens the query on the rows whose Campo contains Testo (case ignored; % and _ are plain
// characters), or on all rows when Testo is empty. The text is a parameter, never SQL.
void RicercaLike(Dataset& Query, const QString& Campo, const QString& Testo)
{
    Query.close();
    // The previous condition is cleared first, so an empty text reopens the query on every row.
    Query.setSqlWhere(QString());
    if (!Testo.isEmpty()) {
        // Campo enters the SQL as written; only the text is bound. For Campo "DESCRIZIONE" and
        // text "ab", the query gets UPPER(DESCRIZIONE) LIKE UPPER(:QV_RICERCALIKE) with the
        // parameter "%ab%".
        Query.setSqlWhere(QStringLiteral("UPPER(%1) LIKE UPPER(:%2) ESCAPE '\\'").arg(Campo, QLatin1String(ParametroLike)));
        Query.setParam(QLatin1String(ParametroLike), TestoLike(Testo));
    }
    Query.open();
}

} // namespace

TfrmNucleoElenco::TfrmNucleoElenco(QWidget* parent) : TModalAndMDIForm(parent)
{
    Tran = NuovaTransazione(this);
    // The count and print queries share this transaction; without one the form cannot be built.
    if (!Tran)
        throw std::logic_error("Un elenco si apre solo nella finestra principale");
    qryTotali = new Dataset(QStringLiteral("qryTotali"), Tran, QString(), this);
    qryStampa = new Dataset(QStringLiteral("qryStampa"), Tran, QString(), this);
    Ds = new DataSource(nullptr, this);
    Ds->setObjectName(QStringLiteral("Ds"));
    // A reset of the records is what schedules a new row count.
    connect(Ds, &DataSource::recordsReset, this, &TfrmNucleoElenco::RigheReimpostate);

    pnlMaster = Contenitore(this, "pnlMaster");
    auto* barre = new QHBoxLayout(pnlMaster);
    barre->setContentsMargins(0, 0, 0, 0);
    NavBar = Componente(new NavigationBar(pnlMaster), "NavBar");
    UpdBar = Componente(new UpdateBar(pnlMaster), "UpdBar");
    SrchBar = Componente(new SearchBar(pnlMaster), "SrchBar");
    // All three bars work on the same DataSource as the grid.
    for (DataBar* bar : std::initializer_list<DataBar*>{NavBar, UpdBar, SrchBar}) {
        bar->setDataSource(Ds);
        barre->addWidget(bar);
    }
    barre->addStretch();

    pnlFiltro = Contenitore(this, "pnlFiltro");
    auto* filtro = new QHBoxLayout(pnlFiltro);
    filtro->setContentsMargins(0, 0, 0, 0);
    lblFiltroN = Componente(new QLabel(QStringLiteral(" DATI FILTRATI"), pnlFiltro), "lblFiltroN");
    btnAnnullaFiltro = Pulsante(pnlFiltro, "btnAnnullaFiltro", QStringLiteral("Annulla filtro"));
    btnAnnullaFiltro->setAutoRaise(true);
    filtro->addWidget(lblFiltroN);
    filtro->addStretch();
    filtro->addWidget(btnAnnullaFiltro);
    // Hidden until AggiornaFiltro finds criteria.
    pnlFiltro->hide();

    pnlRicerca = Contenitore(this, "pnlRicerca");
    auto* ricerca = new QHBoxLayout(pnlRicerca);
    ricerca->setContentsMargins(4, 2, 4, 2);
    ricerca->addWidget(Componente(new QLabel(QStringLiteral("Ricerca"), pnlRicerca), "lblRicerca"));
    IncSearch = Componente(new ::IncSearch(Ds, pnlRicerca), "IncSearch");
    ricerca->addWidget(IncSearch, 1);

    // Not laid out here; CreaPagine places it on the Elenco page.
    Griglia = Componente(new DbGrid(this), "Griglia");
    Griglia->setDataSource(Ds);

    FriendlyStatusBar1 = Componente(new QStatusBar(this), "FriendlyStatusBar1");
    FriendlyStatusBar1->setSizeGripEnabled(false);
    auto* pnlNumRighe = Contenitore(FriendlyStatusBar1, "pnlNumRighe");
    auto* numRighe = new QHBoxLayout(pnlNumRighe);
    numRighe->setContentsMargins(2, 0, 2, 0);
    lblNumRighe = Componente(new QLabel(QStringLiteral("Numero righe"), pnlNumRighe), "lblNumRighe");
    stNumRighe = Componente(new QLabel(pnlNumRighe), "stNumRighe");
    numRighe->addWidget(lblNumRighe);
    numRighe->addWidget(stNumRighe);
    FriendlyStatusBar1->addWidget(pnlNumRighe);
    ProgBar = Componente(new QProgressBar(FriendlyStatusBar1), "ProgBar");
    ProgBar->hide();
    FriendlyStatusBar1->addWidget(ProgBar, 1);

    pupStampa = Componente(new QMenu(this), "pupStampa");
    mnuStampaScheda = Voce(pupStampa, "mnuStampaScheda", "Scheda");
    mnuStampaScheda->setVisible(false);
    mnuStampaTabellare = Voce(pupStampa, "mnuStampaTabellare", "Tabellare");
    mnuStampaDettagli = Voce(pupStampa, "mnuStampaDettagli", "Dettagli");

    // Top to bottom: filter notice, bars, status bar. ImpostaCorpo inserts the body before the
    // status bar.
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    FLayout->addWidget(pnlFiltro);
    FLayout->addWidget(pnlMaster);
    FLayout->addWidget(FriendlyStatusBar1);

    // The lambda builds a fresh array from ControlliSenzaInvio each time it is called.
    new TTastoInvio(this, [this] {
        TControlsArray senzaInvio;
        ControlliSenzaInvio(senzaInvio);
        return senzaInvio;
    });
}

TfrmMasterBASE* TfrmNucleoElenco::GetMaster() const
{
    return FormMaster();
}

void TfrmNucleoElenco::ImpostaCorpo(QWidget* Corpo)
{
    // Inserted at the status bar's index, the body sits between the bars and the status bar, and
    // its stretch of 1 takes the spare height.
    FLayout->insertWidget(FLayout->indexOf(FriendlyStatusBar1), Corpo, 1);
}

void TfrmNucleoElenco::CreaPagine()
{
    PageC = Componente(new QTabWidget(this), "PageC");
    tsElenco = Contenitore(PageC, "tsElenco");
    tsDettagli = Contenitore(PageC, "tsDettagli");
    PageC->addTab(tsElenco, QStringLiteral("&Elenco"));
    PageC->addTab(tsDettagli, QStringLiteral("&Dettagli"));

    // Relies on the QHBoxLayout the constructor gave pnlRicerca.
    auto* ricerca = static_cast<QHBoxLayout*>(pnlRicerca->layout());
    ricerca->addWidget(Componente(new QLabel(QStringLiteral("Estesa"), pnlRicerca), "lblEstesa"));
    eRicercaLike = Componente(new QLineEdit(pnlRicerca), "eRicercaLike");
    ricerca->addWidget(eRicercaLike, 1);
    btnRicercaLike = Pulsante(pnlRicerca, "btnRicercaLike", QStringLiteral("Cerca"), QStringLiteral("Ricerca in base alla somiglianza"));
    btnAnnullaFiltroDescr = Pulsante(pnlRicerca, "btnAnnullaFiltroDescr", QStringLiteral("Annulla"), QStringLiteral("Annulla il filtro di ricerca"));
    ricerca->addWidget(btnRicercaLike);
    ricerca->addWidget(btnAnnullaFiltroDescr);
    connect(btnRicercaLike, &QToolButton::clicked, this, [this] { btnRicercaLikeClick(btnRicercaLike); });
    // Both buttons share one handler, and the Sender tells them apart: Annulla clears the text and
    // so reopens on every row.
    connect(btnAnnullaFiltroDescr, &QToolButton::clicked, this, [this] { btnRicercaLikeClick(btnAnnullaFiltroDescr); });

    auto* elenco = new QVBoxLayout(tsElenco);
    elenco->setContentsMargins(0, 0, 0, 0);
    elenco->setSpacing(0);
    elenco->addWidget(pnlRicerca);
    elenco->addWidget(Griglia, 1);
}

// Static. The values are ignored, and only a TfrmNucleoElenco gets its FormCreate.
void TfrmNucleoElenco::Inizializza(QWidget* form, const QVariantList& valori)
{
    Q_UNUSED(valori);
    if (auto* elenco = qobject_cast<TfrmNucleoElenco*>(form))
        elenco->FormCreate();
}

void TfrmNucleoElenco::FormCreate()
{
    // Forms embedded in the work panel are told of their activation by the main window; MDI
    // sub-windows by their area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* attiva) {
            // The area signals every activation, so only this form's own sub-window counts.
            if (attiva == sub)
                FormActivate();
        });
    ColoreRigheAlterne(*Griglia);
    // Above 96 logical DPI, rows are 25 pixels tall; otherwise they are 17.
    const bool altaDensita = screen() && screen()->logicalDotsPerInch() > 96;
    Griglia->verticalHeader()->setDefaultSectionSize(altaDensita ? 25 : 17);
    ApriSorgenti();
    if (GetMaster()->GetParametri().NascondiBarreForm)
        pnlMaster->setFixedHeight(0);
    // Loaded after ApriSorgenti.
    if (!NomeFileGriglia().isEmpty())
        CaricaGriglia(*Griglia, NomeFileGriglia());
}

bool TfrmNucleoElenco::ElencoDataSource(TDSrcArray& Elenco)
{
    // Only Ds is listed, and the result is always true.
    Elenco.append(Ds);
    return true;
}

Dataset* TfrmNucleoElenco::QueryElenco() const
{
    // Null when Ds has no dataset or its dataset is not a Dataset.
    return qobject_cast<Dataset*>(Ds->dataset());
}

void TfrmNucleoElenco::AggiornaNumeroRighe()
{
    // A closed query leaves the count as it was.
    if (Dataset* query = QueryElenco(); query && query->isOpen())
        stNumRighe->setText(ContaRighe(*query, *qryTotali, *qryStampa));
}

void TfrmNucleoElenco::RigheReimpostate()
{
    const AbstractDataset* dati = Ds->dataset();
    // FContoScaduto marks a count that is owed. It is paid at once in Browse state; otherwise
    // AggiornaNumeroRigheCambiate pays it later.
    FContoScaduto = dati && dati->isOpen();
    if (FContoScaduto && dati->state() == DatasetState::Browse) {
        FContoScaduto = false;
        AggiornaNumeroRighe();
    }
}

void TfrmNucleoElenco::AggiornaNumeroRigheCambiate()
{
    const AbstractDataset* dati = Ds->dataset();
    // Returns only while the dataset is open and either nothing is owed or it is not yet back in
    // Browse. When the dataset is closed or absent, the flag is cleared and AggiornaNumeroRighe
    // counts nothing.
    if (dati && dati->isOpen() && (!FContoScaduto || dati->state() != DatasetState::Browse))
        return;
    FContoScaduto = false;
    AggiornaNumeroRighe();
}

void TfrmNucleoElenco::AggiornaFiltro()
{
    // A criterion that compares nothing (an operator alone) filters no row: no notice for it.
    const AbstractDataset* dati = Ds->dataset();
    // Decided by the dataset's search criteria alone; with no dataset, the notice hides.
    pnlFiltro->setVisible(dati && !dati->searchCriteria().isEmpty());
}

void TfrmNucleoElenco::AttivaDataSource(DataSource* Sorgente)
{
    GetMaster()->FormAttivata(this, Sorgente);
}

void TfrmNucleoElenco::btnRicercaLikeClick(QObject* Sender)
{
    Dataset* query = QueryElenco();
    if (!query)
        return;
    // Any sender other than the Cerca button clears the text first.
    if (Sender != btnRicercaLike)
        eRicercaLike->clear();
    RicercaLike(*query, CampoRicercaLike(), eRicercaLike->text());
}

void TfrmNucleoElenco::btnAnnullaFiltroClick()
{
    Dataset* query = QueryElenco();
    if (!query)
        return;
    // The position is saved before the criteria go. When there is none or it can no longer be
    // found, the query goes to its first row.
    const QVariantList segno = query->isOpen() ? query->bookmark() : QVariantList();
    query->clearSearch();
    query->refresh();
    if (segno.isEmpty() || !query->gotoBookmark(segno))
        query->first();
    AggiornaFiltro();
}

bool TfrmNucleoElenco::FormCloseQuery()
{
    TDSrcArray sorgenti;
    ElencoDataSource(sorgenti);
    // The main window decides with the form's data sources, which ElencoDataSource supplies.
    return GetMaster()->ConfermaChiusura(this, sorgenti);
}

void TfrmNucleoElenco::FormClose(TCloseAction& Action)
{
    Action = GetMaster()->ChiusuraForm(this, {Ds});
    // The grid layout is saved unless the main window kept the form open (caNone).
    if (Action != caNone && !NomeFileGriglia().isEmpty())
        SalvaGriglia(*Griglia, NomeFileGriglia());
}

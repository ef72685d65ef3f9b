/*
 * Builds the form shared by the catalogue and company duty forms: a duty details page, a risks
 * page, an exams page for the current risk and an exams page for the whole duty, all driven by the
 * TTabelle that a descendant passes in. The datasets chain from the duty (Ds) to QueryRischi to
 * QueryEsami. EsamiMansione reads the same exam table but is linked by duty alone, so both exam
 * pages show rows of one table, and each is read again when shown or after a risk is stored. New
 * risk and exam rows take the duty and risk texts from the current rows through Valore.
 * Sincronizza runs a descendant's procedure once for each row chosen in a selection dialog and
 * shows the results.
 */
#include "MansioniBase.h"

#include "DialogInfoRisultati.h"
#include "EsecuzioneMultipla.h"
#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "MasterBase.h"
#include "ScPanel.h"
#include "TipiDatabase.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"
#include "db/ui/LineEditBinder.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"
#include "db/ui/MemoBinder.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns a line edit with the given object name, bound to one field of the given data source.
QLineEdit* Edit(QWidget* parent, DataSource* sorgente, const char* nome, const char* campo)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    new LineEditBinder(e, sorgente, QLatin1String(campo));
    return e;
}

// The grid of a page on the left, the page's groups in a column on the right.
QVBoxLayout* GrigliaEGruppi(QWidget* pagina, QVBoxLayout* colonna, DbGrid* griglia)
{
    // Stretch factors 1 and 2 give the grid about a third of the width and the groups two thirds.
    // The body takes all the spare height of the page's column.
    auto* corpo = new QWidget(pagina);
    auto* affiancati = new QHBoxLayout(corpo);
    affiancati->setContentsMargins(0, 0, 0, 0);
    griglia->setParent(corpo);
    affiancati->addWidget(griglia, 1);
    auto* destra = new QVBoxLayout;
    affiancati->addLayout(destra, 2);
    colonna->addWidget(corpo, 1);
    return destra;
}

// A read-only field of another data source beside the page's heading.
void Intestazione(const QWidget* pagina, DataSource* sorgente, const char* campo)
{
    // The field panel is added to the heading's existing layout, so IntestazionePagina must return
    // a widget that already has a layout.
    QWidget* intestazione = IntestazionePagina(pagina);
    intestazione->layout()->addWidget(new FieldPanel(sorgente, QLatin1String(campo), intestazione));
}

} // namespace

TfrmMansioniBase::TfrmMansioniBase(const TTabelle& Tabelle, QWidget* parent)
    : TfrmBasePageC(parent), FCampoMansione(Tabelle.CampoMansione)
{
    // Builds "SELECT *\nFROM <table>" and adds "\nFOR UPDATE" for editable lists; only those lists
    // get an error handler. For example, QueryRischi on MANSIONI_RISCHI reads "SELECT *\nFROM
    // MANSIONI_RISCHI\nFOR UPDATE", ordered by DES_RISCHIO.
    auto query = [this](const char* nome, const QString& tabella, bool modifica, const char* ordine) {
        auto* q = new Dataset(QString::fromLatin1(nome), Tran,
                              QStringLiteral("SELECT *\nFROM %1%2").arg(tabella, modifica ? QStringLiteral("\nFOR UPDATE") : QString()),
                              this);
        q->setOrderingItems(VociOrdinamento({QString::fromLatin1(ordine)}));
        q->setOrderingItemNo(1);
        if (modifica)
            q->setErrorHandler(GestoreErrori(q));
        return q;
    };
    auto sorgente = [this](Dataset* dati, const char* nome) {
        auto* ds = new DataSource(dati, this);
        ds->setObjectName(QString::fromLatin1(nome));
        return ds;
    };
    // QueryRischi follows the current duty through LegamiMansione, and QueryEsami follows the
    // current risk through LegamiRischio.
    QueryRischi = query("QueryRischi", Tabelle.Rischi, true, "DES_RISCHIO");
    QueryRischi->setMasterSource(Ds);
    QueryRischi->setMasterLinks(Tabelle.LegamiMansione);
    DsDett = sorgente(QueryRischi, "DsDett");
    QueryEsami = query("QueryEsami", Tabelle.Esami, true, "DES_ESAME");
    QueryEsami->setMasterSource(DsDett);
    QueryEsami->setMasterLinks(Tabelle.LegamiRischio);
    DsDettDett = sorgente(QueryEsami, "DsDettDett");
    // EsamiMansione reads the exam table through the duty links only, so it lists the exams of
    // every risk of the duty. Inserting is refused there.
    EsamiMansione = query("EsamiMansione", Tabelle.Esami, true, "DES_ESAME");
    EsamiMansione->setMasterSource(Ds);
    EsamiMansione->setMasterLinks(Tabelle.LegamiMansione);
    EsamiMansione->setPreventInserting(true);
    DsEsamiMansione = sorgente(EsamiMansione, "DsEsamiMansione");
    // The catalogues are read-only lookups. EsamiMansioneEsami is a second exam catalogue, used by
    // the combo on the duty-wide exams page.
    Rischi = query("Rischi", QStringLiteral("RISCHI"), false, "DESCRIZIONE");
    DsRischi = sorgente(Rischi, "DsRischi");
    Esami = query("Esami", QStringLiteral("ESAMI"), false, "DESCRIZIONE");
    DsEsami = sorgente(Esami, "DsEsami");
    EsamiMansioneEsami = query("EsamiMansioneEsami", QStringLiteral("ESAMI"), false, "DESCRIZIONE");
    DsEsamiMansioneEsami = sorgente(EsamiMansioneEsami, "DsEsamiMansioneEsami");

    // Page 1: the descendant's duty fields with "Azioni", then the notes.
    QWidget* pagina = nullptr;
    // ColonnaDettagli sets pagina to the details page, which the widgets below use as their
    // parent.
    QVBoxLayout* colonna = ColonnaDettagli(ScrollPanelDettagli, pagina);
    colonna->addWidget(NuovoGruppo(pagina, " Dettagli", CampiDettagli));
    btnAzioni = NuovoPulsante(pagina, "btnAzioni", "Azioni");
    btnAzioni->setPopupMode(QToolButton::InstantPopup);
    pupAzioni = new QMenu(this);
    pupAzioni->setObjectName(QStringLiteral("pupAzioni"));
    // The sync item's label comes from the descendant; the handler tells the two items apart by
    // the sender.
    mnuSincronizzaMansioni = pupAzioni->addAction(Tabelle.Sincronizza);
    mnuSincronizzaMansioni->setObjectName(QStringLiteral("mnuSincronizzaMansioni"));
    mnuUtilizzi = pupAzioni->addAction(QStringLiteral("Utilizzi"));
    mnuUtilizzi->setObjectName(QStringLiteral("mnuUtilizzi"));
    btnAzioni->setMenu(pupAzioni);
    QFormLayout* campi = nullptr;
    QGroupBox* note = NuovoGruppo(pagina, " Note", campi);
    eNoteBrevi = Edit(note, Ds, "eNoteBrevi", "NOTEBREVI");
    campi->addRow(QStringLiteral("Note brevi"), eNoteBrevi);
    eNote = NuovoMemo(note, Ds, "eNote", "NOTE");
    campi->addRow(QStringLiteral("Note estese"), eNote);
    colonna->addWidget(note);
    colonna->addStretch();

    // Adding the pages in this order gives risks, exams and duty-wide exams the indexes 2, 3 and
    // 4, which DataSourceAttivo maps to their data sources. A change of order must be matched
    // there.
    CreaRischi(Tabelle);
    CreaEsami();
    CreaEsamiMansione();

    for (QAction* voce : {mnuSincronizzaMansioni, mnuUtilizzi})
        connect(voce, &QAction::triggered, this, [this, voce] { mnuSincronizzaMansioniClick(voce); });
    for (QToolButton* b : {btnNuovoRischio, btnNuovoEsame})
        connect(b, &QToolButton::clicked, this, [this, b] { btnRicercaLikeClick(b); });
    // A page change goes ahead only when NessunaModifica returns true.
    ControllaCambioPagina(*PageC, [this] { return PageCChanging(); });
    connect(PageC, &QTabWidget::currentChanged, this, [this] { PageCChange(); });
    connect(QueryRischi, &AbstractDataset::newRecord, this, &TfrmMansioniBase::RischiNewRecord);
    // Both exam lists fill new rows the same way, each passing itself as the row to fill.
    for (Dataset* esami : {QueryEsami, EsamiMansione})
        connect(esami, &AbstractDataset::newRecord, this, [this, esami] { EsamiNewRecord(esami); });
    connect(QueryRischi, &AbstractDataset::afterPost, this, &TfrmMansioniBase::RischiAfterPost);
    for (DataSource* ds : {DsDett, DsDettDett, DsEsamiMansione})
        connect(ds, &DataSource::stateChanged, this, [this] { myDsDettStateChanged(); });
    // The duty's risks and exams are read when their page first shows.
    ApriConPagina(tsRischi, {DsDett});
    ApriConPagina(tsEsami, {DsDett, DsDettDett});
    ApriConPagina(tsEsamiMansione, {DsEsamiMansione});
}

void TfrmMansioniBase::CreaRischi(const TTabelle& Tabelle)
{
    QVBoxLayout* colonna = NuovaPagina(this, tsRischi, "tsRischi", "&Rischi", {Tabelle.CampoMansione});
    GrigliaRischi = NuovaGriglia(tsRischi, "GrigliaRischi", DsDett);
    QVBoxLayout* destra = GrigliaEGruppi(tsRischi, colonna, GrigliaRischi);
    QGroupBox* rischio = NuovoGruppo(tsRischi, " Rischio", CampiRischio);
    btnNuovoRischio = NuovoPulsante(rischio, "btnNuovoRischio", "Nuovo");
    btnNuovoRischio->setToolTip(QStringLiteral("Inserimento nuovo rischio"));
    LURischio = NuovoCombo(rischio, "LURischio");
    // The combo shows the catalogue's DESCRIZIONE and stores the picked CODICE in the risk row's
    // C_RISCHIO. The binder is kept for NuovoInLookup.
    LURischioBinder = new LookupComboBinder(LURischio, DsDett, Rischi, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_RISCHIO")});
    CampiRischio->addRow(QStringLiteral("Rischio"), Affiancati(rischio, {LURischio, btnNuovoRischio}));
    destra->addWidget(rischio);
    QFormLayout* campi = nullptr;
    QGroupBox* note = NuovoGruppo(tsRischi, " Note", campi);
    eNoteBreviRischio = Edit(note, DsDett, "eNoteBreviRischio", "NOTEBREVI");
    campi->addRow(QStringLiteral("Note brevi"), eNoteBreviRischio);
    eNoteRischio = NuovoMemo(note, DsDett, "eNoteRischio", "NOTE");
    campi->addRow(QStringLiteral("Note estese"), eNoteRischio);
    destra->addWidget(note, 1);
}

void TfrmMansioniBase::CreaEsami()
{
    QVBoxLayout* colonna = NuovaPagina(this, tsEsami, "tsEsami", "E&sami", {FCampoMansione});
    Intestazione(tsEsami, DsDett, "DES_RISCHIO");
    GrigliaEsami = NuovaGriglia(tsEsami, "GrigliaEsami", DsDettDett);
    QVBoxLayout* destra = GrigliaEGruppi(tsEsami, colonna, GrigliaEsami);
    QGroupBox* esame = NuovoGruppo(tsEsami, " Dettagli esame", CampiEsame);
    btnNuovoEsame = NuovoPulsante(esame, "btnNuovoEsame", "Nuovo");
    btnNuovoEsame->setToolTip(QStringLiteral("Inserimento nuovo esame"));
    LUEsame = NuovoCombo(esame, "LUEsame");
    // A picked exam brings its own periodicity; its text is the one the archive stores with the row.
    LUEsameBinder = new LookupComboBinder(LUEsame, DsDettDett, Esami, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_ESAME")},
                                          {QStringLiteral("TIPOPERIODICITA=TIPOPERIODICITA"),
                                           QStringLiteral("FREQUENZAPERIODICITA=FREQUENZAPERIODICITA")});
    CampiEsame->addRow(QStringLiteral("Esame"), Affiancati(esame, {LUEsame, btnNuovoEsame}));
    CampiEsame->addRow(QStringLiteral("Frequenza"), Edit(esame, DsDettDett, "eFrequenza", "FREQUENZAPERIODICITA"));
    // fromUtf8 keeps the accented letter of the label.
    CampiEsame->addRow(QString::fromUtf8("Periodicità"), NuovaPeriodicita(esame, DsDettDett, "TIPOPERIODICITA"));
    CampiEsame->addRow(QStringLiteral("Note brevi"), Edit(esame, DsDettDett, "eNoteBreviEsame", "NOTEBREVI"));
    CampiEsame->addRow(QStringLiteral("Note estese"), NuovoMemo(esame, DsDettDett, "eNoteEsame", "NOTE"));
    destra->addWidget(esame, 1);
}

void TfrmMansioniBase::CreaEsamiMansione()
{
    QVBoxLayout* colonna = NuovaPagina(this, tsEsamiMansione, "tsEsamiMansione", "Esami mansione", {FCampoMansione});
    Intestazione(tsEsamiMansione, DsEsamiMansione, "DES_RISCHIO");
    GrigliaEsamiMansione = NuovaGriglia(tsEsamiMansione, "GrigliaEsamiMansione", DsEsamiMansione);
    QVBoxLayout* destra = GrigliaEGruppi(tsEsamiMansione, colonna, GrigliaEsamiMansione);
    QFormLayout* campi = nullptr;
    QGroupBox* esame = NuovoGruppo(tsEsamiMansione, " Dettagli esame", campi);
    // This page's combo reads EsamiMansioneEsami, not Esami, which is the catalogue used on the
    // risk exams page.
    LUEsameCompleto = NuovoCombo(esame, "LUEsameCompleto");
    new LookupComboBinder(LUEsameCompleto, DsEsamiMansione, EsamiMansioneEsami, QStringLiteral("DESCRIZIONE"),
                          {QStringLiteral("CODICE=C_ESAME")},
                          {QStringLiteral("TIPOPERIODICITA=TIPOPERIODICITA"), QStringLiteral("FREQUENZAPERIODICITA=FREQUENZAPERIODICITA")});
    campi->addRow(QStringLiteral("Esame"), LUEsameCompleto);
    campi->addRow(QStringLiteral("Frequenza"), Edit(esame, DsEsamiMansione, "eFrequenzaMansione", "FREQUENZAPERIODICITA"));
    auto* periodicita = NuovaPeriodicita(esame, DsEsamiMansione, "TIPOPERIODICITA");
    // Renamed so that it differs from the periodicity combo on the exams page.
    periodicita->setObjectName(QStringLiteral("cbTIPOPERIODICITAMansione"));
    campi->addRow(QString::fromUtf8("Periodicità"), periodicita);
    campi->addRow(QStringLiteral("Note brevi"), Edit(esame, DsEsamiMansione, "eNoteBreviEsameMansione", "NOTEBREVI"));
    campi->addRow(QStringLiteral("Note estese"), NuovoMemo(esame, DsEsamiMansione, "eNoteEsameMansione", "NOTE"));
    destra->addWidget(esame, 1);
}

void TfrmMansioniBase::FormCreate()
{
    TfrmBasePageC::FormCreate();
    // Their columns are known now; the lists are read with their pages, the catalogues by their combos.
    for (Dataset* q : {QueryRischi, QueryEsami, Rischi, Esami, EsamiMansione, EsamiMansioneEsami})
        q->prepare();
    RegistraQueries({Rischi, QueryRischi}, {TTabella::Rischi});
    RegistraQueries({Esami, QueryEsami, EsamiMansioneEsami}, {TTabella::Esami});
    CampiMaiuscoli(*Query, {FCampoMansione});
    for (Dataset* catalogo : {Rischi, Esami, EsamiMansioneEsami})
        CampiMaiuscoli(*catalogo);
    TitoliCampi(*Rischi, {{"DESCRIZIONE", "Rischio"}});
    for (Dataset* catalogo : {Esami, EsamiMansioneEsami})
        TitoliCampi(*catalogo, {{"DESCRIZIONE", "Esame"}});
    TitoliCampi(*QueryRischi, {{"DES_MANSIONE", "Mansione"}, {"NOTEBREVI", "Note brevi"}});
    for (Dataset* esami : {QueryEsami, EsamiMansione})
        TitoliCampi(*esami, {{"DES_MANSIONE", "Mansione"}, {"DES_RISCHIO", "Rischio"}, {"TIPOPERIODICITA", "Periodicità"},
                             {"FREQUENZAPERIODICITA", "Frequenza"}, {"NOTEBREVI", "Note brevi"}});
    ColonneCatalogo(*GrigliaRischi, *QueryRischi, {}, {{"DES_RISCHIO", "Rischio", 0, true}});
    ColonneCatalogo(*GrigliaEsami, *QueryEsami, {}, {{"DES_ESAME", "Esame", 0, true}});
    ColonneCatalogo(*GrigliaEsamiMansione, *EsamiMansione, {}, {{"DES_ESAME", "Esame", 0, true}});
    ImpostaGriglie({GrigliaRischi, GrigliaEsami, GrigliaEsamiMansione});
}

// Maps the tab index to the data source the toolbar works on: the duty for the first two pages,
// then the risk, exam and duty-wide exam lists. Any other index gives nullptr.
DataSource* TfrmMansioniBase::DataSourceAttivo()
{
    switch (PageC->currentIndex()) {
    case 0:
    case 1: return Ds;
    case 2: return DsDett;
    case 3: return DsDettDett;
    case 4: return DsEsamiMansione;
    default: return nullptr;
    }
}

bool TfrmMansioniBase::ElencoDataSource(TDSrcArray& Elenco)
{
    // The base's data sources come first, then the three detail ones; the result is always true.
    TfrmBasePageC::ElencoDataSource(Elenco);
    Elenco << DsDett << DsDettDett << DsEsamiMansione;
    return true;
}

bool TfrmMansioniBase::PageCChanging()
{
    return NessunaModifica();
}

void TfrmMansioniBase::PageCChange()
{
    ImpostaBarrePagina();
    // The two exam pages show rows of one table: each reads what the other changed when shown.
    Dataset* esami = PageC->currentWidget() == tsEsamiMansione ? EsamiMansione
                     : PageC->currentWidget() == tsEsami       ? QueryEsami
                                                               : nullptr;
    // Only an open list is refreshed; a closed one is opened with its page.
    if (esami && esami->isOpen())
        esami->refresh();
}

void TfrmMansioniBase::btnRicercaLikeClick(QObject* Sender)
{
    // Each of the two "Nuovo" buttons adds a catalogue row through the matching combo's binder and
    // the list that will take it. Any other sender goes to the base.
    if (Sender == btnNuovoRischio)
        NuovoInLookup(TTabella::Rischi, *LURischioBinder, *DsDett);
    else if (Sender == btnNuovoEsame)
        NuovoInLookup(TTabella::Esami, *LUEsameBinder, *DsDettDett);
    else
        TfrmBasePageC::btnRicercaLikeClick(Sender);
}

void TfrmMansioniBase::RischiNewRecord()
{
    // A new risk takes the duty's text from the current duty row, read through FCampoMansione.
    // With no such row the value is null.
    QueryRischi->fieldByName(QStringLiteral("DES_MANSIONE"))->setValue(Valore(Query, FCampoMansione));
}

void TfrmMansioniBase::EsamiNewRecord(Dataset* Dettaglio)
{
    // New exams default to frequency 1 with type "AA" until a picked exam brings its own values.
    // Their duty and risk texts come from QueryRischi's current row, for the duty-wide list too.
    Dettaglio->fieldByName(QStringLiteral("FREQUENZAPERIODICITA"))->setValue(1);
    Dettaglio->fieldByName(QStringLiteral("TIPOPERIODICITA"))->setValue(QStringLiteral("AA"));
    Dettaglio->fieldByName(QStringLiteral("DES_MANSIONE"))->setValue(Valore(QueryRischi, QStringLiteral("DES_MANSIONE")));
    Dettaglio->fieldByName(QStringLiteral("DES_RISCHIO"))->setValue(Valore(QueryRischi, QStringLiteral("DES_RISCHIO")));
}

void TfrmMansioniBase::RischiAfterPost()
{
    if (QueryEsami->isOpen()) {
        // The bookmark keeps the current exam across the refresh; EsamiMansione gets no bookmark.
        const QVariantList esame = QueryEsami->bookmark();
        QueryEsami->refresh();
        QueryEsami->gotoBookmark(esame);
    }
    if (EsamiMansione->isOpen())
        EsamiMansione->refresh();
}

bool TfrmMansioniBase::Sincronizza(TdlgSelezioneMultiplaBASE& Selezione, Dataset& Procedura,
                                   const QList<QPair<QString, QVariant>>& Chiavi, const QString& ParametroBersaglio,
                                   bool Numerico, const QString& CampoBersaglio)
{
    // The lambdas capture this call's arguments by reference and are used only while
    // EseguiSuSelezione runs below.
    TEsecuzioneMultipla esecuzione;
    esecuzione.Tran = Tran;
    esecuzione.Query = &Procedura;
    // Sets the fixed keys first, then the target. With Numerico, a target of "12" becomes 12 and
    // "x" becomes -1; without it, the text goes in unchanged.
    esecuzione.ImpostaParametri = [&](Dataset& query, const QString& bersaglio) {
        for (const auto& [nome, valore] : Chiavi)
            query.setParam(nome, valore);
        bool numero = false;
        const int codice = bersaglio.toInt(&numero);
        query.setParam(ParametroBersaglio, !Numerico ? QVariant(bersaglio) : QVariant(numero ? codice : -1));
    };
    esecuzione.Operazione = [&](const Dataset& query) {
        const QString bersaglio = query.fieldByName(CampoBersaglio)->asString();
        // A result row with an empty target field gives no text. Otherwise the text combines the
        // target, risk and exam descriptions.
        return bersaglio.isEmpty() ? QString()
                                   : TestoOperazione({bersaglio, query.fieldByName(QStringLiteral("DES_RISCHIO"))->asString(),
                                                      query.fieldByName(QStringLiteral("DES_ESAME"))->asString()});
    };
    esecuzione.TestoEsistente = QString::fromUtf8("Esame già esistente");
    TdlgInfoRisultati risultati(this);
    // The company key passed along is the master's current company.
    return EseguiSuSelezione(Selezione, {QStringLiteral("SIGLAAZIENDA=") + GetMaster()->GetAziendaCorrente()}, esecuzione,
                             risultati);
}

QVariant TfrmMansioniBase::Valore(const Dataset* Dati, const QString& Campo)
{
    // A closed dataset, or one with no current row (recNo below 0), gives an invalid QVariant
    // instead of reading a field.
    if (!Dati->isOpen() || Dati->recNo() < 0)
        return {};
    return Dati->fieldByName(Campo)->value();
}

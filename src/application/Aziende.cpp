/*
 * Builds and runs the companies archive form over AZIENDE. The constructor creates the list query
 * and the lookup datasets, plus four read-only detail queries chained to the current company row;
 * it then builds the pages and the print menu. FormCreate sets the field rules, the grid columns
 * and their saved layouts, moves to the main window's current company and registers the queries by
 * table. At run time, scrolling reloads the logo and turns the Apri buttons on only for the main
 * window's current company. A new row gets default values, and a post re-reads this list and the
 * main window's companies.
 */
#include "Aziende.h"

#include "FastReport.h"
#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "GestioneGriglie.h"
#include "Lavoratori.h"
#include "MasterBase.h"
#include "QueryConsultazione.h"
#include "RTFReport.h"
#include "RepartiAzienda.h"
#include "Sopralluoghi.h"
#include "ScPanel.h"
#include "TipiDatabase.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/ui/CheckBoxBinder.h"
#include "db/ui/CodeComboBinder.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"
#include "db/ui/IncSearch.h"
#include "db/ui/LineEditBinder.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"
#include "db/ui/MemoBinder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The departments' and workers' lists are worked on row after row: never lower than eight whole
// rows under their titles (a row more for titles that grow once the list is read), the form
// opening tall enough for them.
void OttoRigheAlmeno(DbGrid& griglia)
{
    // The sum is the title height, nine default row heights, the horizontal scroll bar and two
    // frame widths. With a 24 px title, 22 px rows, a 17 px bar and a 1 px frame: 24 + 198 + 17 +
    // 2 = 241 px.
    griglia.setMinimumHeight(griglia.horizontalHeader()->sizeHint().height() + 9 * griglia.verticalHeader()->defaultSectionSize()
                             + griglia.horizontalScrollBar()->sizeHint().height() + 2 * griglia.frameWidth());
}

// The heading fields passed to NuovaPagina for every page this form adds: Altro, Contabilità,
// Reparti, Lavoratori and Sopralluoghi.
const QStringList IntestazioneAzienda = {QStringLiteral("SIGLAUTENTE"), QStringLiteral("RAGIONESOCIALE")};

// The documents of the "Modelli" menu: name, caption, template.
struct TModelloAzienda {
    const char* nome;
    const char* voce;
    const char* modello;
};
// Six entries in all. CreaMenuStampa puts a separator after the second entry, and it names each
// printed document after the template's base name.
const TModelloAzienda ModelliAzienda[] = {
    {"mnuStampaDelegaInfermiere", "Delega infermiere", "DelegaInfermiere.rtf"},
    {"mnuStampaInvitoVaccinazioneTetano", "Invito vaccinazione tetano", "InvitoVaccinazioneTetano.rtf"},
    {"mnuStampaNominaMC", "Nomina M.C.", "NominaMC.rtf"},
    {"mnuStampaNominaMC1", "Nomina M.C. (1)", "NominaMC1.rtf"},
    {"mnuStampaNominaMC1Integrazione", "Nomina M.C. (1) - Integrazione", "NominaMC1Integrazione.rtf"},
    {"mnuStampaNominaMCTemporanea", "Nomina M.C. Temporanea", "NominaMCTemporanea.rtf"},
};

// Captions with accented letters such as "Attività" or "N°" go through UTF-8. Object and field
// names, which are plain ASCII, use Latin-1 instead.
QString Testo(const char* t) { return QString::fromUtf8(t); }

} // namespace

TfrmAziende::TfrmAziende(QWidget* parent) : TfrmBasePageC(parent)
{
    setObjectName(QStringLiteral("frmAziende"));
    setWindowTitle(QStringLiteral("Archivio Aziende"));
    // The departments' and workers' pages show eight rows of their lists under their panels: the
    // base form's height would show two.
    resize(width(), 660);

    // Rows are identified by AZIENDE.SIGLA. Ordering item 1 is the starting order among the four
    // columns given.
    Query->setSql(QStringLiteral("SELECT * FROM AZIENDE \nFOR UPDATE"));
    Query->setKeyLinks({QStringLiteral("AZIENDE.SIGLA")});
    Query->setOrderingItems(VociOrdinamento({QStringLiteral("SIGLAUTENTE"), QStringLiteral("RAGIONESOCIALE"),
                                              QStringLiteral("DES_COMUNE"), QStringLiteral("NOTEBREVI")}));
    Query->setOrderingItemNo(1);

    auto query = [this](const char* nome, const char* sql) {
        return new Dataset(QString::fromLatin1(nome), Tran, Testo(sql), this);
    };
    // Read only by QueryNewRecord, once FormCreate has opened it, to fill a new company's
    // defaults.
    ValoriDefault = query("ValoriDefault", "SELECT *\nFROM VALORIDEFAULT");
    Comuni = query("Comuni", "SELECT * FROM COMUNI");
    // The work-place combo gets its own dataset over COMUNI, apart from Comuni. Each lookup binder
    // then has a dataset of its own.
    ComuniLavoro = query("ComuniLavoro", "SELECT * FROM COMUNI");
    Attivita = query("Attivita", "SELECT * FROM ATTIVITA");
    CondizioniPagamento = query("CondizioniPagamento", "SELECT * FROM CONDIZIONI_PAGAMENTO");
    CodiciIVA = query("CodiciIVA", "SELECT * FROM CODICI_IVA");
    // Every lookup list is ordered by its DESCRIZIONE column.
    for (Dataset* q : {Comuni, ComuniLavoro, Attivita, CondizioniPagamento, CodiciIVA}) {
        q->setOrderingItems(VociOrdinamento({QStringLiteral("DESCRIZIONE")}));
        q->setOrderingItemNo(1);
    }

    // The company's rows elsewhere, only looked at.
    auto dettaglio = [this](const char* nome, const char* tabella, DataSource* master, const QStringList& legami,
                            const char* ordine, DataSource*& sorgente, const char* nomeSorgente) {
        // Builds one read-only detail query linked to a master source and ordered by one column.
        // It also creates that query's DataSource and writes it into the sorgente reference, so
        // each call fills a member pointer as well as returning the query.
        auto* q = new TQueryConsultazione(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setTransaction(Tran);
        q->setSql(QStringLiteral("SELECT *\nFROM %1\nFOR UPDATE").arg(QLatin1String(tabella)));
        q->setMasterSource(master);
        q->setMasterLinks(legami);
        q->setOrderingItems(VociOrdinamento({QString::fromLatin1(ordine)}));
        q->setOrderingItemNo(1);
        sorgente = new DataSource(q, this);
        sorgente->setObjectName(QString::fromLatin1(nomeSorgente));
        return q;
    };
    const QStringList perAzienda = {QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")};
    // Departments, workers and inspections follow Ds, the current company, through SIGLAAZIENDA.
    // The inspection details follow DsDettSopralluoghi by company and inspection code, which makes
    // a second level.
    AziendeReparti = dettaglio("AziendeReparti", "AZIENDE_REPARTI", Ds, perAzienda, "DES_REPARTO", DsDettReparti, "DsDettReparti");
    AziendeLavoratori = dettaglio("AziendeLavoratori", "AZIENDE_LAVORATORI", Ds, perAzienda, "NOMINATIVO",
                                  DsDettLavoratori, "DsDettLavoratori");
    // A worker row is keyed by both company and CODICE.
    AziendeLavoratori->setKeyLinks({QStringLiteral("SIGLAAZIENDA"), QStringLiteral("CODICE")});
    AziendeSopralluoghi = dettaglio("AziendeSopralluoghi", "AZIENDE_SOPRALLUOGHI", Ds, perAzienda, "DATA",
                                    DsDettSopralluoghi, "DsDettSopralluoghi");
    // The inspections and their details take CODICE from their generators, which are linked here.
    AziendeSopralluoghi->setGeneratorLinks({QStringLiteral("CODICE=GEN_AZIENDE_SOPRALLUOGHI")});
    AziendeSopralluoghiDett = dettaglio(
        "AziendeSopralluoghiDett", "AZIENDE_SOPRALLUOGHI_DETT", DsDettSopralluoghi,
        {QStringLiteral("SIGLAAZIENDA=AZIENDE_SOPRALLUOGHI.SIGLAAZIENDA"), QStringLiteral("C_SOPRALLUOGO=AZIENDE_SOPRALLUOGHI.CODICE")},
        "DES_DESCRIZIONE", DsDettSopralluoghiDett, "DsDettSopralluoghiDett");
    AziendeSopralluoghiDett->setGeneratorLinks({QStringLiteral("CODICE=GEN_AZIENDE_SOPRALLUOGHI_DETT")});

    // CreaPagineDettaglio connects buttons made by CreaDettagli and CreaAltro, so it must run
    // after them. It adds Reparti, Lavoratori and Sopralluoghi in the order that DataSourceAttivo
    // maps to indices 4, 5 and 6.
    CreaDettagli();
    CreaAltro();
    CreaContabilita();
    CreaPagineDettaglio();
    CreaMenuStampa();

    // PageCChanging is the test for a page change. It is false while any of the five data sources
    // is out of Browse state.
    ControllaCambioPagina(*PageC, [this] { return PageCChanging(); });
    connect(PageC, &QTabWidget::currentChanged, this, [this] { PageCChange(); });
    // A move in the list reloads the logo and the state of the Apri buttons; a new row gets its
    // defaults.
    connect(Query, &AbstractDataset::scrolled, this, &TfrmAziende::QueryAfterScroll);
    connect(Query, &AbstractDataset::newRecord, this, &TfrmAziende::QueryNewRecord);
    for (DataSource* dettaglio : {DsDettReparti, DsDettLavoratori, DsDettSopralluoghi, DsDettSopralluoghiDett})
        connect(dettaglio, &DataSource::stateChanged, this, [this] { myDsDettStateChanged(); });
}

// ---- Pages --------------------------------------------------------------------------------------

void TfrmAziende::CreaDettagli()
{
    QWidget* pagina = nullptr;
    // ColonnaDettagli returns the column layout and hands back its page through pagina.
    QVBoxLayout* colonna = ColonnaDettagli(ScrollPanelDettagli, pagina);
    QFormLayout* campi = nullptr;
    auto edit = [this](QWidget* parent, const char* campo) { return NuovoEdit(parent, Ds, campo); };

    // NuovoGruppo hands back the new group's form layout through campi. The same variable is
    // reused for each group in turn.
    QGroupBox* dettagli = NuovoGruppo(pagina, " Dettagli", campi);
    campi->addRow(QStringLiteral("Sigla"), edit(dettagli, "SIGLAUTENTE"));
    campi->addRow(QStringLiteral("Ragione Sociale"), edit(dettagli, "RAGIONESOCIALE"));
    campi->addRow(QStringLiteral("Indirizzo"), edit(dettagli, "INDIRIZZO"));
    LUComune = NuovoCombo(dettagli, "LUComune");
    // Choosing a town writes its CODICE into C_COMUNE and copies its description, CAP, province
    // and state into the company's own columns. FLookupComune is kept so that NuovoInLookup can
    // add a town through it.
    FLookupComune = new LookupComboBinder(LUComune, Ds, Comuni, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_COMUNE")},
                                          {QStringLiteral("DESCRIZIONE=DES_COMUNE"), QStringLiteral("CAP=CAP"),
                                           QStringLiteral("SIGLAPROVINCIA=DES_SIGLAPROVINCIA"), QStringLiteral("STATO=DES_STATO")});
    btnNuovoComune = NuovoPulsante(dettagli, "btnNuovoComune", "Nuovo");
    campi->addRow(QStringLiteral("Comune"), Affiancati(dettagli, {LUComune, btnNuovoComune}));
    campi->addRow(QStringLiteral("CAP"), edit(dettagli, "CAP"));
    campi->addRow(QStringLiteral("Partita IVA"), edit(dettagli, "PARTITAIVA"));
    auto* attivo = new QCheckBox(QStringLiteral("Attivo?"), dettagli);
    attivo->setObjectName(QStringLiteral("cbFLAG_ATTIVO"));
    new CheckBoxBinder(attivo, Ds, QStringLiteral("FLAG_ATTIVO"));
    campi->addRow(QString(), attivo);
    campi->addRow(QStringLiteral("Codice fiscale"), edit(dettagli, "CODICEFISCALE"));
    colonna->addWidget(dettagli);

    QGroupBox* recapiti = NuovoGruppo(pagina, " Recapiti principali", campi);
    campi->addRow(QStringLiteral("Tel. 1"), edit(recapiti, "TELEFONO1"));
    campi->addRow(QStringLiteral("Tel. 2"), edit(recapiti, "TELEFONO2"));
    campi->addRow(QStringLiteral("Tel. 3"), edit(recapiti, "TELEFONO3"));
    campi->addRow(QStringLiteral("Fax"), edit(recapiti, "FAX"));
    btnEmail = NuovoPulsante(recapiti, "btnEmail", "E-mail");
    campi->addRow(QStringLiteral("E-mail"), Affiancati(recapiti, {edit(recapiti, "EMAIL"), btnEmail}));
    btnSitoWeb = NuovoPulsante(recapiti, "btnSitoWeb", "Web");
    campi->addRow(QStringLiteral("Sito web"), Affiancati(recapiti, {edit(recapiti, "SITOWEB"), btnSitoWeb}));
    colonna->addWidget(recapiti);

    QGroupBox* note = NuovoGruppo(pagina, " Note", campi);
    campi->addRow(QStringLiteral("Note brevi"), edit(note, "NOTEBREVI"));
    auto* estese = new QPlainTextEdit(note);
    estese->setObjectName(QStringLiteral("mNOTE"));
    new MemoBinder(estese, Ds, QStringLiteral("NOTE"));
    campi->addRow(QStringLiteral("Note estese"), estese);
    colonna->addWidget(note);
    // The stretch keeps the groups at the top of the scrolling page.
    colonna->addStretch();
}

void TfrmAziende::CreaAltro()
{
    // NuovaPagina creates the page, stores it in tsAltro and shows the IntestazioneAzienda fields
    // as its heading.
    QVBoxLayout* colonna = NuovaPagina(this, tsAltro, "tsAltro", "&Altro", IntestazioneAzienda);
    QFormLayout* campi = nullptr;
    auto edit = [this](QWidget* parent, const char* campo) { return NuovoEdit(parent, Ds, campo); };

    QGroupBox* altre = NuovoGruppo(tsAltro, " Altre informazioni", campi);
    campi->addRow(QStringLiteral("Datore di lavoro"), edit(altre, "DATORELAVORO"));
    LUComuneAttivita = NuovoCombo(altre, "LUComuneAttivita");
    // Same pattern as the address town, into the _LAVORO columns, but with no state column copied.
    FLookupComuneLavoro = new LookupComboBinder(
        LUComuneAttivita, Ds, ComuniLavoro, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_COMUNE_LAVORO")},
        {QStringLiteral("DESCRIZIONE=DES_COMUNE_LAVORO"), QStringLiteral("CAP=CAP_LAVORO"),
         QStringLiteral("SIGLAPROVINCIA=DES_SIGLAPROVINCIA_LAVORO")});
    btnNuovoComuneLavoro = NuovoPulsante(altre, "btnNuovoComuneLavoro", "Nuovo");
    campi->addRow(Testo("Comune attività"), Affiancati(altre, {LUComuneAttivita, btnNuovoComuneLavoro}));
    LUAttivita = NuovoCombo(altre, "LUAttivita");
    FLookupAttivita = new LookupComboBinder(LUAttivita, Ds, Attivita, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_ATTIVITA")},
                                            {QStringLiteral("DESCRIZIONE=DES_ATTIVITA"),
                                             QStringLiteral("DESCRIZIONE_ESTESA=DES_ATTIVITA_ESTESA")});
    btnNuovaAttivita = NuovoPulsante(altre, "btnNuovaAttivita", "Nuovo");
    campi->addRow(Testo("Attività"), Affiancati(altre, {LUAttivita, btnNuovaAttivita}));
    auto* estesa = new QPlainTextEdit(altre);
    estesa->setObjectName(QStringLiteral("mDES_ATTIVITA_ESTESA"));
    new MemoBinder(estesa, Ds, QStringLiteral("DES_ATTIVITA_ESTESA"));
    campi->addRow(Testo("Attività estesa"), estesa);
    campi->addRow(QStringLiteral("Indirizzo"), edit(altre, "INDIRIZZO_LAVORO"));
    campi->addRow(QStringLiteral("R.S.P.P."), edit(altre, "RSPP"));
    campi->addRow(QStringLiteral("R.L.S."), edit(altre, "RLS"));
    colonna->addWidget(altre);

    QGroupBox* documenti = NuovoGruppo(tsAltro, " Documentazione", campi);
    // The logo path is shown rather than typed. It is set through IB_Edit24, which calls
    // ScegliImmagine.
    auto* percorsoLogo = new FieldPanel(Ds, QStringLiteral("PERCORSOLOGO"), documenti);
    percorsoLogo->setObjectName(QStringLiteral("ePERCORSOLOGO"));
    IB_Edit24 = NuovoPulsante(documenti, "IB_Edit24", "...");
    campi->addRow(QStringLiteral("Logo"), Affiancati(documenti, {percorsoLogo, IB_Edit24}));
    Logo = new QLabel(documenti);
    Logo->setObjectName(QStringLiteral("Logo"));
    // CaricaLogo draws into this fixed 250×220 label, scaling the picture when cbRidimensione is
    // checked.
    Logo->setFixedSize(250, 220);
    cbRidimensione = new QCheckBox(QStringLiteral("Ridimensiona"), documenti);
    cbRidimensione->setObjectName(QStringLiteral("cbRidimensione"));
    campi->addRow(Logo, cbRidimensione);
    btnApriPercorso = NuovoPulsante(documenti, "btnApriPercorso", "Apri");
    btnSettaPercorso = NuovoPulsante(documenti, "btnSettaPercorso", "Definisci");
    campi->addRow(QStringLiteral("Percorso di memorizzazione documenti"),
                  Affiancati(documenti, {edit(documenti, "PERCORSODOCUMENTI"), btnApriPercorso, btnSettaPercorso}));
    colonna->addWidget(documenti);

    QGroupBox* periodi = NuovoGruppo(tsAltro, " Sopralluoghi e visite", campi);
    campi->addRow(QStringLiteral("Frequenza sopralluogo"), edit(periodi, "SOPRALLUOGO_FREQPERIOD"));
    // NuovaPeriodicita binds a period-type control to its column. The frequency and its type are
    // set as two separate fields.
    campi->addRow(Testo("Periodicità"), NuovaPeriodicita(periodi, Ds, "SOPRALLUOGO_TIPOPERIOD"));
    campi->addRow(QStringLiteral("Frequenza visite lavoratori"), edit(periodi, "LAVORATORI_FREQPERIOD"));
    campi->addRow(Testo("Periodicità"), NuovaPeriodicita(periodi, Ds, "LAVORATORI_TIPOPERIOD"));
    colonna->addWidget(periodi);
    colonna->addStretch();

    connect(IB_Edit24, &QToolButton::clicked, this, &TfrmAziende::IB_Edit24ButtonClick);
    connect(cbRidimensione, &QCheckBox::toggled, this, &TfrmAziende::cbRidimensioneClick);
}

void TfrmAziende::CreaContabilita()
{
    QVBoxLayout* colonna = NuovaPagina(this, tsContabilita, "tsContabilita", "&Contabilità", IntestazioneAzienda);
    QFormLayout* campi = nullptr;
    QGroupBox* informazioni = NuovoGruppo(tsContabilita, " Informazioni", campi);
    LUCondPagamento = NuovoCombo(informazioni, "LUCondPagamento");
    // No binder pointer is kept, because no Nuovo button exists for payment terms or VAT codes.
    // VALORE=ALIQUOTAIVA copies the rate of the chosen code.
    new LookupComboBinder(LUCondPagamento, Ds, CondizioniPagamento, QStringLiteral("DESCRIZIONE"),
                          {QStringLiteral("CODICE=C_CONDIZIONE_PAGAMENTO")}, {QStringLiteral("DESCRIZIONE=DES_CONDIZIONE_PAGAMENTO")});
    campi->addRow(QStringLiteral("Condizioni di pagamento"), LUCondPagamento);
    LUCodiceIVA = NuovoCombo(informazioni, "LUCodiceIVA");
    new LookupComboBinder(LUCodiceIVA, Ds, CodiciIVA, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_CODICE_IVA")},
                          {QStringLiteral("DESCRIZIONE=DES_CODICE_IVA"), QStringLiteral("VALORE=ALIQUOTAIVA")});
    campi->addRow(QStringLiteral("Aliquota IVA"), LUCodiceIVA);
    auto* esenzione = new QCheckBox(QStringLiteral("Esenzione IVA?"), informazioni);
    esenzione->setObjectName(QStringLiteral("cbFLAG_ESENZIONE_IVA"));
    new CheckBoxBinder(esenzione, Ds, QStringLiteral("FLAG_ESENZIONE_IVA"));
    campi->addRow(QString(), esenzione);
    colonna->addWidget(informazioni);
    colonna->addStretch();
}

void TfrmAziende::CreaPagineDettaglio()
{
    // The search row is a label followed by an incremental search on the given source, which takes
    // the remaining width.
    auto ricerca = [](QWidget* parent, DataSource* sorgente) {
        auto* r = new QWidget(parent);
        auto* riga = new QHBoxLayout(r);
        riga->setContentsMargins(0, 0, 0, 0);
        riga->addWidget(new QLabel(QStringLiteral("Ricerca"), r));
        riga->addWidget(new ::IncSearch(sorgente, r), 1);
        return r;
    };
    // The panel of the current detail row: its "Apri" and its fields, a flag as a check box that
    // is never edited (the details are only read).
    struct Campo {
        const char* etichetta;
        const char* campo;
        bool spunta = false;
        const char* memo = nullptr; // the name of a memo showing the field
    };
    // Each row of the panel is chosen in this order: a memo when memo is set, otherwise a text
    // panel, otherwise a check box when spunta is set. apri receives the panel's Apri button.
    auto pannello = [](QWidget* parent, const char* titolo, QToolButton*& apri, const char* nomeApri, DataSource* sorgente,
                       const QList<Campo>& campi) {
        QFormLayout* righe = nullptr;
        QGroupBox* g = NuovoGruppo(parent, titolo, righe);
        apri = NuovoPulsante(g, nomeApri, "Apri");
        righe->addRow(QString(), apri);
        for (const Campo& c : campi) {
            if (c.memo) {
                righe->addRow(Testo(c.etichetta), NuovoMemo(g, sorgente, c.memo, c.campo));
                continue;
            }
            if (!c.spunta) {
                righe->addRow(Testo(c.etichetta), new FieldPanel(sorgente, QLatin1String(c.campo), g));
                continue;
            }
            auto* spunta = new QCheckBox(Testo(c.etichetta), g);
            spunta->setObjectName(QStringLiteral("cb") + QLatin1String(c.campo));
            new CheckBoxBinder(spunta, sorgente, QLatin1String(c.campo));
            righe->addRow(QString(), spunta);
        }
        return g;
    };

    QVBoxLayout* reparti = NuovaPagina(this, tsReparti, "tsReparti", "Reparti", IntestazioneAzienda);
    reparti->addWidget(pannello(tsReparti, " Reparti", btnApriReparto, "btnApriReparto", DsDettReparti,
                                {{"Reparto", "DES_REPARTO"}, {"Note brevi", "NOTEBREVI"},
                                 {"Note estese", "NOTEBREVI", false, "mNoteReparto"}}));
    reparti->addWidget(ricerca(tsReparti, DsDettReparti));
    GrigliaReparti = NuovaGriglia(tsReparti, "GrigliaReparti", DsDettReparti);
    // Only the departments' and workers' grids get the eight-row minimum. The two inspection grids
    // share their page with stretch 1 each.
    OttoRigheAlmeno(*GrigliaReparti);
    reparti->addWidget(GrigliaReparti, 1);

    QVBoxLayout* lavoratori = NuovaPagina(this, tsLavoratori, "tsLavoratori", "&Lavoratori", IntestazioneAzienda);
    lavoratori->addWidget(pannello(tsLavoratori, " Lavoratori", btnApriLavoratore, "btnApriLavoratore", DsDettLavoratori,
                                   {{"Nominativo", "NOMINATIVO"}, {"Sesso", "SESSO"}, {"Attivo?", "FLAG_ATTIVO", true},
                                    {"Mansione", "DES_MANSIONE"}, {"Reparto", "DES_REPARTO"}, {"Note brevi", "NOTEBREVI"}}));
    lavoratori->addWidget(ricerca(tsLavoratori, DsDettLavoratori));
    GrigliaLavoratori = NuovaGriglia(tsLavoratori, "GrigliaLavoratori", DsDettLavoratori);
    OttoRigheAlmeno(*GrigliaLavoratori);
    lavoratori->addWidget(GrigliaLavoratori, 1);

    QVBoxLayout* sopralluoghi = NuovaPagina(this, tsSopralluoghi, "tsSopralluoghi", "&Sopralluoghi", IntestazioneAzienda);
    sopralluoghi->addWidget(pannello(tsSopralluoghi, " Sopralluoghi", btnApriSopralluogo, "btnApriSopralluogo",
                                     DsDettSopralluoghi, {{"N°", "CODICE"}, {"Data", "DATA"}, {"Note brevi", "NOTEBREVI"}}));
    GrigliaSopralluoghi = NuovaGriglia(tsSopralluoghi, "GrigliaSopralluoghi", DsDettSopralluoghi);
    sopralluoghi->addWidget(GrigliaSopralluoghi, 1);
    // This search box sits between the two grids and searches the inspection details
    // (DsDettSopralluoghiDett), not the inspections.
    sopralluoghi->addWidget(ricerca(tsSopralluoghi, DsDettSopralluoghiDett));
    GrigliaSopralluoghiDett = NuovaGriglia(tsSopralluoghi, "GrigliaSopralluoghiDett", DsDettSopralluoghiDett);
    sopralluoghi->addWidget(GrigliaSopralluoghiDett, 1);

    // All ten buttons go to btnRicercaLikeClick, which tells them apart by comparing the sender's
    // pointer. Each must already exist here, so CreaDettagli and CreaAltro run first.
    for (QToolButton* b : {btnNuovoComune, btnNuovoComuneLavoro, btnNuovaAttivita, btnEmail, btnSitoWeb, btnSettaPercorso,
                           btnApriPercorso, btnApriReparto, btnApriLavoratore, btnApriSopralluogo})
        connect(b, &QToolButton::clicked, this, [this, b] { btnRicercaLikeClick(b); });
}

void TfrmAziende::CreaMenuStampa()
{
    mnuStampaScheda->setVisible(true);
    // Any earlier handler of the card action on this form is dropped, so a click runs only
    // mnuStampaSchedaClick.
    disconnect(mnuStampaScheda, &QAction::triggered, this, nullptr);
    connect(mnuStampaScheda, &QAction::triggered, this, &TfrmAziende::mnuStampaSchedaClick);
    pupStampa->addSeparator();
    mnuModelli = pupStampa->addMenu(QStringLiteral("Modelli"));
    mnuModelli->setObjectName(QStringLiteral("mnuModelli"));
    int n = 0;
    for (const TModelloAzienda& m : ModelliAzienda) {
        QAction* voce = mnuModelli->addAction(Testo(m.voce));
        voce->setObjectName(QString::fromLatin1(m.nome));
        // Each action captures its own template name. With an empty list nothing prints; otherwise
        // the document is named after the template's base name, e.g. "NominaMC.rtf" gives
        // "NominaMC".
        connect(voce, &QAction::triggered, this, [this, modello = Testo(m.modello)] {
            if (!Query->isEmpty())
                TfrmRTFReport::Istanza()->StampaDocumentoAzienda(Query->fieldByName(QStringLiteral("SIGLA"))->asString(),
                                                                 GetMaster()->GetFileModello(modello),
                                                                 QFileInfo(modello).completeBaseName());
        });
        // The separator comes after "Invito vaccinazione tetano", setting the first two documents
        // apart from the four Nomina M.C. entries.
        if (++n == 2)
            mnuModelli->addSeparator();
    }
}

// ---- Creation and closing ------------------------------------------------------------------------

void TfrmAziende::FormCreate()
{
    // The base runs first, so that Query and its fields exist for the fieldByName calls below.
    TfrmBasePageC::FormCreate();
    // The lookups are read by their combos when first shown.
    for (Dataset* q : {ValoriDefault, static_cast<Dataset*>(AziendeSopralluoghiDett)})
        q->open();
    // Both SIGLA and SIGLAUTENTE show the caption "Sigla".
    for (const char* campo : {"SIGLA", "SIGLAUTENTE"})
        Query->fieldByName(QLatin1String(campo))->displayLabel = QStringLiteral("Sigla");
    // The archive supplies SIGLA: an insert posts without it.
    Field* sigla = Query->fieldByName(QStringLiteral("SIGLA"));
    sigla->required = false;
    sigla->blankAsNull = true;
    Field* siglaUtente = Query->fieldByName(QStringLiteral("SIGLAUTENTE"));
    // The user types SIGLAUTENTE, which is why it is required and upper case. QueryAfterPost finds
    // a saved row again by this value.
    siglaUtente->required = true;
    siglaUtente->upperCase = true;
    // These columns are stored in upper case, and a blank is stored as null.
    for (const char* campo : {"RAGIONESOCIALE", "DES_COMUNE", "DES_COMUNE_LAVORO", "DES_ATTIVITA"}) {
        Query->fieldByName(QLatin1String(campo))->upperCase = true;
        Query->fieldByName(QLatin1String(campo))->blankAsNull = true;
    }
    Query->fieldByName(QStringLiteral("RAGIONESOCIALE"))->displayLabel = QStringLiteral("Ragione Sociale");
    Query->fieldByName(QStringLiteral("DES_COMUNE"))->displayLabel = QStringLiteral("Comune");
    Query->fieldByName(QStringLiteral("NOTEBREVI"))->displayLabel = QStringLiteral("Note brevi");
    ColonneGriglia(*Griglia, {QStringLiteral("SIGLAUTENTE"), QStringLiteral("RAGIONESOCIALE"), QStringLiteral("DES_COMUNE"),
                              QStringLiteral("NOTEBREVI")});
    // The saved layout is loaded after the columns are set. The detail grids load theirs below
    // under file names that FormClose saves to, so the names must stay the same in both places.
    CaricaGriglia(*Griglia, NomeFileGriglia());
    // The detail grids' titles are the labels of their pages' panels.
    ColonneGriglia(*GrigliaReparti, {QStringLiteral("DES_REPARTO"), QStringLiteral("NOTEBREVI=100")});
    TitoliCampi(*AziendeReparti, {{"DES_REPARTO", "Reparto"}, {"NOTEBREVI", "Note brevi"}});
    ColonneGriglia(*GrigliaLavoratori, {QStringLiteral("FLAG_ATTIVO=62"), QStringLiteral("NOMINATIVO"), QStringLiteral("SESSO=53"),
                                        QStringLiteral("DES_MANSIONE=126"), QStringLiteral("DES_REPARTO=110"),
                                        QStringLiteral("NOTEBREVI=100")});
    TitoliCampi(*AziendeLavoratori, {{"FLAG_ATTIVO", "Attivo?"}, {"NOMINATIVO", "Nominativo"}, {"SESSO", "Sesso"},
                                     {"DES_MANSIONE", "Mansione"}, {"DES_REPARTO", "Reparto"}, {"NOTEBREVI", "Note brevi"}});
    // findField is used, so the flag is shown as an S/N check only when the workers' query has
    // that column.
    if (Field* f = AziendeLavoratori->findField(QStringLiteral("FLAG_ATTIVO")))
        f->booleanSN = true;
    ColonneGriglia(*GrigliaSopralluoghi, {QStringLiteral("CODICE"), QStringLiteral("DATA")});
    TitoliCampi(*AziendeSopralluoghi, {{"CODICE", "N°"}, {"DATA", "Data"}});
    ColonneGriglia(*GrigliaSopralluoghiDett, {QStringLiteral("DES_DESCRIZIONE")});
    TitoliCampi(*AziendeSopralluoghiDett, {{"DES_DESCRIZIONE", "Descrizione"}});
    CaricaGriglia(*GrigliaReparti, QStringLiteral("AziendeReparti.grd"));
    CaricaGriglia(*GrigliaLavoratori, QStringLiteral("AziendeLav.grd"));
    CaricaGriglia(*GrigliaSopralluoghi, QStringLiteral("AziendeSoprall.grd"));

    // The form opens on the current company.
    TfrmMasterBASE* master = GetMaster();
    // The list moves to the main window's company only when that dataset is open and on a row
    // (recNo() >= 0).
    if (master->Aziende->isOpen() && master->Aziende->recNo() >= 0)
        Query->locate(QStringLiteral("SIGLA"), {master->Aziende->fieldByName(QStringLiteral("SIGLA"))->value()});

    RegistraQuery(Comuni, TTabella::Comuni);
    // Query is also registered under the tables whose descriptions it copies: Comuni,
    // CondizioniPagamento and CodiciIVA.
    RegistraQuery(Query, TTabella::Comuni);
    RegistraQueries({AziendeReparti, AziendeLavoratori}, {TTabella::Reparti, TTabella::AziendeReparti});
    RegistraQuery(AziendeLavoratori, TTabella::AziendeLavoratori);
    RegistraQuery(AziendeLavoratori, TTabella::Mansioni);
    RegistraQuery(AziendeSopralluoghi, TTabella::AziendeSopralluoghi);
    RegistraQuery(CondizioniPagamento, TTabella::CondizioniPagamento);
    RegistraQuery(Query, TTabella::CondizioniPagamento);
    RegistraQuery(CodiciIVA, TTabella::CodiciIVA);
    RegistraQuery(Query, TTabella::CodiciIVA);
    // Runs once by hand, so that the logo and the Apri buttons match the starting row even if no
    // scroll signal has been sent.
    QueryAfterScroll();
}

void TfrmAziende::FormClose(TCloseAction& Action)
{
    TfrmBasePageC::FormClose(Action);
    // caNone means the base refused to close. The grid layouts are saved only when the form really
    // closes.
    if (Action == caNone)
        return;
    SalvaGriglia(*GrigliaReparti, QStringLiteral("AziendeReparti.grd"));
    SalvaGriglia(*GrigliaLavoratori, QStringLiteral("AziendeLav.grd"));
    SalvaGriglia(*GrigliaSopralluoghi, QStringLiteral("AziendeSoprall.grd"));
}

// ---- Base operations -------------------------------------------------------------------------------

DataSource* TfrmAziende::DataSourceAttivo()
{
    // The page index selects the source, e.g. index 5 (Lavoratori) gives DsDettLavoratori. Any
    // other page, including Altro and Contabilità, gives the company's Ds.
    switch (PageC->currentIndex()) {
    case 4: return DsDettReparti;
    case 5: return DsDettLavoratori;
    case 6: return DsDettSopralluoghi;
    default: return Ds;
    }
}

bool TfrmAziende::ElencoDataSource(TDSrcArray& Elenco)
{
    TfrmBasePageC::ElencoDataSource(Elenco);
    // The base list gets the three page sources; DsDettSopralluoghiDett is not added.
    Elenco << DsDettReparti << DsDettLavoratori << DsDettSopralluoghi;
    return true;
}

QString TfrmAziende::TitoloStampa()
{
    const QString titolo = TfrmBasePageC::TitoloStampa();
    // A title set in the base wins; only an empty one falls back to the fixed title.
    return titolo.isEmpty() ? QStringLiteral("Anagrafica aziende") : titolo;
}

QString TfrmAziende::CampiStampaTabellare()
{
    const QString campi = TfrmBasePageC::CampiStampaTabellare();
    // The fallback has one field per CRLF-separated line, each holding four pipe-separated parts
    // that start with the caption and the field name. A non-empty value from the base replaces the
    // whole fallback.
    return !campi.isEmpty() ? campi
                            : QStringLiteral("Sigla|SIGLAUTENTE|L|50\r\nRagione Sociale|RAGIONESOCIALE|L|120\r\n"
                                             "Indirizzo|INDIRIZZO|L|150\r\nComune|DES_COMUNE|L|80\r\n"
                                             "Telefono|TELEFONO1|L|80\r\nNote|NOTEBREVI|L|80");
}

QString TfrmAziende::CampiStampaDettagli()
{
    const QString campi = TfrmBasePageC::CampiStampaDettagli();
    // Same layout as the tabular list, with the same six fields at their own widths.
    return !campi.isEmpty() ? campi
                            : QStringLiteral("Sigla|SIGLAUTENTE|L|100\r\nRagione Sociale|RAGIONESOCIALE|L|550\r\n"
                                             "Indirizzo|INDIRIZZO|L|400\r\nComune|DES_COMUNE|L|300\r\n"
                                             "Telefono|TELEFONO1|L|200\r\nNote|NOTEBREVI|L|500");
}

// ---- Handlers --------------------------------------------------------------------------------------

bool TfrmAziende::PageCChanging()
{
    // One source editing or inserting is enough to refuse the change. For example, an unsaved
    // department edit keeps the user on the Reparti page.
    for (DataSource* ds : {Ds, DsDettReparti, DsDettLavoratori, DsDettSopralluoghi, DsDettSopralluoghiDett})
        if (ds->state() != DatasetState::Browse)
            return false;
    return true;
}

void TfrmAziende::PageCChange()
{
    // After each page change, the base's bars are set again for the new page.
    ImpostaBarrePagina();
}

void TfrmAziende::QueryAfterScroll()
{
    CaricaLogo();
    TfrmMasterBASE* master = GetMaster();
    // corrente is true only when both datasets are open, both are on a row and the two SIGLA
    // values are equal. With the main window on company A1 and the list on B2, the three Apri
    // buttons turn off.
    const bool corrente = Query->isOpen() && Query->recNo() >= 0 && master->Aziende->isOpen() && master->Aziende->recNo() >= 0
                          && Query->fieldByName(QStringLiteral("SIGLA"))->value()
                                 == master->Aziende->fieldByName(QStringLiteral("SIGLA"))->value();
    // The departments, workers and inspections forms show the current company's rows only.
    for (QToolButton* apri : {btnApriLavoratore, btnApriReparto, btnApriSopralluogo})
        apri->setEnabled(corrente);
}

void TfrmAziende::QueryNewRecord()
{
    auto valore = [this](const char* campo, const QVariant& v) { Query->fieldByName(QLatin1String(campo))->setValue(v); };
    // Fixed defaults come first. They stay when ValoriDefault is closed or empty.
    valore("FLAG_ATTIVO", QStringLiteral("S"));
    valore("FLAG_ESENZIONE_IVA", QStringLiteral("N"));
    valore("SOPRALLUOGO_TIPOPERIOD", QStringLiteral("AA"));
    valore("SOPRALLUOGO_FREQPERIOD", 1);
    valore("LAVORATORI_TIPOPERIOD", QStringLiteral("AA"));
    valore("LAVORATORI_FREQPERIOD", 1);
    if (!ValoriDefault->isOpen() || ValoriDefault->isEmpty())
        return;
    // From ValoriDefault's current row, only the inspection period and the VAT fields are
    // overwritten. LAVORATORI_TIPOPERIOD and LAVORATORI_FREQPERIOD keep AA and 1.
    for (const char* campo : {"SOPRALLUOGO_TIPOPERIOD", "SOPRALLUOGO_FREQPERIOD", "C_CODICE_IVA", "DES_CODICE_IVA", "ALIQUOTAIVA"})
        valore(campo, ValoriDefault->fieldByName(QLatin1String(campo))->value());
}

void TfrmAziende::QueryAfterPost(DatasetState Stato)
{
    // Takes the place of the broadcast: the list and the main window's companies are re-read.
    if (Stato == DatasetState::Edit || Stato == DatasetState::Insert) {
        // The value is taken before refresh() and the row is found by SIGLAUTENTE. On insert SIGLA
        // is posted blank, as null, and is supplied by the archive, so the form does not know the
        // new row's SIGLA.
        const QVariant sigla = Query->fieldByName(QStringLiteral("SIGLAUTENTE"))->value();
        Query->refresh();
        Query->locate(QStringLiteral("SIGLAUTENTE"), {sigla});
    }
    Dataset* aziende = GetMaster()->Aziende;
    // Without an open main-window companies dataset, only this list is re-read.
    if (!aziende->isOpen())
        return;
    // An edited company is re-read where it is: running the list again would run again every
    // form that lists the current company's rows, none of which a company's own columns change.
    if (Stato == DatasetState::Edit) {
        aziende->invalidateRows(Dataset::GoneRows::Keep);
        return;
    }
    // For any state other than Edit, such as an insert, the main window's list is run again and
    // returned to its bookmarked row.
    const QVariantList segno = aziende->bookmark();
    aziende->refresh();
    aziende->gotoBookmark(segno);
}

void TfrmAziende::DsStateChanged(DatasetState Stato)
{
    TfrmBasePageC::DsStateChanged(Stato);
    // A state change can restore or clear PERCORSOLOGO, for instance on cancel, so the logo is
    // drawn again.
    CaricaLogo();
}

void TfrmAziende::CaricaLogo()
{
    if (!Query->isOpen())
        return;
    const Field* percorso = Query->findField(QStringLiteral("PERCORSOLOGO"));
    // With no PERCORSOLOGO column or no current row (recNo() < 0), MostraImmagine gets an empty
    // path. The scaling follows cbRidimensione.
    MostraImmagine(*Logo, percorso && Query->recNo() >= 0 ? percorso->asString() : QString(), cbRidimensione->isChecked());
}

void TfrmAziende::IB_Edit24ButtonClick()
{
    // Nothing happens unless InScrittura(Ds) is true.
    if (!InScrittura(Ds))
        return;
    // ScegliImmagine asks the given question before clearing an existing logo. The label is then
    // redrawn from the new path.
    ScegliImmagine(*Ds, QStringLiteral("PERCORSOLOGO"), QStringLiteral("Annullo il logo associato?"));
    CaricaLogo();
}

void TfrmAziende::btnRicercaLikeClick(QObject* Sender)
{
    UiServices& ui = UiServices::instance();
    // E-mail, web and the two folder buttons act only when the list is open and has rows.
    const bool righe = Query->isOpen() && !Query->isEmpty();
    auto testo = [this](const char* campo) { return Query->fieldByName(QLatin1String(campo))->asString(); };
    TfrmMasterBASE* master = GetMaster();
    if (Sender == btnNuovoComune) {
        // The three Nuovo buttons add a row to Comuni or Attivita through the matching kept
        // binder, which sets the choice on Ds.
        NuovoInLookup(TTabella::Comuni, *FLookupComune, *Ds);
    } else if (Sender == btnNuovoComuneLavoro) {
        NuovoInLookup(TTabella::Comuni, *FLookupComuneLavoro, *Ds);
    } else if (Sender == btnNuovaAttivita) {
        NuovoInLookup(TTabella::Attivita, *FLookupAttivita, *Ds);
    } else if (Sender == btnEmail) {
        if (righe)
            ui.sendMail(testo("EMAIL"));
    } else if (Sender == btnSitoWeb) {
        if (righe)
            ui.openWebAddress(testo("SITOWEB"));
    } else if (Sender == btnSettaPercorso) {
        // A folder is written only when the form is in writing and a non-empty name comes back.
        // Cancelling the dialog leaves PERCORSODOCUMENTI unchanged.
        if (righe && InScrittura(Ds)) {
            const QString cartella = ui.folderName(QStringLiteral("Indicare il percorso di memorizzazione"), testo("PERCORSODOCUMENTI"));
            if (!cartella.isEmpty())
                Query->fieldByName(QStringLiteral("PERCORSODOCUMENTI"))->setValue(cartella);
        }
    } else if (Sender == btnApriPercorso) {
        if (righe && !testo("PERCORSODOCUMENTI").isEmpty())
            ui.explore(testo("PERCORSODOCUMENTI"));
    } else if (Sender == btnApriLavoratore) {
        if (!AziendeLavoratori->isOpen() || AziendeLavoratori->isEmpty())
            return;
        // When no workers form is open, the Lavoratori menu entry is triggered to open one. The
        // second FormAperto call then fetches it for positioning.
        if (!FormAperto<TfrmLavoratori>(master))
            if (QAction* voce = master->TrovaVoceMenu(QStringLiteral("Lavoratori")))
                voce->trigger();
        PosizionaLavoratore(FormAperto<TfrmLavoratori>(master), AziendeLavoratori->fieldByName(QStringLiteral("SIGLAAZIENDA"))->asString(),
                            int(AziendeLavoratori->fieldByName(QStringLiteral("CODICE"))->asInteger()));
    } else if (Sender == btnApriReparto) {
        if (!AziendeReparti->isOpen() || AziendeReparti->isEmpty())
            return;
        if (!FormAperto<TfrmRepartiAzienda>(master))
            if (QAction* voce = master->TrovaVoceMenu(QStringLiteral("Reparti Azienda")))
                voce->trigger();
        // A department is placed by company and C_REPARTO, its department code, not CODICE.
        PosizionaReparto(FormAperto<TfrmRepartiAzienda>(master), AziendeReparti->fieldByName(QStringLiteral("SIGLAAZIENDA"))->asString(),
                         int(AziendeReparti->fieldByName(QStringLiteral("C_REPARTO"))->asInteger()));
    } else if (Sender == btnApriSopralluogo) {
        if (!AziendeSopralluoghi->isOpen() || AziendeSopralluoghi->isEmpty())
            return;
        if (!FormAperto<TfrmSopralluoghi>(master))
            if (QAction* voce = master->TrovaVoceMenu(QStringLiteral("Sopralluoghi")))
                voce->trigger();
        // An inspection is placed by three values: company, ANNO and CODICE.
        PosizionaSopralluogo(FormAperto<TfrmSopralluoghi>(master),
                             AziendeSopralluoghi->fieldByName(QStringLiteral("SIGLAAZIENDA"))->asString(),
                             int(AziendeSopralluoghi->fieldByName(QStringLiteral("ANNO"))->asInteger()),
                             int(AziendeSopralluoghi->fieldByName(QStringLiteral("CODICE"))->asInteger()));
    } else {
        // Every other sender is handled by the base form.
        TfrmBasePageC::btnRicercaLikeClick(Sender);
    }
}

void TfrmAziende::mnuStampaSchedaClick()
{
    if (!Query->isOpen() || Query->isEmpty())
        return;
    // The card prints only when the master's report form is a TfrmFastReport; otherwise the cast
    // gives null and nothing prints.
    if (auto* stampa = qobject_cast<TfrmFastReport*>(GetMaster()->GetFormFastReport()))
        stampa->StampaSchedaAzienda(Query, QString(), Query->fieldByName(QStringLiteral("SIGLA"))->asString());
}

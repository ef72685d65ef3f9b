/*
 * The workers' archive form of the master's current company. Its main query lists that company's
 * workers, and four detail queries, linked by company and worker code (and by risk, for the
 * exams), hold each worker's risks, risk exams, vaccines and health folders. The constructor
 * builds the queries, the pages, the menus and the page guard. FormCreate opens or prepares the
 * queries, sets casing, captions and grid columns, and ties queries to table kinds through
 * RegistraQueries. DataSourceAttivo, PageCChanging and the panel-focus handler decide which source
 * the base form acts on and when the user may move. The new-record handlers fill defaults, and the
 * post handlers reread risks and exams while keeping their positions.
 */
#include "Lavoratori.h"

#include "FastReport.h"
#include "FuocoPannelli.h"
#include "FunzioniArchivi.h"
#include "GestioneFinestre.h"
#include "GestioneGriglie.h"
#include "MasterBase.h"
#include "Messaggi.h"
#include "RTFReport.h"
#include "ScPanel.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/DbTransaction.h"
#include "db/fb/Error.h"
#include "db/fb/Statement.h"
#include "db/ui/CheckBoxBinder.h"
#include "db/ui/CodeComboBinder.h"
#include "db/ui/DateEditBinder.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"
#include "db/ui/LineEditBinder.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"
#include "db/ui/MemoBinder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The worker documents of the "Modelli" menu: name, caption, and the template's name without
// extension, which begins the document's name.
struct TModello {
    const char* nome;
    const char* voce;
    const char* modello;
};
// Each entry becomes one action of the "Modelli" menu in CreaMenu. The template file is the
// modello name plus ".rtf", so adding a document takes only a new row here.
const TModello Modelli[] = {
    {"mnuStampaSchedaSanitariaToxo", "Scheda sanitaria toxo", "SchedaSanitariaToxo"},
    {"mnuStampaNonidoneitaToxoAzienda", "Non idoneità toxo Azienda", "NonIdoneitàToxoAzienda"},
    {"mnuStampaNonIdoneitaToxo", "Non idoneità toxo", "NonIdoneitàToxo"},
    {"mnuStampaRicevutaConsegnaDocumentazione", "Ricevuta consegna documentazione", "RicevutaConsegnaDocumentazione"},
    {"mnuStampaRichiestaEsameIntegrativo", "Richiesta esame integrativo", "RichiestaEsameIntegrativo"},
    {"mnuStampaRifiutoDipendente", "Rifiuto dipendente", "RifiutoDipendente"},
    {"mnuStampaSERT", "SERT", "Sert"},
    {"mnuStampaVerbalePrelievo", "Verbale prelievo", "VerbalePrelievo"},
    {"mnuStampaAuditCQuestionario", "Audit C - Questionario", "AuditCQuestionario"},
};

} // namespace

TfrmLavoratori::TfrmLavoratori(QWidget* parent) : TfrmBasePageC(parent)
{
    setObjectName(QStringLiteral("frmLavoratori"));
    setWindowTitle(QStringLiteral("Archivio Lavoratori"));
    TfrmMasterBASE* master = GetMaster();

    Query->setSql(QStringLiteral("SELECT * FROM AZIENDE_LAVORATORI\nFOR UPDATE"));
    // Only the workers of the company that is current in the master's DsAziende are listed,
    // matched on SIGLAAZIENDA.
    Query->setMasterSource(master->DsAziende);
    Query->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    Query->setGeneratorLinks({QStringLiteral("CODICE=GEN_AZIENDE_LAVORATORI")});
    // There are seven orderable columns, and item 1 (NOMINATIVO) is the one set as the starting
    // order below.
    Query->setOrderingItems(VociOrdinamento({QStringLiteral("NOMINATIVO"), QStringLiteral("SESSO"), QStringLiteral("DATANASCITA"),
                                              QStringLiteral("DES_MANSIONE"), QStringLiteral("DES_REPARTO"),
                                              QStringLiteral("TELEFONO1"), QStringLiteral("NOTEBREVI")}));
    Query->setOrderingItemNo(1);

    // The helper builds a dataset on the form's transaction Tran with a single ordering item on
    // one column, which it also selects.
    auto query = [this](const char* nome, const char* sql, const char* ordine) {
        auto* q = new Dataset(QString::fromLatin1(nome), Tran, QString::fromLatin1(sql), this);
        q->setOrderingItems(VociOrdinamento({QString::fromLatin1(ordine)}));
        q->setOrderingItemNo(1);
        return q;
    };
    // The three datasets use the same statement, but each is a separate object, so the three
    // municipality lookups never share a current row.
    ComuniDomicilio = query("ComuniDomicilio", "SELECT *\nFROM COMUNI", "DESCRIZIONE");
    ComuniNascita = query("ComuniNascita", "SELECT *\nFROM COMUNI", "DESCRIZIONE");
    ComuniMedico = query("ComuniMedico", "SELECT *\nFROM COMUNI", "DESCRIZIONE");
    AziendeMansioni = query("AziendeMansioni", "SELECT *\nFROM AZIENDE_MANSIONI", "DES_MANSIONE");
    AziendeReparti = query("AziendeReparti", "SELECT *\nFROM AZIENDE_REPARTI", "DES_REPARTO");
    // Duties and departments follow the master company just as the worker list does.
    // QueryNewRecord relies on them holding only that company's rows.
    for (Dataset* q : {AziendeMansioni, AziendeReparti}) {
        q->setMasterSource(master->DsAziende);
        q->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    }
    Rischi = query("Rischi", "SELECT *\nFROM RISCHI", "DESCRIZIONE");
    Esami = query("Esami", "SELECT *\nFROM ESAMI", "DESCRIZIONE");
    Vaccini = query("Vaccini", "SELECT *\nFROM VACCINI", "DESCRIZIONE");

    // This links a detail row to the current worker row by company and worker code.
    const QStringList perLavoratore = {QStringLiteral("SIGLAAZIENDA=AZIENDE_LAVORATORI.SIGLAAZIENDA"),
                                       QStringLiteral("C_LAVORATORE=AZIENDE_LAVORATORI.CODICE")};
    // The helper builds one detail query. Its ordering comes from query(), and its statement,
    // master link and error handler are set afterwards. It writes the new DataSource into sorgente
    // by reference, connects the source's state changes to myDsDettStateChanged and the query's
    // new records to LavoratoriCartelleNewRecord, and returns the query.
    auto dettaglio = [&](const char* nome, const char* tabella, const char* ordine, DataSource* padre, const QStringList& legami,
                         DataSource*& sorgente, const char* nomeSorgente) {
        Dataset* q = query(nome, "", ordine);
        q->setSql(QStringLiteral("SELECT *\nFROM %1\nFOR UPDATE").arg(QLatin1String(tabella)));
        q->setMasterSource(padre);
        q->setMasterLinks(legami);
        q->setErrorHandler(GestoreErrori(q));
        sorgente = new DataSource(q, this);
        sorgente->setObjectName(QString::fromLatin1(nomeSorgente));
        connect(sorgente, &DataSource::stateChanged, this, [this] { myDsDettStateChanged(); });
        // All four details share this new-record handler, which tells them apart by the query it
        // receives.
        connect(q, &AbstractDataset::newRecord, this, [this, q] { LavoratoriCartelleNewRecord(q); });
        return q;
    };
    LavRischi = dettaglio("LavRischi", "AZIENDE_LAVORATORI_RISCHI", "DES_RISCHIO", Ds, perLavoratore, DsLavRischi, "DsLavRischi");
    // The exams hang under the risk source, linked by company, worker and risk, so they follow the
    // current risk row rather than the worker alone.
    LavRischiEsami = dettaglio("LavRischiEsami", "AZIENDE_LAVOR_RISCHI_ESAMI", "DES_ESAME", DsLavRischi,
                               {QStringLiteral("SIGLAAZIENDA=AZIENDE_LAVORATORI_RISCHI.SIGLAAZIENDA"),
                                QStringLiteral("C_LAVORATORE=AZIENDE_LAVORATORI_RISCHI.C_LAVORATORE"),
                                QStringLiteral("C_RISCHIO=AZIENDE_LAVORATORI_RISCHI.C_RISCHIO")},
                               DsLavRischiEsami, "DsLavRischiEsami");
    LavVaccini = dettaglio("LavVaccini", "AZIENDE_LAVOR_VACCINI", "DES_VACCINO", Ds, perLavoratore, DsLavVaccini, "DsLavVaccini");
    LavoratoriCartelle = dettaglio("LavoratoriCartelle", "AZIENDE_LAVORATORI_CARTELLE", "DATA", Ds, perLavoratore, DsCartelle,
                                   "DsCartelle");
    // Only the health folders take CODICE from a generator among the details.
    LavoratoriCartelle->setGeneratorLinks({QStringLiteral("CODICE=GEN_AZIENDE_LAVORATORI_CART")});

    // The order of these calls is needed. ApriConPagina uses the pages that the Crea calls make.
    // CreaCartelle connects every button listed in FNuovi, as well as btnEmail, btnSitoWeb and
    // btnSalva, so it must run after CreaDettagli, CreaAltro and CreaRischiEsami have created
    // them.
    CreaDettagli();
    CreaAltro();
    CreaRischiEsami();
    CreaVaccini();
    CreaCartelle();
    CreaMenu();
    // The worker's risks, vaccines and folders are read when their page first shows.
    ApriConPagina(tsRischiEsami, {DsLavRischi, DsLavRischiEsami});
    ApriConPagina(tsVaccini, {DsLavVaccini});
    ApriConPagina(tsCartelle, {DsCartelle});

    // The page may change only when PageCChanging allows it.
    ControllaCambioPagina(*PageC, [this] { return PageCChanging(); });
    connect(PageC, &QTabWidget::currentChanged, this, [this] { PageCChange(); });
    connect(Query, &AbstractDataset::scrolled, this, &TfrmLavoratori::QueryAfterScroll);
    connect(Query, &AbstractDataset::newRecord, this, &TfrmLavoratori::QueryNewRecord);
    connect(LavRischi, &AbstractDataset::afterPost, this, &TfrmLavoratori::LavRischiAfterPost);
    // FFuoco is given two callbacks. PannelloDi maps a control to the panel that contains it, and
    // pnlEsamiEnter receives that panel.
    FFuoco = std::make_unique<TFuocoPannelli>(this, [this](QWidget* controllo) { return PannelloDi(controllo); },
                                              [this](QWidget* pannello) { pnlEsamiEnter(pannello); });
}

TfrmLavoratori::~TfrmLavoratori() = default;

// ---- Pages --------------------------------------------------------------------------------------

void TfrmLavoratori::CreaDettagli()
{
    QWidget* pagina = nullptr;
    // ColonnaDettagli sets pagina to the column widget, and the groups below are parented to it.
    QVBoxLayout* colonna = ColonnaDettagli(ScrollPanelDettagli, pagina);
    QFormLayout* campi = nullptr;

    // NuovoGruppo points campi at the new group's form layout. Each later call repoints it, so
    // addRow always fills the latest group.
    QGroupBox* dettagli = NuovoGruppo(pagina, " Dettagli", campi);
    eCognome = new QLineEdit(dettagli);
    // The edit is kept in a member because PrimoControllo returns it.
    eCognome->setObjectName(QStringLiteral("eCognome"));
    new LineEditBinder(eCognome, Ds, QStringLiteral("COGNOME"));
    campi->addRow(QStringLiteral("Cognome"), eCognome);
    campi->addRow(QStringLiteral("Nome"), NuovoEdit(dettagli, Ds, "NOME"));
    campi->addRow(QStringLiteral("Indirizzo"), NuovoEdit(dettagli, Ds, "INDIRIZZO"));
    LUComune = NuovoCombo(dettagli, "LUComune");
    // Each "A=B" pair ties a COMUNI field to a worker field. Choosing a municipality stores its
    // code in C_COMUNE_DOMICILIO and copies its description, CAP, province and state into the
    // worker's record.
    auto* comune = new LookupComboBinder(LUComune, Ds, ComuniDomicilio, QStringLiteral("DESCRIZIONE"),
                                         {QStringLiteral("CODICE=C_COMUNE_DOMICILIO")},
                                         {QStringLiteral("DESCRIZIONE=DES_COMUNE_DOMICILIO"), QStringLiteral("CAP=CAP_DOMICILIO"),
                                          QStringLiteral("SIGLAPROVINCIA=DES_SIGLAPROVINCIA_DOMICILIO"),
                                          QStringLiteral("STATO=DES_STATO_DOMICILIO")});
    btnNuovoComune = NuovoPulsante(dettagli, "btnNuovoComune", "Nuovo");
    // The entry ties the button to the catalogue kind, the lookup and the record it fills. Its
    // click is connected in CreaCartelle.
    FNuovi << TNuovo{btnNuovoComune, TTabella::Comuni, comune, Ds};
    campi->addRow(QStringLiteral("Comune"), Affiancati(dettagli, {LUComune, btnNuovoComune}));
    campi->addRow(QStringLiteral("CAP"), NuovoEdit(dettagli, Ds, "CAP_DOMICILIO"));
    campi->addRow(QStringLiteral("Partita IVA"), NuovoEdit(dettagli, Ds, "PARTITAIVA"));
    auto* attivo = new QCheckBox(QStringLiteral("Attivo?"), dettagli);
    attivo->setObjectName(QStringLiteral("cbFLAG_ATTIVO"));
    new CheckBoxBinder(attivo, Ds, QStringLiteral("FLAG_ATTIVO"));
    // The row has an empty label because the checkbox carries its own text.
    campi->addRow(QString(), attivo);
    campi->addRow(QStringLiteral("Codice fiscale"), NuovoEdit(dettagli, Ds, "CODICEFISCALE"));
    auto* sesso = new QComboBox(dettagli);
    sesso->setObjectName(QStringLiteral("cbSESSO"));
    // Each code is also its own display text.
    new CodeComboBinder(sesso, Ds, QStringLiteral("SESSO"), {{QStringLiteral("M"), QStringLiteral("M")}, {QStringLiteral("F"), QStringLiteral("F")}});
    campi->addRow(QStringLiteral("Sesso"), sesso);
    colonna->addWidget(dettagli);

    QGroupBox* recapito = NuovoGruppo(pagina, " Recapito", campi);
    campi->addRow(QStringLiteral("Tel. 1"), NuovoEdit(recapito, Ds, "TELEFONO1"));
    campi->addRow(QStringLiteral("Tel. 2"), NuovoEdit(recapito, Ds, "TELEFONO2"));
    campi->addRow(QStringLiteral("Tel. 3"), NuovoEdit(recapito, Ds, "TELEFONO3"));
    campi->addRow(QStringLiteral("Fax"), NuovoEdit(recapito, Ds, "FAX"));
    btnEmail = NuovoPulsante(recapito, "btnEmail", "E-mail");
    campi->addRow(QStringLiteral("E-mail"), Affiancati(recapito, {NuovoEdit(recapito, Ds, "EMAIL"), btnEmail}));
    btnSitoWeb = NuovoPulsante(recapito, "btnSitoWeb", "Web");
    campi->addRow(QStringLiteral("Sito web"), Affiancati(recapito, {NuovoEdit(recapito, Ds, "SITOWEB"), btnSitoWeb}));
    colonna->addWidget(recapito);

    QGroupBox* note = NuovoGruppo(pagina, " Note", campi);
    campi->addRow(QStringLiteral("Note brevi"), NuovoEdit(note, Ds, "NOTEBREVI"));
    campi->addRow(QStringLiteral("Note estese"), NuovoMemo(note, Ds, "mNOTE", "NOTE"));
    colonna->addWidget(note);
    // The stretch keeps the groups packed at the top of the column.
    colonna->addStretch();
}

void TfrmLavoratori::CreaAltro()
{
    // This page has no heading fields, so the name is shown again on it through FieldPanel.
    QVBoxLayout* colonna = NuovaPagina(this, tsAltro, "tsAltro", "&Altro", {});
    QFormLayout* campi = nullptr;

    QGroupBox* altre = NuovoGruppo(tsAltro, " Altre informazioni", campi);
    campi->addRow(QStringLiteral("Cognome"), new FieldPanel(Ds, QStringLiteral("COGNOME"), altre));
    campi->addRow(QStringLiteral("Nome"), new FieldPanel(Ds, QStringLiteral("NOME"), altre));
    auto* nascita = new QLineEdit(altre);
    nascita->setObjectName(QStringLiteral("eDATANASCITA"));
    new DateEditBinder(nascita, Ds, QStringLiteral("DATANASCITA"));
    campi->addRow(QStringLiteral("Data nascita"), nascita);
    LUComuneNascita = NuovoCombo(altre, "LUComuneNascita");
    auto* comuneNascita = new LookupComboBinder(
        LUComuneNascita, Ds, ComuniNascita, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_COMUNE_NASCITA")},
        {QStringLiteral("DESCRIZIONE=DES_COMUNE_NASCITA"), QStringLiteral("CAP=CAP_NASCITA"),
         QStringLiteral("SIGLAPROVINCIA=DES_SIGLAPROVINCIA_NASCITA"), QStringLiteral("STATO=DES_STATO_NASCITA")});
    btnNuovoComuneNascita = NuovoPulsante(altre, "btnNuovoComuneNascita", "Nuovo");
    FNuovi << TNuovo{btnNuovoComuneNascita, TTabella::Comuni, comuneNascita, Ds};
    campi->addRow(QStringLiteral("Comune nascita"), Affiancati(altre, {LUComuneNascita, btnNuovoComuneNascita}));
    campi->addRow(QStringLiteral("CAP"), NuovoEdit(altre, Ds, "CAP_NASCITA"));
    LUMansione = NuovoCombo(altre, "LUMansione");
    // This lookup is keyed on the company as well as the duty code, and it copies the duty's
    // description into the worker's record.
    new LookupComboBinder(LUMansione, Ds, AziendeMansioni, QStringLiteral("DES_MANSIONE"),
                          {QStringLiteral("SIGLAAZIENDA=SIGLAAZIENDA"), QStringLiteral("C_MANSIONE=C_MANSIONE")},
                          {QStringLiteral("DES_MANSIONE=DES_MANSIONE")});
    campi->addRow(QStringLiteral("Mansione"), LUMansione);
    LUReparto = NuovoCombo(altre, "LUReparto");
    new LookupComboBinder(LUReparto, Ds, AziendeReparti, QStringLiteral("DES_REPARTO"),
                          {QStringLiteral("SIGLAAZIENDA=SIGLAAZIENDA"), QStringLiteral("C_REPARTO=C_REPARTO")},
                          {QStringLiteral("DES_REPARTO=DES_REPARTO")});
    campi->addRow(QStringLiteral("Reparto"), LUReparto);
    campi->addRow(QStringLiteral("Frequenza visita medica"), NuovoEdit(altre, Ds, "VISITA_FREQPERIOD"));
    // fromUtf8 is used because the caption holds an accented letter.
    campi->addRow(QString::fromUtf8("Periodicità"), NuovaPeriodicita(altre, Ds, "VISITA_TIPOPERIOD"));
    colonna->addWidget(altre);

    QGroupBox* medico = NuovoGruppo(tsAltro, " Medico curante", campi);
    campi->addRow(QStringLiteral("Nominativo"), NuovoEdit(medico, Ds, "MEDICOCURANTE"));
    LUComuneMedico = NuovoCombo(medico, "LUComuneMedico");
    auto* comuneMedico = new LookupComboBinder(
        LUComuneMedico, Ds, ComuniMedico, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_COMUNE_MEDICO")},
        {QStringLiteral("DESCRIZIONE=DES_COMUNE_MEDICO"), QStringLiteral("CAP=CAP_MEDICO"),
         QStringLiteral("SIGLAPROVINCIA=DES_SIGLAPROVINCIA_MEDICO")});
    btnNuovoComuneMedico = NuovoPulsante(medico, "btnNuovoComuneMedico", "Nuovo");
    FNuovi << TNuovo{btnNuovoComuneMedico, TTabella::Comuni, comuneMedico, Ds};
    campi->addRow(QStringLiteral("Comune"), Affiancati(medico, {LUComuneMedico, btnNuovoComuneMedico}));
    campi->addRow(QStringLiteral("CAP"), NuovoEdit(medico, Ds, "CAP_MEDICO"));
    campi->addRow(QStringLiteral("Indirizzo"), NuovoEdit(medico, Ds, "INDIRIZZO_MEDICO"));
    campi->addRow(QStringLiteral("Tel. 1"), NuovoEdit(medico, Ds, "TELEFONO1_MEDICO"));
    campi->addRow(QStringLiteral("Tel. 2"), NuovoEdit(medico, Ds, "TELEFONO2_MEDICO"));
    campi->addRow(QStringLiteral("Fax"), NuovoEdit(medico, Ds, "FAX_MEDICO"));
    colonna->addWidget(medico);

    QGroupBox* foto = NuovoGruppo(tsAltro, " Foto", campi);
    IB_Edit24 = NuovoPulsante(foto, "IB_Edit24", "...");
    campi->addRow(QStringLiteral("Foto"), Affiancati(foto, {new FieldPanel(Ds, QStringLiteral("PERCORSOFOTO"), foto), IB_Edit24}));
    Foto = new QLabel(foto);
    Foto->setObjectName(QStringLiteral("Foto"));
    // The label has a fixed size, and MostraImmagine fits the picture to this size.
    Foto->setFixedSize(250, 220);
    cbRidimensione = new QCheckBox(QStringLiteral("Ridimensiona"), foto);
    cbRidimensione->setObjectName(QStringLiteral("cbRidimensione"));
    campi->addRow(Foto, cbRidimensione);
    colonna->addWidget(foto);
    colonna->addStretch();
    connect(IB_Edit24, &QToolButton::clicked, this, &TfrmLavoratori::IB_Edit24ButtonClick);
    // Ticking or clearing "Ridimensiona" redraws the current picture with the new fitting rule.
    connect(cbRidimensione, &QCheckBox::toggled, this, &TfrmLavoratori::cbRidimensioneClick);
}

void TfrmLavoratori::CreaRischiEsami()
{
    QVBoxLayout* colonna = NuovaPagina(this, tsRischiEsami, "tsRischiEsami", "&Rischi / Esami", {QStringLiteral("COGNOME"), QStringLiteral("NOME")});
    auto* titolo = new QLabel(QStringLiteral(" Rischi ed esami associati al lavoratore"), tsRischiEsami);
    // Inserting at index 0 puts the title above everything NuovaPagina already added to the
    // column.
    colonna->insertWidget(0, titolo);
    auto* corpo = new QWidget(tsRischiEsami);
    auto* affiancati = new QHBoxLayout(corpo);
    affiancati->setContentsMargins(0, 0, 0, 0);
    GrigliaRischi = NuovaGriglia(corpo, "GrigliaRischi", DsLavRischi);
    affiancati->addWidget(GrigliaRischi, 1);
    auto* destra = new QVBoxLayout;
    // With stretch factors 1 and 2, the risk grid takes about a third of the width and the details
    // take the rest.
    affiancati->addLayout(destra, 2);
    colonna->addWidget(corpo, 1);

    QFormLayout* campi = nullptr;
    QGroupBox* rischio = NuovoGruppo(corpo, " Dettagli rischio", campi);
    pnlDettaglioRischio = rischio;
    pnlDettaglioRischio->setObjectName(QStringLiteral("pnlDettaglioRischio"));
    LURischio = NuovoCombo(rischio, "LURischio");
    auto* lookupRischio = new LookupComboBinder(LURischio, DsLavRischi, Rischi, QStringLiteral("DESCRIZIONE"),
                                                {QStringLiteral("CODICE=C_RISCHIO")}, {QStringLiteral("DESCRIZIONE=DES_RISCHIO")});
    btnNuovoRischio = NuovoPulsante(rischio, "btnNuovoRischio", "Nuovo");
    FNuovi << TNuovo{btnNuovoRischio, TTabella::Rischi, lookupRischio, DsLavRischi};
    btnSalva = NuovoPulsante(rischio, "btnSalva", "Salva");
    btnSalva->setToolTip(QStringLiteral("Salva mansione in archivio"));
    campi->addRow(QStringLiteral("Rischio"), Affiancati(rischio, {LURischio, btnNuovoRischio, btnSalva}));
    campi->addRow(QStringLiteral("Note brevi"), NuovoEdit(rischio, DsLavRischi, "NOTEBREVI"));
    campi->addRow(QStringLiteral("Note estese"), NuovoMemo(rischio, DsLavRischi, "mNoteRischio", "NOTE"));
    auto* importa = new QCheckBox(QStringLiteral("Esami?"), rischio);
    importa->setObjectName(QStringLiteral("cbFLAG_IMPORTAESAMI"));
    // The checkbox only shows FLAG_IMPORTAESAMI. The value is set to "S" for each new risk in
    // LavoratoriCartelleNewRecord.
    importa->setEnabled(false);
    new CheckBoxBinder(importa, DsLavRischi, QStringLiteral("FLAG_IMPORTAESAMI"));
    campi->addRow(QString(), importa);
    destra->addWidget(rischio);

    // The exams panel is a plain group with a horizontal layout holding the grid and the exam
    // details side by side, not a form layout.
    pnlEsami = new QGroupBox(QStringLiteral(" Esami"), corpo);
    pnlEsami->setObjectName(QStringLiteral("pnlEsami"));
    auto* esami = new QHBoxLayout(pnlEsami);
    GrigliaLavMansEsami = NuovaGriglia(pnlEsami, "GrigliaLavMansEsami", DsLavRischiEsami);
    esami->addWidget(GrigliaLavMansEsami, 1);
    QGroupBox* esame = NuovoGruppo(pnlEsami, " Dettagli esame", campi);
    pnlDettaglioEsame = esame;
    pnlDettaglioEsame->setObjectName(QStringLiteral("pnlDettaglioEsame"));
    LUEsame = NuovoCombo(esame, "LUEsame");
    // Choosing an exam copies its periodicity, frequency and notes into the worker's exam row.
    // These replace the "AA"/1 defaults of a new row.
    auto* lookupEsame = new LookupComboBinder(
        LUEsame, DsLavRischiEsami, Esami, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_ESAME")},
        {QStringLiteral("DESCRIZIONE=DES_ESAME"), QStringLiteral("TIPOPERIODICITA=TIPOPERIODICITA"),
         QStringLiteral("FREQUENZAPERIODICITA=FREQUENZAPERIODICITA"), QStringLiteral("NOTEBREVI=NOTEBREVI"), QStringLiteral("NOTE=NOTE")});
    btnNuovoEsame = NuovoPulsante(esame, "btnNuovoEsame", "Nuovo");
    FNuovi << TNuovo{btnNuovoEsame, TTabella::Esami, lookupEsame, DsLavRischiEsami};
    campi->addRow(QStringLiteral("Esame"), Affiancati(esame, {LUEsame, btnNuovoEsame}));
    campi->addRow(QStringLiteral("Frequenza"), NuovoEdit(esame, DsLavRischiEsami, "FREQUENZAPERIODICITA"));
    campi->addRow(QString::fromUtf8("Periodicità"), NuovaPeriodicita(esame, DsLavRischiEsami, "TIPOPERIODICITA"));
    campi->addRow(QStringLiteral("Note brevi"), NuovoEdit(esame, DsLavRischiEsami, "NOTEBREVI"));
    campi->addRow(QStringLiteral("Note estese"), NuovoMemo(esame, DsLavRischiEsami, "mNoteEsame", "NOTE"));
    esami->addWidget(esame, 1);
    destra->addWidget(pnlEsami, 1);
}

void TfrmLavoratori::CreaVaccini()
{
    QVBoxLayout* colonna = NuovaPagina(this, tsVaccini, "tsVaccini", "&Vaccini", {QStringLiteral("COGNOME"), QStringLiteral("NOME")});
    colonna->insertWidget(0, new QLabel(QStringLiteral(" Vaccini associati al lavoratore"), tsVaccini));
    pnlVaccini = new QGroupBox(QStringLiteral(" Vaccini"), tsVaccini);
    pnlVaccini->setObjectName(QStringLiteral("pnlVaccini"));
    auto* affiancati = new QHBoxLayout(pnlVaccini);
    GrigliaVaccini = NuovaGriglia(pnlVaccini, "GrigliaVaccini", DsLavVaccini);
    affiancati->addWidget(GrigliaVaccini, 1);
    QFormLayout* campi = nullptr;
    QGroupBox* vaccino = NuovoGruppo(pnlVaccini, " Dettagli esame", campi);
    LUVaccino = NuovoCombo(vaccino, "LUVaccino");
    // As with exams, choosing a vaccine copies its periodicity, frequency and notes into the
    // worker's vaccine row.
    auto* lookupVaccino = new LookupComboBinder(
        LUVaccino, DsLavVaccini, Vaccini, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_VACCINO")},
        {QStringLiteral("DESCRIZIONE=DES_VACCINO"), QStringLiteral("TIPOPERIODICITA=TIPOPERIODICITA"),
         QStringLiteral("FREQUENZAPERIODICITA=FREQUENZAPERIODICITA"), QStringLiteral("NOTEBREVI=NOTEBREVI"), QStringLiteral("NOTE=NOTE")});
    btnNuovoVaccino = NuovoPulsante(vaccino, "btnNuovoVaccino", "Nuovo");
    FNuovi << TNuovo{btnNuovoVaccino, TTabella::Vaccini, lookupVaccino, DsLavVaccini};
    campi->addRow(QStringLiteral("Vaccino"), Affiancati(vaccino, {LUVaccino, btnNuovoVaccino}));
    campi->addRow(QStringLiteral("Frequenza"), NuovoEdit(vaccino, DsLavVaccini, "FREQUENZAPERIODICITA"));
    campi->addRow(QString::fromUtf8("Periodicità"), NuovaPeriodicita(vaccino, DsLavVaccini, "TIPOPERIODICITA"));
    campi->addRow(QStringLiteral("Note brevi"), NuovoEdit(vaccino, DsLavVaccini, "NOTEBREVI"));
    campi->addRow(QStringLiteral("Note estese"), NuovoMemo(vaccino, DsLavVaccini, "mNoteVaccino", "NOTE"));
    affiancati->addWidget(vaccino, 1);
    colonna->addWidget(pnlVaccini, 1);
}

void TfrmLavoratori::CreaCartelle()
{
    QVBoxLayout* colonna = NuovaPagina(this, tsCartelle, "tsCartelle", "&Cartelle", {QStringLiteral("COGNOME"), QStringLiteral("NOME")});
    colonna->insertWidget(0, new QLabel(QStringLiteral(" Cartelle sanitarie"), tsCartelle));
    auto* corpo = new QWidget(tsCartelle);
    auto* affiancati = new QHBoxLayout(corpo);
    affiancati->setContentsMargins(0, 0, 0, 0);
    GrigliaCartelle = NuovaGriglia(corpo, "GrigliaCartelle", DsCartelle);
    affiancati->addWidget(GrigliaCartelle, 1);
    auto* destra = new QVBoxLayout;
    affiancati->addLayout(destra, 2);
    QFormLayout* campi = nullptr;
    QGroupBox* cartella = NuovoGruppo(corpo, " Dettaglio cartella sanitaria", campi);
    campi->addRow(QString::fromUtf8("N°"), new FieldPanel(DsCartelle, QStringLiteral("CODICE"), cartella));
    auto* data = new QLineEdit(cartella);
    data->setObjectName(QStringLiteral("eDATA"));
    new DateEditBinder(data, DsCartelle, QStringLiteral("DATA"));
    campi->addRow(QStringLiteral("Data"), data);
    auto* motivo = new QComboBox(cartella);
    motivo->setObjectName(QStringLiteral("cbFLAG_MOTIVAZIONE"));
    // The folder's reason is stored as "P", "E" or "A", and the combo shows the texts. New folders
    // start at "P".
    new CodeComboBinder(motivo, DsCartelle, QStringLiteral("FLAG_MOTIVAZIONE"),
                        {{QStringLiteral("P"), QStringLiteral("Prima istituzione")},
                         {QStringLiteral("E"), QStringLiteral("Esaurimento del documento precedente")},
                         {QStringLiteral("A"), QStringLiteral("Altri motivi")}});
    campi->addRow(QStringLiteral("Motivo"), motivo);
    campi->addRow(QStringLiteral("Altro motivo"), NuovoEdit(cartella, DsCartelle, "DES_MOTIVO"));
    destra->addWidget(cartella);
    QGroupBox* note = NuovoGruppo(corpo, " Note", campi);
    campi->addRow(QStringLiteral("Note brevi"), NuovoEdit(note, DsCartelle, "NOTEBREVI"));
    campi->addRow(QStringLiteral("Note estese"), NuovoMemo(note, DsCartelle, "mNoteCartella", "NOTE"));
    destra->addWidget(note, 1);
    colonna->addWidget(corpo, 1);

    // Every button is routed to btnRicercaLikeClick with itself as sender, and that method picks
    // the action. This works only because all the buttons and every FNuovi entry already exist at
    // this point.
    for (const TNuovo& nuovo : std::as_const(FNuovi))
        connect(nuovo.Pulsante, &QToolButton::clicked, this, [this, b = nuovo.Pulsante] { btnRicercaLikeClick(b); });
    for (QToolButton* b : {btnEmail, btnSitoWeb, btnSalva})
        connect(b, &QToolButton::clicked, this, [this, b] { btnRicercaLikeClick(b); });
}

void TfrmLavoratori::CreaMenu()
{
    mnuStampaScheda->setVisible(true);
    // Removing every connection from this action to the form leaves mnuStampaSchedaClick as its
    // only handler here.
    disconnect(mnuStampaScheda, &QAction::triggered, this, nullptr);
    connect(mnuStampaScheda, &QAction::triggered, this, &TfrmLavoratori::mnuStampaSchedaClick);
    mnuStampaTabellareRTF = new QAction(QStringLiteral("Tabellare modificabile"), pupStampa);
    mnuStampaTabellareRTF->setObjectName(QStringLiteral("mnuStampaTabellareRTF"));
    // The editable list is placed just before the standard tabular print in the print menu.
    pupStampa->insertAction(mnuStampaTabellare, mnuStampaTabellareRTF);
    connect(mnuStampaTabellareRTF, &QAction::triggered, this, &TfrmLavoratori::mnuStampaTabellareRTFClick);
    mnuModelli = pupStampa->addMenu(QStringLiteral("Modelli"));
    mnuModelli->setObjectName(QStringLiteral("mnuModelli"));
    for (const TModello& m : Modelli) {
        QAction* voce = mnuModelli->addAction(QString::fromUtf8(m.voce));
        voce->setObjectName(QString::fromLatin1(m.nome));
        // The template name is captured by value as a QString, so each action keeps its own copy.
        connect(voce, &QAction::triggered, this, [this, modello = QString::fromUtf8(m.modello)] {
            // Nothing is printed on an empty list. For the "Sert" entry the template is
            // "Sert.rtf", and the document name is "Sert" followed by the worker's NOMINATIVO.
            if (!Query->isEmpty())
                TfrmRTFReport::Istanza()->StampaDocumentoLavoratore(
                    Query->fieldByName(QStringLiteral("SIGLAAZIENDA"))->asString(),
                    int(Query->fieldByName(QStringLiteral("CODICE"))->asInteger()),
                    GetMaster()->GetFileModello(modello + QStringLiteral(".rtf")),
                    modello + Query->fieldByName(QStringLiteral("NOMINATIVO"))->asString());
        });
    }

    mnuCopiaLavoratore = pupAzioniBase->addAction(QStringLiteral("Copia lavoratore"));
    mnuCopiaLavoratore->setObjectName(QStringLiteral("mnuCopiaLavoratore"));
    mnuCopiaTuttiLavoratori = pupAzioniBase->addAction(QStringLiteral("Copia tutti i lavoratori"));
    mnuCopiaTuttiLavoratori->setObjectName(QStringLiteral("mnuCopiaTuttiLavoratori"));
    // Both actions share one handler, which tells them apart by the action it is handed.
    for (QAction* voce : {mnuCopiaLavoratore, mnuCopiaTuttiLavoratori})
        connect(voce, &QAction::triggered, this, [this, voce] { mnuCopiaLavoratoreClick(voce); });
}

// ---- Creation and showing ------------------------------------------------------------------------

void TfrmLavoratori::FormCreate()
{
    // The base form is set up first, and the steps below build on its queries and grids.
    TfrmBasePageC::FormCreate();
    // The company's duties and departments give a new worker its defaults and follow their
    // changes; the municipalities and the catalogues are read by their combos when first shown.
    for (Dataset* q : {AziendeMansioni, AziendeReparti})
        q->open();
    // The worker's risks, vaccines and folders: their columns are known now, their rows read with
    // their pages.
    for (Dataset* q : {LavRischi, LavRischiEsami, LavVaccini, LavoratoriCartelle})
        q->prepare();
    for (const char* campo : {"COGNOME", "NOME", "DES_COMUNE_NASCITA", "DES_MANSIONE"})
        Query->fieldByName(QLatin1String(campo))->upperCase = true;
    for (Dataset* q : {Rischi, Esami, Vaccini})
        q->whenFieldsReady(this, [q] { q->fieldByName(QStringLiteral("DESCRIZIONE"))->upperCase = true; });
    // Fields the query lacks are skipped, unlike the fieldByName calls above.
    auto etichetta = [](Dataset* q, const char* campo, const char* testo) {
        if (Field* f = q->findField(QLatin1String(campo)))
            f->displayLabel = QString::fromUtf8(testo);
    };
    etichetta(Query, "NOMINATIVO", "Nominativo");
    etichetta(Query, "SESSO", "Sesso");
    etichetta(Query, "DATANASCITA", "Data nascita");
    etichetta(Query, "DES_MANSIONE", "Mansione");
    etichetta(Query, "TELEFONO1", "Telefono");
    etichetta(Query, "NOTEBREVI", "Note brevi");
    etichetta(LavRischi, "DES_RISCHIO", "Rischio");
    etichetta(LavRischi, "FLAG_IMPORTAESAMI", "Esami?");
    etichetta(LavRischiEsami, "DES_ESAME", "Esame");
    etichetta(LavVaccini, "DES_VACCINO", "Vaccino");
    etichetta(LavoratoriCartelle, "CODICE", "N°");
    etichetta(LavoratoriCartelle, "DATA", "Data");
    etichetta(LavoratoriCartelle, "DES_MOTIVO", "Altro motivo");
    ColonneGriglia(*Griglia, {QStringLiteral("NOMINATIVO"), QStringLiteral("SESSO"), QStringLiteral("DATANASCITA"),
                              QStringLiteral("DES_MANSIONE"), QStringLiteral("TELEFONO1"), QStringLiteral("NOTEBREVI")});
    // The saved layout is loaded after the columns are set, so the user's arrangement of the list
    // wins.
    CaricaGriglia(*Griglia, NomeFileGriglia());
    ColonneGriglia(*GrigliaRischi, {QStringLiteral("DES_RISCHIO")});
    ColonneGriglia(*GrigliaLavMansEsami, {QStringLiteral("DES_ESAME")});
    ColonneGriglia(*GrigliaVaccini, {QStringLiteral("DES_VACCINO")});
    ColonneGriglia(*GrigliaCartelle, {QStringLiteral("CODICE"), QStringLiteral("DATA")});

    // The worker list carries the descriptions of duties, departments and municipalities (for
    // example DES_MANSIONE), so it is tied to those tables as well as to its lookups.
    RegistraQueries({Query}, {TTabella::Mansioni, TTabella::AziendeMansioni, TTabella::Reparti, TTabella::AziendeReparti});
    RegistraQueries({AziendeMansioni}, {TTabella::Mansioni, TTabella::AziendeMansioni});
    RegistraQueries({AziendeReparti}, {TTabella::Reparti, TTabella::AziendeReparti});
    RegistraQueries({ComuniDomicilio, ComuniNascita, ComuniMedico, Query}, {TTabella::Comuni});
    RegistraQueries({LavRischi, LavRischiEsami}, {TTabella::Rischi, TTabella::Esami});
    RegistraQuery(LavRischiEsami, TTabella::AziendeLavorRischiEsami);
    RegistraQueries({Rischi}, {TTabella::Rischi});
    RegistraQueries({Esami}, {TTabella::Esami});
    RegistraQueries({LavVaccini, Vaccini}, {TTabella::Vaccini});
    // The picture of whatever row is current once the form is set up.
    CaricaFoto();
}

void TfrmLavoratori::showEvent(QShowEvent* event)
{
    TfrmBasePageC::showEvent(event);
    // FMostrata limits what follows to the first showing; later shows only run the base handler.
    if (FMostrata)
        return;
    FMostrata = true;
    IngrandisciForm(this, 200, 0);
    // A company duty or department taken from the side panel goes into the worker being edited.
    ApriArchivioSupporto(TTabella::AziendeMansioni,
                         QStringLiteral("DATASET=Ds\r\nC_MANSIONE=C_MANSIONE\r\nDES_MANSIONE=DES_MANSIONE"));
    ApriArchivioSupporto(TTabella::AziendeReparti, QStringLiteral("DATASET=Ds\r\nC_REPARTO=C_REPARTO\r\nDES_REPARTO=DES_REPARTO"));
    RipristinaPannelloSupporto();
}

// ---- Base operations -------------------------------------------------------------------------------

DataSource* TfrmLavoratori::DataSourceAttivo()
{
    switch (PageC->currentIndex()) {
    // On the risks page the exam source is active only while an exam is being changed; otherwise
    // the risk source is.
    case 3: return InModifica(DsLavRischiEsami) ? DsLavRischiEsami : DsLavRischi;
    case 4: return DsLavVaccini;
    // The health folders wait while the worker itself is being changed.
    case 5: return InModifica(Ds) ? nullptr : DsCartelle;
    default: return Ds;
    }
}

bool TfrmLavoratori::ElencoDataSource(TDSrcArray& Elenco)
{
    TfrmBasePageC::ElencoDataSource(Elenco);
    // The four detail sources are appended to the base form's list.
    Elenco << DsLavVaccini << DsLavRischi << DsLavRischiEsami << DsCartelle;
    return true;
}

QWidget* TfrmLavoratori::PrimoControllo()
{
    return eCognome;
}

AbstractDataset* TfrmLavoratori::DatasetStampa()
{
    return CopiaPerStampa(*Query, *qryStampa);
}

QString TfrmLavoratori::TitoloStampa()
{
    const QString titolo = TfrmBasePageC::TitoloStampa();
    // A title set through the base form wins. Otherwise the title is the company's name with a
    // second line naming the list.
    return !titolo.isEmpty() ? titolo
                             : QStringLiteral("Azienda: ") + GetMaster()->GetRagioneSocialeAzienda()
                                   + QStringLiteral("\r\nAnagrafica lavoratori");
}

QString TfrmLavoratori::CampiStampaTabellare()
{
    const QString campi = TfrmBasePageC::CampiStampaTabellare();
    // Fields set through the base form win. Otherwise these five lines, one per column and
    // separated by CRLF, give caption, field, a letter and a number.
    return !campi.isEmpty() ? campi
                            : QStringLiteral("Nominativo|NOMINATIVO|L|150\r\nIndirizzo|INDIRIZZO|L|150\r\n"
                                             "Comune|DES_COMUNE_DOMICILIO|L|80\r\nTelefono|TELEFONO1|L|80\r\n"
                                             "Note|NOTEBREVI|L|80");
}

QString TfrmLavoratori::CampiStampaDettagli()
{
    const QString campi = TfrmBasePageC::CampiStampaDettagli();
    return !campi.isEmpty() ? campi
                            : QStringLiteral("Nominativo|NOMINATIVO|L|550\r\nIndirizzo|INDIRIZZO|L|400\r\n"
                                             "Comune|DES_COMUNE_DOMICILIO|L|300\r\nTelefono|TELEFONO1|L|200\r\n"
                                             "Note|NOTEBREVI|L|500");
}

void TfrmLavoratori::DopoRefreshQuery(Dataset* Query_, int Stato)
{
    TfrmBasePageC::DopoRefreshQuery(Query_, Stato);
    // A worker being typed is left alone: the refresh would drop what was typed.
    if ((Query_ == AziendeReparti || Query_ == AziendeMansioni) && Query->state() == DatasetState::Browse)
        Query->refresh();
}

// ---- Handlers --------------------------------------------------------------------------------------

bool TfrmLavoratori::PageCChanging()
{
    // A pending change of the worker itself lets the page change. Only a pending post or cancel on
    // any detail source keeps the user on the current page.
    if (InModifica(Ds))
        return true;
    for (DataSource* ds : {DsCartelle, DsLavRischi, DsLavRischiEsami, DsLavVaccini})
        if (InModifica(ds))
            return false;
    return true;
}

void TfrmLavoratori::PageCChange()
{
    ImpostaBarrePagina();
}

QWidget* TfrmLavoratori::PannelloDi(QWidget* Controllo) const
{
    // The first panel that is the control or contains it wins. A null control gives nullptr, and
    // so does a control outside all four panels.
    for (QWidget* pannello : {pnlEsami, pnlDettaglioRischio, static_cast<QWidget*>(GrigliaRischi), pnlVaccini})
        if (Controllo && (Controllo == pannello || pannello->isAncestorOf(Controllo)))
            return pannello;
    return nullptr;
}

void TfrmLavoratori::pnlEsamiEnter(QWidget* Pannello)
{
    UiServices& ui = UiServices::instance();
    if (Pannello == pnlEsami) {
        // Entering the exams while a risk is still being changed sends focus back to the risk
        // details with a beep, so that pending risk stays the active source.
        if (InModifica(DsLavRischi)) {
            AttivaDataSource(DsLavRischi);
            pnlDettaglioRischio->setFocus();
            ui.beep();
        } else {
            AttivaDataSource(DsLavRischiEsami);
        }
    } else if (Pannello == GrigliaRischi || Pannello == pnlDettaglioRischio) {
        // The reverse case: entering the risks while an exam is pending sends the user back to the
        // exam details.
        if (InModifica(DsLavRischiEsami)) {
            AttivaDataSource(DsLavRischiEsami);
            pnlDettaglioEsame->setFocus();
            ui.beep();
        } else {
            AttivaDataSource(DsLavRischi);
        }
    }
}

void TfrmLavoratori::QueryNewRecord()
{
    auto valore = [this](const char* campo, const QVariant& v) { Query->fieldByName(QLatin1String(campo))->setValue(v); };
    // These fixed defaults apply when no company row is available.
    valore("FLAG_ATTIVO", QStringLiteral("S"));
    valore("SESSO", QStringLiteral("M"));
    valore("VISITA_TIPOPERIOD", QStringLiteral("AA"));
    valore("VISITA_FREQPERIOD", 1);
    Dataset* azienda = GetMaster()->Aziende;
    // With a current company row, the company's visit periodicity and frequency replace the "AA"/1
    // set above.
    if (azienda->isOpen() && azienda->recNo() >= 0) {
        valore("VISITA_TIPOPERIOD", azienda->fieldByName(QStringLiteral("LAVORATORI_TIPOPERIOD"))->value());
        valore("VISITA_FREQPERIOD", azienda->fieldByName(QStringLiteral("LAVORATORI_FREQPERIOD"))->value());
    }
    // A company with one duty or one department gives it to each new worker.
    if (AziendeMansioni->isOpen() && AziendeMansioni->recordCount() == 1) {
        // first() moves the duties query to its single row so that its values can be read.
        AziendeMansioni->first();
        valore("C_MANSIONE", AziendeMansioni->fieldByName(QStringLiteral("C_MANSIONE"))->value());
        valore("DES_MANSIONE", AziendeMansioni->fieldByName(QStringLiteral("DES_MANSIONE"))->value());
    }
    if (AziendeReparti->isOpen() && AziendeReparti->recordCount() == 1) {
        AziendeReparti->first();
        valore("C_REPARTO", AziendeReparti->fieldByName(QStringLiteral("C_REPARTO"))->value());
        valore("DES_REPARTO", AziendeReparti->fieldByName(QStringLiteral("DES_REPARTO"))->value());
    }
}

void TfrmLavoratori::LavoratoriCartelleNewRecord(Dataset* Dettaglio)
{
    // The worker's name is copied only into details that have DES_LAVORATORE.
    if (Field* lavoratore = Dettaglio->findField(QStringLiteral("DES_LAVORATORE")))
        lavoratore->setValue(Query->fieldByName(QStringLiteral("NOMINATIVO"))->value());
    // The details under a risk get the current risk's description, or null when the risk query has
    // no row. The risk detail itself is excluded.
    if (Field* rischio = Dettaglio->findField(QStringLiteral("DES_RISCHIO")); rischio && Dettaglio != LavRischi)
        rischio->setValue(LavRischi->recNo() >= 0 ? LavRischi->fieldByName(QStringLiteral("DES_RISCHIO"))->value() : QVariant());
    // LavRischi gets "S" for FLAG_IMPORTAESAMI, exams and vaccines get 1 and "AA", and folders get
    // today's date and reason "P".
    if (Dettaglio == LavRischi)
        Dettaglio->fieldByName(QStringLiteral("FLAG_IMPORTAESAMI"))->setValue(QStringLiteral("S"));
    else if (Dettaglio == LavRischiEsami || Dettaglio == LavVaccini) {
        Dettaglio->fieldByName(QStringLiteral("FREQUENZAPERIODICITA"))->setValue(1);
        Dettaglio->fieldByName(QStringLiteral("TIPOPERIODICITA"))->setValue(QStringLiteral("AA"));
    } else if (Dettaglio == LavoratoriCartelle) {
        Dettaglio->fieldByName(QStringLiteral("DATA"))->setValue(QDate::currentDate());
        Dettaglio->fieldByName(QStringLiteral("FLAG_MOTIVAZIONE"))->setValue(QStringLiteral("P"));
    }
}

void TfrmLavoratori::QueryAfterPost(DatasetState Stato)
{
    // Takes the place of the broadcast: the worker and its risks and exams are read again.
    Q_UNUSED(Stato);
    // The bookmark brings the worker list back to the same row after the refresh.
    const QVariantList segno = Query->bookmark();
    Query->refresh();
    Query->gotoBookmark(segno);
    AggiornaRischiEsami();
}

void TfrmLavoratori::LavRischiAfterPost()
{
    AggiornaRischiEsami();
}

void TfrmLavoratori::AggiornaRischiEsami()
{
    // Both queries open only with their page, so before that there is nothing to reread.
    if (!LavRischi->isOpen() || !LavRischiEsami->isOpen())
        return;
    const QVariantList rischio = LavRischi->bookmark();
    const QVariantList esame = LavRischiEsami->bookmark();
    LavRischi->refresh();
    LavRischiEsami->refresh();
    // The risk's bookmark is restored first. The exams follow the current risk, so the exam
    // bookmark is applied only once the risk is back, each time from the first exam.
    LavRischiEsami->first();
    LavRischi->gotoBookmark(rischio);
    LavRischiEsami->first();
    LavRischiEsami->gotoBookmark(esame);
}

void TfrmLavoratori::DsStateChanged(DatasetState Stato)
{
    TfrmBasePageC::DsStateChanged(Stato);
    // The picture is redrawn on every state change of the worker source, for example after a
    // cancel restores the previous path.
    CaricaFoto();
}

void TfrmLavoratori::CaricaFoto()
{
    const Field* percorso = Query->isOpen() ? Query->findField(QStringLiteral("PERCORSOFOTO")) : nullptr;
    // MostraImmagine gets an empty path when the query is closed, lacks PERCORSOFOTO or has no
    // current row, and then shows no picture.
    MostraImmagine(*Foto, percorso && Query->recNo() >= 0 ? percorso->asString() : QString(), cbRidimensione->isChecked());
}

void TfrmLavoratori::IB_Edit24ButtonClick()
{
    // The picture path can be chosen only while the worker is being edited or inserted; otherwise
    // the click does nothing.
    if (!InScrittura(Ds))
        return;
    ScegliImmagine(*Ds, QStringLiteral("PERCORSOFOTO"), QStringLiteral("Annullo la foto associata?"));
    CaricaFoto();
}

void TfrmLavoratori::btnRicercaLikeClick(QObject* Sender)
{
    UiServices& ui = UiServices::instance();
    // righe is worked out once for the e-mail and web buttons, which do nothing without a current
    // worker.
    const bool righe = Query->isOpen() && !Query->isEmpty();
    // The "Nuovo" buttons are checked first, and each opens the quick insert of its catalogue kind
    // for its own lookup and record.
    for (const TNuovo& nuovo : std::as_const(FNuovi))
        if (Sender == nuovo.Pulsante) {
            NuovoInLookup(nuovo.Tipo, *nuovo.Lookup, *nuovo.Sorgente);
            return;
        }
    if (Sender == btnEmail) {
        if (righe)
            ui.sendMail(Query->fieldByName(QStringLiteral("EMAIL"))->asString());
    } else if (Sender == btnSitoWeb) {
        if (righe)
            ui.openWebAddress(Query->fieldByName(QStringLiteral("SITOWEB"))->asString());
    } else if (Sender == btnSalva) {
        SalvaMansione();
    } else {
        // Any other sender goes to the base form's handling.
        TfrmBasePageC::btnRicercaLikeClick(Sender);
    }
}

void TfrmLavoratori::SalvaMansione()
{
    // A duty is saved from a worker's risks, so there must be a current worker and at least one
    // risk row.
    if (!Query->isOpen() || Query->isEmpty() || !LavRischi->isOpen() || LavRischi->isEmpty())
        return;
    // The input box opens on this suggested name. A cancelled box or an empty name stops here.
    QString nome = QStringLiteral("Nuovo_Nome_Mansione");
    if (!UiServices::instance().inputQuery(QStringLiteral("Salvataggio della mansione"),
                                           QStringLiteral("Indicare il nome della nuova mansione"), nome)
        || nome.isEmpty())
        return;
    try {
        fb::Statement salva(Tran->handle(), QStringLiteral("EXECUTE PROCEDURE MANSIONI_SALVA(:SIGLAAZIENDA, :C_LAVORATORE, :NUOVADESCRIZIONE)"));
        salva.setParam(QStringLiteral("SIGLAAZIENDA"), Query->fieldByName(QStringLiteral("SIGLAAZIENDA"))->value());
        salva.setParam(QStringLiteral("C_LAVORATORE"), Query->fieldByName(QStringLiteral("CODICE"))->value());
        // The name is cut to 50 characters and upper-cased, so "magazziniere" is sent as
        // "MAGAZZINIERE".
        salva.setParam(QStringLiteral("NUOVADESCRIZIONE"), nome.left(50).toUpper());
        salva.execute();
        // A successful call is committed at once on the form's transaction.
        Tran->commit();
    } catch (const fb::Error& errore) {
        // On a database error the transaction is rolled back and the error is reported, and
        // neither the message below nor the confirmation is sent.
        Tran->rollback();
        QueryError(errore);
        return;
    }
    // The main window is told that the duties table has gained a row.
    InviaMessaggioMaster(TMessaggio::DatiCambiati, TTabella::Mansioni, int(DatasetState::Insert));
    UiServices::instance().information(QStringLiteral("Mansione memorizzata in archivio in maniera corretta"));
}

void TfrmLavoratori::mnuStampaTabellareRTFClick()
{
    // The editable list is printed only when there are rows, from the ElencoLavoratori.RTF
    // template.
    if (Query->isOpen() && !Query->isEmpty())
        StampaRTF(QString(), QStringLiteral("ElencoLavoratori.RTF"));
}

void PosizionaLavoratore(TfrmLavoratori* Form, const QString& Sigla, int Codice)
{
    // The two keys and the two values go in the same order: company first, then worker code.
    PosizionaScheda(Form, QStringLiteral("SIGLAAZIENDA;CODICE"), {Sigla, Codice});
}

void TfrmLavoratori::mnuStampaSchedaClick()
{
    // The worker card needs a current worker, identified by company and code.
    if (!Query->isOpen() || Query->isEmpty())
        return;
    // Nothing is printed when the main window returns no FastReport form.
    if (auto* stampa = qobject_cast<TfrmFastReport*>(GetMaster()->GetFormFastReport()))
        stampa->StampaSchedaLavoratore(Query, QString(), Query->fieldByName(QStringLiteral("SIGLAAZIENDA"))->asString(),
                                       int(Query->fieldByName(QStringLiteral("CODICE"))->asInteger()));
}

/*
 * The health-report form over AZIENDE_RELAZIONI. Besides the report's own fields, it shows ten
 * summary datasets read from stored procedures and a grid of the visits linked to the report. The
 * summaries use the report's company, year and number, and some also use the kind of visit and the
 * department picked in side grids. Summaries are prepared in FormCreate but read only when a page
 * showing them first appears. Later, SeguiRelazione and the two scroll handlers pass new values
 * through ImpostaParametri, which refreshes only open summaries whose parameters changed.
 * "Aggiorna contatori" runs a procedure on the report, commits, then rereads the figures and
 * visits.
 */
#include "RelazioniSanitarie.h"

#include "FunzioniArchivi.h"
#include "RTFReport.h"
#include "FunzioniCataloghi.h"
#include "GestioneGriglie.h"
#include "MasterBase.h"
#include "ScPanel.h"
#include "Visite.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/fb/Error.h"
#include "db/fb/Statement.h"
#include "db/ui/DateEditBinder.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"

#include <QAction>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every summary procedure takes these three parameters first; SeguiRelazione fills them from the
// current report.
const QString kRelazione = QStringLiteral(":SIGLAAZIENDA, :ANNO, :C_RELAZIONE");

Dataset* NuovoRiepilogo(TfrmRelazioniSanitarie* Form, const char* Nome, const QString& Procedura,
                        const QString& Argomenti, bool Ordinato)
{
    // For Procedura "AZIENDE_RELAZ_RIEP_ESITI" and Argomenti ", :TIPO, :C_REPARTO" the text is
    // "SELECT * FROM AZIENDE_RELAZ_RIEP_ESITI (:SIGLAAZIENDA, :ANNO, :C_RELAZIONE, :TIPO,
    // :C_REPARTO)". When Ordinato is set, "ORDER BY DESCRIZIONE" is added on a new line.
    const QString sql = QStringLiteral("SELECT * FROM %1 (%2%3)").arg(Procedura, kRelazione, Argomenti)
                        + (Ordinato ? QStringLiteral("\nORDER BY DESCRIZIONE") : QString());
    // The dataset uses the form's transaction and is owned by the form. Its name, taken from Nome,
    // later gives the names of the department grids.
    return new Dataset(QString::fromLatin1(Nome), Form->Tran, sql, Form);
}

// A date edit on the report's field, named "e" + the field.
QLineEdit* NuovaData(QWidget* Parent, DataSource* Sorgente, const char* Campo)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QStringLiteral("e") + QLatin1String(Campo));
    new DateEditBinder(edit, Sorgente, QString::fromLatin1(Campo));
    return edit;
}

} // namespace

TfrmRelazioniSanitarie::TfrmRelazioniSanitarie(QWidget* parent)
    : TfrmRegistriAzienda("AZIENDE_RELAZIONI", "GEN_AZIENDE_RELAZIONI", "Elenco Relazioni Sanitarie", parent)
{
    setObjectName(QStringLiteral("frmRelazioniSanitarie"));
    setWindowTitle(QStringLiteral("Archivio Relazioni Sanitarie"));
    TfrmMasterBASE* master = GetMaster();

    Query->setOrderingItems(VociOrdinamento({QStringLiteral("DATA"), QStringLiteral("ANNO"), QStringLiteral("CODICE"),
                                              QStringLiteral("NOTEBREVI")}));
    Query->setOrderingItemNo(1);
    pnlRicerca->hide();

    const QString tipo = QStringLiteral(", :TIPO");
    const QString reparto = QStringLiteral(", :TIPO, :C_REPARTO");
    RiepilogoTipiVisite = NuovoRiepilogo(this, "RiepilogoTipiVisite", QStringLiteral("AZIENDE_RELAZ_RIEP_TIPO"), tipo, true);
    RiepilogoEsiti = NuovoRiepilogo(this, "RiepilogoEsiti", QStringLiteral("AZIENDE_RELAZ_RIEP_ESITI"), reparto, true);
    // Limitazioni and Prescrizioni share one procedure and differ only in the trailing constant,
    // 'L' or 'P'; Sostanze and EsamiSp do the same with 'S' and 'E'.
    RiepilogoLimitazioni = NuovoRiepilogo(this, "RiepilogoLimitazioni", QStringLiteral("AZIENDE_RELAZ_RIEP_LIMIT_PRESCR"),
                                          reparto + QStringLiteral(", 'L'"), true);
    RiepilogoPrescrizioni = NuovoRiepilogo(this, "RiepilogoPrescrizioni", QStringLiteral("AZIENDE_RELAZ_RIEP_LIMIT_PRESCR"),
                                           reparto + QStringLiteral(", 'P'"), true);
    RiepilogoEsami = NuovoRiepilogo(this, "RiepilogoEsami", QStringLiteral("AZIENDE_RELAZ_RIEP_ESAMI"), reparto, true);
    RiepilogoSostanze = NuovoRiepilogo(this, "RiepilogoSostanze", QStringLiteral("AZIENDE_RELAZ_RIEP_ESAMI_SPSOST"),
                                       reparto + QStringLiteral(", 'S'"), true);
    RiepilogoEsamiSp = NuovoRiepilogo(this, "RiepilogoEsamiSp", QStringLiteral("AZIENDE_RELAZ_RIEP_ESAMI_SPSOST"),
                                      reparto + QStringLiteral(", 'E'"), true);
    RiepilogoAudio = NuovoRiepilogo(this, "RiepilogoAudio", QStringLiteral("AZIENDE_RELAZ_RIEP_AUDIO"), reparto, false);
    RiepilogoSpiro = NuovoRiepilogo(this, "RiepilogoSpiro", QStringLiteral("AZIENDE_RELAZ_RIEP_SPIRO"), reparto, false);
    // RiepilogoCont gets only the three report parameters, so neither loop below touches it, and
    // the kind and department never reach it.
    RiepilogoCont = NuovoRiepilogo(this, "RiepilogoCont", QStringLiteral("AZIENDE_RELAZ_RIEP_CONT"), QString(), false);
    // TIPO and C_REPARTO start null and stay so until TipiVisiteAfterScroll and
    // AziendeRepartiAfterScroll set them.
    for (Dataset* q : {RiepilogoTipiVisite, RiepilogoEsiti, RiepilogoLimitazioni, RiepilogoPrescrizioni, RiepilogoEsami,
                       RiepilogoSostanze, RiepilogoEsamiSp, RiepilogoAudio, RiepilogoSpiro})
        q->setParam(QStringLiteral("TIPO"), QVariant());
    for (Dataset* q : {RiepilogoEsiti, RiepilogoLimitazioni, RiepilogoPrescrizioni, RiepilogoEsami, RiepilogoSostanze,
                       RiepilogoEsamiSp, RiepilogoAudio, RiepilogoSpiro})
        q->setParam(QStringLiteral("C_REPARTO"), QVariant());

    TipiVisite = new Dataset(QStringLiteral("TipiVisite"), Tran, QStringLiteral("SELECT * FROM TIPI_VISITE"), this);
    DsTipiVisite = new DataSource(TipiVisite, this);
    DsTipiVisite->setObjectName(QStringLiteral("DsTipiVisite"));
    AziendeReparti = new Dataset(QStringLiteral("AziendeReparti"), Tran, QStringLiteral("SELECT *\nFROM AZIENDE_REPARTI"), this);
    // Like Query, the departments follow the master's current company.
    AziendeReparti->setMasterSource(master->DsAziende);
    AziendeReparti->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    AziendeReparti->setOrderingItems(VociOrdinamento({QStringLiteral("DES_REPARTO")}));
    AziendeReparti->setOrderingItemNo(1);
    DsAziendeReparti = new DataSource(AziendeReparti, this);
    DsAziendeReparti->setObjectName(QStringLiteral("DsAziendeReparti"));
    // Its two parameters are set each time a record is added, in QueryNewRecord.
    AziendeRelazTrovaSopralluogo = new Dataset(QStringLiteral("AziendeRelazTrovaSopralluogo"), Tran,
                                               QStringLiteral("SELECT * FROM AZIENDE_RELAZ_TROVA_SOPRALLUOGO (:SIGLAAZIENDA, :ANNO)"), this);
    Visite = new Dataset(QStringLiteral("Visite"), Tran, QStringLiteral("SELECT * FROM AZIENDE_LAVORATORI_VISITE"), this);
    Visite->setMasterSource(Ds);
    // The visits follow the current report through three keys; the report's ANNO matches the
    // visit's ANNORELAZIONE and its CODICE matches C_RELAZIONE.
    Visite->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE_RELAZIONI.SIGLAAZIENDA"),
                            QStringLiteral("ANNORELAZIONE=AZIENDE_RELAZIONI.ANNO"),
                            QStringLiteral("C_RELAZIONE=AZIENDE_RELAZIONI.CODICE")});
    Visite->setOrderingItems(VociOrdinamento({QStringLiteral("DATA"), QStringLiteral("DES_LAVORATORE")}));
    Visite->setOrderingItemNo(1);
    DsVisite = new DataSource(Visite, this);
    DsVisite->setObjectName(QStringLiteral("DsVisite"));

    const QStringList intestazione{QStringLiteral("CODICE"), QStringLiteral("DATA")};
    QFormLayout* campi = nullptr;
    // Each grid made here gets its own DataSource from Sorgente and joins FGriglie, which
    // FormCreate passes to ImpostaGriglie.
    const auto griglia = [this](QWidget* parent, const char* nome, Dataset* dati) {
        DbGrid* g = NuovaGriglia(parent, nome, Sorgente(dati));
        FGriglie << g;
        return g;
    };

    // Page 1: the report, the period of its visits and the notes.
    QFormLayout* dettagli = PaginaDettagli();
    btnAggiorna = NuovoPulsante(dettagli->parentWidget(), "btnAggiorna", "Aggiorna contatori");
    btnAggiorna->setToolTip(QStringLiteral("Inserisci visite nel periodo"));
    // Inserted at row 0, the button sits above the number and date rows that PaginaDettagli
    // placed.
    dettagli->insertRow(0, btnAggiorna);
    dettagli->addRow(QStringLiteral("Visite dal"), NuovaData(dettagli->parentWidget(), Ds, "DATAVISITE_DAL"));
    dettagli->addRow(QStringLiteral("Visite al"), NuovaData(dettagli->parentWidget(), Ds, "DATAVISITE_AL"));

    // Page 2: the checks made.
    QWidget* ts = nullptr;
    QVBoxLayout* contenuto = NuovaPagina(this, ts, "tsAccertamenti", "&Accertamenti", intestazione);
    QGroupBox* gruppo = NuovoGruppo(ts, " Accertamenti generici", campi);
    campi->addRow(QStringLiteral("Accertamenti effettuati"), NuovoMemo(gruppo, Ds, "eAccertamenti", "ACCERTAMENTI"));
    contenuto->addWidget(gruppo, 1);

    // Page 3: the checks with the toxicology and alcohol counters beside the visits by kind and
    // their summary, whose lists take the page's whole height.
    contenuto = NuovaPagina(this, ts, "tsDettagliVisite", "Dettagli visite", intestazione);
    auto* affiancati = new QHBoxLayout;
    contenuto->addLayout(affiancati, 1);
    gruppo = NuovoGruppo(ts, " Accertamenti generici", campi);
    // Short of room the memo goes under its caption rather than widening the page.
    campi->setRowWrapPolicy(QFormLayout::WrapLongRows);
    campi->addRow(QStringLiteral("Accertamenti effettuati"), NuovoMemo(gruppo, Ds, "eAccertamentiVisite", "ACCERTAMENTI"));
    DataSource* contatori = Sorgente(RiepilogoCont);
    // These counters, like Referti and Denunce on page 6, come from RiepilogoCont rather than from
    // the report's record.
    for (const auto& [etichetta, campo] : {std::pair{"Controlli Toxo", "CNT_FLAG_8AB"},
                                           std::pair{"Positivi Toxo", "CNT_FLAG_8AB_POSITIVI"},
                                           std::pair{"Controlli Alcool", "CNT_FLAG_ALCOOL"},
                                           std::pair{"Positivi Alcool", "CNT_FLAG_ALCOOL_POSITIVI"}})
        campi->addRow(QString::fromLatin1(etichetta), new FieldPanel(contatori, QString::fromLatin1(campo), gruppo));
    affiancati->addWidget(gruppo, 1);
    gruppo = NuovoGruppo(ts, " Tipologia visite", campi);
    auto* tipi = new QWidget(gruppo);
    auto* colonne = new QGridLayout(tipi);
    colonne->setContentsMargins(0, 0, 0, 0);
    GrigliaTipiVisite = griglia(tipi, "GrigliaTipiVisite", TipiVisite);
    // The kinds grid takes row 1, level with the summary grid under its "Riepilogo" caption; row 0
    // of its own column stays empty.
    colonne->addWidget(GrigliaTipiVisite, 1, 0);
    colonne->addWidget(new QLabel(QStringLiteral("Riepilogo"), tipi), 0, 1);
    colonne->addWidget(griglia(tipi, "GrigliaRiepilogoTipiVisite", RiepilogoTipiVisite), 1, 1);
    colonne->setRowStretch(1, 1);
    campi->addRow(tipi);
    affiancati->addWidget(gruppo, 2);
    // The summaries run over the company's visits: each is read when a page showing it first shows.
    LeggiConPagina(ts, {RiepilogoCont, RiepilogoTipiVisite});

    // Page 4: the figures of a department and a kind of visit.
    contenuto = NuovaPagina(this, ts, "tsDettagliReparto", "Dettagli per reparto", intestazione);
    gruppo = NuovoGruppo(ts, " Raggruppamenti per reparto", campi);
    auto* scelte = new QWidget(gruppo);
    auto* riga = new QHBoxLayout(scelte);
    riga->setContentsMargins(0, 0, 0, 0);
    QFormLayout* reparti = nullptr;
    QGroupBox* gruppoReparti = NuovoGruppo(scelte, " Reparti", reparti);
    GrigliaReparti = NuovaGriglia(gruppoReparti, "GrigliaReparti", DsAziendeReparti);
    reparti->addRow(GrigliaReparti);
    riga->addWidget(gruppoReparti, 1);
    // Shares the TipiVisite dataset with GrigliaTipiVisite on page 3, so both grids show the same
    // kinds list.
    GrigliaTipiVisiteReparti = griglia(scelte, "GrigliaTipiVisiteReparti", TipiVisite);
    riga->addWidget(GrigliaTipiVisiteReparti, 1);
    campi->addRow(scelte);
    PageCReparti = new QTabWidget(gruppo);
    PageCReparti->setObjectName(QStringLiteral("PageCReparti"));
    const std::pair<const char*, Dataset*> schede[] = {
        {"Esiti", RiepilogoEsiti},       {"Limitazioni", RiepilogoLimitazioni},
        {"Prescrizioni", RiepilogoPrescrizioni}, {"Esami", RiepilogoEsami},
        {"Esami di laboratorio", RiepilogoSostanze}, {"Esami specialistici", RiepilogoEsamiSp},
        {"Audiometria", RiepilogoAudio}, {"Spirometria", RiepilogoSpiro}};
    for (const auto& [titolo, dati] : schede) {
        // The name drops the nine characters of "Riepilogo", so "RiepilogoEsiti" gives
        // "GrigliaEsiti". The temporary byte array lasts until the call returns.
        DbGrid* g = griglia(PageCReparti, ("Griglia" + dati->objectName().mid(9)).toLatin1().constData(), dati);
        FGriglieReparti << g;
        PageCReparti->addTab(g, QString::fromUtf8(titolo));
    }
    // Indexes 4 and 5 are "Esami di laboratorio" and "Esami specialistici" in schede. Reordering
    // schede changes which tabs FormCreate hides.
    tsEsamiLaboratorio = PageCReparti->widget(4);
    tsEsamiSpecialistici = PageCReparti->widget(5);
    campi->addRow(PageCReparti);
    contenuto->addWidget(gruppo, 1);
    // All eight department summaries are read together when page 4 first shows, those of hidden
    // tabs too.
    LeggiConPagina(ts, {RiepilogoEsiti, RiepilogoLimitazioni, RiepilogoPrescrizioni, RiepilogoEsami, RiepilogoSostanze,
                        RiepilogoEsamiSp, RiepilogoAudio, RiepilogoSpiro});

    // Page 5: training and communication of the results.
    contenuto = NuovaPagina(this, ts, "tsFormazione", "&Formazione", intestazione);
    gruppo = NuovoGruppo(ts, " Formazione", campi);
    campi->addRow(QStringLiteral("Interventi"), NuovoMemo(gruppo, Ds, "eInterventi", "INTERVENTIFORMINFORM"));
    campi->addRow(QStringLiteral("Data intervento"), NuovaData(gruppo, Ds, "DATAINTERVENTIFORMINFORM"));
    campi->addRow(QStringLiteral("Comunicazione risultati"),
                  NuovoMemo(gruppo, Ds, "eComunicazioneRisultati", "COMUNICAZIONERISULTATI"));
    campi->addRow(QStringLiteral("Data riunione"), NuovaData(gruppo, Ds, "DATARIUNIONE"));
    contenuto->addWidget(gruppo, 1);

    // Page 6: considerations, the supervising authority, the site inspections.
    contenuto = NuovaPagina(this, ts, "tsConsiderazioni", "&Considerazioni", intestazione);
    gruppo = NuovoGruppo(ts, " Considerazioni", campi);
    campi->addRow(QStringLiteral("Considerazioni"), NuovoMemo(gruppo, Ds, "eConsiderazioni", "CONSIDERAZIONI"));
    campi->addRow(QStringLiteral("Comunicazioni vigilanza"),
                  NuovoMemo(gruppo, Ds, "eComunicazioniVigilanza", "COMUNICAZIONIVIGILANZA"));
    campi->addRow(QStringLiteral("Data sopralluogo"), NuovaData(gruppo, Ds, "DATASOPRALLUOGO"));
    campi->addRow(QStringLiteral("Osservazioni sopralluoghi"),
                  NuovoMemo(gruppo, Ds, "eOsservazioniSopralluoghi", "OSSERVAZIONISOPRALLUOGHI"));
    campi->addRow(QStringLiteral("Referti"), new FieldPanel(contatori, QStringLiteral("CNT_REFERTI"), gruppo));
    campi->addRow(QStringLiteral("Denunce"), new FieldPanel(contatori, QStringLiteral("CNT_DENUNCE"), gruppo));
    contenuto->addWidget(gruppo, 1);
    // RiepilogoCont is also tied to this page because of Referti and Denunce, so it is read by
    // whichever of pages 3 and 6 shows first.
    LeggiConPagina(ts, {RiepilogoCont});

    // Page 7: the visits linked to the report.
    contenuto = NuovaPagina(this, tsVisite, "tsVisite", "Visite associate", intestazione);
    GrigliaVisite = griglia(tsVisite, "GrigliaVisite", Visite);
    contenuto->addWidget(GrigliaVisite, 1);
    // The linked visits open with their page.
    ApriConPagina(tsVisite, {DsVisite});

    // The tool bar's print button now prints the report document rather than the list.
    StampaModelloDaBarra();
    mnuApriVisita = pupAzioniBase->addAction(QStringLiteral("Apri visita selezionata"));
    mnuApriVisita->setObjectName(QStringLiteral("mnuApriVisita"));
    connect(mnuApriVisita, &QAction::triggered, this, &TfrmRelazioniSanitarie::mnuApriVisitaClick);
    SpaziaVociAzioni();

    connect(btnAggiorna, &QToolButton::clicked, this, &TfrmRelazioniSanitarie::btnAggiornaClick);
    connect(Query, &AbstractDataset::newRecord, this, &TfrmRelazioniSanitarie::QueryNewRecord);
    connect(DsTipiVisite, &DataSource::scrolled, this, &TfrmRelazioniSanitarie::TipiVisiteAfterScroll);
    connect(DsTipiVisite, &DataSource::recordsReset, this, &TfrmRelazioniSanitarie::TipiVisiteAfterScroll);
    connect(DsAziendeReparti, &DataSource::scrolled, this, &TfrmRelazioniSanitarie::AziendeRepartiAfterScroll);
    connect(DsAziendeReparti, &DataSource::recordsReset, this, &TfrmRelazioniSanitarie::AziendeRepartiAfterScroll);
    for (auto segnale : {&DataSource::scrolled, &DataSource::recordsReset})
        connect(Ds, segnale, this, [this, segnale] {
            // Every scroll or reset of the report passes its keys to the summaries. A reset forces
            // open summaries to be reread even when the three values have not changed.
            SeguiRelazione(segnale == &DataSource::recordsReset);
            AbilitaAggiorna();
        });
}

void TfrmRelazioniSanitarie::LeggiConPagina(QWidget* Pagina, const QList<Dataset*>& Riepiloghi)
{
    // The list is captured by value, so it outlives this call; on first show each listed dataset
    // is opened in order.
    AllaPrimaVista(Pagina, [Riepiloghi] {
        for (Dataset* q : Riepiloghi)
            q->open();
    });
}

DataSource* TfrmRelazioniSanitarie::Sorgente(Dataset* Dati)
{
    // Each call makes a new source owned by the form, named "Ds" plus the dataset's name.
    auto* sorgente = new DataSource(Dati, this);
    sorgente->setObjectName(QStringLiteral("Ds") + Dati->objectName());
    return sorgente;
}

void TfrmRelazioniSanitarie::FormCreate()
{
    TfrmRegistriAzienda::FormCreate();
    // The tabs are only hidden; their summaries still get parameters and refreshes like the
    // others.
    PageCReparti->setTabVisible(PageCReparti->indexOf(tsEsamiLaboratorio), false);
    PageCReparti->setTabVisible(PageCReparti->indexOf(tsEsamiSpecialistici), false);
    TipiVisite->open();
    AziendeReparti->open();
    RegistraQueries({AziendeReparti}, {TTabella::Reparti, TTabella::AziendeReparti});
    // No summary is open yet and Rileggi is false, so this only sets the parameters that prepare
    // and the first read will use.
    SeguiRelazione();
    // Their columns are known now, their rows read with their pages.
    for (Dataset* q : Riepiloghi())
        q->prepare();
    Visite->prepare();
    // A changed visit changes the figures and may change what the report lists.
    RegistraQueries(QList<Dataset*>{Query, Visite} + Riepiloghi(), {TTabella::AziendeLavoratoriVisite});

    ColonneElenco({QStringLiteral("ANNO"), QStringLiteral("CODICE"), QStringLiteral("DATA"), QStringLiteral("NOTEBREVI")});
    TitoliCampi(*TipiVisite, {{"DESCRIZIONE", "Tipologia visita"}});
    ColonneGriglia(*GrigliaTipiVisite, {QStringLiteral("DESCRIZIONE")});
    ColonneGriglia(*GrigliaTipiVisiteReparti, {QStringLiteral("DESCRIZIONE")});
    TitoliCampi(*AziendeReparti, {{"DES_REPARTO", "Reparto"}});
    ColonneGriglia(*GrigliaReparti, {QStringLiteral("DES_REPARTO")});
    for (Dataset* q : {RiepilogoTipiVisite, RiepilogoEsiti, RiepilogoLimitazioni, RiepilogoPrescrizioni})
        TitoliCampi(*q, {{"DESCRIZIONE", "Descrizione"}, {"VALORE", "Valore"}});
    TitoliCampi(*RiepilogoEsami, {{"DESCRIZIONE", "Descrizione"}, {"TOTALE", "Totale"}, {"POSITIVI", "Positivi"},
                                  {"NEGATIVI", "Negativi"}, {"NONATTENDIBILI", "Non att."}, {"NORMALI", "Normali"},
                                  {"ALTERATI", "Alterati"}});
    for (Dataset* q : {RiepilogoSostanze, RiepilogoEsamiSp})
        TitoliCampi(*q, {{"DESCRIZIONE", "Descrizione"}, {"TOTALE", "Totale"}, {"NORMALI", "Normali"},
                         {"ALTERATI", "Alterati"}});
    TitoliCampi(*RiepilogoAudio, {{"TOTALE", "Totale"}, {"CLASSE0", "0"}, {"CLASSE1", "1"}, {"CLASSE2", "2"},
                                  {"CLASSE3", "3"}, {"CLASSE4", "4"}, {"CLASSE5", "5"}, {"CLASSE6", "6"},
                                  {"CLASSE7", "7"}});
    TitoliCampi(*RiepilogoSpiro, {{"TOTALE", "Totale"}, {"NORMALI", "Normali"}, {"RESTRITTIVI", "Restrittivi"},
                                  {"OSTRUTTIVI", "Ostruttivi"}, {"MISTI", "Misti"},
                                  {"NONATTENDIBILI", "Non attendibili"}});
    // The value columns of the department summaries are 100 wide.
    for (DbGrid* g : FGriglieReparti) {
        AbstractDataset* dati = g->dataSource()->dataset();
        QStringList colonne;
        // The field list is available without rows because of the prepare calls above. For summary
        // fields DESCRIZIONE and VALORE, the list becomes "DESCRIZIONE", "VALORE=100".
        for (int i = 0; i < dati->fieldCount(); ++i) {
            const QString nome = dati->field(i)->name();
            colonne << (nome == QLatin1String("DESCRIZIONE") ? nome : nome + QStringLiteral("=100"));
        }
        ColonneGriglia(*g, colonne);
    }
    ColonneGriglia(*GrigliaVisite, {QStringLiteral("CODICE"), QStringLiteral("DATA"), QStringLiteral("DES_LAVORATORE"),
                                    QStringLiteral("DES_TIPOVISITA"), QStringLiteral("FLAG_CONTEGGIA_RELAZIONE")});
    TitoliCampi(*Visite, {{"CODICE", "N°"}, {"DATA", "Data"}, {"DES_LAVORATORE", "Lavoratore"},
                          {"DES_TIPOVISITA", "Tipo visita"}, {"FLAG_CONTEGGIA_RELAZIONE", "Conteggiata?"}});
    // GrigliaReparti was built with NuovaGriglia directly, so it is not among these grids.
    ImpostaGriglie(FGriglie);
    // Sets the button's state for the query as it stands once the form is built.
    AbilitaAggiorna();
}

DataSource* TfrmRelazioniSanitarie::DataSourceAttivo()
{
    // On the visits page the generic actions work on the linked visits instead of the reports.
    return PageC->currentWidget() == tsVisite ? DsVisite : TfrmRegistriAzienda::DataSourceAttivo();
}

void TfrmRelazioniSanitarie::EscludiRefreshQuery(Dataset* Query, int Stato, bool& Escludi)
{
    TfrmRegistriAzienda::EscludiRefreshQuery(Query, Stato, Escludi);
    // These two summaries skip the generic refresh and are closed and reopened here, which reads
    // them even if their page has not shown yet.
    if (Query == RiepilogoEsiti || Query == RiepilogoTipiVisite) {
        Escludi = true;
        Query->close();
        Query->open();
    }
}

void TfrmRelazioniSanitarie::QueryNewRecord()
{
    // The year comes from the master's current year, not from today's date.
    const int anno = GetMaster()->GetAnnoCorrente();
    Query->fieldByName(QStringLiteral("ANNO"))->setValue(anno);
    const QDate oggi = QDate::currentDate();
    for (const char* campo : {"DATA", "DATAVISITE_DAL", "DATAVISITE_AL"})
        Query->fieldByName(QLatin1String(campo))->setValue(oggi);
    // Closing first lets the new company and year take effect on reopening.
    AziendeRelazTrovaSopralluogo->close();
    AziendeRelazTrovaSopralluogo->setParam(QStringLiteral("SIGLAAZIENDA"), GetMaster()->GetAziendaCorrente());
    AziendeRelazTrovaSopralluogo->setParam(QStringLiteral("ANNO"), anno);
    AziendeRelazTrovaSopralluogo->open();
    const QVariant data = AziendeRelazTrovaSopralluogo->isEmpty()
                              ? QVariant()
                              : AziendeRelazTrovaSopralluogo->fieldByName(QStringLiteral("DATA"))->value();
    // With no row, or a null DATA, DATASOPRALLUOGO is left as it was.
    if (!data.isNull())
        Query->fieldByName(QStringLiteral("DATASOPRALLUOGO"))->setValue(data);
    // Closed again, so it holds no rows between new records.
    AziendeRelazTrovaSopralluogo->close();
}

void TfrmRelazioniSanitarie::QueryAfterPost(DatasetState Stato)
{
    Q_UNUSED(Stato);
    // The bookmark is taken before the refresh so the cursor can return to the posted report. The
    // summaries are then reread, since their figures depend on it.
    const QVariantList segno = Query->bookmark();
    Query->refresh();
    Query->gotoBookmark(segno);
    AggiornaRiepiloghi();
}

void TfrmRelazioniSanitarie::DsStateChanged(DatasetState Stato)
{
    TfrmRegistriAzienda::DsStateChanged(Stato);
    SeguiRelazione();
    AbilitaAggiorna();
}

void TfrmRelazioniSanitarie::AbilitaAggiorna()
{
    // Disabled while editing or inserting and when there is no report, since the procedure needs a
    // saved report's keys.
    btnAggiorna->setEnabled(Ds->state() == DatasetState::Browse && !Query->isEmpty());
}

void TfrmRelazioniSanitarie::SeguiRelazione(bool Rileggi)
{
    // With no open report all three values are null, which empties or resets what the summaries
    // show.
    const bool relazione = Query->isOpen() && !Query->isEmpty();
    QList<QPair<QString, QVariant>> valori;
    for (const auto& [parametro, campo] : {std::pair{"SIGLAAZIENDA", "SIGLAAZIENDA"}, std::pair{"ANNO", "ANNO"},
                                           std::pair{"C_RELAZIONE", "CODICE"}})
        valori.append({QString::fromLatin1(parametro),
                       relazione ? Query->fieldByName(QLatin1String(campo))->value() : QVariant()});
    // Moving from report 3 to report 4 of the same company and year changes only C_RELAZIONE, and
    // that alone marks every summary as changed.
    ImpostaParametri(Riepiloghi(), valori, Rileggi);
}

void TfrmRelazioniSanitarie::ImpostaParametri(const QList<Dataset*>& Riepiloghi,
                                              const QList<QPair<QString, QVariant>>& Valori, bool Rileggi)
{
    for (Dataset* q : Riepiloghi) {
        // A summary counts as changed when Rileggi is set or any value differs. A closed summary
        // still gets its new parameters but is read only when its page first shows.
        bool cambiato = Rileggi;
        for (const auto& [nome, valore] : Valori) {
            if (q->param(nome) == valore)
                continue;
            q->setParam(nome, valore);
            cambiato = true;
        }
        if (cambiato && q->isOpen())
            q->refresh();
    }
}

QList<Dataset*> TfrmRelazioniSanitarie::Riepiloghi() const
{
    // These ten are all the summaries; only these get the report's keys.
    return {RiepilogoEsiti, RiepilogoLimitazioni, RiepilogoPrescrizioni, RiepilogoSostanze, RiepilogoEsamiSp,
            RiepilogoEsami, RiepilogoAudio, RiepilogoSpiro, RiepilogoCont, RiepilogoTipiVisite};
}

void TfrmRelazioniSanitarie::AggiornaRiepiloghi()
{
    for (Dataset* q : Riepiloghi())
        if (q->isOpen())
            q->refresh();
}

void TfrmRelazioniSanitarie::TipiVisiteAfterScroll()
{
    const QVariant tipo = TipiVisite->isOpen() && !TipiVisite->isEmpty()
                              ? TipiVisite->fieldByName(QStringLiteral("TIPO"))->value()
                              : QVariant();
    // A closed or empty kinds list gives a null TIPO. RiepilogoCont is left out because it has no
    // TIPO parameter.
    ImpostaParametri({RiepilogoTipiVisite, RiepilogoEsiti, RiepilogoLimitazioni, RiepilogoPrescrizioni,
                      RiepilogoSostanze, RiepilogoEsami, RiepilogoEsamiSp, RiepilogoAudio, RiepilogoSpiro},
                     {{QStringLiteral("TIPO"), tipo}});
}

void TfrmRelazioniSanitarie::AziendeRepartiAfterScroll()
{
    const QVariant reparto = AziendeReparti->isOpen() && !AziendeReparti->isEmpty()
                                 ? AziendeReparti->fieldByName(QStringLiteral("C_REPARTO"))->value()
                                 : QVariant();
    // A null department is passed when no department row exists. RiepilogoTipiVisite and
    // RiepilogoCont have no C_REPARTO parameter and are left out.
    ImpostaParametri({RiepilogoEsiti, RiepilogoLimitazioni, RiepilogoPrescrizioni, RiepilogoSostanze,
                      RiepilogoEsamiSp, RiepilogoEsami, RiepilogoAudio, RiepilogoSpiro},
                     {{QStringLiteral("C_REPARTO"), reparto}});
}

void TfrmRelazioniSanitarie::btnAggiornaClick()
{
    if (!Query->isOpen() || Query->isEmpty())
        return;
    try {
        // The statement runs on the handle of Tran, the transaction the datasets use, and the
        // commit below ends it.
        fb::Statement aggiorna(Tran->handle(),
                               QStringLiteral("EXECUTE PROCEDURE AZIENDE_RELAZ_AGGIORNA_VISITE (:SIGLAAZIENDA, :ANNO, :C_RELAZIONE)"));
        aggiorna.setParam(QStringLiteral("SIGLAAZIENDA"), Query->fieldByName(QStringLiteral("SIGLAAZIENDA"))->value());
        aggiorna.setParam(QStringLiteral("ANNO"), Query->fieldByName(QStringLiteral("ANNO"))->value());
        aggiorna.setParam(QStringLiteral("C_RELAZIONE"), Query->fieldByName(QStringLiteral("CODICE"))->value());
        aggiorna.execute();
        Tran->commit();
    } catch (const fb::Error& errore) {
        // After a failure the procedure's work is rolled back and QueryError reports the error;
        // the figures and visits are not reread.
        Tran->rollback();
        QueryError(errore);
        return;
    }
    // Runs only after a successful commit, so the summaries and visits show what the procedure
    // wrote.
    AggiornaRiepiloghi();
    Visite->refresh();
}

void TfrmRelazioniSanitarie::mnuApriVisitaClick()
{
    // From any page: the linked visits are read when their page first shows.
    ApriDettagli();
    // Nothing is opened without a report and a selected linked visit.
    if (!Query->isOpen() || Query->isEmpty() || !Visite->isOpen() || Visite->isEmpty())
        return;
    TfrmMasterBASE* master = GetMaster();
    // When the visits form is closed, the master's "Visite" menu item is triggered, and the second
    // FormAperto picks up the form it opened.
    if (!FormAperto<TfrmVisite>(master))
        if (QAction* voce = master->TrovaVoceMenu(QStringLiteral("Visite")))
            voce->trigger();
    PosizionaVisita(FormAperto<TfrmVisite>(master), Visite->fieldByName(QStringLiteral("SIGLAAZIENDA"))->asString(),
                    int(Visite->fieldByName(QStringLiteral("CODICE"))->asInteger()));
}

void TfrmRelazioniSanitarie::StampaDocumento(const QString& SiglaAzienda, int Anno, int Codice)
{
    // The template file is RelazioneSanitariaAnnuale.rtf. The output name is
    // "RelazioneSanitariaAnnuale" followed directly by the year's digits.
    TfrmRTFReport::Istanza()->StampaRelazioneSanitaria(SiglaAzienda, Anno, Codice, GetMaster()->GetFileModello(QStringLiteral("RelazioneSanitariaAnnuale.rtf")),
                                 QStringLiteral("RelazioneSanitariaAnnuale%1").arg(Anno));
}

/*
 * Builds the form for the current company's worker visits. Query on AZIENDE_LAVORATORI_VISITE
 * follows the company chosen in the master, and lookups of that company's workers and duties feed
 * the combos. Every page but the list is built on first show. Each build reconnects the data
 * signals to DsDataChange and runs it. DsDataChange applies the visit-type rules: it enables,
 * relabels, flattens and collapses controls according to FLAG_PREVENTIVA and FLAG_MOTIVAZIONE. The
 * menus open the related worker and duty forms, copy visits and print fitness documents. After a
 * post, QueryAfterPost reads the shown rows and the exam list again.
 */
#include "Visite.h"

#include "FuocoPannelli.h"
#include "FunzioniArchivi.h"
#include "GestioneGriglie.h"
#include "Lavoratori.h"
#include "Mansioni.h"
#include "MansioniAzienda.h"
#include "MasterBase.h"
#include "ScPanel.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/ui/CheckBoxBinder.h"
#include "db/ui/CodeComboBinder.h"
#include "db/ui/DateEditBinder.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"
#include "db/ui/LineEditBinder.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"
#include "db/ui/RadioGroupBinder.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

using Codici = QList<QPair<QString, QString>>;

// The reasons in the order the visit type text relies on.
const Codici& Motivazioni()
{
    // The order is part of the logic. cboMotivazioneChange passes the combo index to
    // DesTipoVisita, which treats index 2 ("S", Su richiesta) and index 5 ("D", drugs) specially.
    // Moving an entry changes the generated visit description.
    static const Codici codici = {
        {QStringLiteral("I"), QString::fromUtf8("Idoneità a mansione specifica")},
        {QStringLiteral("C"), QStringLiteral("Cambio mansione")},
        {QStringLiteral("S"), QStringLiteral("Su richiesta")},
        {QStringLiteral("F"), QStringLiteral("Fine rapporto di lavoro")},
        {QStringLiteral("A"), QStringLiteral("Assenza per malattia superiore a 60 gg")},
        {QStringLiteral("D"), QStringLiteral("Per assenza di sostanze stupefacenti e psicotrope")},
        {QStringLiteral("V"), QStringLiteral("Pre-assuntiva")},
    };
    return codici;
}

// Codes for FLAG_IDONEITA. cboGiudizioChange copies the chosen text into DES_GIUDIZIO.
const Codici Giudizi = {
    {QStringLiteral("I"), QStringLiteral("Idoneo")},
    {QStringLiteral("L"), QStringLiteral("Idoneo con limitazioni")},
    {QStringLiteral("P"), QStringLiteral("Idoneo con prescrizioni")},
    {QStringLiteral("T"), QStringLiteral("Inidoneo temporaneamente")},
    {QStringLiteral("S"), QStringLiteral("Inidoneo permanentemente")},
    {QStringLiteral("U"), QStringLiteral("Idoneo con prescrizioni + limitazioni")},
};

// Shared by the two outcome combos, the 8ab check and the alcohol audit.
const Codici EsitiControllo = {
    {QStringLiteral("P"), QStringLiteral("Positivo")},
    {QStringLiteral("N"), QStringLiteral("Negativo")},
    {QStringLiteral("I"), QStringLiteral("Non attendibile")},
};

// "-" is both the code and the text of the empty choice; the audiometry classes start the same
// way.
const Codici ClassiSpirometria = {
    {QStringLiteral("-"), QStringLiteral("-")},
    {QStringLiteral("NO"), QStringLiteral("Normale")},
    {QStringLiteral("DR"), QStringLiteral("Deficit restrittivo")},
    {QStringLiteral("DO"), QStringLiteral("Deficit ostruttivo")},
    {QStringLiteral("DM"), QStringLiteral("Deficit misto")},
    {QStringLiteral("NA"), QStringLiteral("Non attendibile")},
};

// Code and text are the same string, so the text itself is stored in DES_TIPOLOGIA_UTENTE. The
// first entry is empty, and FormCreate sets blankAsNull on that field.
const char* const TipologieUtente[] = {
    "",
    "Accertamento di primo controllo",
    "Accertamento periodico",
    "Accertamento di pre-affidamento alla mansione",
    "Accertamento di follow up",
    "Accertamento di rientro al lavoro",
    "Accertamento per ragionevole dubbio",
    "Accertamento per altri motivi _______________",
};

// Radio button i gets the text TipiVisita[i] and the code CodiciTipoVisita[i]. Id 0 is preventiva
// (P), 1 periodica (E), 2 altro (A), and DesTipoVisita's switch uses the same ids.
const char* const TipiVisita[] = {"Visita preventiva", "Visita periodica", "Altro"};
const QStringList CodiciTipoVisita = {QStringLiteral("P"), QStringLiteral("E"), QStringLiteral("A")};

// The fitness documents, each offered for the current visit and for several visits.
const std::pair<const char*, const char*> DocumentiSingoli[] = {
    {"mnuStampaIdoneitaAzienda", "Idoneità (azienda)"},
    {"mnuStampaIdoneitaLavoratore", "Idoneità (lavoratore)"},
};

// A combo bound to the field through a code/text list: the record holds the code and the combo
// shows the text.
QComboBox* Combo(QWidget* parent, DataSource* sorgente, const char* nome, const char* campo, const Codici& codici)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nome));
    new CodeComboBinder(c, sorgente, QLatin1String(campo), codici);
    return c;
}

// The text is read as UTF-8 for accented labels; the object name is plain Latin-1.
QCheckBox* Spunta(QWidget* parent, DataSource* sorgente, const char* nome, const char* testo, const char* campo)
{
    auto* c = new QCheckBox(QString::fromUtf8(testo), parent);
    c->setObjectName(QString::fromLatin1(nome));
    new CheckBoxBinder(c, sorgente, QLatin1String(campo));
    return c;
}

// A date entered as text in a QLineEdit, bound to the field by DateEditBinder.
QLineEdit* Data(QWidget* parent, DataSource* sorgente, const char* nome, const char* campo)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nome));
    new DateEditBinder(e, sorgente, QLatin1String(campo));
    return e;
}

// A group holding one memo on the field (and the widgets given after it).
QGroupBox* GruppoMemo(QWidget* parent, const char* titolo, DataSource* sorgente, const char* nomeMemo,
                      const char* campo, QPlainTextEdit** memo = nullptr)
{
    // The memo gets stretch 1, so any widget added later to the group's layout sits below it at
    // its natural height.
    auto* g = new QGroupBox(QString::fromUtf8(titolo), parent);
    auto* colonna = new QVBoxLayout(g);
    QPlainTextEdit* m = NuovoMemo(g, sorgente, nomeMemo, campo);
    colonna->addWidget(m, 1);
    if (memo)
        *memo = m;
    return g;
}

// Flat, with no frame, for a memo the rules make read-only; sunken and framed for an editable one.
void Piatto(QPlainTextEdit* memo, bool piatto)
{
    memo->setFrameShape(piatto ? QFrame::NoFrame : QFrame::StyledPanel);
    memo->setFrameShadow(piatto ? QFrame::Plain : QFrame::Sunken);
}

// A panel of the visit type: open, 112 pixels high or what its controls need; else collapsed to a
// line.
void Apri(QWidget* pannello, bool aperto)
{
    // Example: a panel whose controls need 80 pixels opens at 112, one needing 150 opens at 150,
    // and a closed panel is held at 1 pixel rather than hidden.
    pannello->setFixedHeight(aperto ? std::max(112, pannello->minimumSizeHint().height()) : 1);
}

} // namespace

TfrmVisite::TfrmVisite(QWidget* parent) : TfrmBasePageC(parent)
{
    setObjectName(QStringLiteral("frmVisite"));
    setWindowTitle(QStringLiteral("Archivio Visite Lavoratori"));
    // The pages hold many memos and lists side by side: the base form's size would squeeze them.
    resize(1100, 780);
    TfrmMasterBASE* master = GetMaster();

    // FOR UPDATE, as in the other company archives opened for editing.
    Query->setSql(QStringLiteral("SELECT * FROM AZIENDE_LAVORATORI_VISITE\nFOR UPDATE"));
    Query->setMasterSource(master->DsAziende);
    Query->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    // CODICE comes from GEN_AZIENDE_LAVORATORI_VISITE, so the number is shown in a FieldPanel and
    // never typed.
    Query->setGeneratorLinks({QStringLiteral("CODICE=GEN_AZIENDE_LAVORATORI_VISITE")});
    Query->setOrderingItems(VociOrdinamento(
        {QStringLiteral("DATA"), QStringLiteral("SIGLAAZIENDA"), QStringLiteral("C_LAVORATORE"), QStringLiteral("CODICE"),
         QStringLiteral("DES_LAVORATORE"), QStringLiteral("FLAG_MOTIVAZIONE"), QStringLiteral("DES_RICHIESTA"),
         QStringLiteral("FLAG_PREVENTIVA"), QStringLiteral("FLAG_PERIODICA"), QStringLiteral("DES_TIPOLOGIA_UTENTE"),
         QStringLiteral("C_MANSIONE"), QStringLiteral("DES_MANSIONE"), QStringLiteral("FLAG_ESPOSIZIONIPREC"),
         QStringLiteral("FLAG_RICONOSCIMENTO"), QStringLiteral("FLAG_ESPOSIZIONE"), QStringLiteral("PESO"),
         QStringLiteral("ALTEZZA"), QStringLiteral("PA"), QStringLiteral("FC"), QStringLiteral("CLASSE_AUDIOMETRIA"),
         QStringLiteral("CLASSE_SPIROMETRIA"), QStringLiteral("FLAG_ALLEGATO8AB"), QStringLiteral("FLAG_ALLEGATO8AB_POSITIVO"),
         QStringLiteral("FLAG_ALCOOL"), QStringLiteral("FLAG_ESITO_ALCOOL"), QStringLiteral("FLAG_IDONEITA"),
         QStringLiteral("DES_GIUDIZIO"), QStringLiteral("DATATRASMISSIONE"), QStringLiteral("MEZZOTRASMISSIONE"),
         QStringLiteral("DATAPROSSIMAVISITA"), QStringLiteral("FLAG_REFERTO"), QStringLiteral("FLAG_DENUNCIA"),
         QStringLiteral("FLAG_CONTEGGIA_RELAZIONE"), QStringLiteral("NOTEBREVI"), QStringLiteral("ANNORELAZIONE"),
         QStringLiteral("C_RELAZIONE"), QStringLiteral("DES_TIPOVISITA"), QStringLiteral("C_REPARTO"),
         QStringLiteral("DES_REPARTO")}));
    // Items count from 1, so item 1 is DATA and the visits open sorted by date.
    Query->setOrderingItemNo(1);

    // Every lookup built here follows the master company through the same SIGLAAZIENDA link,
    // sorted on the one field it is given.
    auto query = [this, master](const char* nome, const char* tabella, const char* ordine) {
        auto* q = new Dataset(QString::fromLatin1(nome), Tran, QStringLiteral("SELECT *\nFROM %1").arg(QLatin1String(tabella)), this);
        q->setMasterSource(master->DsAziende);
        q->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
        q->setOrderingItems(VociOrdinamento({QString::fromLatin1(ordine)}));
        q->setOrderingItemNo(1);
        return q;
    };
    Lavoratori = query("Lavoratori", "AZIENDE_LAVORATORI", "NOMINATIVO");
    AziendeMansioni = query("AziendeMansioni", "AZIENDE_MANSIONI", "DES_MANSIONE");
    CreaListe();

    // Each page is made, and its lists read, when first shown: the form opens on its list.
    tsAnamnesi = PaginaVuota(this, "tsAnamnesi", "&Anamnesi");
    tsDatiFisici = PaginaVuota(this, "tsDatiFisici", "&Dati fisici");
    tsAccertamenti = PaginaVuota(this, "tsAccertamenti", "A&ccertamenti");
    tsGiudizi = PaginaVuota(this, "tsGiudizi", "&Giudizi");
    tsNote = PaginaVuota(this, "tsNote", "Note");
    tsEsami = PaginaVuota(this, "tsEsami", "&Esami");
    // ApriConPagina ties these list data sources to the page that shows them; the existing note
    // above says the lists are read when the page is first shown.
    ApriConPagina(tsAccertamenti, {DsVisiteSostanzeChimiche, DsVisiteEsamiSpecialistici});
    ApriConPagina(tsGiudizi, {DsVisiteLimitazioni, DsVisitePrescrizioni});
    ApriConPagina(tsEsami, {DsVisiteEsami});
    // tsDettagli comes from the base form; the others were just made as empty pages. Each is
    // paired with the member that fills it.
    const std::pair<QWidget*, void (TfrmVisite::*)()> pagine[] = {
        {tsDettagli, &TfrmVisite::CreaDettagli},         {tsAnamnesi, &TfrmVisite::CreaAnamnesi},
        {tsDatiFisici, &TfrmVisite::CreaDatiFisici},     {tsAccertamenti, &TfrmVisite::CreaAccertamenti},
        {tsGiudizi, &TfrmVisite::CreaGiudizi},           {tsNote, &TfrmVisite::CreaNote},
        {tsEsami, &TfrmVisite::CreaEsami},
    };
    // On a page's first show it is filled, then CollegaRegole reconnects the rules after the new
    // binders, and DsDataChange applies them at once to the record already shown.
    for (const auto& [pagina, crea] : pagine)
        AllaPrimaVista(pagina, [this, crea] {
            (this->*crea)();
            CollegaRegole();
            DsDataChange();
        });
    // Built now, not lazily, because it connects to VisiteEsami, whose scrolling feeds the
    // exam-info window whichever page is open.
    CreaInfoEsami();
    CreaMenu();

    // A page change is allowed only when NessunaModifica reports that nothing is pending.
    ControllaCambioPagina(*PageC, [this] { return PageCChanging(); });
    connect(PageC, &QTabWidget::currentChanged, this, [this] { PageCChange(); });
    connect(Query, &AbstractDataset::newRecord, this, &TfrmVisite::QueryNewRecord);
    // The first connection, made after the base form's binders; each page built later calls it
    // again.
    CollegaRegole();
    // TFuocoPannelli is given three callbacks: one finds the panel that owns a control, one runs
    // when focus enters a panel, and one runs when focus leaves a panel and returns a value to it.
    FFuoco = std::make_unique<TFuocoPannelli>(
        this, [this](QWidget* controllo) { return PannelloFocusDi(controllo); },
        [this](QWidget* pannello) { IngressoPannello(pannello); }, [this](QWidget* pannello) { return UscitaPannello(pannello); });
}

// Qt calls a signal's slots in the order they were connected. Dropping and remaking these
// connections puts DsDataChange after every binder made so far. Without this, a binder connected
// later would refresh its control after the rules and undo a read-only or enabled setting.
void TfrmVisite::CollegaRegole()
{
    // After the binders, also those of a page made later: the layout rules have the last word on
    // the controls they govern.
    for (const QMetaObject::Connection& c : std::as_const(FRegole))
        disconnect(c);
    // Five signals cover moving to another record, a state change (browse, edit, insert, search),
    // a change of record or dataset, and an edited field, such as FLAG_PREVENTIVA switching radio
    // buttons.
    FRegole = {connect(Ds, &DataSource::scrolled, this, &TfrmVisite::DsDataChange),
               connect(Ds, &DataSource::stateChanged, this, &TfrmVisite::DsDataChange),
               connect(Ds, &DataSource::recordChanged, this, &TfrmVisite::DsDataChange),
               connect(Ds, &DataSource::datasetChanged, this, &TfrmVisite::DsDataChange),
               connect(Ds, &DataSource::fieldChanged, this, &TfrmVisite::DsDataChange)};
}

TfrmVisite::~TfrmVisite()
{
    // Lists never made keep the layouts saved last.
    if (GrigliaSostanzeChimiche)
        SalvaGriglia(*GrigliaSostanzeChimiche, QStringLiteral("VisiteSostanzeChimiche.grd"));
    if (GrigliaEsamiSpecialistici)
        SalvaGriglia(*GrigliaEsamiSpecialistici, QStringLiteral("VisiteEsamiSpecialistici.grd"));
}

// ---- Pages --------------------------------------------------------------------------------------

void TfrmVisite::CreaDettagli()
{
    // The details page goes into the base form's scroll panel. pagina and campi are filled by the
    // helpers, and campi is reset by each NuovoGruppo.
    QWidget* pagina = nullptr;
    QVBoxLayout* colonna = ColonnaDettagli(ScrollPanelDettagli, pagina);
    QFormLayout* campi = nullptr;

    QGroupBox* dettagli = NuovoGruppo(pagina, " Dettagli", campi);
    LULavoratore = NuovoCombo(dettagli, "LULavoratore");
    // Only CODICE goes to C_LAVORATORE; no name is copied into the visit here, unlike on the
    // vaccinations form.
    ColonneLavoratori(*new LookupComboBinder(LULavoratore, Ds, Lavoratori, QStringLiteral("NOMINATIVO"), {QStringLiteral("CODICE=C_LAVORATORE")}));
    campi->addRow(QStringLiteral("Lavoratore"), LULavoratore);
    campi->addRow(QString::fromUtf8("N°"), new FieldPanel(Ds, QStringLiteral("CODICE"), dettagli));
    eDataVisita = Data(dettagli, Ds, "eDataVisita", "DATA");
    campi->addRow(QStringLiteral("Data visita"), eDataVisita);
    cboMotivazione = Combo(dettagli, Ds, "cboMotivazione", "FLAG_MOTIVAZIONE", Motivazioni());
    campi->addRow(QStringLiteral("Motivazione"), cboMotivazione);
    eRichiesta = NuovoEdit(dettagli, Ds, "DES_RICHIESTA");
    eRichiesta->setObjectName(QStringLiteral("eRichiesta"));
    campi->addRow(QStringLiteral("Richiesta"), eRichiesta);
    rgTipoVisita = new QGroupBox(dettagli);
    rgTipoVisita->setObjectName(QStringLiteral("rgTipoVisita"));
    rgTipoVisitaPulsanti = new QButtonGroup(rgTipoVisita);
    auto* tipi = new QHBoxLayout(rgTipoVisita);
    // Buttons get ids 0 to 2, the same ids that checkedId returns to DesTipoVisita.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(TipiVisita[i]), rgTipoVisita);
        rgTipoVisitaPulsanti->addButton(b, i);
        tipi->addWidget(b);
    }
    // The binder stores CodiciTipoVisita[id] in FLAG_PREVENTIVA and checks the matching button
    // when a record is shown.
    new RadioGroupBinder(rgTipoVisita, rgTipoVisitaPulsanti, Ds, QStringLiteral("FLAG_PREVENTIVA"), CodiciTipoVisita);
    // Both signals come from user actions only: setting a button or combo from code does not emit
    // them. So DES_TIPOVISITA is recomputed only when the user changes the type or the reason.
    connect(rgTipoVisitaPulsanti, &QButtonGroup::idClicked, this, &TfrmVisite::cboMotivazioneChange);
    connect(cboMotivazione, &QComboBox::activated, this, &TfrmVisite::cboMotivazioneChange);
    campi->addRow(QString(), rgTipoVisita);
    Codici tipologie;
    for (const char* t : TipologieUtente)
        tipologie.append({QString::fromUtf8(t), QString::fromUtf8(t)});
    // The combo lists TipologieUtente, including its empty first entry; DsDataChange enables it
    // only for type "A" with reason "D", or during a search.
    cboTipologiaUtente = Combo(dettagli, Ds, "cboTipologiaUtente", "DES_TIPOLOGIA_UTENTE", tipologie);
    campi->addRow(QStringLiteral("Motivazione"), cboTipologiaUtente);
    colonna->addWidget(dettagli);

    QGroupBox* occupazionali = NuovoGruppo(pagina, " Dati occupazionali", campi);
    LUMansione = NuovoCombo(occupazionali, "LUMansione");
    // The duty's C_MANSIONE goes straight into the visit's C_MANSIONE.
    new LookupComboBinder(LUMansione, Ds, AziendeMansioni, QStringLiteral("DES_MANSIONE"), {QStringLiteral("C_MANSIONE=C_MANSIONE")});
    // Kept as a member because DsDataChange renames it "Nuova mansione" for a preventive visit.
    lblMansione = new QLabel(QStringLiteral("Mansione"), occupazionali);
    lblMansione->setObjectName(QStringLiteral("lblMansione"));
    campi->addRow(lblMansione, LUMansione);
    campi->addRow(QStringLiteral("Note mansione"), NuovoMemo(occupazionali, Ds, "NoteMansione", "NOTE_MANSIONE"));
    // Kept as a member because DsDataChange makes it read-only and flat for a preventive visit.
    NoteDPI = NuovoMemo(occupazionali, Ds, "NoteDPI", "NOTE_DPI");
    campi->addRow(QStringLiteral("Note DPI"), NoteDPI);
    campi->addRow(QStringLiteral("Reparto"), new FieldPanel(Ds, QStringLiteral("DES_REPARTO"), occupazionali));
    colonna->addWidget(occupazionali);

    QGroupBox* relazione = NuovoGruppo(pagina, " Relazione sanitaria di riferimento", campi);
    btnScollega = NuovoPulsante(relazione, "btnScollega", "Scollega");
    btnScollega->setToolTip(QStringLiteral("Scollega dalla relazione sanitaria di riferimento"));
    // The click is routed through btnRicercaLikeClick, which sends btnScollega to Scollega.
    connect(btnScollega, &QToolButton::clicked, this, [this] { btnRicercaLikeClick(btnScollega); });
    campi->addRow(QString(), btnScollega);
    // The linked report's number and year are shown only; Scollega is the one control here that
    // clears them.
    campi->addRow(QString::fromUtf8("N°"), new FieldPanel(Ds, QStringLiteral("C_RELAZIONE"), relazione));
    campi->addRow(QStringLiteral("Anno"), new FieldPanel(Ds, QStringLiteral("ANNORELAZIONE"), relazione));
    colonna->addWidget(relazione);
    colonna->addStretch(1);
}

namespace {
// The same three fields head every page built on demand, so each page shows which visit it belongs
// to.
const QStringList IntestazioneVisita = {QStringLiteral("CODICE"), QStringLiteral("DATA"), QStringLiteral("DES_LAVORATORE")};
}

void TfrmVisite::CreaAnamnesi()
{
    QVBoxLayout* colonna = ColonnaPagina(this, tsAnamnesi, IntestazioneVisita);
    pnlAnamnesiLavorativa = GruppoMemo(tsAnamnesi, " Anamnesi lavorativa", Ds, "MemoAnamnesiLavorativa", "ANAMNESI_LAVORATIVA");
    pnlAnamnesiLavorativa->setObjectName(QStringLiteral("pnlAnamnesiLavorativa"));
    pnlAnamnesiIntercorrente =
        GruppoMemo(tsAnamnesi, " Anamnesi lntercorrente", Ds, "MemoAnamnesiIntercorrente", "ANAMNESI_INTERCORRENTE");
    pnlAnamnesiIntercorrente->setObjectName(QStringLiteral("pnlAnamnesiIntercorrente"));
    // Both panels show the same flag.
    int n = 0;
    // n is 0 on the first pass and 1 on the second, so the work-history panel gets
    // cbEsposizionePrecLavorativa and the intercurrent panel gets cbEsposizionePrecIntercorrente.
    // Both are bound to FLAG_ESPOSIZIONIPREC.
    for (QGroupBox* g : {pnlAnamnesiLavorativa, pnlAnamnesiIntercorrente})
        g->layout()->addWidget(Spunta(g, Ds, n++ ? "cbEsposizionePrecIntercorrente" : "cbEsposizionePrecLavorativa",
                                      "Esposizione precedente", "FLAG_ESPOSIZIONIPREC"));
    colonna->addWidget(pnlAnamnesiLavorativa);
    colonna->addWidget(pnlAnamnesiIntercorrente);
    // Only the family and personal memos stretch; the first two panels take their height from Apri
    // in DsDataChange.
    colonna->addWidget(GruppoMemo(tsAnamnesi, " Anamnesi familiare", Ds, "MemoAnamnesiFamiliare", "ANAMNESI_FAMILIARE"), 1);
    // The personal-history memo is kept because DsDataChange leaves it editable only for a
    // preventive visit.
    colonna->addWidget(
        GruppoMemo(tsAnamnesi, " Anamnesi personale", Ds, "MemoAnamnesiPersonale", "ANAMNESI_PERSONALE", &MemoAnamnesiPersonale), 1);
}

void TfrmVisite::CreaDatiFisici()
{
    QVBoxLayout* colonna = ColonnaPagina(this, tsDatiFisici, IntestazioneVisita);
    colonna->addWidget(GruppoMemo(tsDatiFisici, " Infortuni - Traumi (lavorativi / extralavorativi)", Ds, "MemoInfortuni",
                                  "INFORTUNI_TRAUMI"));
    QGroupBox* invalidita = GruppoMemo(tsDatiFisici, " Invalidità", Ds, "MemoInvalidita", "INVALIDITA");
    invalidita->layout()->addWidget(Spunta(invalidita, Ds, "cbRiconoscimento", "Riconoscimento", "FLAG_RICONOSCIMENTO"));
    colonna->addWidget(invalidita);
    QGroupBox* esposizione =
        GruppoMemo(tsDatiFisici, " Esposizione presso altri datori di lavoro", Ds, "MemoEsposizioneAltri", "ESPOSIZIONE_ALTRI");
    esposizione->layout()->addWidget(Spunta(esposizione, Ds, "cbEsposizione", "Esposizione", "FLAG_ESPOSIZIONE"));
    colonna->addWidget(esposizione);
    QFormLayout* campi = nullptr;
    QGroupBox* fisici = NuovoGruppo(tsDatiFisici, " Dati fisici", campi);
    campi->addRow(QStringLiteral("Altre notizie"), NuovoMemo(fisici, Ds, "MemoAltreNotizie", "ALTRE_NOTIZIE"));
    campi->addRow(QStringLiteral("Peso (kg)"), NuovoEdit(fisici, Ds, "PESO"));
    campi->addRow(QStringLiteral("Altezza (cm)"), NuovoEdit(fisici, Ds, "ALTEZZA"));
    campi->addRow(QStringLiteral("PA"), NuovoEdit(fisici, Ds, "PA"));
    campi->addRow(QStringLiteral("FC"), NuovoEdit(fisici, Ds, "FC"));
    colonna->addWidget(fisici);
}

void TfrmVisite::CreaAccertamenti()
{
    QVBoxLayout* colonna = ColonnaPagina(this, tsAccertamenti, IntestazioneVisita);
    pnlProgrammaSorveglianza =
        GruppoMemo(tsAccertamenti, " Programma sorveglianza", Ds, "MemoProgrammaSorveglianza", "PROGRAMMA_SORVEGLIANZA");
    pnlProgrammaSorveglianza->setObjectName(QStringLiteral("pnlProgrammaSorveglianza"));
    colonna->addWidget(pnlProgrammaSorveglianza);

    auto* esami = new QGroupBox(QStringLiteral(" Esami di laboratorio (Specialistici)"), tsAccertamenti);
    esami->setObjectName(QStringLiteral("pnlControlli"));
    auto* griglia = new QGridLayout(esami);
    griglia->addWidget(new QLabel(QStringLiteral("Allegato 2"), esami), 0, 0);
    griglia->addWidget(new QLabel(QStringLiteral("Allegato 8ab"), esami), 0, 1);
    QFormLayout* campi = nullptr;
    // The audiometry classes are "-" followed by "00" to "07". The arg puts a "0" before i, so i =
    // 3 gives "03".
    Codici classiAudiometria = {{QStringLiteral("-"), QStringLiteral("-")}};
    for (int i = 0; i <= 7; ++i) {
        const QString classe = QStringLiteral("0%1").arg(i);
        classiAudiometria.append({classe, classe});
    }
    QGroupBox* audiometria = NuovoGruppo(esami, " Audiometria", campi);
    campi->addRow(QStringLiteral("Classe"), Combo(audiometria, Ds, "cbCLASSE_AUDIOMETRIA", "CLASSE_AUDIOMETRIA", classiAudiometria));
    campi->addRow(QStringLiteral("Note"), NuovoMemo(audiometria, Ds, "MemoNoteAudiometria", "NOTE_AUDIOMETRIA"));
    griglia->addWidget(audiometria, 1, 0);
    QGroupBox* controllo = NuovoGruppo(esami, " Controllo ex provvedimento 99", campi);
    campi->addRow(QString(), Spunta(controllo, Ds, "cbFLAG_ALLEGATO8AB", "Controllo effettuato", "FLAG_ALLEGATO8AB"));
    campi->addRow(QStringLiteral("Esito"), Combo(controllo, Ds, "cbFLAG_ALLEGATO8AB_POSITIVO", "FLAG_ALLEGATO8AB_POSITIVO", EsitiControllo));
    griglia->addWidget(controllo, 1, 1);
    QGroupBox* valutazioni = GruppoMemo(esami, "Valutazioni", Ds, "MemoValutazioni", "VALUTAZIONI_CONCLUSIVE");
    griglia->addWidget(valutazioni, 2, 0, 1, 2);
    pnlSpirometria = NuovoGruppo(esami, " Spirometria", campi);
    pnlSpirometria->setObjectName(QStringLiteral("pnlSpirometria"));
    campi->addRow(QStringLiteral("Classe"), Combo(pnlSpirometria, Ds, "cbCLASSE_SPIROMETRIA", "CLASSE_SPIROMETRIA", ClassiSpirometria));
    campi->addRow(QStringLiteral("Note"), NuovoMemo(pnlSpirometria, Ds, "MemoNoteSpirometria", "NOTE_SPIROMETRIA"));
    griglia->addWidget(pnlSpirometria, 3, 0);
    QGroupBox* alcool = NuovoGruppo(esami, " Audit alcool", campi);
    campi->addRow(QString(), Spunta(alcool, Ds, "cbFLAG_ALCOOL", "Controllo effettuato", "FLAG_ALCOOL"));
    campi->addRow(QStringLiteral("Esito"), Combo(alcool, Ds, "cbFLAG_ESITO_ALCOOL", "FLAG_ESITO_ALCOOL", EsitiControllo));
    griglia->addWidget(alcool, 3, 1);
    for (QComboBox* esito : esami->findChildren<QComboBox*>())
        RifiutaTrascinamenti(esito);
    colonna->addWidget(esami, 1);

    // The chemical substances and the specialist exams: kept, never shown.
    CreaListeNascoste();
    // Laid out and bound, but hidden and disabled, so they take no input and no focus.
    for (QGroupBox* nascosto : {pnlEsamiLaboratorio, pnlEsamiLaboratorioSpecialistici}) {
        colonna->addWidget(nascosto);
        nascosto->hide();
        nascosto->setEnabled(false);
    }
    // FPannelliVisita holds the page header, the surveillance programme and the two hidden lists.
    FPannelliVisita = {IntestazionePagina(tsAccertamenti), pnlProgrammaSorveglianza, pnlEsamiLaboratorio,
                       pnlEsamiLaboratorioSpecialistici};
}

void TfrmVisite::CreaGiudizi()
{
    QVBoxLayout* colonna = ColonnaPagina(this, tsGiudizi, IntestazioneVisita);
    // The limitation and prescription lists take the height the memos leave; the transmission
    // data sit in two columns, so that all of it fits the form's default size.
    auto* giudizio = new QGroupBox(QString::fromUtf8(" Giudizio di idoneità"), tsGiudizi);
    auto* righe = new QVBoxLayout(giudizio);
    auto* scelta = new QFormLayout;
    // Only a choice made by the user triggers cboGiudizioChange; a record loaded into the combo
    // does not change DES_GIUDIZIO.
    cboGiudizio = Combo(giudizio, Ds, "cboGiudizio", "FLAG_IDONEITA", Giudizi);
    connect(cboGiudizio, &QComboBox::activated, this, &TfrmVisite::cboGiudizioChange);
    scelta->addRow(QStringLiteral("Giudizio"), cboGiudizio);
    righe->addLayout(scelta);
    auto* affiancate = new QHBoxLayout;
    // CreaListeGiudizio makes pnlLimitazioni, pnlPrescrizioni and their detail panels, which are
    // used later in this method.
    CreaListeGiudizio(giudizio);
    for (QGroupBox* lista : {pnlLimitazioni, pnlPrescrizioni})
        affiancate->addWidget(lista);
    righe->addLayout(affiancate, 1);
    // The lists take the place of the free texts, which stay in the record.
    for (const auto& [nome, campo] : {std::pair{"MemoPrescrizioni", "PRESCRIZIONI_IDONEITA"}, {"MemoLimitazioni", "LIMITAZIONI_IDONEITA"}})
        NuovoMemo(giudizio, Ds, nome, campo)->hide();
    auto* note = new QHBoxLayout;
    for (const auto& [etichetta, nome, campo] : {std::tuple{"Osservazioni", "MemoOsservazioni", "OSSERVAZIONI_IDONEITA"},
                                                 {"Note giudizio", "MemoNoteGiudizio", "NOTE_IDONEITA"}}) {
        auto* riga = new QFormLayout;
        riga->addRow(QString::fromLatin1(etichetta), NuovoMemo(giudizio, Ds, nome, campo));
        note->addLayout(riga, 1);
    }
    righe->addLayout(note);
    colonna->addWidget(giudizio, 1);

    auto* trasmissione = new QGroupBox(QStringLiteral(" Trasmissione"), tsGiudizi);
    auto* colonne = new QHBoxLayout(trasmissione);
    auto* date = new QFormLayout;
    date->addRow(QStringLiteral("Data"), Data(trasmissione, Ds, "eDATATRASMISSIONE", "DATATRASMISSIONE"));
    date->addRow(QStringLiteral("Mezzo"), NuovoEdit(trasmissione, Ds, "MEZZOTRASMISSIONE"));
    date->addRow(QStringLiteral("Prossima visita"), Data(trasmissione, Ds, "eDATAPROSSIMAVISITA", "DATAPROSSIMAVISITA"));
    date->addRow(QString(),
                 Spunta(trasmissione, Ds, "cbFLAG_CONTEGGIA_RELAZIONE", "Conteggia nella relazione", "FLAG_CONTEGGIA_RELAZIONE"));
    colonne->addLayout(date, 1);
    // Each flag beside its text.
    auto* esiti = new QGridLayout;
    int riga = 0;
    // Each pass fills one grid row: label, checkbox and memo. riga++ on the memo moves the next
    // pass to the following row.
    for (const auto& [testo, nomeSpunta, domanda, flag, nomeMemo, campo] :
         {std::tuple{"Referto", "cbFLAG_REFERTO", "Referto?", "FLAG_REFERTO", "MemoReferto", "REFERTO"},
          {"Denuncia", "cbFLAG_DENUNCIA", "Denuncia?", "FLAG_DENUNCIA", "MemoDenuncia", "DENUNCIA"}}) {
        esiti->addWidget(new QLabel(QString::fromLatin1(testo), trasmissione), riga, 0, Qt::AlignTop);
        esiti->addWidget(Spunta(trasmissione, Ds, nomeSpunta, domanda, flag), riga, 1, Qt::AlignTop);
        esiti->addWidget(NuovoMemo(trasmissione, Ds, nomeMemo, campo), riga++, 2);
    }
    // Column 2, the memos, takes all spare width; the label and checkbox stay at their natural
    // size.
    esiti->setColumnStretch(2, 1);
    colonne->addLayout(esiti, 1);
    colonna->addWidget(trasmissione);
    // The lists' details take the height their panels have; the other memos stay low, though not
    // below what shows their scroll bar whole.
    for (QPlainTextEdit* memo : tsGiudizi->findChildren<QPlainTextEdit*>())
        if (!pnlDettaglioLimitazione->isAncestorOf(memo) && !pnlDettaglioPrescrizione->isAncestorOf(memo))
            memo->setMaximumHeight(std::max(60, memo->minimumSizeHint().height()));
}

void TfrmVisite::CreaNote()
{
    QVBoxLayout* colonna = ColonnaPagina(this, tsNote, IntestazioneVisita);
    QFormLayout* campi = nullptr;
    QGroupBox* note = NuovoGruppo(tsNote, " Note", campi);
    campi->addRow(QStringLiteral("Note brevi"), NuovoEdit(note, Ds, "NOTEBREVI"));
    campi->addRow(QStringLiteral("Note estese"), NuovoMemo(note, Ds, "MemoNote", "NOTE"));
    colonna->addWidget(note, 1);
}

void TfrmVisite::CreaEsami()
{
    QVBoxLayout* colonna = ColonnaPagina(this, tsEsami, IntestazioneVisita);
    btnTrovaEsami = NuovoPulsante(tsEsami, "btnTrovaEsami", "Trova esami necessari");
    colonna->addWidget(btnTrovaEsami, 0, Qt::AlignLeft);
    auto* corpo = new QWidget(tsEsami);
    auto* affiancati = new QHBoxLayout(corpo);
    affiancati->setContentsMargins(0, 0, 0, 0);
    auto* effettuati = new QGroupBox(QStringLiteral(" Esami effettuati"), corpo);
    auto* elenco = new QVBoxLayout(effettuati);
    // The exams done are listed by DES_ESAME alone; the other fields show in the detail panel
    // beside the list.
    GrigliaDettEsami = NuovaGriglia(effettuati, "GrigliaDettEsami", DsVisiteEsami);
    ColonneGriglia(*GrigliaDettEsami, {QStringLiteral("DES_ESAME")});
    ImpostaGriglie({GrigliaDettEsami});
    elenco->addWidget(GrigliaDettEsami);
    affiancati->addWidget(effettuati, 1);
    // Creates pnlDettaglioEsame and btnInfoEsame, which are used right after.
    CreaDettaglioEsame(corpo);
    affiancati->addWidget(pnlDettaglioEsame, 1);
    colonna->addWidget(corpo, 1);
    for (QToolButton* b : {btnInfoEsame, btnTrovaEsami})
        connect(b, &QToolButton::clicked, this, [this, b] { btnInfoEsameClick(b); });
}

void TfrmVisite::CreaInfoEsami()
{
    // A separate tool window, hidden until shown. Its fields read from
    // DsAziendeLavorVisiteEsamiCtrl, not from the visit.
    fltWinInfoEsami = new QWidget(this, Qt::Tool);
    fltWinInfoEsami->setObjectName(QStringLiteral("fltWinInfoEsami"));
    fltWinInfoEsami->setWindowTitle(QStringLiteral("Informazioni esame"));
    auto* campi = new QFormLayout(fltWinInfoEsami);
    const std::pair<const char*, const char*> righe[] = {
        {"Data ultima visita", "ULTIMAVISITA"}, {"GG trascorsi", "GIORNITRASCORSI"},
        {"Data prossima visita", "PROSSIMAVISITA"}, {"GG ritardo", "GIORNIRITARDO"},
        {"Informazioni", "INFORMAZIONI"}, {"Frequenza esame", "FREQUENZAPERIODICITA"},
    };
    for (const auto& [etichetta, campo] : righe)
        campi->addRow(QString::fromUtf8(etichetta), new FieldPanel(DsAziendeLavorVisiteEsamiCtrl, QLatin1String(campo), fltWinInfoEsami));
    campi->addRow(QString::fromUtf8("Periodicità esame"), NuovaPeriodicita(fltWinInfoEsami, DsAziendeLavorVisiteEsamiCtrl, "TIPOPERIODICITA"));
    fltWinInfoEsami->hide();
    // Each move in VisiteEsami calls ParametriInfoEsami, so the window's data follow the current
    // exam.
    connect(VisiteEsami, &AbstractDataset::scrolled, this, &TfrmVisite::ParametriInfoEsami);
}

void TfrmVisite::CreaMenu()
{
    mnuModelli = new QMenu(QStringLiteral("Modelli"), pupStampa);
    mnuModelli->setObjectName(QStringLiteral("mnuModelli"));
    // With an empty print menu, value(0) is null and Qt appends the submenu and separator instead
    // of inserting them before an entry.
    QAction* primaVoce = pupStampa->actions().value(0);
    pupStampa->insertMenu(primaVoce, mnuModelli);
    pupStampa->insertSeparator(primaVoce);
    mnuStampaCongedoParentale = mnuModelli->addAction(QStringLiteral("Congedo Parentale"));
    mnuStampaCongedoParentale->setObjectName(QStringLiteral("mnuStampaCongedoParentale"));
    QMenu* singola = mnuModelli->addMenu(QStringLiteral("Stampa singola"));
    QMenu* multipla = mnuModelli->addMenu(QStringLiteral("Stampa multipla"));
    // Each document goes into both submenus; the object name of the copy in "Stampa multipla" ends
    // in "Multipla".
    for (const auto& [nome, voce] : DocumentiSingoli) {
        singola->addAction(QString::fromUtf8(voce))->setObjectName(QString::fromLatin1(nome));
        multipla->addAction(QString::fromUtf8(voce))->setObjectName(QString::fromLatin1(nome) + QStringLiteral("Multipla"));
    }
    // Each submenu holds only the actions just added, in DocumentiSingoli order, so index 0 is the
    // company version and index 1 the worker version.
    mnuStampaIdoneitaAzienda = singola->actions().value(0);
    mnuStampaIdoneitaLavoratore = singola->actions().value(1);
    mnuStampaIdoneitaAziendaMultipla = multipla->actions().value(0);
    mnuStampaIdoneitaLavoratoreMultipla = multipla->actions().value(1);
    // The parental leave model and the two single fitness prints share one handler, which receives
    // the action that was triggered.
    for (QAction* a : {mnuStampaCongedoParentale, mnuStampaIdoneitaAzienda, mnuStampaIdoneitaLavoratore})
        connect(a, &QAction::triggered, this, [this, a] { mnuStampaCongedoParentaleClick(a); });
    for (QAction* a : {mnuStampaIdoneitaAziendaMultipla, mnuStampaIdoneitaLavoratoreMultipla})
        connect(a, &QAction::triggered, this, [this, a] { mnuStampaIdoneitaAziendaMultiplaClick(a); });

    // Adds an entry to the base form's actions menu and names it, so the click handlers can
    // compare the sender with these members.
    auto voce = [this](const char* nome, const char* testo) {
        QAction* a = pupAzioniBase->addAction(QString::fromUtf8(testo));
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    mnuApriLavoratore = voce("mnuApriLavoratore", "Apri lavoratore");
    mnuApriMansioneAzienda = voce("mnuApriMansioneAzienda", "Apri mansione aziendale");
    mnuApriMansioneGenerica = voce("mnuApriMansioneGenerica", "Apri mansione generica");
    mnuCopiaVisita = voce("mnuCopiaVisita", "Copia visita");
    mnuCopiaTutteVisite = voce("mnuCopiaTutteVisite", "Copia tutte le visite");
    for (QAction* a : {mnuApriLavoratore, mnuApriMansioneAzienda, mnuApriMansioneGenerica})
        connect(a, &QAction::triggered, this, [this, a] { mnuApriLavoratoreClick(a); });
    for (QAction* a : {mnuCopiaVisita, mnuCopiaTutteVisite})
        connect(a, &QAction::triggered, this, [this, a] { mnuCopiaVisitaClick(a); });
}

// ---- Creation --------------------------------------------------------------------------------------

void TfrmVisite::FormCreate()
{
    TfrmBasePageC::FormCreate();
    // The lookups are read by their combos when first shown.
    for (const auto& [q, campo] : {std::pair{Lavoratori, "NOMINATIVO"}, {Esami, "DESCRIZIONE"}, {SostanzeChimiche, "DESCRIZIONE"},
                                   {EsamiSpecialistici, "DESCRIZIONE"}, {Limitazioni, "DESCRIZIONE"}, {Prescrizioni, "DESCRIZIONE"}})
        q->whenFieldsReady(this, [q, campo] { q->fieldByName(QLatin1String(campo))->upperCase = true; });
    // An empty string in DES_TIPOLOGIA_UTENTE, as chosen by the combo's first entry, is stored as
    // null.
    Query->fieldByName(QStringLiteral("DES_TIPOLOGIA_UTENTE"))->blankAsNull = true;
    auto etichetta = [](Dataset* q, const char* campo, const char* testo) {
        // findField tolerates a field the query lacks: a missing label is skipped and no error is
        // raised.
        if (Field* f = q->findField(QLatin1String(campo)))
            f->displayLabel = QString::fromUtf8(testo);
    };
    etichetta(Query, "CODICE", "N°");
    etichetta(Query, "DATA", "Data");
    etichetta(Query, "DES_LAVORATORE", "Lavoratore");
    etichetta(Query, "DES_MANSIONE", "Mansione");
    etichetta(Query, "DES_TIPOVISITA", "Tipo visita");
    etichetta(Query, "NOTEBREVI", "Note brevi");
    etichetta(Query, "PESO", "Peso (kg)");
    etichetta(Query, "ALTEZZA", "Altezza (cm)");
    // The lists open with their pages.
    for (const auto& [q, campo, testo] :
         {std::tuple{VisiteEsami, "DES_ESAME", "Esame"}, {VisiteLimitazioni, "DES_LIMITAZIONE", "Limitazione"},
          {VisitePrescrizioni, "DES_PRESCRIZIONE", "Prescrizione"}, {VisiteSostanzeChimiche, "DES_SOSTANZA_CHIMICA", "Sostanza chimica"},
          {VisiteEsamiSpecialistici, "DES_ESAME_SPECIALISTICO", "Esame specialistico"}})
        q->whenFieldsReady(this, [etichetta, q, campo, testo] { etichetta(q, campo, testo); });
    ColonneGriglia(*Griglia, {QStringLiteral("CODICE"), QStringLiteral("DATA"), QStringLiteral("DES_LAVORATORE"), QStringLiteral("NOTEBREVI")});
    // Section 2 is DES_LAVORATORE among the four columns just set, so the worker name takes the
    // spare width.
    Griglia->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    CaricaGriglia(*Griglia, NomeFileGriglia());

    // The duties lookup is registered under both the company duties table and the general duties
    // table.
    RegistraQueries({AziendeMansioni}, {TTabella::AziendeMansioni, TTabella::Mansioni});
    RegistraQuery(Lavoratori, TTabella::AziendeLavoratori);
    for (const TListaVisita& lista : std::as_const(FListe)) {
        // For each list, both the visit's rows and its catalogue are registered under the list's
        // table number.
        RegistraQuery(lista.Query, lista.Tipo);
        RegistraQuery(lista.Catalogo, lista.Tipo);
    }
    // Applies the rules to the controls that exist so far, normally the details page; other pages
    // apply them when they are built.
    DsDataChange();
}

// ---- Base operations -------------------------------------------------------------------------------

DataSource* TfrmVisite::DataSourceAttivo()
{
    const int pagina = PageC->currentIndex();
    // At index 5, an edited limitation takes precedence over an edited prescription, and neither
    // being edited gives Ds. For example, a prescription in edit with limitations browsing returns
    // DsVisitePrescrizioni. Index 7 gives the exams, a higher index gives nullptr, and any lower
    // one gives Ds.
    if (pagina == 5) {
        if (InModifica(DsVisiteLimitazioni))
            return DsVisiteLimitazioni;
        return InModifica(DsVisitePrescrizioni) ? DsVisitePrescrizioni : Ds;
    }
    if (pagina == 7)
        return DsVisiteEsami;
    return pagina > 7 ? nullptr : Ds;
}

bool TfrmVisite::ElencoDataSource(TDSrcArray& Elenco)
{
    // The base class's sources come first; the five list sources are appended after them.
    TfrmBasePageC::ElencoDataSource(Elenco);
    Elenco << DsVisiteEsami << DsVisiteSostanzeChimiche << DsVisiteEsamiSpecialistici << DsVisiteLimitazioni
           << DsVisitePrescrizioni;
    return true;
}

QWidget* TfrmVisite::PrimoControllo()
{
    // The visit date is the first control to take focus.
    return eDataVisita;
}

AbstractDataset* TfrmVisite::DatasetStampa()
{
    // The print works on a copy of the query's rows in qryStampa.
    return CopiaPerStampa(*Query, *qryStampa);
}

QString TfrmVisite::TitoloStampa()
{
    const QString titolo = TfrmBasePageC::TitoloStampa();
    // A non-empty base title wins; otherwise the title is "Azienda: " plus the company's name, a
    // CRLF, and the list name.
    return !titolo.isEmpty() ? titolo
                             : QStringLiteral("Azienda: ") + GetMaster()->GetRagioneSocialeAzienda()
                                   + QStringLiteral("\r\nElenco visite lavoratori");
}

QString TfrmVisite::CampiStampaTabellare()
{
    const QString campi = TfrmBasePageC::CampiStampaTabellare();
    // CRLF-separated column lines in the form label|FIELD|letter|width. DES_TIPOVISITA is the text
    // that cboMotivazioneChange keeps up to date.
    return !campi.isEmpty() ? campi
                            : QStringLiteral("Data visita|DATA|C|80\r\nLavoratore|DES_LAVORATORE|L|200\r\n"
                                             "Tipo visita|DES_TIPOVISITA|C|100\r\nNote|NOTEBREVI|L|160");
}

QString TfrmVisite::CampiStampaDettagli()
{
    const QString campi = TfrmBasePageC::CampiStampaDettagli();
    // The same columns as the tabular print, with wider widths for the detail layout.
    return !campi.isEmpty() ? campi
                            : QStringLiteral("Data visita|DATA|C|100\r\nLavoratore|DES_LAVORATORE|L|300\r\n"
                                             "Tipo visita|DES_TIPOVISITA|C|120\r\nNote|NOTEBREVI|L|500");
}

// ---- Visit rules -----------------------------------------------------------------------------------

QString TfrmVisite::DesTipoVisita(int TipoVisita, int Motivazione, const QString& TestoMotivazione, const QString& Richiesta)
{
    // TipoVisita is the radio id, so -1 (no button checked) falls to "-". For type 2, reason index
    // 1 ("Cambio mansione") gives "per cambio mansione". Reasons 2 and 5 give the lower-cased
    // reason followed directly by the Richiesta text.
    switch (TipoVisita) {
    case 0: return QStringLiteral("preventiva");
    case 1: return QStringLiteral("periodica");
    case 2:
        // "Su richiesta" and the drugs check name who asked right after the reason.
        if (Motivazione == 2 || Motivazione == 5)
            return TestoMotivazione.toLower() + Richiesta;
        return QStringLiteral("per ") + TestoMotivazione.toLower();
    default: return QStringLiteral("-");
    }
}

void TfrmVisite::DsDataChange()
{
    // A visit being inserted has a record also before the list has any row.
    const bool aperta = Query->isOpen() && (Query->recNo() >= 0 || Query->isModifying());
    // An empty tipo, with no visit shown, matches neither "P" nor "A", so the controls fall back
    // to the non-preventive, non-"altro" layout.
    const QString tipo = aperta ? Query->fieldByName(QStringLiteral("FLAG_PREVENTIVA"))->asString() : QString();
    const QString motivo = aperta ? Query->fieldByName(QStringLiteral("FLAG_MOTIVAZIONE"))->asString() : QString();
    const DatasetState stato = Ds->state();
    // In search every control takes its criterion.
    const bool ricerca = stato == DatasetState::Search;
    // Search counts as writing, so the enable checks below let every control take its criterion.
    const bool scrittura = stato == DatasetState::Edit || stato == DatasetState::Insert || ricerca;
    const bool preventiva = tipo == QLatin1String("P");
    const bool altro = tipo == QLatin1String("A");

    // Pages not made yet take the rules when they are.
    if (eRichiesta) {
        // Request text is editable only while writing a type "A" visit, or in search. For example,
        // while editing a periodic ("E") visit it stays read-only.
        eRichiesta->setReadOnly(!scrittura || !(altro || ricerca));
        // The reason combo is enabled only while writing a type "A" visit, or in search.
        cboMotivazione->setEnabled(scrittura && (altro || ricerca));
        lblMansione->setText(preventiva ? QStringLiteral("Nuova mansione") : QStringLiteral("Mansione"));
        // For a preventive visit the DPI notes are read-only even while editing, unless in search;
        // Piatto makes them look flat when preventive.
        NoteDPI->setReadOnly(!scrittura || (preventiva && !ricerca));
        Piatto(NoteDPI, preventiva);
        // The user type is enabled only while writing a type "A" visit whose reason is "D"
        // (drugs), or in search.
        cboTipologiaUtente->setEnabled(scrittura && ((altro && motivo == QLatin1String("D")) || ricerca));
    }
    if (MemoAnamnesiPersonale) {
        // The personal history is editable only for a preventive visit (or in search) and looks
        // flat otherwise, the opposite of the DPI notes.
        MemoAnamnesiPersonale->setReadOnly(!scrittura || (!preventiva && !ricerca));
        Piatto(MemoAnamnesiPersonale, !preventiva);
        // Exactly one of the two history panels is open: the work-history panel for a preventive
        // visit, the intercurrent panel otherwise.
        Apri(pnlAnamnesiLavorativa, preventiva);
        Apri(pnlAnamnesiIntercorrente, !preventiva);
    }
    if (pnlProgrammaSorveglianza)
        Apri(pnlProgrammaSorveglianza, preventiva);
}

void TfrmVisite::cboMotivazioneChange()
{
    // Nothing is written while browsing, so a click on a radio button or the combo outside editing
    // does not dirty the record.
    if (!InScrittura(Ds))
        return;
    // The text is built from the controls' current state: the radio id, the combo's index and
    // text, and the request already in the record.
    Query->fieldByName(QStringLiteral("DES_TIPOVISITA"))
        ->setValue(DesTipoVisita(rgTipoVisitaPulsanti->checkedId(), cboMotivazione->currentIndex(), cboMotivazione->currentText(),
                                 Query->fieldByName(QStringLiteral("DES_RICHIESTA"))->asString()));
}

void TfrmVisite::cboGiudizioChange()
{
    // The stored text is the combo's visible text, as listed in Giudizi.
    if (InScrittura(Ds))
        Query->fieldByName(QStringLiteral("DES_GIUDIZIO"))->setValue(cboGiudizio->currentText());
}

void TfrmVisite::QueryNewRecord()
{
    auto valore = [this](const char* campo, const QVariant& v) { Query->fieldByName(QLatin1String(campo))->setValue(v); };
    valore("DATA", QDate::currentDate());
    // A new visit starts as periodic ("E"), with reason "S" (Su richiesta), the "N" flags cleared,
    // and the visit counted in the report ("S").
    valore("FLAG_PREVENTIVA", QStringLiteral("E"));
    valore("FLAG_MOTIVAZIONE", QStringLiteral("S"));
    for (const char* campo : {"FLAG_PERIODICA", "FLAG_ALLEGATO8AB", "FLAG_ALLEGATO8AB_POSITIVO", "FLAG_ALCOOL"})
        valore(campo, QStringLiteral("N"));
    valore("FLAG_CONTEGGIA_RELAZIONE", QStringLiteral("S"));
}

void TfrmVisite::QueryAfterPost(DatasetState Stato)
{
    TfrmBasePageC::QueryAfterPost(Stato);
    // What the archive derived from the saved visit (worker, duty and department texts, exams).
    // The post read the visit again already: the rows shown are read again by their keys, in
    // place, instead of running the whole list again.
    Query->invalidateRows();
    // The exam rows follow the saved visit, so they are read again as well.
    AggiornaEsami();
}

void TfrmVisite::AggiornaEsami()
{
    // A closed exam list has not been shown yet and will be read when its page opens.
    if (!VisiteEsami->isOpen())
        return;
    // The current exam's bookmark is taken before the refresh and used to return to the same exam
    // afterwards.
    const QVariantList esame = VisiteEsami->bookmark();
    VisiteEsami->refresh();
    VisiteEsami->first();
    VisiteEsami->gotoBookmark(esame);
}

bool TfrmVisite::PageCChanging()
{
    // The same check that ControllaCambioPagina uses to allow or stop a page change.
    return NessunaModifica();
}

void TfrmVisite::PageCChange()
{
    ImpostaBarrePagina();
}

void TfrmVisite::btnRicercaLikeClick(QObject* Sender)
{
    // The unlink button is routed here by its click connection.
    if (Sender == btnScollega) {
        Scollega();
        return;
    }
    for (const TListaVisita& lista : std::as_const(FListe)) {
        // The null check keeps a list with no such button from matching a null sender.
        if (lista.Nuovo && Sender == lista.Nuovo) {
            NuovoInLookup(lista.Tipo, *lista.Lookup, *lista.Sorgente);
            return;
        }
        if (lista.Importa && Sender == lista.Importa) {
            // GetFormZoom can return null, in which case the click does nothing.
            if (QWidget* zoom = GetMaster()->GetFormZoom(lista.Tipo)) {
                zoom->show();
                zoom->raise();
                zoom->activateWindow();
            }
            return;
        }
    }
    // Any sender not matched here is handled by the base form's search.
    TfrmBasePageC::btnRicercaLikeClick(Sender);
}

void TfrmVisite::Scollega()
{
    // With no visit there is nothing to unlink, and the question is not asked.
    if (!Query->isOpen() || Query->isEmpty())
        return;
    if (UiServices::instance().question(QStringLiteral("Procedo a scollegare la visita selezionata dalla relazione di riferimento?"),
                                        UiButton::Ok | UiButton::Cancel)
        != UiButton::Ok)
        return;
    // The visit is put in edit only if it is browsing, and the two fields are cleared. Nothing is
    // posted here: the unlink is saved when the user posts the visit.
    if (Query->state() == DatasetState::Browse)
        Query->edit();
    Query->fieldByName(QStringLiteral("ANNORELAZIONE"))->clear();
    Query->fieldByName(QStringLiteral("C_RELAZIONE"))->clear();
}

// ---- Open related archives ------------------------------------------------------------------------

void TfrmVisite::mnuApriLavoratoreClick(QObject* Sender)
{
    // The keys are read from the current visit, so there must be one.
    if (!Query->isOpen() || Query->isEmpty())
        return;
    TfrmMasterBASE* master = GetMaster();
    const QString sigla = Query->fieldByName(QStringLiteral("SIGLAAZIENDA"))->asString();
    const int mansione = int(Query->fieldByName(QStringLiteral("C_MANSIONE"))->asInteger());
    if (Sender == mnuApriLavoratore) {
        // When the form is not open it is opened through its master menu entry, so FormAperto is
        // asked again afterwards for the form that entry created.
        if (!FormAperto<TfrmLavoratori>(master))
            ApriCorrelato(QStringLiteral("Lavoratori"));
        PosizionaLavoratore(FormAperto<TfrmLavoratori>(master), sigla,
                            int(Query->fieldByName(QStringLiteral("C_LAVORATORE"))->asInteger()));
    } else if (Sender == mnuApriMansioneAzienda) {
        if (!FormAperto<TfrmMansioniAzienda>(master))
            ApriCorrelato(QStringLiteral("Mansioni / Rischi / Esami"));
        PosizionaMansioneAzienda(FormAperto<TfrmMansioniAzienda>(master), sigla, mansione);
    } else if (Sender == mnuApriMansioneGenerica) {
        if (!FormAperto<TfrmMansioni>(master))
            ApriCorrelato(QStringLiteral("Mansioni"));
        PosizionaMansione(FormAperto<TfrmMansioni>(master), mansione);
    }
}

void TfrmVisite::ApriCorrelato(const QString& Voce)
{
    // The menu entry is found by its text; with no entry of that text nothing is opened.
    if (QAction* voce = GetMaster()->TrovaVoceMenu(Voce))
        voce->trigger();
}

void PosizionaVisita(TfrmVisite* Form, const QString& SiglaAzienda, int Codice)
{
    // The key names are joined by ';' and the values are passed in the same order: company first,
    // then visit number.
    PosizionaScheda(Form, QStringLiteral("SIGLAAZIENDA;CODICE"), {SiglaAzienda, Codice});
}

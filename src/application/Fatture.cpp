/*
 * The invoices form lists one year's invoices in Query, which is tied to the master's year. A
 * details page edits one invoice's header, client, notes and accounts, and a lines page edits its
 * FATTURE_DETT rows through a grid and a panel with lookups. The lines follow the current invoice
 * through master links on ANNO and NUMERO, and after a line is stored both the header and the
 * lines are read again. The details and lines pages are built only when first shown, so their
 * widgets and GrigliaDett stay null until then. A new invoice takes its number from
 * FATTURE_TROVA_NUMERO, a save must pass the date check, and a duplicate number is explained by
 * Query's error handler. A numbering-check panel sits in the status bar and is moved and sized by
 * SeguiPannelloNumerazione whenever eventFilter sees a change.
 */
#include "Fatture.h"

#include "Aziende.h"
#include "ErroriArchivio.h"
#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "GestioneFinestre.h"
#include "GestioneGriglie.h"
#include "Master.h"
#include "RTFReport.h"
#include "ScPanel.h"
#include "VerificaNumerazione.h"
#include "core/SqlText.h"
#include "core/UiServices.h"
#include "core/WallClock.h"
#include "db/DataSource.h"
#include "db/DbTransaction.h"
#include "db/fb/Error.h"
#include "db/fb/Statement.h"
#include "db/ui/CheckBoxBinder.h"
#include "db/ui/DateEditBinder.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"
#include "db/ui/LineEditBinder.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"
#include "db/ui/LookupComboDelegate.h"
#include "db/ui/MemoBinder.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// Shown by QueryBeforePost when DataFatturaValida refuses the date; its lines are split with CR
// LF.
const char* const MessaggioData = "Errore nella data inserita. \r\nLa data deve appartenere all'anno corrente, \r\n"
                                  "oppure compresa tra le date della fattura precedente e della successiva.";

// What a line's description and VAT code lookups write into it, beside and in the grid.
const QStringList ChiaveDescrizione = {QStringLiteral("CODICE=C_DESCRIZIONE")};
// In each pair the field of the lookup's table stands left of '=' and the line's field right, as
// the drop handler also reads CODICE, DESCRIZIONE and DESCRIZIONE_ESTESA from a description row.
const QStringList DescrizioniDescrizione = {QStringLiteral("DESCRIZIONE=DES_DESCRIZIONE"),
                                            QStringLiteral("DESCRIZIONE_ESTESA=DES_DESCRIZIONE_ESTESA")};
const QStringList ChiaveCodiceIVA = {QStringLiteral("CODICE=C_CODICE_IVA")};
// The header's VAT lookup in CreaDettagli uses the same pairs inline, so VALORE lands in
// ALIQUOTAIVA on both the invoice and its lines.
const QStringList DescrizioniCodiceIVA = {QStringLiteral("DESCRIZIONE=DES_CODICE_IVA"), QStringLiteral("VALORE=ALIQUOTAIVA")};

// A read-only view of a field, named "p" + the field.
FieldPanel* Valore(QWidget* Parent, DataSource* Sorgente, const char* Campo)
{
    // The name is "p" plus the field, e.g. "pNUMERO" for NUMERO; the panel is owned by Parent
    // through Qt's parent chain.
    auto* p = new FieldPanel(Sorgente, QLatin1String(Campo), Parent);
    p->setObjectName(QStringLiteral("p") + QLatin1String(Campo));
    return p;
}

// Labelled read-only views of fields, one a row.
void Valori(QFormLayout& Campi, QWidget* Parent, DataSource* Sorgente, std::initializer_list<std::pair<const char*, const char*>> Righe)
{
    // Each pair is the label, then the field; labels are read as UTF-8 so accented letters
    // survive.
    for (const auto& [etichetta, campo] : Righe)
        Campi.addRow(QString::fromUtf8(etichetta), Valore(Parent, Sorgente, campo));
}

// Two fields on one row of a form's column, the second after its own label.
QWidget* Coppia(QWidget* Parent, QWidget* Primo, const QString& Etichetta, QWidget* Secondo)
{
    // The row widget takes ownership of both fields and the label, whatever parent they were made
    // with.
    auto* riga = new QWidget(Parent);
    auto* disposizione = new QHBoxLayout(riga);
    disposizione->setContentsMargins(0, 0, 0, 0);
    auto* etichetta = new QLabel(Etichetta, riga);
    // The label's mnemonic moves focus to the second field.
    etichetta->setBuddy(Secondo);
    // The label gets stretch 0 and each field gets stretch 1, so the two fields share the width
    // equally and the label keeps its natural width.
    for (QWidget* w : {Primo, static_cast<QWidget*>(etichetta), Secondo}) {
        w->setParent(riga);
        disposizione->addWidget(w, w == etichetta ? 0 : 1);
    }
    return riga;
}

// Writes the same value into every named field of Dati; each name must exist, as fieldByName's
// result is used directly.
void Predefiniti(Dataset& Dati, std::initializer_list<const char*> Campi, const QVariant& Valore)
{
    for (const char* campo : Campi)
        Dati.fieldByName(QLatin1String(campo))->setValue(Valore);
}

// The one value a statement of the invoices answers for the year and number; null when none.
QVariant Leggi(DbTransaction& Tran, const QString& Sql, const QVariant& Anno, const QVariant& Numero)
{
    // Runs on the form's transaction and binds both ANNO and NUMERO, so Sql must use both
    // parameters. Only the first column of the first row is read. A MAX or MIN query always yields
    // a row, whose value is null when nothing matches, which is why callers test isNull.
    fb::Statement st(Tran.handle(), Sql);
    st.setParam(QStringLiteral("ANNO"), Anno);
    st.setParam(QStringLiteral("NUMERO"), Numero);
    st.execute();
    return st.fetch() ? st.value(0) : QVariant();
}

} // namespace

TfrmFatture::TfrmFatture(QWidget* parent) : TfrmBasePageC(parent)
{
    setObjectName(QStringLiteral("frmFatture"));
    setWindowTitle(QStringLiteral("Archivio Fatture"));
    // The lines' page holds the grid, the service being typed and the totals side by side; the
    // form grows by the numbering panel's room while it shows.
    resize(900, 640);
    TfrmMasterBASE* master = GetMaster();

    // The list is FATTURE opened FOR UPDATE, and the master links keep it on the year selected in
    // the master's DsAnni.
    Query->setSql(QStringLiteral("SELECT * FROM\nFATTURE\nFOR UPDATE"));
    Query->setMasterSource(master->DsAnni);
    Query->setMasterLinks({QStringLiteral("ANNO=ANNI.ANNO")});
    Query->setOrderingItems(VociOrdinamento(
        {QStringLiteral("DATA"), QStringLiteral("NUMERO"), QStringLiteral("DES_RAGIONESOCIALE"), QStringLiteral("DES_COMUNE"),
         QStringLiteral("TOTALE"), QStringLiteral("SALDO"), QStringLiteral("NOTEBREVI"), QStringLiteral("INCASSO"),
         QStringLiteral("SCONTO"), QStringLiteral("TOTALEIVATO"), QStringLiteral("FLAG_PAGATO")}));
    // Ordering items count from 1, as the one-item lists below select 1, so 2 starts the list
    // ordered by NUMERO.
    Query->setOrderingItemNo(2);

    // Makes a dataset on the form's transaction, owned by the form. When an ordering field is
    // given, it becomes the only ordering and is selected.
    auto query = [this](const char* nome, const char* sql, const char* ordine = nullptr) {
        auto* q = new Dataset(QString::fromLatin1(nome), Tran, QString::fromLatin1(sql), this);
        if (ordine) {
            q->setOrderingItems(VociOrdinamento({QString::fromLatin1(ordine)}));
            q->setOrderingItemNo(1);
        }
        return q;
    };
    // The invoice's lines: they follow the current invoice by year and number, and new lines take
    // CODICE from the generator GEN_FATTURE_DETT.
    FattureDett = query("FattureDett", "SELECT * FROM\nFATTURE_DETT\nFOR UPDATE");
    FattureDett->setMasterSource(Ds);
    FattureDett->setMasterLinks({QStringLiteral("ANNO=FATTURE.ANNO"), QStringLiteral("NUMERO=FATTURE.NUMERO")});
    FattureDett->setGeneratorLinks({QStringLiteral("CODICE=GEN_FATTURE_DETT")});
    FattureDett->setOrderingItems(VociOrdinamento({QStringLiteral("DES_DESCRIZIONE"), QStringLiteral("IMPORTO"), QStringLiteral("CODICE")}));
    // Item 3 is CODICE, so lines start in the order they were created.
    FattureDett->setOrderingItemNo(3);
    FattureDett->setErrorHandler(GestoreErrori(FattureDett));
    DsDett = new DataSource(FattureDett, this);
    DsDett->setObjectName(QStringLiteral("DsDett"));

    Aziende = query("Aziende", "SELECT * FROM AZIENDE", "SIGLAUTENTE");
    DsAziende = new DataSource(Aziende, this);
    DsAziende->setObjectName(QStringLiteral("DsAziende"));
    CondizioniPagamento = query("CondizioniPagamento", "SELECT * FROM CONDIZIONI_PAGAMENTO", "DESCRIZIONE");
    CodiciIVA = query("CodiciIVA", "SELECT * FROM CODICI_IVA", "DESCRIZIONE");
    Descrizioni = query("Descrizioni", "SELECT * FROM DESCRIZIONI", "DESCRIZIONE");
    // A second dataset on CODICI_IVA for the lines, so the line lookups move their own cursor
    // apart from the header's CodiciIVA.
    CodiciIVADett = query("CodiciIVADett", "SELECT * FROM CODICI_IVA", "DESCRIZIONE");
    ValoriDefault = query("ValoriDefault", "SELECT * FROM VALORIDEFAULT");
    // A selectable procedure taking the year; QueryNewRecord reads its NUMERO as the proposed
    // number.
    FattureTrovaNumero = query("FattureTrovaNumero", "SELECT * FROM FATTURE_TROVA_NUMERO (:ANNO)");
    // Starts with no statement; AggiornaTotaliFatture gives it an aggregate one built from the
    // list's before opening it.
    TotaliFatture = query("TotaliFatture", "");
    DsTotaliFatture = new DataSource(TotaliFatture, this);
    DsTotaliFatture->setObjectName(QStringLiteral("DsTotaliFatture"));

    CreaElenco();
    // The details and the lines are made, and the lines read, when their page is first shown: the
    // form opens on its list.
    tsRighe = PaginaVuota(this, "tsRighe", "&Righe");
    AllaPrimaVista(tsDettagli, [this] { CreaDettagli(); });
    AllaPrimaVista(tsRighe, [this] { CreaRighe(); });
    // DsDett is opened with the lines page, not with the form.
    ApriConPagina(tsRighe, {DsDett});

    // "Modello" goes before the print menu's first entry, with a separator after it.
    mnuStampaModello = new QAction(QStringLiteral("Modello"), pupStampa);
    mnuStampaModello->setObjectName(QStringLiteral("mnuStampaModello"));
    pupStampa->insertAction(pupStampa->actions().value(0), mnuStampaModello);
    pupStampa->insertSeparator(pupStampa->actions().value(1));
    connect(mnuStampaModello, &QAction::triggered, this, &TfrmFatture::mnuStampaModelloClick);
    // Every connection from the print button's clicked signal to this form is dropped first, so a
    // click runs only the template print.
    disconnect(btnStampa, &QToolButton::clicked, this, nullptr);
    connect(btnStampa, &QToolButton::clicked, this, &TfrmFatture::mnuStampaModelloClick);

    ControllaCambioPagina(*PageC, [this] {
        // The lines not read yet are not being changed either.
        return Ds->state() == DatasetState::Browse && !InModifica(DsDett);
    });
    // Page changes refresh the toolbars through ImpostaBarrePagina.
    connect(PageC, &QTabWidget::currentChanged, this, &TfrmFatture::PageCChange);
    connect(Query, &AbstractDataset::newRecord, this, &TfrmFatture::QueryNewRecord);
    connect(Query, &AbstractDataset::beforeDelete, this, &TfrmFatture::QueryBeforeDelete);
    // The post check calls QueryBeforePost whatever state it is given, and hands back its answer.
    Query->setPostCheck([this](DatasetState) { return QueryBeforePost(); });
    connect(FattureDett, &AbstractDataset::newRecord, this, &TfrmFatture::FattureDettNewRecord);
    connect(FattureDett, &AbstractDataset::afterPost, this, &TfrmFatture::FattureDettAfterPost);
    connect(DsDett, &DataSource::stateChanged, this, &TfrmFatture::DsDettStateChanged);
}

// ---- Pages --------------------------------------------------------------------------------------

QGroupBox* TfrmFatture::PannelloTotali(QWidget* Pagina)
{
    // Built twice, once on each of the details and lines pages; both are separate read-only groups
    // over the same Ds fields.
    QFormLayout* campi = nullptr;
    QGroupBox* totali = NuovoGruppo(Pagina, " Totali", campi);
    Valori(*campi, totali, Ds,
           {{"Imponibile", "IMPONIBILERIGHE"}, {"IVA", "IMPOSTA"}, {"Bollo", "BOLLO"}, {"Totale", "TOTALEIVATO"},
            {"Totale Fattura", "TOTALE"}, {"Ritenuta fiscale", "RITENUTA"}, {"Netto da pagare", "SALDO"}});
    return totali;
}

// One row holding three label-and-value pairs over DsTotaliFatture's sums, placed under the list
// page's grid.
void TfrmFatture::CreaElenco()
{
    QFormLayout* campi = nullptr;
    QGroupBox* totali = NuovoGruppo(tsElenco, " Totali", campi);
    totali->setObjectName(QStringLiteral("pnlTotaliElenco"));
    auto* riga = new QHBoxLayout;
    // Each pair is the totals field, then its caption.
    for (const auto& [campo, titolo] : {std::pair{"TOTTOTALE", "Tot. Totale Fatture"}, std::pair{"TOTSALDO", "Tot. Netti da pagare"},
                                        std::pair{"TOTTOTALEIVATO", "Tot. Totale"}}) {
        auto* etichetta = new QLabel(QString::fromUtf8(titolo), totali);
        riga->addWidget(etichetta);
        FieldPanel* valore = Valore(totali, DsTotaliFatture, campo);
        etichetta->setBuddy(valore);
        riga->addWidget(valore, 1);
    }
    campi->addRow(riga);
    tsElenco->layout()->addWidget(totali);
}

void TfrmFatture::CreaDettagli()
{
    QWidget* pagina = nullptr;
    QVBoxLayout* colonna = ColonnaDettagli(ScrollPanelDettagli, pagina);
    QFormLayout* campi = nullptr;

    QGroupBox* intestazione = NuovoGruppo(pagina, " Intestazione", campi);
    eDATA = new QLineEdit(intestazione);
    eDATA->setObjectName(QStringLiteral("eDATA"));
    // The date field is edited as text through a date binder on Ds's DATA.
    new DateEditBinder(eDATA, Ds, QStringLiteral("DATA"));
    campi->addRow(QStringLiteral("Data"), eDATA);
    // Out of the tab order, but the proposed number may be changed.
    eNUMERO = NuovoEdit(intestazione, Ds, "NUMERO");
    // With ClickFocus, tabbing skips the number and only a click reaches it.
    eNUMERO->setFocusPolicy(Qt::ClickFocus);
    campi->addRow(QString::fromUtf8("N°"), eNUMERO);
    LUCliente = NuovoCombo(intestazione, "LUCliente");
    // Picking a client copies its name, address, tax codes, VAT code and payment terms into the
    // invoice's own fields, matched on SIGLA = C_CLIENTE.
    auto* clienti = new LookupComboBinder(LUCliente, Ds, Aziende, QStringLiteral("RAGIONESOCIALE"), {QStringLiteral("SIGLA=C_CLIENTE")},
                          {QStringLiteral("RAGIONESOCIALE=DES_RAGIONESOCIALE"), QStringLiteral("INDIRIZZO=DES_INDIRIZZO"),
                           QStringLiteral("C_COMUNE=C_COMUNE"), QStringLiteral("DES_COMUNE=DES_COMUNE"), QStringLiteral("CAP=DES_CAP"),
                           QStringLiteral("CODICEFISCALE=CODICEFISCALE"), QStringLiteral("PARTITAIVA=PARTITAIVA"),
                           QStringLiteral("DES_SIGLAPROVINCIA=DES_SIGLAPROVINCIA"), QStringLiteral("DES_STATO=DES_STATO"),
                           QStringLiteral("C_CODICE_IVA=C_CODICE_IVA"), QStringLiteral("DES_CODICE_IVA=DES_CODICE_IVA"),
                           QStringLiteral("ALIQUOTAIVA=ALIQUOTAIVA"), QStringLiteral("C_CONDIZIONE_PAGAMENTO=C_CONDIZIONE_PAGAMENTO"),
                           QStringLiteral("DES_CONDIZIONE_PAGAMENTO=DES_CONDIZIONE_PAGAMENTO")});
    clienti->setDropDownColumns(ColonneTendinaAziende());
    campi->addRow(QStringLiteral("Cliente"), LUCliente);
    colonna->addWidget(intestazione);

    pnlDettagliCliente = NuovoGruppo(pagina, " Dettagli cliente", campi);
    pnlDettagliCliente->setObjectName(QStringLiteral("pnlDettagliCliente"));
    auto* cliente = new QWidget(pnlDettagliCliente);
    auto* campiCliente = new QFormLayout(cliente);
    campiCliente->setContentsMargins(0, 0, 0, 0);
    Valori(*campiCliente, cliente, Ds, {{"Ragione sociale", "DES_RAGIONESOCIALE"}});
    // The sigla the user knows the client by, of the row the invoice names (the lookup's cursor is
    // wherever its last use left it).
    auto* sigla = new FieldPanel(Ds, Aziende, {QStringLiteral("SIGLA=C_CLIENTE")}, QStringLiteral("SIGLAUTENTE"), cliente);
    sigla->setObjectName(QStringLiteral("pSIGLAUTENTE"));
    campiCliente->addRow(QStringLiteral("Sigla"), sigla);
    Valori(*campiCliente, cliente, Ds,
           {{"Indirizzo", "DES_INDIRIZZO"}, {"Comune", "DES_COMUNE"}, {"CAP", "DES_CAP"}, {"Codice Fiscale", "CODICEFISCALE"},
            {"P.IVA", "PARTITAIVA"}});
    // Opens the companies form on this invoice's client (btnApriClienteClick).
    btnApriCliente = NuovoPulsante(cliente, "btnApriCliente", "Apri cliente");
    btnApriCliente->setToolTip(QStringLiteral("Apri la schermata del cliente"));
    campiCliente->addRow(QString(), btnApriCliente);
    connect(btnApriCliente, &QToolButton::clicked, this, &TfrmFatture::btnApriClienteClick);
    campi->addRow(cliente);
    // Collapsed at start: the title's check box unfolds it.
    pnlDettagliCliente->setCheckable(true);
    pnlDettagliCliente->setChecked(false);
    cliente->hide();
    // The group's title check box shows or hides the inner widget, so unchecked means folded.
    connect(pnlDettagliCliente, &QGroupBox::toggled, cliente, &QWidget::setVisible);
    colonna->addWidget(pnlDettagliCliente);

    QGroupBox* note = NuovoGruppo(pagina, " Note", campi);
    note->setObjectName(QStringLiteral("pnlNote"));
    campi->addRow(QStringLiteral("Note brevi"), NuovoEdit(note, Ds, "NOTEBREVI"));
    auto* noteEstese = new QPlainTextEdit(note);
    noteEstese->setObjectName(QStringLiteral("mNOTE"));
    new MemoBinder(noteEstese, Ds, QStringLiteral("NOTE"));
    campi->addRow(QStringLiteral("Note estese"), noteEstese);
    colonna->addWidget(note);

    QGroupBox* contabilita = NuovoGruppo(pagina, " Contabilità", campi);
    contabilita->setObjectName(QStringLiteral("pnlPiedePagina"));
    LUCondPagamento = NuovoCombo(contabilita, "LUCondPagamento");
    // The payment terms are matched on CODICE = C_CONDIZIONE_PAGAMENTO, and their description is
    // copied into the invoice.
    new LookupComboBinder(LUCondPagamento, Ds, CondizioniPagamento, QStringLiteral("DESCRIZIONE"),
                          {QStringLiteral("CODICE=C_CONDIZIONE_PAGAMENTO")}, {QStringLiteral("DESCRIZIONE=DES_CONDIZIONE_PAGAMENTO")});
    campi->addRow(QStringLiteral("Pagamento"), LUCondPagamento);
    LUCodiciIVATrasporto = NuovoCombo(contabilita, "LUCodiciIVATrasporto");
    // The invoice's own VAT code and rate; FattureDettNewRecord copies them into every new line as
    // its default.
    new LookupComboBinder(LUCodiciIVATrasporto, Ds, CodiciIVA, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_CODICE_IVA")},
                          {QStringLiteral("DESCRIZIONE=DES_CODICE_IVA"), QStringLiteral("VALORE=ALIQUOTAIVA")});
    campi->addRow(QStringLiteral("Aliquota IVA"), LUCodiciIVATrasporto);
    campi->addRow(QStringLiteral("Bollo"), NuovoEdit(contabilita, Ds, "BOLLO"));
    campi->addRow(QStringLiteral("Spese"), NuovoEdit(contabilita, Ds, "SPESE"));
    campi->addRow(QStringLiteral("Ritenuta (%)"), NuovoEdit(contabilita, Ds, "PERC_RITENUTA"));
    chkPagato = new QCheckBox(QStringLiteral("Pagata?"), contabilita);
    chkPagato->setObjectName(QStringLiteral("chkPagato"));
    new CheckBoxBinder(chkPagato, Ds, QStringLiteral("FLAG_PAGATO"));
    // clicked fires on user clicks only, not when the binder sets the box from the record.
    connect(chkPagato, &QCheckBox::clicked, this, &TfrmFatture::chkPagatoClick);
    campi->addRow(QString(), chkPagato);
    colonna->addWidget(contabilita);

    QGroupBox* totali = PannelloTotali(pagina);
    totali->setObjectName(QStringLiteral("pnlTotali"));
    colonna->addWidget(totali);
    // The stretch keeps the groups packed at the top of the scrolling column.
    colonna->addStretch();
}

void TfrmFatture::CreaRighe()
{
    QVBoxLayout* colonna = ColonnaPagina(this, tsRighe, {});
    QFormLayout* campi = nullptr;
    QGroupBox* intestazione = NuovoGruppo(tsRighe, " Intestazione", campi);
    auto* riga = new QHBoxLayout;
    // The header is repeated read-only, so the invoice stays in view while its lines are edited.
    riga->addWidget(Valore(intestazione, Ds, "NUMERO"));
    riga->addWidget(Valore(intestazione, Ds, "DATA"));
    riga->addWidget(new QLabel(QStringLiteral("Cliente"), intestazione));
    riga->addWidget(Valore(intestazione, Ds, "DES_RAGIONESOCIALE"), 1);
    campi->addRow(riga);
    colonna->addWidget(intestazione);

    QGroupBox* righe = NuovoGruppo(tsRighe, " Righe", campi);
    // The grid edits the lines in place; its two lookup delegates are made here but tied to
    // columns only after the saved layout loads.
    GrigliaDett = NuovaGriglia(righe, "GrigliaDett", DsDett);
    GrigliaDett->setEditable(true);
    LUDescrizioneGriglia = new LookupComboDelegate(DsDett, Descrizioni, QStringLiteral("DESCRIZIONE"), ChiaveDescrizione,
                                                   DescrizioniDescrizione, GrigliaDett);
    LUDescrizioneGriglia->setObjectName(QStringLiteral("LUDescrizioneGriglia"));
    LUCodiceIVAGriglia = new LookupComboDelegate(DsDett, CodiciIVADett, QStringLiteral("DESCRIZIONE"), ChiaveCodiceIVA,
                                                 DescrizioniCodiceIVA, GrigliaDett);
    LUCodiceIVAGriglia->setObjectName(QStringLiteral("LUCodiceIVAGriglia"));
    campi->addRow(GrigliaDett);
    colonna->addWidget(righe, 1);

    auto* sotto = new QHBoxLayout;
    KXCaptionPanel8 = NuovoGruppo(tsRighe, " Prestazioni", campi);
    KXCaptionPanel8->setObjectName(QStringLiteral("KXCaptionPanel8"));
    LUDescrizione = NuovoCombo(KXCaptionPanel8, "LUDescrizione");
    // The binder is kept in a member because btnNuovoDescrizioneClick passes it to NuovoInLookup.
    LUDescrizioneBinder = new LookupComboBinder(LUDescrizione, DsDett, Descrizioni, QStringLiteral("DESCRIZIONE"),
                                                ChiaveDescrizione, DescrizioniDescrizione);
    btnNuovoDescrizione = NuovoPulsante(KXCaptionPanel8, "btnNuovoDescrizione", "Nuova");
    btnNuovoDescrizione->setToolTip(QStringLiteral("Inserimento nuova descrizione"));
    btnImporta = NuovoPulsante(KXCaptionPanel8, "btnImporta", "Importa");
    btnImporta->setToolTip(QStringLiteral("Importazione nuova descrizione"));
    campi->addRow(QStringLiteral("Descrizione"), Affiancati(KXCaptionPanel8, {LUDescrizione, btnNuovoDescrizione, btnImporta}));
    // Two short fields a row: the lines grid above keeps room for a few lines.
    campi->addRow(QString::fromUtf8("Qtà"), Coppia(KXCaptionPanel8, NuovoEdit(KXCaptionPanel8, DsDett, "QUANTITA"),
                                                   QString::fromUtf8("Unità Misura"), NuovoEdit(KXCaptionPanel8, DsDett, "UNITAMISURA")));
    LUCodiceIVADett = NuovoCombo(KXCaptionPanel8, "LUCodiceIVADett");
    // Kept in a member for btnNuovaAliquotaIVAClick.
    LUCodiceIVADettBinder = new LookupComboBinder(LUCodiceIVADett, DsDett, CodiciIVADett, QStringLiteral("DESCRIZIONE"),
                                                  ChiaveCodiceIVA, DescrizioniCodiceIVA);
    btnNuovaAliquotaIVA = NuovoPulsante(KXCaptionPanel8, "btnNuovaAliquotaIVA", "Nuova");
    btnNuovaAliquotaIVA->setToolTip(QStringLiteral("Inserimento nuova aliquota IVA"));
    campi->addRow(QStringLiteral("Aliquota IVA"), Affiancati(KXCaptionPanel8, {LUCodiceIVADett, btnNuovaAliquotaIVA}));
    campi->addRow(QStringLiteral("Importo"), Coppia(KXCaptionPanel8, NuovoEdit(KXCaptionPanel8, DsDett, "IMPORTO"),
                                                    QStringLiteral("% Sc."), NuovoEdit(KXCaptionPanel8, DsDett, "PERC_SCONTO")));
    auto* estesa = new QPlainTextEdit(KXCaptionPanel8);
    estesa->setObjectName(QStringLiteral("mDES_DESCRIZIONE_ESTESA"));
    new MemoBinder(estesa, DsDett, QStringLiteral("DES_DESCRIZIONE_ESTESA"));
    // A few lines: the height left goes to the lines grid.
    estesa->setMaximumHeight(estesa->fontMetrics().lineSpacing() * 4 + 12);
    campi->addRow(QStringLiteral("Descrizione estesa"), estesa);
    // Stretches 2 and 1 give the line panel two thirds of the row and the totals one third.
    sotto->addWidget(KXCaptionPanel8, 2);
    sotto->addWidget(PannelloTotali(tsRighe), 1);
    colonna->addLayout(sotto);

    connect(btnNuovoDescrizione, &QToolButton::clicked, this, &TfrmFatture::btnNuovoDescrizioneClick);
    connect(btnImporta, &QToolButton::clicked, this, &TfrmFatture::btnImportaClick);
    connect(btnNuovaAliquotaIVA, &QToolButton::clicked, this, &TfrmFatture::btnNuovaAliquotaIVAClick);
    // A description dragged from its lookup window may land on the panel or any of its controls.
    BersagliTrascinamento(this, {KXCaptionPanel8, LUDescrizione, estesa->viewport()},
                          [this](QObject* sorgente) { return KXCaptionPanel8DragOver(sorgente); },
                          [this](QObject* sorgente) { KXCaptionPanel8DragDrop(sorgente); });

    // Entries may carry a width after '=' (e.g. QUANTITA=69), and some have none.
    ColonneGriglia(*GrigliaDett, {QStringLiteral("DES_DESCRIZIONE=70"), QStringLiteral("DES_DESCRIZIONE_ESTESA"),
                                  QStringLiteral("UNITAMISURA=50"), QStringLiteral("QUANTITA=69"), QStringLiteral("IMPORTO"),
                                  QStringLiteral("PERC_SCONTO=50"), QStringLiteral("PREZZOSCONTATO=90"),
                                  QStringLiteral("DES_CODICE_IVA=60"), QStringLiteral("NOTEBREVI")});
    // The saved layout is read from the same file FormClose writes to.
    CaricaGriglia(*GrigliaDett, QStringLiteral("FattureDett.grd"));
    // On the columns where the layout put them.
    for (const auto& [campo, lookup] : {std::pair{"DES_DESCRIZIONE", LUDescrizioneGriglia}, std::pair{"DES_CODICE_IVA", LUCodiceIVAGriglia}})
        GrigliaDett->setItemDelegateForColumn(GrigliaDett->datasetModel()->columnOf(FattureDett->fieldByName(QLatin1String(campo))),
                                              lookup);
    ImpostaGriglie({GrigliaDett});
}

// The companies form, opened when missing, on the invoice's client.
void TfrmFatture::btnApriClienteClick()
{
    // Nothing happens without a current invoice that names a client.
    if (!Query->isOpen() || Query->isEmpty() || Query->fieldByName(QStringLiteral("C_CLIENTE"))->isNull())
        return;
    TfrmMasterBASE* master = GetMaster();
    // When the companies form is not open, its menu entry is triggered to open it.
    if (!FormAperto<TfrmAziende>(master))
        if (QAction* voce = master->TrovaVoceMenu(QStringLiteral("Aziende")))
            voce->trigger();
    // FormAperto is asked again, so the form just opened by the menu is the one moved to SIGLA =
    // C_CLIENTE.
    PosizionaScheda(FormAperto<TfrmAziende>(master), QStringLiteral("SIGLA"),
                    {Query->fieldByName(QStringLiteral("C_CLIENTE"))->asString()});
}

// ---- Creation -------------------------------------------------------------------------------------

void TfrmFatture::FormCreate()
{
    // The amounts' format before anything shows them.
    for (Dataset* q : {Query, FattureDett}) {
        // Each dataset is prepared, then its amounts formatted, both before the base class's
        // FormCreate runs.
        q->prepare();
        FormatoImporti(*q);
    }
    TfrmBasePageC::FormCreate();
    // The lookups are read by their combos when first shown.
    ValoriDefault->open();
    // The companies' field settings wait until the lookup's fields exist, since it is read only
    // when its combo first shows.
    Aziende->whenFieldsReady(this, [this] {
        Aziende->fieldByName(QStringLiteral("RAGIONESOCIALE"))->upperCase = true;
        TitoliCampi(*Aziende, {{"RAGIONESOCIALE", "Cliente"}, {"SIGLA", "Sigla"}, {"DES_COMUNE", "Comune"}, {"SIGLAUTENTE", "Sigla"}});
    });
    // findField leaves the flag's settings out when the field is absent. New invoices store "N" in
    // it, and it is shown centred and marked booleanSN.
    if (Field* pagato = Query->findField(QStringLiteral("FLAG_PAGATO"))) {
        pagato->booleanSN = true;
        pagato->alignment = FieldAlignment::Center;
    }
    // These line amounts are shown but not typed; they come back from the archive after a post
    // (FattureDettAfterPost).
    for (const char* campo : {"IMPONIBILE", "IMPOSTA", "TOTALE", "SCONTO", "PREZZOSCONTATO"})
        FattureDett->fieldByName(QLatin1String(campo))->readOnly = true;
    TitoliCampi(*Query, {{"NUMERO", "N°"}, {"DATA", "Data"}, {"DES_RAGIONESOCIALE", "Cliente"}, {"DES_COMUNE", "Comune"},
                         {"TOTALE", "Totale"}, {"SALDO", "Saldo"}, {"NOTEBREVI", "Note brevi"}, {"INCASSO", "Incasso"},
                         {"SCONTO", "Sconto"}});
    TitoliCampi(*FattureDett, {{"DES_DESCRIZIONE", "Descrizione"}, {"DES_DESCRIZIONE_ESTESA", "Descrizione estesa"},
                               {"UNITAMISURA", "U.M."}, {"QUANTITA", "Qtà"}, {"IMPORTO", "Importo"}, {"IMPONIBILE", "Imponibile"},
                               {"DES_CODICE_IVA", "IVA"}, {"ALIQUOTAIVA", "% IVA"}, {"IMPOSTA", "Imposta"}, {"TOTALE", "Totale"},
                               {"NOTEBREVI", "Note brevi"}, {"PERC_SCONTO", "% Sc."}, {"SCONTO", "Sconto"},
                               {"PREZZOSCONTATO", "Importo scontato"}});
    ColonneGriglia(*Griglia, {QStringLiteral("DATA"), QStringLiteral("NUMERO"), QStringLiteral("DES_RAGIONESOCIALE"),
                              QStringLiteral("DES_COMUNE"), QStringLiteral("TOTALE"), QStringLiteral("SALDO"), QStringLiteral("NOTEBREVI")});
    // Index 2 is DES_RAGIONESOCIALE in the column list just set, so the client's name takes the
    // spare width.
    Griglia->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    CaricaGriglia(*Griglia, NomeFileGriglia());

    // Query is listed under Aziende, CondizioniPagamento and CodiciIVA too, as it holds fields
    // copied from those tables.
    RegistraQueries({Query, Aziende}, {TTabella::Aziende});
    RegistraQueries({Aziende}, {TTabella::Comuni});
    RegistraQueries({CondizioniPagamento, Query}, {TTabella::CondizioniPagamento});
    RegistraQueries({CodiciIVA, CodiciIVADett, Query, FattureDett}, {TTabella::CodiciIVA});
    RegistraQueries({Descrizioni}, {TTabella::Descrizioni});
    // A duplicate invoice number is explained first; any other error, or a duplicate not matched
    // to a stored invoice, goes to the usual handler.
    Query->setErrorHandler([this, altri = GestoreErrori(Query)](const fb::Error& Errore) {
        return NumeroGiaUsato(Errore) || altri(Errore);
    });

    // The check watches FATTURE.NUMERO within the year set here from AnnoCorrente().
    FVerificaNumerazione = new TVerificaNumerazione(this);
    // Over no page: it floats on a room of its size beside the row count.
    pnlPostoVerifica = new QWidget(FriendlyStatusBar1);
    pnlPostoVerifica->setObjectName(QStringLiteral("pnlPostoVerifica"));
    pnlPostoVerifica->hide();
    FriendlyStatusBar1->addPermanentWidget(pnlPostoVerifica);
    // The panel, its caption, its room and the status bar are all watched, so eventFilter can tell
    // when the panel must be placed again.
    for (QObject* oggetto : std::initializer_list<QObject*>{FVerificaNumerazione, FVerificaNumerazione->lblCaption,
                                                             pnlPostoVerifica, FriendlyStatusBar1})
        oggetto->installEventFilter(this);
    FVerificaNumerazione->Transazione = Tran;
    FVerificaNumerazione->Tabella = QStringLiteral("FATTURE");
    FVerificaNumerazione->Campo = QStringLiteral("NUMERO");
    FVerificaNumerazione->Condizione = QStringLiteral("WHERE ANNO = :ANNO");
    // The year is bound once, here, from the master's current year.
    FVerificaNumerazione->Parametri = {{QStringLiteral("ANNO"), AnnoCorrente()}};
    // The first screen does not wait for the numbering: it is checked once the list is painted.
    Griglia->viewport()->installEventFilter(this);
}

bool TfrmFatture::eventFilter(QObject* Oggetto, QEvent* Evento)
{
    // On the list's first paint, the filter removes itself so this runs once. Verifica is queued
    // on a zero timer, so it runs after the paint completes.
    if (Oggetto == Griglia->viewport() && Evento->type() == QEvent::Paint) {
        Griglia->viewport()->removeEventFilter(this);
        QTimer::singleShot(0, FVerificaNumerazione, &TVerificaNumerazione::Verifica);
    }
    const QEvent::Type tipo = Evento->type();
    // The panel's own show, hide or resize, a move or resize of its room or the status bar, or a
    // release on its caption (the end of a drag) all call for placing it again.
    const bool pannello = Oggetto == FVerificaNumerazione && (tipo == QEvent::Show || tipo == QEvent::Hide || tipo == QEvent::Resize);
    const bool posto = (Oggetto == pnlPostoVerifica || Oggetto == FriendlyStatusBar1)
                       && (tipo == QEvent::Show || tipo == QEvent::Move || tipo == QEvent::Resize);
    const bool lasciato = Oggetto == FVerificaNumerazione->lblCaption && tipo == QEvent::MouseButtonRelease;
    // Once the change that moved them is over: a window being restored from maximised sets its old
    // size back after telling its children.
    if ((pannello || posto || lasciato) && !FSeguePannello && !FPannelloDaSeguire) {
        // FPannelloDaSeguire folds a burst of events into one queued call. FSeguePannello ignores
        // the moves and resizes that SeguiPannelloNumerazione causes itself.
        FPannelloDaSeguire = true;
        QTimer::singleShot(0, this, [this] {
            FPannelloDaSeguire = false;
            SeguiPannelloNumerazione();
        });
    }
    // Events are never consumed here; the base class always gets them.
    return TfrmBasePageC::eventFilter(Oggetto, Evento);
}

void TfrmFatture::SeguiPannelloNumerazione()
{
    TVerificaNumerazione* verifica = FVerificaNumerazione;
    // Set for the whole body, so the events this call causes do not queue another one.
    FSeguePannello = true;
    const bool mostrato = !verifica->isHidden();
    // Dragged away, the panel floats where the user left it and its room goes.
    const bool alSuoPosto = mostrato && !verifica->Trascinato();
    // Unfolded, it lists in the band beside the row count (room kept for more digits).
    const QWidget* numeroRighe = stNumRighe->parentWidget();
    // E.g. a status bar 800 wide, a row-count band asking 150, and six zeros 42 wide give 800 −
    // 150 − 42 − 12 = 596 pixels.
    const int accanto = FriendlyStatusBar1->contentsRect().width() - numeroRighe->sizeHint().width()
                        - stNumRighe->fontMetrics().horizontalAdvance(QStringLiteral("000000")) - 12;
    // The form grows by the room the panel asks rather than take it from the pages, as far as its
    // area allows, and gives it back after; maximised or embedded, it does so once it can.
    const int chiesta = !alSuoPosto ? 0 : verifica->Aperto() ? verifica->AltezzaAperta(accanto) : verifica->AltezzaChiusa();
    // FCrescitaPannello is how far the form has grown for the panel, so height() minus it is the
    // size without the panel. E.g. height 700 with growth 40 gives 660; asking 100 means growing
    // by 60, and reaching 760 records growth 100. On failure FPostoPannello stays unchanged, so
    // the next call tries again.
    if (chiesta != FPostoPannello) {
        const int senza = height() - FCrescitaPannello;
        if (IngrandisciForm(this, 0, senza + chiesta - height())) {
            FCrescitaPannello = height() - senza;
            FPostoPannello = chiesta;
        }
    }
    // The panel is told the width beside the row count and the growth actually obtained.
    verifica->DimensioneAperta(accanto, FCrescitaPannello);
    // The height first: a hidden room would not tell the status bar it changed.
    pnlPostoVerifica->setFixedSize(verifica->width(), alSuoPosto ? verifica->height() : 0);
    pnlPostoVerifica->setVisible(alSuoPosto);
    // The panel's bottom edge is aligned to the bottom of its room, mapped into the form's
    // coordinates.
    if (alSuoPosto)
        verifica->move(pnlPostoVerifica->mapTo(this, QPoint(0, pnlPostoVerifica->height() - verifica->height())));
    else if (mostrato)
        verifica->move(std::clamp(verifica->x(), 0, std::max(0, width() - verifica->width())),
                       std::clamp(verifica->y(), 0, std::max(0, height() - verifica->height())));
    FSeguePannello = false;
}

void TfrmFatture::FormClose(TCloseAction& Action)
{
    // The base decides first; caNone means the close was refused, and then nothing is saved.
    TfrmBasePageC::FormClose(Action);
    // Lines never shown keep the layout saved last.
    if (Action != caNone && GrigliaDett)
        SalvaGriglia(*GrigliaDett, QStringLiteral("FattureDett.grd"));
}

int TfrmFatture::AnnoCorrente() const
{
    // The year selected in the master, which need not be the calendar year.
    return GetMaster()->GetAnnoCorrente();
}

// ---- Base operations -------------------------------------------------------------------------------

DataSource* TfrmFatture::DataSourceAttivo()
{
    // The lines page acts on the lines, and the first two pages act on the invoice. Other pages
    // have no active source.
    if (PageC->currentWidget() == tsRighe)
        return DsDett;
    return PageC->currentIndex() <= 1 ? Ds : nullptr;
}

bool TfrmFatture::ElencoDataSource(TDSrcArray& Elenco)
{
    TfrmBasePageC::ElencoDataSource(Elenco);
    // The lines are added after the base class's sources.
    Elenco.append(DsDett);
    return true;
}

AbstractDataset* TfrmFatture::DatasetStampa()
{
    // The list as shown, the year bound as a parameter like every other value.
    qryStampa->setSnapshot(Query->snapshot());
    return qryStampa;
}

QString TfrmFatture::TitoloStampa()
{
    const QString titolo = TfrmBasePageC::TitoloStampa();
    // The base's title wins unless empty.
    return titolo.isEmpty() ? QStringLiteral("Archivio Fatture") : titolo;
}

QString TfrmFatture::CampiStampaTabellare()
{
    const QString campi = TfrmBasePageC::CampiStampaTabellare();
    // The base's setting wins; otherwise a fixed list of seven columns is used, one per CR
    // LF-separated line with parts split by '|'.
    return !campi.isEmpty() ? campi
                            : QString::fromUtf8("Data|DATA|C|80\r\nN°|NUMERO|R|40\r\nCliente|DES_RAGIONESOCIALE|L|200\r\n"
                                                "Totale|TOTALEIVATO|R|60|M\r\nTot.Fattura|TOTALE|R|60|M\r\nSaldo|SALDO|R|60|M\r\n"
                                                "Note|NOTEBREVI|L|60");
}

QString TfrmFatture::TotaliStampaTabellare()
{
    const QString totali = TfrmBasePageC::TotaliStampaTabellare();
    // The fallback gives three totals, each a SUM over a qryStampa field within DatiMaster1.
    return !totali.isEmpty() ? totali
                             : QStringLiteral("4|Tot.Totali [SUM(qryStampa.\"TOTALEIVATO\", DatiMaster1)]\r\n"
                                              "5|Tot.Fatture [SUM(qryStampa.\"TOTALE\", DatiMaster1)]\r\n"
                                              "6|Tot.Saldi [SUM(qryStampa.\"SALDO\", DatiMaster1)]");
}

QString TfrmFatture::CampiStampaDettagli()
{
    const QString campi = TfrmBasePageC::CampiStampaDettagli();
    // The fallback for the detailed print has five columns.
    return !campi.isEmpty() ? campi
                            : QString::fromUtf8("Data|DATA|C|100\r\nN°|NUMERO|R|100\r\nCliente|DES_RAGIONESOCIALE|L|550\r\n"
                                                "Saldo|SALDO|R|150|M\r\nNote|NOTEBREVI|L|500");
}

// ---- The invoice ------------------------------------------------------------------------------------

void TfrmFatture::QueryNewRecord()
{
    UiServices& ui = UiServices::instance();
    const int anno = AnnoCorrente();
    // For a year other than today's, the user must confirm; anything but Ok cancels the new
    // invoice.
    if (anno != WallClock::today().year()
        && ui.question(QStringLiteral("L'anno selezionato è differente da quello corrente. Proseguo lo stesso?"),
                       UiButton::Ok | UiButton::Cancel)
               != UiButton::Ok) {
        Query->cancel();
        return;
    }
    Query->fieldByName(QStringLiteral("DATA"))->setValue(WallClock::today());
    // Every amount of the new invoice starts at zero.
    Predefiniti(*Query,
                {"IMPONIBILE", "SPESE", "IMPONIBILERIGHE", "PERC_CONTRIBUTO", "CONTRIBUTO", "IMPONIBILETOTALE", "ALIQUOTAIVA",
                 "IMPOSTA", "TOTALE", "RITENUTA", "SALDO", "PAGAMENTI", "RIMANENZA", "BOLLO", "TOTALEIVATO", "SCONTO",
                 "IMPONIBILELORDO"},
                0);
    // A 20% withholding unless ValoriDefault supplies a non-null one below.
    Query->fieldByName(QStringLiteral("PERC_RITENUTA"))->setValue(20);
    Query->fieldByName(QStringLiteral("FLAG_PAGATO"))->setValue(QStringLiteral("N"));

    // Closed before the year is set, so it reopens with the new parameter, and closed again after
    // reading.
    FattureTrovaNumero->close();
    Query->fieldByName(QStringLiteral("ANNO"))->setValue(anno);
    FattureTrovaNumero->setParam(QStringLiteral("ANNO"), anno);
    FattureTrovaNumero->open();
    // With no row, NUMERO is left as it was and the user must type it.
    if (!FattureTrovaNumero->isEmpty())
        Query->fieldByName(QStringLiteral("NUMERO"))->setValue(FattureTrovaNumero->fieldByName(QStringLiteral("NUMERO"))->asInteger());
    FattureTrovaNumero->close();

    // The VAT code, its description and rate come from the defaults row as they are, null
    // included; PERC_RITENUTA is taken only when set.
    if (ValoriDefault->isOpen() && !ValoriDefault->isEmpty()) {
        for (const char* campo : {"C_CODICE_IVA", "DES_CODICE_IVA", "ALIQUOTAIVA"})
            Query->fieldByName(QLatin1String(campo))->setValue(ValoriDefault->fieldByName(QLatin1String(campo))->value());
        if (const Field* ritenuta = ValoriDefault->fieldByName(QStringLiteral("PERC_RITENUTA")); !ritenuta->isNull())
            Query->fieldByName(QStringLiteral("PERC_RITENUTA"))->setValue(ritenuta->value());
    }
}

bool TfrmFatture::DataFatturaValida()
{
    const QVariant anno = Query->fieldByName(QStringLiteral("ANNO"))->value();
    const QVariant numero = Query->fieldByName(QStringLiteral("NUMERO"))->value();
    const QDate data = Query->fieldByName(QStringLiteral("DATA"))->value().toDate();
    const int annoCorrente = AnnoCorrente();
    // The date must fall within the selected year: in year Y, the 3rd of January of Y+1 fails
    // here.
    if (!data.isValid() || data < QDate(annoCorrente, 1, 1) || data > QDate(annoCorrente, 12, 31))
        return false;

    // The nearest numbers below and above this one in the year; each is null when no such invoice
    // exists.
    const QVariant precedente = Leggi(*Tran, QStringLiteral("SELECT MAX(NUMERO) FROM FATTURE WHERE ANNO = :ANNO AND NUMERO < :NUMERO"), anno, numero);
    const QVariant successivo = Leggi(*Tran, QStringLiteral("SELECT MIN(NUMERO) FROM FATTURE WHERE ANNO = :ANNO AND NUMERO > :NUMERO"), anno, numero);
    const QString dataDi = QStringLiteral("SELECT DATA FROM FATTURE WHERE ANNO = :ANNO AND NUMERO = :NUMERO");
    // The range starts wide open, so a missing neighbour leaves that side unbounded.
    QDate dal = QDate(1899, 12, 30);
    QDate al = QDate(9999, 12, 31);
    // A previous number of 0 or less does not bound the range, nor does a neighbour whose date
    // can't be read.
    if (!precedente.isNull() && precedente.toInt() > 0)
        if (const QDate d = Leggi(*Tran, dataDi, anno, precedente).toDate(); d.isValid())
            dal = d;
    if (!successivo.isNull())
        if (const QDate d = Leggi(*Tran, dataDi, anno, successivo).toDate(); d.isValid())
            al = d;
    // Neighbours dated out of order are swapped, so the range stays well formed.
    if (dal > al)
        std::swap(dal, al);
    // E.g. invoice 5 between number 4 dated day 10 and number 6 dated day 20 of a month must be
    // dated from day 10 to day 20, both included.
    return data >= dal && data <= al;
}

bool TfrmFatture::NumeroGiaUsato(const fb::Error& Errore)
{
    // Only duplicate-key errors raised while the invoice is inserted or edited are handled here.
    if (!Errore.isDuplicateKey() || !Query->isModifying())
        return false;
    const QVariant anno = Query->fieldByName(QStringLiteral("ANNO"))->value();
    const QVariant numero = Query->fieldByName(QStringLiteral("NUMERO"))->value();
    // Reads the stored invoice that already owns this year and number; when none is found, the
    // error goes on to the usual handler.
    const QDate data =
        Leggi(*Tran, QStringLiteral("SELECT DATA FROM FATTURE WHERE ANNO = :ANNO AND NUMERO = :NUMERO"), anno, numero).toDate();
    if (!data.isValid())
        return false;
    // The error is logged and explained with the other invoice's date as dd/MM/yyyy; returning
    // true keeps the usual handler out.
    RegistraErroreArchivio(Errore);
    UiServices::instance().error(QString::fromUtf8("Il numero %1 del %2 è già della fattura del %3")
                                     .arg(numero.toString(), anno.toString(), data.toString(QStringLiteral("dd/MM/yyyy"))));
    return true;
}

bool TfrmFatture::QueryBeforePost()
{
    // A refused date shows MessaggioData and returns false.
    if (DataFatturaValida())
        return true;
    UiServices::instance().error(QString::fromUtf8(MessaggioData));
    return false;
}

void TfrmFatture::QueryBeforeDelete()
{
    auto* master = qobject_cast<TfrmMaster*>(GetMaster());
    // Records before the delete whether this invoice holds the number UltimoNumeroDocumento gives
    // for the year. It stays false when the master is not a TfrmMaster, so the master is non-null
    // wherever QueryAfterPost uses it.
    FUltimaEliminata = master
                       && master->UltimoNumeroDocumento(AnnoCorrente(), 1) == Query->fieldByName(QStringLiteral("NUMERO"))->asInteger();
}

void TfrmFatture::QueryAfterPost(DatasetState Stato)
{
    // The base class runs first; the progressive is offered only after deleting the invoice marked
    // as last.
    TfrmBasePageC::QueryAfterPost(Stato);
    UiServices& ui = UiServices::instance();
    if (Stato == DatasetState::Delete && FUltimaEliminata) {
        if (ui.question(QStringLiteral("Il documento eliminato era l'ultimo dell'archivio. Correggo il progressivo?"))
            != UiButton::Yes)
            return;
        auto* master = qobject_cast<TfrmMaster*>(GetMaster());
        try {
            const int anno = AnnoCorrente();
            // The generator is set to the number UltimoNumeroDocumento gives now, plus one; e.g. 9
            // sets 10.
            const int ultimo = master->UltimoNumeroDocumento(anno, 1);
            master->SettaGeneratori(Tran, anno, 1, ultimo + 1);
            // Committed on the form's transaction; on any std::exception it is rolled back and an
            // error shown.
            Tran->commit();
            ui.information(QStringLiteral("Progressivo modificato correttamente"));
        } catch (const std::exception& e) {
            qWarning("Correzione del progressivo non riuscita: %s", e.what());
            Tran->rollback();
            ui.error(QStringLiteral("ERRORE durante la modifica del progressivo"));
        }
    }
    // The current row is bookmarked around the refresh so the cursor comes back to it, unless the
    // bookmark is empty.
    const QVariantList segno = Query->bookmark();
    Query->refresh();
    if (!segno.isEmpty())
        Query->gotoBookmark(segno);
    // The numbering is checked again after each insert, edit or delete.
    if (Stato == DatasetState::Edit || Stato == DatasetState::Insert || Stato == DatasetState::Delete)
        FVerificaNumerazione->Verifica();
}

void TfrmFatture::AggiornaNumeroRighe()
{
    // The row count comes from the totals' query, so both are refreshed together.
    AggiornaTotaliFatture();
}

void TfrmFatture::AggiornaTotaliFatture()
{
    // Closed first, so with the list closed the totals stay closed too.
    TotaliFatture->close();
    if (!Query->isOpen())
        return;
    const DatasetSnapshot copia = Query->snapshot();
    // The print source also gets the list's current statement and parameters.
    qryStampa->setSnapshot(copia);
    // The row count rides on the totals' statement: one pass over the year's invoices.
    DatasetSnapshot totali = copia;
    // aggregateSql turns the list's statement into one returning these four values over the same
    // rows.
    totali.sql = SqlText(copia.sql).aggregateSql(QStringLiteral(
        "COUNT(*) AS CNT, SUM(TOTALEIVATO) AS TOTTOTALEIVATO, SUM(TOTALE) AS TOTTOTALE, SUM(SALDO) AS TOTSALDO"));
    TotaliFatture->setSnapshot(totali);
    TotaliFatture->prepare();
    FormatoImporti(*TotaliFatture);
    TotaliFatture->open();
    // CNT, the number of invoices listed, goes to the status bar.
    stNumRighe->setText(TotaliFatture->fieldByName(QStringLiteral("CNT"))->asString());
}

void TfrmFatture::chkPagatoClick()
{
    // It acts only while the invoice is being written.
    if (!InScrittura(Ds))
        return;
    // Paid as much as the balance the form read: a line another user added meanwhile refuses the save.
    Field* saldo = Query->fieldByName(QStringLiteral("SALDO"));
    Field* pagamenti = Query->fieldByName(QStringLiteral("PAGAMENTI"));
    if (chkPagato->isChecked())
        Query->setDerivedValue(*pagamenti, saldo->value(), {saldo});
    else
        Query->setDerivedValue(*pagamenti, 0, {});
}

// ---- The lines --------------------------------------------------------------------------------------

void TfrmFatture::FattureDettNewRecord()
{
    // A new line starts at quantity 1, unit "NM" and zero amounts.
    FattureDett->fieldByName(QStringLiteral("QUANTITA"))->setValue(1);
    FattureDett->fieldByName(QStringLiteral("UNITAMISURA"))->setValue(QStringLiteral("NM"));
    Predefiniti(*FattureDett, {"IMPORTO", "PERC_SCONTO", "IMPONIBILELORDO"}, 0);
    // The line's VAT code, description and rate are copied from the invoice header.
    for (const char* campo : {"C_CODICE_IVA", "DES_CODICE_IVA", "ALIQUOTAIVA"})
        FattureDett->fieldByName(QLatin1String(campo))->setValue(Query->fieldByName(QLatin1String(campo))->value());
}

void TfrmFatture::FattureDettAfterPost()
{
    // The invoice's amounts were computed again by the archive; the list's totals follow the
    // header read again.
    const QVariantList riga = FattureDett->bookmark();
    Query->refresh();
    FattureDett->refresh();
    if (!riga.isEmpty())
        FattureDett->gotoBookmark(riga);
}

void TfrmFatture::DsDettStateChanged(DatasetState Stato)
{
    // A delete needs confirmation; anything but Yes cancels it on the lines.
    if (Stato == DatasetState::Delete
        && UiServices::instance().question(QStringLiteral("Sei sicuro di voler cancellare la registrazione corrente?"))
               != UiButton::Yes) {
        FattureDett->cancel();
        return;
    }
    // The lines change the list's totals only when stored (FattureDettAfterPost).
    myDsDettStateChanged();
}

void TfrmFatture::PageCChange()
{
    // Runs on each page change, set up in the constructor.
    ImpostaBarrePagina();
}

void TfrmFatture::btnNuovoDescrizioneClick()
{
    // A new description is added through NuovoInLookup with the line panel's binder and DsDett.
    NuovoInLookup(TTabella::Descrizioni, *LUDescrizioneBinder, *DsDett);
}

void TfrmFatture::btnNuovaAliquotaIVAClick()
{
    NuovoInLookup(TTabella::CodiciIVA, *LUCodiceIVADettBinder, *DsDett);
}

void TfrmFatture::btnImportaClick()
{
    // Shows and brings forward the descriptions' zoom window, when the master gives one; its rows
    // can then be dragged onto the line panel.
    if (QWidget* zoom = GetMaster()->GetFormZoom(TTabella::Descrizioni)) {
        zoom->show();
        zoom->raise();
        zoom->activateWindow();
    }
}

bool TfrmFatture::KXCaptionPanel8DragOver(QObject* Sorgente) const
{
    // A drop is accepted only from the descriptions' zoom grid.
    return GrigliaZoom(Sorgente, TTabella::Descrizioni);
}

void TfrmFatture::KXCaptionPanel8DragDrop(QObject* Sorgente)
{
    // Drops are ignored without a current invoice, or while the invoice itself is being edited.
    if (!KXCaptionPanel8DragOver(Sorgente) || !Query->isOpen() || Query->isEmpty() || Query->isModifying())
        return;
    // DragOver accepted the source as the zoom's grid, so it is taken as a DbGrid.
    DataSource* zoom = static_cast<DbGrid*>(Sorgente)->dataSource();
    AbstractDataset* descrizione = zoom ? zoom->dataset() : nullptr;
    // A negative recNo means the zoom has no current description.
    if (!descrizione || descrizione->recNo() < 0)
        return;
    // The line being changed is kept first; a refused post stops here with its message shown.
    if (FattureDett->isModifying())
        FattureDett->post();
    // A new line is appended and filled with the dragged description's code and texts; the other
    // defaults come from FattureDettNewRecord.
    FattureDett->append();
    FattureDett->fieldByName(QStringLiteral("C_DESCRIZIONE"))->setValue(descrizione->fieldByName(QStringLiteral("CODICE"))->value());
    FattureDett->fieldByName(QStringLiteral("DES_DESCRIZIONE"))->setValue(descrizione->fieldByName(QStringLiteral("DESCRIZIONE"))->value());
    FattureDett->fieldByName(QStringLiteral("DES_DESCRIZIONE_ESTESA"))
        ->setValue(descrizione->fieldByName(QStringLiteral("DESCRIZIONE_ESTESA"))->value());
}

void TfrmFatture::mnuStampaModelloClick()
{
    // Nothing is printed with an empty list.
    if (Query->isEmpty())
        return;
    const int anno = int(Query->fieldByName(QStringLiteral("ANNO"))->asInteger());
    const int numero = int(Query->fieldByName(QStringLiteral("NUMERO"))->asInteger());
    // Prints the current invoice with the template Fattura.rtf under the name "Fattura" + year +
    // "-" + number, e.g. year Y and number 7 give "FatturaY-7".
    TfrmRTFReport::Istanza()->StampaFattura(anno, numero, GetMaster()->GetFileModello(QStringLiteral("Fattura.rtf")),
                                            QStringLiteral("Fattura%1-%2").arg(anno).arg(numero));
}

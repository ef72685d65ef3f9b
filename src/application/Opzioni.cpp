/*
 * Builds the options form on the defaults row. The constructor creates four lookup queries and
 * five pages of bound editors, combos and ellipsis buttons. FormCreate registers the pages as
 * sections, flags EVENTI_AVVIO, runs the base set-up and only then opens the lookup queries. The
 * two ellipsis handlers write a file or folder path into the row, and the folder handler acts only
 * while the row is being edited or inserted.
 */
#include "Opzioni.h"

#include "FunzioniArchivi.h"
#include "core/Paths.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/CheckBoxBinder.h"
#include "db/ui/CodeComboBinder.h"
#include "db/ui/LineEditBinder.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Code and label of each unit offered for the warning lead time: the combo shows the label and
// binds the two-letter code to PERIODICITAAVVISO. The list is built once, on first call.
const QList<QPair<QString, QString>>& UnitaAvviso()
{
    static const QList<QPair<QString, QString>> unita{
        {QStringLiteral("SE"), QStringLiteral("Secondi")}, {QStringLiteral("MN"), QStringLiteral("Minuti")},
        {QStringLiteral("OO"), QStringLiteral("Ore")},     {QStringLiteral("GG"), QStringLiteral("Giorni")},
        {QStringLiteral("SS"), QStringLiteral("Settimane")}, {QStringLiteral("MM"), QStringLiteral("Mesi")},
        {QStringLiteral("AA"), QStringLiteral("Anni")}};
    return unita;
}

// True only while the row is in Edit or Insert, so a row that is only browsed does not count.
bool InModifica(const Dataset& dati)
{
    return dati.state() == DatasetState::Edit || dati.state() == DatasetState::Insert;
}

} // namespace

TfrmOpzioni::TfrmOpzioni(QWidget* owner) : TfrmOpzioniBASE(owner)
{
    setObjectName(QStringLiteral("frmOpzioni"));
    // Each lookup query runs on the form's transaction Tran and is owned by the form, so it goes
    // when the form does.
    auto query = [this](const char* nome, const char* sql) {
        return new Dataset(QString::fromLatin1(nome), Tran, QString::fromLatin1(sql), this);
    };
    Comuni = query("Comuni", "SELECT * FROM COMUNI ORDER BY DESCRIZIONE");
    EsamiAudio = query("EsamiAudio", "SELECT * FROM ESAMI ORDER BY DESCRIZIONE");
    // A second query on the same table, so the audiometric and spirometric combos each keep their
    // own current row.
    EsamiSpiro = query("EsamiSpiro", "SELECT * FROM ESAMI ORDER BY DESCRIZIONE");
    CodiciIVA = query("CodiciIVA", "SELECT * FROM CODICI_IVA ORDER BY DESCRIZIONE");
    // Creates a combo on the page and binds it to Ds. The key pair links the lookup's CODICE to a
    // column of the row, and each description pair names a lookup column and the row column it
    // fills. An empty list, as for the two exams, binds only the key.
    auto lookup = [this](QWidget* pagina, const char* nome, Dataset* dati, const char* chiave, QStringList descrizioni) {
        LookupCombo* combo = NuovoCombo(pagina, nome);
        new LookupComboBinder(combo, Ds, dati, QStringLiteral("DESCRIZIONE"), {QString::fromLatin1(chiave)}, descrizioni);
        return combo;
    };
    // The path editors are read-only, so a path changes only through the button; the button takes
    // no focus, so tabbing passes over it.
    auto ellissi = [](QWidget* pagina, QLineEdit* edit, const char* nome) {
        edit->setReadOnly(true);
        QToolButton* pulsante = NuovoPulsante(pagina, nome, "...");
        pulsante->setFocusPolicy(Qt::NoFocus);
        return pulsante;
    };

    pnlDatiAzienda = NuovaPagina("pnlDatiAzienda");
    NuovoEdit(pnlDatiAzienda, "eRAGIONESOCIALE", QStringLiteral("Ragione sociale"), "RAGIONESOCIALE");
    NuovoEdit(pnlDatiAzienda, "eINDIRIZZO", QStringLiteral("Indirizzo"), "INDIRIZZO");
    // Picking a municipality writes its code into C_COMUNE and its description, CAP and province
    // abbreviation into COMUNE, CAP and SIGLAPROVINCIA.
    LUComune = lookup(pnlDatiAzienda, "LUComune", Comuni, "CODICE=C_COMUNE",
                      {QStringLiteral("DESCRIZIONE=COMUNE"), QStringLiteral("CAP=CAP"), QStringLiteral("SIGLAPROVINCIA=SIGLAPROVINCIA")});
    AggiungiRiga(pnlDatiAzienda, QStringLiteral("Comune"), LUComune);
    NuovoEdit(pnlDatiAzienda, "eCAP", QStringLiteral("CAP"), "CAP");
    NuovoEdit(pnlDatiAzienda, "ePIVA", QStringLiteral("Partita IVA"), "PIVA");
    NuovoEdit(pnlDatiAzienda, "eCODICEFISCALE", QStringLiteral("Codice fiscale"), "CODICEFISCALE");
    NuovoEdit(pnlDatiAzienda, "eTELEFONO", QStringLiteral("Telefono"), "TELEFONO");
    NuovoEdit(pnlDatiAzienda, "eEMAIL", QStringLiteral("E-mail"), "EMAIL");
    // Logo and its button share one row; the editor shows PERCORSOLOGO and LogoButtonClick is the
    // way to change it.
    Logo = new QLineEdit(pnlDatiAzienda);
    Logo->setObjectName(QStringLiteral("Logo"));
    new LineEditBinder(Logo, Ds, QStringLiteral("PERCORSOLOGO"));
    btnLogo = ellissi(pnlDatiAzienda, Logo, "btnLogo");
    AggiungiRiga(pnlDatiAzienda, QStringLiteral("Logo"), Affiancati(pnlDatiAzienda, {Logo, btnLogo}));
    NuovoEdit(pnlDatiAzienda, "eBANCAAPPOGGIO", QStringLiteral("Banca appoggio"), "BANCAAPPOGGIO");
    NuovoEdit(pnlDatiAzienda, "eCCBANCARIO", QStringLiteral("C/C bancario"), "CCBANCARIO");
    NuovoEdit(pnlDatiAzienda, "eRAGIONESOCIALE_ESTESA", QStringLiteral("Ragione sociale estesa"), "RAGIONESOCIALE_ESTESA");
    NuovoEdit(pnlDatiAzienda, "eSIGLAPROVINCIA", QStringLiteral("Sigla provincia"), "SIGLAPROVINCIA");

    pnlDatiContabilita = NuovaPagina("pnlDatiContabilita");
    // Picking a VAT code writes its code, description and VALORE into C_CODICE_IVA, DES_CODICE_IVA
    // and ALIQUOTAIVA.
    LUCodiceIVA = lookup(pnlDatiContabilita, "LUCodiceIVA", CodiciIVA, "CODICE=C_CODICE_IVA",
                         {QStringLiteral("DESCRIZIONE=DES_CODICE_IVA"), QStringLiteral("VALORE=ALIQUOTAIVA")});
    AggiungiRiga(pnlDatiContabilita, QStringLiteral("Aliquota IVA"), LUCodiceIVA);
    NuovoEdit(pnlDatiContabilita, "ePERC_RITENUTA", QStringLiteral("Ritenuta fiscale (%)"), "PERC_RITENUTA");
    IB_Edit13 = new QLineEdit(pnlDatiContabilita);
    IB_Edit13->setObjectName(QStringLiteral("IB_Edit13"));
    new LineEditBinder(IB_Edit13, Ds, QStringLiteral("PERCORSOFATTURE"));
    btnPercorsoFatture = ellissi(pnlDatiContabilita, IB_Edit13, "btnPercorsoFatture");
    AggiungiRiga(pnlDatiContabilita, QStringLiteral("Percorso Fatture"),
                 Affiancati(pnlDatiContabilita, {IB_Edit13, btnPercorsoFatture}));

    pnlDatiSopralluoghi = NuovaPagina("pnlDatiSopralluoghi");
    NuovoEdit(pnlDatiSopralluoghi, "eSOPRALLUOGO_FREQPERIOD", QStringLiteral("Frequenza"), "SOPRALLUOGO_FREQPERIOD");
    // The frequency number above and this period kind are two separate columns of the row.
    cbSopralluogoPeriodicita = NuovaPeriodicita(pnlDatiSopralluoghi, Ds, "SOPRALLUOGO_TIPOPERIOD");
    AggiungiRiga(pnlDatiSopralluoghi, QStringLiteral("Periodicità"), cbSopralluogoPeriodicita);

    pnlDatiEsami = NuovaPagina("pnlDatiEsami");
    LUEsameAudio = lookup(pnlDatiEsami, "LUEsameAudio", EsamiAudio, "CODICE=C_ESAME_AUDIOMETRIA", {});
    AggiungiRiga(pnlDatiEsami, QStringLiteral("Esame audiometrico"), LUEsameAudio);
    LUEsameSpiro = lookup(pnlDatiEsami, "LUEsameSpiro", EsamiSpiro, "CODICE=C_ESAME_SPIROMETRIA", {});
    AggiungiRiga(pnlDatiEsami, QStringLiteral("Esame spirometrico"), LUEsameSpiro);

    pnlDatiProgramma = NuovaPagina("pnlDatiProgramma");
    NuovoCheck(pnlDatiProgramma, "chkEventiAvvio", QStringLiteral("Mostra eventi in scadenza all'avvio"), "EVENTI_AVVIO");
    auto* tempo = new QLineEdit(pnlDatiProgramma);
    tempo->setObjectName(QStringLiteral("eFREQUENZAAVVISO"));
    new LineEditBinder(tempo, Ds, QStringLiteral("FREQUENZAAVVISO"));
    // The warning lead time is a number in FREQUENZAAVVISO plus a unit code in PERIODICITAAVVISO,
    // shown on one line with the closing label.
    cbPeriodicitaAvviso = new QComboBox(pnlDatiProgramma);
    cbPeriodicitaAvviso->setObjectName(QStringLiteral("cbPERIODICITAAVVISO"));
    new CodeComboBinder(cbPeriodicitaAvviso, Ds, QStringLiteral("PERIODICITAAVVISO"), UnitaAvviso());
    AggiungiRiga(pnlDatiProgramma, QStringLiteral("Tempo avviso standard"),
                 Affiancati(pnlDatiProgramma, {tempo, cbPeriodicitaAvviso, new QLabel(QStringLiteral("prima dell'evento"))}));

    connect(btnLogo, &QToolButton::clicked, this, &TfrmOpzioni::LogoButtonClick);
    connect(btnPercorsoFatture, &QToolButton::clicked, this, &TfrmOpzioni::IB_Edit13ButtonClick);
}

void TfrmOpzioni::FormCreate()
{
    // The pages become sections in this order, all before the base FormCreate runs.
    AggiungiSezione(QStringLiteral("Dati aziendali"), pnlDatiAzienda);
    AggiungiSezione(QStringLiteral("Dati contabilità"), pnlDatiContabilita);
    AggiungiSezione(QStringLiteral("Dati sopralluoghi"), pnlDatiSopralluoghi);
    AggiungiSezione(QStringLiteral("Dati esami specifici"), pnlDatiEsami);
    AggiungiSezione(QStringLiteral("Dati programma"), pnlDatiProgramma);
    // Prepared first so that its fields exist for findField; if EVENTI_AVVIO is missing, the flag
    // is simply not set.
    ValDefault->prepare();
    if (Field* eventi = ValDefault->findField(QStringLiteral("EVENTI_AVVIO")))
        eventi->booleanSN = true;
    TfrmOpzioniBASE::FormCreate();
    // Each of the four lookup queries opens here, after the base set-up, and only from then on do
    // their combos have rows to list.
    for (Dataset* dati : {Comuni, EsamiAudio, EsamiSpiro, CodiciIVA})
        dati->open();
}

void TfrmOpzioni::LogoButtonClick()
{
    // ScegliImmagine works on PERCORSOLOGO of Ds. The first text is the question asked before
    // clearing the logo, the second is the file dialog's title, and the dialog starts in the
    // program's folder.
    ScegliImmagine(*Ds, QStringLiteral("PERCORSOLOGO"), QStringLiteral("Annullo il logo associato?"),
                   QStringLiteral("Selezionare file logo aziendale"), Paths::programDir());
}

void TfrmOpzioni::IB_Edit13ButtonClick()
{
    // Outside Edit and Insert the click does nothing, so the read-only path cannot change on a row
    // that is only browsed.
    if (!InModifica(*ValDefault))
        return;
    // The folder dialog starts at the file system's root; an empty answer leaves PERCORSOFATTURE
    // as it was.
    const QString cartella = UiServices::instance().folderName(QStringLiteral("Indicare il percorso di memorizzazione"),
                                                               QDir::rootPath());
    if (!cartella.isEmpty())
        ValDefault->fieldByName(QStringLiteral("PERCORSOFATTURE"))->setValue(cartella);
}

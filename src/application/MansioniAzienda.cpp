/*
 * Builds the company duties form on TfrmMansioniBase with the AZIENDE_MANSIONI tables, whose rows
 * key on company and duty, and ties its list to the master's current company. Unlike the catalogue
 * form, it has an "Azioni" button on the duty, risk and exam pages, and all three open the one
 * shared menu. FSincronizza and FUtilizzi map each page to a procedure query and to the fields of
 * the current rows that feed it. mnuSincronizzaMansioniClick picks the entry for the page shown,
 * gathers its values with Valori, and either runs it for chosen workers or lists the uses.
 * AggiornaAzioni enables each button only while its own list is browsing.
 */
#include "MansioniAzienda.h"

#include "AzioniCatalogo.h"
#include "DialogSelezioneLavoratori.h"
#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "MasterBase.h"
#include "TipiDatabase.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"

#include <QFormLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The order is the same as the catalogue's TTabelle, but every link adds SIGLAAZIENDA, so risks
// and exams stay within the duty's company.
TfrmMansioniBase::TTabelle TabelleAziendali()
{
    return {QStringLiteral("AZIENDE_MANSIONI_RISCHI"),
            QStringLiteral("AZIENDE_MANSIONI_RISCHI_ESAMI"),
            {QStringLiteral("SIGLAAZIENDA=AZIENDE_MANSIONI.SIGLAAZIENDA"), QStringLiteral("C_MANSIONE=AZIENDE_MANSIONI.C_MANSIONE")},
            {QStringLiteral("SIGLAAZIENDA=AZIENDE_MANSIONI_RISCHI.SIGLAAZIENDA"),
             QStringLiteral("C_MANSIONE=AZIENDE_MANSIONI_RISCHI.C_MANSIONE"), QStringLiteral("C_RISCHIO=AZIENDE_MANSIONI_RISCHI.C_RISCHIO")},
            QStringLiteral("DES_MANSIONE"),
            QStringLiteral("Sincronizza con lavoratori...")};
}

} // namespace

TfrmMansioniAzienda::TfrmMansioniAzienda(QWidget* parent) : TfrmMansioniBase(TabelleAziendali(), parent)
{
    setObjectName(QStringLiteral("frmMansioniAzienda"));
    setWindowTitle(QStringLiteral("Mansioni / Rischi / Esami Azienda"));
    ImpostaQueryCatalogo(*Query, QStringLiteral("AZIENDE_MANSIONI"), {}, QStringLiteral("DES_MANSIONE"),
                         {QStringLiteral("DES_MANSIONE"), QStringLiteral("NOTEBREVI")});
    // The duty list shows only rows whose SIGLAAZIENDA equals the SIGLA of the master's current
    // company.
    Query->setMasterSource(GetMaster()->DsAziende);
    Query->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    AziendeMansioniRischi = QueryRischi;
    AziendeMansioniRischi->setObjectName(QStringLiteral("AziendeMansioniRischi"));
    AziendeMansioniRischiEsami = QueryEsami;
    AziendeMansioniRischiEsami->setObjectName(QStringLiteral("AziendeMansioniRischiEsami"));

    // Every extra dataset made here runs on the form's transaction and has the form as its parent.
    auto query = [this](const char* nome, const char* sql) {
        return new Dataset(QString::fromLatin1(nome), Tran, QString::fromLatin1(sql), this);
    };
    Mansioni = query("Mansioni", "SELECT *\nFROM MANSIONI");
    Mansioni->setOrderingItems(VociOrdinamento({QStringLiteral("DESCRIZIONE")}));
    Mansioni->setOrderingItemNo(1);
    DsMansioni = new DataSource(Mansioni, this);
    DsMansioni->setObjectName(QStringLiteral("DsMansioni"));
    AziendeMansioniUpdLavoratori = query(
        "AziendeMansioniUpdLavoratori",
        "SELECT * FROM AZIENDE_MANSIONI_UPD_LAVORATORI (:SIGLAAZIENDA, :C_MANSIONE, :C_LAVORATORE)\nORDER BY ORDINE");
    AziendeMansRisUpdLavoratori = query(
        "AziendeMansRisUpdLavoratori",
        "SELECT * FROM AZIENDE_MANS_RIS_UPD_LAVORATORI (:SIGLAAZIENDA, :C_MANSIONE, :C_RISCHIO, :C_LAVORATORE)\nORDER BY ORDINE");
    AziendeMansRisEsamiUpdLav = query("AziendeMansRisEsamiUpdLav",
                                      "SELECT * FROM AZIENDE_MANS_RIS_ESAMI_UPD_LAV (:SIGLAAZIENDA, :C_MANSIONE, :C_RISCHIO, "
                                      ":C_ESAME, :C_LAVORATORE)\nORDER BY ORDINE");
    InfoUtilizzi = query("InfoUtilizzi", "SELECT * FROM AZIENDE_MANSIONI_INFO (:SIGLAAZIENDA, :CODICE)");
    InfoUtilizziRischi = query("InfoUtilizziRischi", "SELECT * FROM AZIENDE_MANS_RISCHI_INFO (:SIGLAAZIENDA, :C_MANSIONE, :C_RISCHIO)");
    InfoUtilizziRischiEsami = query("InfoUtilizziRischiEsami",
                                    "SELECT * FROM AZIENDE_MANS_RISCHI_ESAMI_INFO (:SIGLAAZIENDA, :C_MANSIONE, :C_RISCHIO, :C_ESAME)");

    // Which procedure each page's "Azioni" runs, and with what.
    const TParametro azienda{"SIGLAAZIENDA", Query, "SIGLAAZIENDA"};
    const TParametro mansione{"C_MANSIONE", Query, "C_MANSIONE"};
    const TParametro rischio{"C_RISCHIO", AziendeMansioniRischi, "C_RISCHIO"};
    const TParametro esame{"C_ESAME", AziendeMansioniRischiEsami, "C_ESAME"};
    // There is one entry per page, each adding a key to the previous one. On the exams page, for
    // instance, the procedure gets SIGLAAZIENDA and C_MANSIONE from the duty, C_RISCHIO from the
    // risk row and C_ESAME from the exam row, while Sincronizza adds C_LAVORATORE for each picked
    // worker.
    FSincronizza = {{tsDettagli, AziendeMansioniUpdLavoratori, {azienda, mansione}},
                    {tsRischi, AziendeMansRisUpdLavoratori, {azienda, mansione, rischio}},
                    {tsEsami, AziendeMansRisEsamiUpdLav, {azienda, mansione, rischio, esame}}};
    // The uses queries take the duty and risk from the row of the page's own list. The duty
    // procedure names its input CODICE but fills it from C_MANSIONE.
    FUtilizzi = {{tsDettagli, InfoUtilizzi, {azienda, {"CODICE", Query, "C_MANSIONE"}}},
                 {tsRischi, InfoUtilizziRischi, {azienda, {"C_MANSIONE", AziendeMansioniRischi, "C_MANSIONE"}, rischio}},
                 {tsEsami, InfoUtilizziRischiEsami,
                  {azienda, {"C_MANSIONE", AziendeMansioniRischiEsami, "C_MANSIONE"},
                   {"C_RISCHIO", AziendeMansioniRischiEsami, "C_RISCHIO"}, esame}}};

    LUMansione = NuovoCombo(tsDettagli, "LUMansione");
    // The combo shows the catalogue's DESCRIZIONE and writes the picked CODICE into the company
    // row's C_MANSIONE.
    new LookupComboBinder(LUMansione, Ds, Mansioni, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_MANSIONE")});
    CampiDettagli->addRow(QStringLiteral("Mansione"), Affiancati(tsDettagli, {LUMansione, btnAzioni}));
    btnAzioniRischi = NuovoPulsante(tsRischi, "btnAzioniRischi", "Azioni");
    btnAzioniEsami = NuovoPulsante(tsEsami, "btnAzioniEsami", "Azioni");
    // All three buttons open the same pupAzioni, so the handler tells the pages apart by the tab
    // shown, not by the button pressed.
    for (QToolButton* b : {btnAzioniRischi, btnAzioniEsami}) {
        b->setPopupMode(QToolButton::InstantPopup);
        b->setMenu(pupAzioni);
    }
    CampiRischio->addRow(QString(), btnAzioniRischi);
    CampiEsame->addRow(QString(), btnAzioniEsami);

    // The catalogue's lookups are never changed here; were they, the exams would be read again.
    for (Dataset* catalogo : {Rischi, Mansioni})
        connect(catalogo, &AbstractDataset::afterPost, this, &TfrmMansioniAzienda::RischiAfterPost);
    for (DataSource* ds : {DsDett, DsDettDett})
        connect(ds, &DataSource::stateChanged, this, &TfrmMansioniAzienda::AggiornaAzioni);
}

void TfrmMansioniAzienda::FormCreate()
{
    TfrmMansioniBase::FormCreate();
    Mansioni->prepare();
    RegistraQueries({Query, Mansioni}, {TTabella::Mansioni});
    // The quick editor changes these rows under their own table's number.
    RegistraQueries({AziendeMansioniRischiEsami, EsamiMansione}, {TTabella::AziendeMansioniRischiEsami});
    CampiMaiuscoli(*Mansioni);
    TitoliCampi(*Mansioni, {{"DESCRIZIONE", "Mansione"}});
    ColonneCatalogo(*Griglia, *Query, NomeFileGriglia(), {{"DES_MANSIONE", "Mansione", 0, true}, {"NOTEBREVI", "Note brevi", 200}});
    // Sets the buttons once, before any state change has fired.
    AggiornaAzioni();
}

QWidget* TfrmMansioniAzienda::PrimoControllo()
{
    return LUMansione;
}

AbstractDataset* TfrmMansioniAzienda::DatasetStampa()
{
    return CopiaPerStampa(*Query, *qryStampa);
}

QString TfrmMansioniAzienda::TitoloStampa()
{
    const QString titolo = TfrmMansioniBase::TitoloStampa();
    // The default title puts the master's company name on its first line.
    return !titolo.isEmpty() ? titolo
                             : QStringLiteral("Azienda: ") + GetMaster()->GetRagioneSocialeAzienda()
                                   + QStringLiteral("\r\nElenco Mansioni Azienda");
}

QString TfrmMansioniAzienda::CampiStampaTabellare()
{
    const QString campi = TfrmMansioniBase::CampiStampaTabellare();
    return !campi.isEmpty() ? campi : QStringLiteral("Descrizione|DES_MANSIONE|L|200\r\nNote|NOTEBREVI|L|330");
}

QString TfrmMansioniAzienda::CampiStampaDettagli()
{
    const QString campi = TfrmMansioniBase::CampiStampaDettagli();
    return !campi.isEmpty() ? campi : QStringLiteral("Descrizione|DES_MANSIONE|L|200\r\nNote|NOTEBREVI|L|400");
}

void TfrmMansioniAzienda::DsStateChanged(DatasetState Stato)
{
    TfrmMansioniBase::DsStateChanged(Stato);
    AggiornaAzioni();
}

void TfrmMansioniAzienda::AggiornaAzioni()
{
    // Each button follows only its own list's state.
    btnAzioni->setEnabled(Ds->state() == DatasetState::Browse);
    btnAzioniRischi->setEnabled(DsDett->state() == DatasetState::Browse);
    btnAzioniEsami->setEnabled(DsDettDett->state() == DatasetState::Browse);
}

void TfrmMansioniAzienda::QueryAfterPost(DatasetState Stato)
{
    TfrmMansioniBase::QueryAfterPost(Stato);
    // Only lists already opened by their pages are read again; closed ones are read fresh when
    // their page is shown.
    for (Dataset* q : {AziendeMansioniRischi, AziendeMansioniRischiEsami, EsamiMansione, EsamiMansioneEsami})
        if (q->isOpen())
            q->refresh();
}

const TfrmMansioniAzienda::TAzione* TfrmMansioniAzienda::AzionePagina(const QList<TAzione>& Azioni) const
{
    // The returned pointer points into the list passed in, here one of the form's members, and
    // stays valid while that list is unchanged. The duty-wide exams page has no entry, so there
    // the menu does nothing.
    for (const TAzione& azione : Azioni)
        if (azione.Pagina == PageC->currentWidget())
            return &azione;
    return nullptr;
}

QList<QPair<QString, QVariant>> TfrmMansioniAzienda::Valori(const TAzione& Azione)
{
    QList<QPair<QString, QVariant>> valori;
    // Gives one name/value pair per parameter, in the list's order. A source dataset that is
    // closed or has no current row gives a null value.
    for (const TParametro& p : Azione.Parametri)
        valori.append({QLatin1String(p.Nome), Valore(p.Dati, QLatin1String(p.Campo))});
    return valori;
}

void TfrmMansioniAzienda::mnuSincronizzaMansioniClick(QObject* Sender)
{
    // With no duty shown, neither action runs, whatever page is current.
    if (!Query->isOpen() || Query->isEmpty())
        return;
    if (Sender == mnuSincronizzaMansioni) {
        if (const TAzione* azione = AzionePagina(FSincronizza)) {
            TdlgSelezioneLavoratori selezione(this);
            // Worker codes are numeric, so a picked code that is not a number is passed as -1. The
            // DES_LAVORATORE of each result row names the worker that row reports on.
            Sincronizza(selezione, *azione->Query, Valori(*azione), QStringLiteral("C_LAVORATORE"), true,
                        QStringLiteral("DES_LAVORATORE"));
        }
    } else if (Sender == mnuUtilizzi) {
        if (const TAzione* azione = AzionePagina(FUtilizzi))
            MostraUtilizzi(this, *azione->Query, Valori(*azione));
    }
}

void PosizionaMansioneAzienda(TfrmMansioniAzienda* Form, const QString& SiglaAzienda, int CMansione)
{
    // Two key fields separated by ';', matched in that order against the company code and the duty
    // code.
    PosizionaScheda(Form, QStringLiteral("SIGLAAZIENDA;C_MANSIONE"), {SiglaAzienda, CMansione});
}

/*
 * Builds the catalogue form of generic duties on TfrmMansioniBase, giving it the MANSIONI tables,
 * whose risk and exam rows link to a duty by its code alone. The constructor adds the description
 * field beside the shared "Azioni" button and creates the two procedure queries that button's menu
 * runs. mnuSincronizzaMansioniClick passes the current duty code either to Sincronizza, which runs
 * MANSIONI_UPD_AZIENDE once for each company picked in TdlgSelezioneAziende, or to MostraUtilizzi
 * with MANSIONI_INFO. The print overrides fall back to fixed texts only when the base returns an
 * empty one.
 */
#include "Mansioni.h"

#include "AzioniCatalogo.h"
#include "DialogSelezioneAziende.h"
#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"
#include "db/ui/LineEditBinder.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The fields come in the order TTabelle declares them: risk table, exam table, risk-to-duty links,
// exam-to-risk links, the duty's text column and the label of the sync menu item.
TfrmMansioniBase::TTabelle Tabelle()
{
    return {QStringLiteral("MANSIONI_RISCHI"),
            QStringLiteral("MANSIONI_RISCHI_ESAMI"),
            {QStringLiteral("C_MANSIONE=MANSIONI.CODICE")},
            {QStringLiteral("C_MANSIONE=MANSIONI_RISCHI.C_MANSIONE"), QStringLiteral("C_RISCHIO=MANSIONI_RISCHI.C_RISCHIO")},
            QStringLiteral("DESCRIZIONE"),
            QStringLiteral("Sincronizza con aziende...")};
}

} // namespace

TfrmMansioni::TfrmMansioni(QWidget* parent) : TfrmMansioniBase(Tabelle(), parent)
{
    setObjectName(QStringLiteral("frmMansioni"));
    setWindowTitle(QStringLiteral("Archivio Mansioni"));
    ImpostaQueryCatalogo(*Query, QStringLiteral("MANSIONI"), QStringLiteral("GEN_MANSIONI"), QStringLiteral("DESCRIZIONE"),
                         {QStringLiteral("DESCRIZIONE"), QStringLiteral("NOTEBREVI")});
    MansioniRischi = QueryRischi;
    MansioniRischi->setObjectName(QStringLiteral("MansioniRischi"));
    MansioniRischiEsami = QueryEsami;
    MansioniRischiEsami->setObjectName(QStringLiteral("MansioniRischiEsami"));
    // When Sincronizza runs it, C_MANSIONE comes from the current duty and SIGLAAZIENDA_IN from
    // each chosen company; the third input is fixed to 'S'.
    MansioniUpdAziende = new Dataset(QStringLiteral("MansioniUpdAziende"), Tran,
                                     QStringLiteral("SELECT * FROM MANSIONI_UPD_AZIENDE (:C_MANSIONE, :SIGLAAZIENDA_IN, 'S')\n"
                                                    "ORDER BY ORDINE"),
                                     this);
    InfoUtilizzi = new Dataset(QStringLiteral("InfoUtilizzi"), Tran, QStringLiteral("SELECT * FROM MANSIONI_INFO (:CODICE)"), this);

    eDescrizione = new QLineEdit(tsDettagli);
    eDescrizione->setObjectName(QStringLiteral("eDescrizione"));
    new LineEditBinder(eDescrizione, Ds, QStringLiteral("DESCRIZIONE"));
    CampiDettagli->addRow(QStringLiteral("Mansione"), Affiancati(tsDettagli, {eDescrizione, btnAzioni}));

    // "Azioni" follows whichever of the duty's lists last changed state.
    for (DataSource* ds : {DsDett, DsDettDett, DsEsamiMansione})
        connect(ds, &DataSource::stateChanged, this,
                [this](DatasetState stato) { btnAzioni->setEnabled(stato == DatasetState::Browse); });
}

void TfrmMansioni::FormCreate()
{
    TfrmMansioniBase::FormCreate();
    ColonneCatalogo(*Griglia, *Query, NomeFileGriglia(), {{"DESCRIZIONE", "Mansione", 0, true}, {"NOTEBREVI", "Note brevi", 200}});
}

QWidget* TfrmMansioni::PrimoControllo()
{
    return eDescrizione;
}

QString TfrmMansioni::TitoloStampa()
{
    const QString titolo = TfrmMansioniBase::TitoloStampa();
    return titolo.isEmpty() ? QStringLiteral("Elenco Mansioni") : titolo;
}

QString TfrmMansioni::CampiStampaTabellare()
{
    const QString campi = TfrmMansioniBase::CampiStampaTabellare();
    return campi.isEmpty() ? QStringLiteral("Descrizione|DESCRIZIONE|L|200\r\nNote|NOTEBREVI|L|330") : campi;
}

QString TfrmMansioni::CampiStampaDettagli()
{
    const QString campi = TfrmMansioniBase::CampiStampaDettagli();
    return campi.isEmpty() ? QStringLiteral("Descrizione|DESCRIZIONE|L|200\r\nNote|NOTEBREVI|L|400") : campi;
}

// This handler and the detail lists' handlers all set the same button, so whichever state changed
// last decides whether it is enabled.
void TfrmMansioni::DsStateChanged(DatasetState Stato)
{
    TfrmMansioniBase::DsStateChanged(Stato);
    btnAzioni->setEnabled(Stato == DatasetState::Browse);
}

void TfrmMansioni::mnuSincronizzaMansioniClick(QObject* Sender)
{
    if (!Query->isOpen() || Query->isEmpty())
        return;
    const QVariant codice = Query->fieldByName(QStringLiteral("CODICE"))->value();
    if (Sender == mnuSincronizzaMansioni) {
        TdlgSelezioneAziende selezione(this);
        // Company codes go in as text rather than numbers, and the SIGLAAZIENDA of each result row
        // names the company that row reports on.
        Sincronizza(selezione, *MansioniUpdAziende, {{QStringLiteral("C_MANSIONE"), codice}}, QStringLiteral("SIGLAAZIENDA_IN"),
                    false, QStringLiteral("SIGLAAZIENDA"));
    } else if (Sender == mnuUtilizzi) {
        MostraUtilizzi(this, *InfoUtilizzi, codice);
    }
}

// A single key field, CODICE, matched against the duty code.
void PosizionaMansione(TfrmMansioni* Form, int CMansione)
{
    PosizionaScheda(Form, QStringLiteral("CODICE"), {CMansione});
}

/*
 * Sets up the surveillance-plans form on the generic company-contents form. The search panel is
 * hidden, and the print comes from the template through the toolbar. Detail rows are linked to
 * their plan by company and plan code only. Because that link leaves out the year, each new detail
 * row copies ANNO from its plan.
 */
#include "Sorveglianza.h"

#include "FunzioniArchivi.h"
#include "MasterBase.h"
#include "RTFReport.h"
#include "db/Dataset.h"

namespace {

// Unlike inspections, the link leaves out ANNO; only company and plan code tie a detail row to its
// plan.
const TTabelleContenuti kPiani{
    "AZIENDE_PIANISORVEGLIANZA", "GEN_AZIENDE_PIANISORVEGLIANZA", "AziendeSorveglianzaDett",
    "AZIENDE_PIANISORVEGLIANZA_DETT", "GEN_AZIENDE_PIANISORVEGL_DETT",
    {QStringLiteral("SIGLAAZIENDA=AZIENDE_PIANISORVEGLIANZA.SIGLAAZIENDA"),
     QStringLiteral("C_PIANO=AZIENDE_PIANISORVEGLIANZA.CODICE")},
    "CODICE", "FECaptionPanel3", "Elenco Piani Sorveglianza"};

} // namespace

TfrmSorveglianza::TfrmSorveglianza(QWidget* parent) : TfrmContenutiAzienda(kPiani, parent)
{
    setObjectName(QStringLiteral("frmSorveglianza"));
    setWindowTitle(QStringLiteral("Archivio Programmi di Sorveglianza"));
    Query->setOrderingItems(VociOrdinamento({QStringLiteral("CODICE"), QStringLiteral("ANNO"), QStringLiteral("DATA"),
                                              QStringLiteral("NOTEBREVI")}));
    Query->setOrderingItemNo(1);
    // The search panel is hidden, so the list is browsed only through its ordering.
    pnlRicerca->hide();
    connect(Dett, &AbstractDataset::newRecord, this, &TfrmSorveglianza::AziendeSorveglianzaDettNewRecord);
    StampaModelloDaBarra();
}

void TfrmSorveglianza::FormCreate()
{
    TfrmContenutiAzienda::FormCreate();
    ColonneElenco({QStringLiteral("ANNO"), QStringLiteral("CODICE"), QStringLiteral("DATA"), QStringLiteral("NOTEBREVI")});
}

void TfrmSorveglianza::AziendeSorveglianzaDettNewRecord()
{
    // The master link does not fill ANNO, so it is copied from the current plan. For example, a
    // plan of year 2020 gives its new row ANNO 2020.
    Dett->fieldByName(QStringLiteral("ANNO"))->setValue(Query->fieldByName(QStringLiteral("ANNO"))->value());
}

void TfrmSorveglianza::StampaDocumento(const QString& SiglaAzienda, int Anno, int Codice)
{
    // The output name uses the DATA of Query's current row, whatever Codice names.
    TfrmRTFReport::Istanza()->StampaPianoSorveglianza(SiglaAzienda, Anno, Codice, GetMaster()->GetFileModello(QStringLiteral("PianoSorveglianza.rtf")),
                                 TfrmRTFReport::NomeConData(QStringLiteral("PianoSorveglianza"), Query->fieldByName(QStringLiteral("DATA"))->value().toDate()));
}

/*
 * Sets up the inspections form on top of the generic company-contents form. The table set links
 * the finding rows to their inspection. The constructor adds the ordering and a page whose memo
 * holds the prescriptions the yearly report uses. PosizionaSopralluogo moves the form by company,
 * year and code. Printing fills the Sopralluogo.rtf template.
 */
#include "Sopralluoghi.h"

#include "FunzioniArchivi.h"
#include "MasterBase.h"
#include "RTFReport.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/Dataset.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Finding rows are linked to their inspection by three keys: company, year and inspection code.
// The last entry is the list's title.
const TTabelleContenuti kSopralluoghi{
    "AZIENDE_SOPRALLUOGHI", "GEN_AZIENDE_SOPRALLUOGHI", "AziendeSopralluoghiDett", "AZIENDE_SOPRALLUOGHI_DETT",
    "GEN_AZIENDE_SOPRALLUOGHI_DETT",
    {QStringLiteral("SIGLAAZIENDA=AZIENDE_SOPRALLUOGHI.SIGLAAZIENDA"), QStringLiteral("ANNO=AZIENDE_SOPRALLUOGHI.ANNO"),
     QStringLiteral("C_SOPRALLUOGO=AZIENDE_SOPRALLUOGHI.CODICE")},
    "DES_DESCRIZIONE", "pnlContenuto", "Elenco sopralluoghi"};

} // namespace

TfrmSopralluoghi::TfrmSopralluoghi(QWidget* parent) : TfrmContenutiAzienda(kSopralluoghi, parent)
{
    setObjectName(QStringLiteral("frmSopralluoghi"));
    setWindowTitle(QStringLiteral("Archivio Sopralluoghi"));
    Query->setOrderingItems(VociOrdinamento({QStringLiteral("DATA"), QStringLiteral("ANNO"), QStringLiteral("CODICE"),
                                              QStringLiteral("NOTEBREVI")}));
    Query->setOrderingItemNo(1);

    // Page 3: the prescriptions for the yearly report.
    QVBoxLayout* prescrizioni = NuovaPagina(this, tsPrescrizioni, "tsPrescrizioni", "&Prescrizioni",
                                            {QStringLiteral("CODICE"), QStringLiteral("DATA")});
    QFormLayout* campi = nullptr;
    QGroupBox* inserite = NuovoGruppo(tsPrescrizioni, " Prescrizioni inserite nella relazione annuale", campi);
    // The memo is bound to the inspection's own PRESCRIZIONI field, not to a finding row.
    campi->addRow(QStringLiteral("Contenuto"), NuovoMemo(inserite, Ds, "ePrescrizioni", "PRESCRIZIONI"));
    prescrizioni->addWidget(inserite, 1);
}

void TfrmSopralluoghi::FormCreate()
{
    TfrmContenutiAzienda::FormCreate();
    ColonneElenco({QStringLiteral("ANNO"), QStringLiteral("CODICE"), QStringLiteral("DATA"), QStringLiteral("NOTEBREVI")});
}

void PosizionaSopralluogo(TfrmSopralluoghi* Form, const QString& Sigla, int Anno, int Codice)
{
    // All three keys are needed, because inspection codes are matched within company and year.
    PosizionaScheda(Form, QStringLiteral("SIGLAAZIENDA;ANNO;CODICE"), {Sigla, Anno, Codice});
}

void TfrmSopralluoghi::StampaDocumento(const QString& SiglaAzienda, int Anno, int Codice)
{
    // The output name combines "Sopralluogo" with the DATA of Query's current row, not of the row
    // given by Codice.
    TfrmRTFReport::Istanza()->StampaSopralluogo(SiglaAzienda, Anno, Codice, GetMaster()->GetFileModello(QStringLiteral("Sopralluogo.rtf")),
                                 TfrmRTFReport::NomeConData(QStringLiteral("Sopralluogo"), Query->fieldByName(QStringLiteral("DATA"))->value().toDate()));
}

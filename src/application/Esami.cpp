/*
 * The exams catalogue: a TfrmCatalogoPeriodico configured with its table, captions and control
 * names, plus a checkbox bound to FLAG_NASCONDI_RELAZIONE. The add-to action opens the risk
 * selection dialog. Through AggiungiABersagli it then runs EsamiUpdRischi for the chosen risks,
 * with the current exam's code.
 */
#include "Esami.h"

#include "AzioniCatalogo.h"
#include "DialogSelezioneRischi.h"
#include "db/Dataset.h"
#include "db/ui/CheckBoxBinder.h"

#include <QCheckBox>
#include <QGridLayout>

TfrmEsami::TfrmEsami(QWidget* parent)
    : TfrmCatalogoPeriodico(parent, {"ESAMI", "Archivio Esami", "EsamiElimina", "eFrequenza", "cbPeriodicita", "eNoteBrevi",
                                     "eNote", "mnuAggiungiRischi", "Aggiungi ai rischi...", "Esame"})
{
    setObjectName(QStringLiteral("frmEsami"));
    EsamiUpdRischi = new Dataset(QStringLiteral("EsamiUpdRischi"), Tran,
                                 QStringLiteral("SELECT * FROM ESAMI_UPD_RISCHI (:C_ESAME, :C_RISCHIO)\nORDER BY DES_RISCHIO"), this);
    chkNascondiRelazione = new QCheckBox(QStringLiteral("Nascondi nei documenti prodotti?"), pnlDati);
    chkNascondiRelazione->setObjectName(QStringLiteral("chkNascondiRelazione"));
    new CheckBoxBinder(chkNascondiRelazione, Ds, QStringLiteral("FLAG_NASCONDI_RELAZIONE"));
    LayoutDati->addWidget(chkNascondiRelazione, 5, 1);
    mnuAggiungiRischi = mnuAggiungi;
}

void TfrmEsami::FormCreate()
{
    TfrmCatalogoPeriodico::FormCreate();
    // The column holds text, as the "N" set in QueryNewRecord shows. booleanSN is set only when
    // Query has the field.
    if (Field* f = Query->findField(QStringLiteral("FLAG_NASCONDI_RELAZIONE")))
        f->booleanSN = true;
}

void TfrmEsami::QueryNewRecord()
{
    TfrmCatalogoPeriodico::QueryNewRecord();
    // The base defaults are set first; a new exam then starts with the flag "N".
    Query->fieldByName(QStringLiteral("FLAG_NASCONDI_RELAZIONE"))->setValue(QStringLiteral("N"));
}

void TfrmEsami::AggiungiAiBersagli(const QVariant& Codice)
{
    TdlgSelezioneRischi selezione(this);
    // C_ESAME is fixed to Codice and each chosen risk fills C_RISCHIO. DES_RISCHIO is the field
    // shown for a risk, and "Rischio già esistente" is the text for an exam-risk pair already
    // present.
    AggiungiABersagli(this, selezione, *Tran, *EsamiUpdRischi,
                      {.Parametri = {{QStringLiteral("C_ESAME"), Codice}},
                       .ParametroBersaglio = QStringLiteral("C_RISCHIO"),
                       .CampoBersaglio = QStringLiteral("DES_RISCHIO"),
                       .TestoEsistente = QStringLiteral("Rischio già esistente"),
                       .MostraSenzaRisultati = true});
}

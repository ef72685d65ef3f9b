/*
 * Catalogue form for vaccines, built on TfrmCatalogoPeriodico. The base class is given the table,
 * title, control names and the text of its "add to workers" action. The form adds
 * VacciniUpdLavoratori, a selectable procedure taking company, vaccine and worker.
 * AggiungiAiBersagli runs it, through AggiungiABersagli, for the workers picked in a selection
 * dialog.
 */
#include "Vaccini.h"

#include "AzioniCatalogo.h"
#include "DialogSelezioneLavoratori.h"
#include "MasterBase.h"
#include "db/Dataset.h"

TfrmVaccini::TfrmVaccini(QWidget* parent)
    : TfrmCatalogoPeriodico(parent, {"VACCINI", "Archivio Vaccini", "VacciniElimina", "IB_Edit2", "IB_ComboBox1", "IB_Edit4",
                                     "IB_Memo1", "mnuAggiungiLavoratori", "Aggiungi ai lavoratori...", "Vaccino"})
{
    setObjectName(QStringLiteral("frmVaccini"));
    // The procedure's three parameters: company and vaccine are fixed per call, and C_LAVORATORE
    // is the ParametroBersaglio, filled for each chosen worker.
    VacciniUpdLavoratori = new Dataset(
        QStringLiteral("VacciniUpdLavoratori"), Tran,
        QStringLiteral("SELECT * FROM VACCINI_UPD_LAVORATORI (:SIGLAAZIENDA, :C_VACCINO, :C_LAVORATORE)\nORDER BY DES_LAVORATORE"),
        this);
    // mnuAggiungi is the base action named mnuAggiungiLavoratori in the descriptor, also exposed
    // under that name.
    mnuAggiungiLavoratori = mnuAggiungi;
}

void TfrmVaccini::AggiungiAiBersagli(const QVariant& Codice)
{
    // The workers listed and those given the vaccine are of the same company, read once.
    const QString azienda = GetMaster()->GetAziendaCorrente();
    TdlgSelezioneLavoratori selezione(this);
    // The dialog's filter and the SIGLAAZIENDA parameter use the same company, so only workers of
    // that company can be given the vaccine. DES_LAVORATORE is the text reported for each worker,
    // and "Vaccino già esistente" is the text for a vaccine the worker already has.
    AggiungiABersagli(this, selezione, *Tran, *VacciniUpdLavoratori,
                      {.Filtri = {QStringLiteral("SIGLAAZIENDA=") + azienda},
                       .Parametri = {{QStringLiteral("SIGLAAZIENDA"), azienda}, {QStringLiteral("C_VACCINO"), Codice}},
                       .ParametroBersaglio = QStringLiteral("C_LAVORATORE"),
                       .CampoBersaglio = QStringLiteral("DES_LAVORATORE"),
                       .TestoEsistente = QStringLiteral("Vaccino già esistente")});
}

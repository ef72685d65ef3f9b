#pragma once

#include "FastReportBase.h"

#include <QVariantList>

#include <functional>

// The product's list-print form: every list print, and the record sheets of a company (frAzienda,
// with its departments and workers) and of a worker (frLavoratore, with risks, exams and vaccines).
// The detail queries follow the sheet's row of qryStampa only while a sheet is shown.
class TfrmFastReport : public TfrmFastReportBASE {
    Q_OBJECT
public:
    explicit TfrmFastReport(QWidget* parent = nullptr);

    // The sheet of company Sigla, selected with the statement Dati shows (or with SQL without one).
    void StampaSchedaAzienda(Dataset* Dati, const QString& SQL, const QString& Sigla);
    void StampaSchedaLavoratore(Dataset* Dati, const QString& SQL, const QString& SiglaAzienda, int Codice);

    // The designs over the sheet's row and its detail rows.
    static Report CreaSchedaAzienda(AbstractDataset& Azienda, AbstractDataset& Reparti, AbstractDataset& Lavoratori);
    static Report CreaSchedaLavoratore(AbstractDataset& Lavoratore, AbstractDataset& Rischi, AbstractDataset& Esami,
                                       AbstractDataset& Vaccini);

    Dataset* qryReparti = nullptr;
    Dataset* qryLavoratori = nullptr;
    Dataset* qryRischi = nullptr;
    Dataset* qryEsami = nullptr;
    Dataset* qryVaccini = nullptr;

private:
    // qryStampa on the statement with the key condition added, its values bound as parameters;
    // then the sheet with the detail queries linked.
    void StampaScheda(Dataset* Dati, const QString& SQL, const QString& Condizione, const QStringList& Parametri,
                      const QVariantList& Valori, const QList<Dataset*>& Dettagli, const std::function<Report()>& Crea);
};

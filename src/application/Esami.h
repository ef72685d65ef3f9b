#pragma once

#include "CatalogoPeriodico.h"

class QCheckBox;

// The exams catalogue with each exam's default periodicity; "Azioni" adds an exam to several
// risks, lists where it is used and deletes it everywhere.
class TfrmEsami : public TfrmCatalogoPeriodico {
    Q_OBJECT
public:
    explicit TfrmEsami(QWidget* parent = nullptr);

    void FormCreate() override;
    QString NomeFileGriglia() override { return QStringLiteral("Esami.grd"); }

    Dataset* EsamiUpdRischi;
    QCheckBox* chkNascondiRelazione;
    QAction* mnuAggiungiRischi;

protected:
    void AggiungiAiBersagli(const QVariant& Codice) override;
    void QueryNewRecord() override;
};

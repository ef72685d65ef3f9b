#pragma once

#include "CatalogoPeriodico.h"

// The vaccines catalogue with each vaccine's default periodicity; "Azioni" gives a vaccine to
// chosen workers of the current company, lists where it is used and deletes it everywhere.
class TfrmVaccini : public TfrmCatalogoPeriodico {
    Q_OBJECT
public:
    explicit TfrmVaccini(QWidget* parent = nullptr);

    QString NomeFileGriglia() override { return QStringLiteral("Vaccini.grd"); }

    Dataset* VacciniUpdLavoratori;
    QAction* mnuAggiungiLavoratori;

protected:
    void AggiungiAiBersagli(const QVariant& Codice) override;
};

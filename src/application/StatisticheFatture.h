#pragma once

#include "Statistiche.h"

class QComboBox;
class QLabel;

// "Riepilogo Fatture": the current year's invoices of the last 1, 3 or 6 months or of a free
// period, of one client and payment state when chosen, with their totals and balances.
class TfrmStatisticheFatture : public TfrmStatistiche {
    Q_OBJECT
public:
    explicit TfrmStatisticheFatture(QWidget* parent = nullptr);

    void FormCreate() override;
    QString NomeFileGriglia() override { return QStringLiteral("StatisticheFatture.grd"); }
    QString NomeTabella() override { return {}; }
    QString SelectTotali() override;
    QString CampiStampa() override;
    QString TitoloStampa() override;
    QString TotaliStampa() override;

    void QueryBeforeOpen();

    QLabel* Label3 = nullptr;
    QComboBox* cboPagato = nullptr;
    QLabel* eTotale = nullptr;
    QLabel* eSaldo = nullptr;
};

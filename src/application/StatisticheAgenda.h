#pragma once

#include "Statistiche.h"

class QLabel;

// "Riepilogo Eventi Agenda": the events due in the next 1, 3 or 6 months or in a free period, of
// one company when chosen, from the archive's VIS_EVENTI.
class TfrmStatisticheAgenda : public TfrmStatistiche {
    Q_OBJECT
public:
    explicit TfrmStatisticheAgenda(QWidget* parent = nullptr);

    void FormCreate() override;
    QString NomeFileGriglia() override { return QStringLiteral("StatisticheAgenda.grd"); }
    QString NomeTabella() override { return {}; }
    QString SelectTotali() override;
    QString CampiStampa() override;
    QString TitoloStampa() override;
    QString TotaliStampa() override;
    bool Orizzontale() override { return true; }

    void QueryBeforeOpen();

    QLabel* eEventi = nullptr;
};

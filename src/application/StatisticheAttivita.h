#pragma once

#include "Statistiche.h"

// "Riepilogo Attività": the work with the workers in the last 1, 3 or 6 months or in a free period,
// of one company, worker, exam or vaccine when chosen; the workers listed are the chosen company's.
class TfrmStatisticheAttivita : public TfrmStatistiche {
    Q_OBJECT
public:
    explicit TfrmStatisticheAttivita(QWidget* parent = nullptr);

    void FormCreate() override;
    QString NomeFileGriglia() override { return QStringLiteral("StatisticheAttivita.grd"); }
    QString NomeTabella() override { return {}; }
    QString SelectTotali() override;
    QString CampiStampa() override;
    QString TitoloStampa() override;
    bool Orizzontale() override { return true; }

    void QueryBeforeOpen();

    Dataset* Lavoratori = nullptr;
    DataSource* DsLavoratori = nullptr;
    Dataset* Esami = nullptr;
    Dataset* Vaccini = nullptr;
    LookupCombo* LULavoratore = nullptr;
    LookupCombo* LUEsame = nullptr;
    LookupCombo* LUVaccino = nullptr;
    TSceltaLookup* SceltaLavoratore = nullptr;
    TSceltaLookup* SceltaEsame = nullptr;
    TSceltaLookup* SceltaVaccino = nullptr;

protected:
    QList<Dataset*> DaAprire() override { return {Clienti, Lavoratori, ValoriDefault, Esami, Vaccini}; }
};

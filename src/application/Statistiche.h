#pragma once

#include "StatisticheBase.h"

#include <QStringList>

class DataSource;
class Dataset;
class LookupCombo;
class QComboBox;
class QDateEdit;
class QLabel;

// A lookup combo bound to no field: it lists the lookup's rows (an empty entry first, for none),
// read again each time it drops down, and moves the lookup to the row chosen.
class TSceltaLookup : public QObject {
    Q_OBJECT
public:
    TSceltaLookup(LookupCombo* Combo, Dataset* Lookup, const QString& Campo);

    // A row is chosen ("the combo has a text").
    bool Scelta() const;
    QString Testo() const;
    // Back to no choice (the lookup's rows changed under it).
    void Svuota();

signals:
    void Cambiata();

private:
    void Ricarica();

    LookupCombo* FCombo;
    Dataset* FLookup;
    QString FCampo;
};

// What the product's three summaries share: the period ("Periodo" with its four items, "Dal",
// "Al"), the company ("Azienda"), the totals panel on the count query, the print copy of the
// result, and the grid emptied by every change of a filter until the next "Visualizza".
class TfrmStatistiche : public TfrmStatisticheBASE {
    Q_OBJECT
public:
    // Futuro: the periods run forward from today (else back to today); Voci: the three periods'
    // items before "Data libera".
    TfrmStatistiche(QWidget* parent, bool Futuro, const QStringList& Voci);

    void FormCreate() override;
    QWidget* PrimoControllo() override;
    AbstractDataset* DatasetStampa() override;
    // The totals show their amounts with both decimals.
    void AggiornaNumeroRighe() override;

    void cboPeriodoChange();
    void LUAziendaChange();
    void btnVisualizzaClick();

    QLabel* Periodo = nullptr;
    QComboBox* cboPeriodo = nullptr;
    QLabel* Label1 = nullptr;
    QDateEdit* dtpDal = nullptr;
    QLabel* Label2 = nullptr;
    QDateEdit* dtpAl = nullptr;
    LookupCombo* LUAzienda = nullptr;
    TSceltaLookup* SceltaAzienda = nullptr;
    Dataset* Clienti = nullptr;
    DataSource* DsClienti = nullptr;
    Dataset* ValoriDefault = nullptr;
    DataSource* DsTotali = nullptr;
    QWidget* Panel2 = nullptr;

protected:
    // A filter control labelled in the filters' row.
    QLabel* AggiungiFiltro(const QString& Etichetta, QWidget* Controllo);
    // A total of the count query in Panel2.
    QLabel* AggiungiTotale(const char* Nome, const QString& Etichetta, const char* Campo);
    // A lookup filter whose choice empties the grid; given its columns, its list drops down as their table.
    TSceltaLookup* NuovaScelta(const char* Nome, const QString& Etichetta, Dataset* Lookup, const QString& Campo,
                               const QStringList& Colonne = {});
    // The lookups opened at creation, in order (after Clienti and ValoriDefault by default).
    virtual QList<Dataset*> DaAprire() { return {Clienti, ValoriDefault}; }
    // The company's code, or NULL when none is chosen.
    QVariant SiglaScelta() const;
    QString DataTesto(const QDateEdit* Data) const;

private:
    bool FFuturo;
};

#pragma once

#include "BasePageC.h"

class QAction;
class QFormLayout;

// A company's numbered and dated records of every year (inspections, surveillance plans, health
// reports): the query on the current company with the number from its generator, the search by
// date, the list print of number, date and notes, and the print menu's "Modello" item for the
// record's document.
class TfrmRegistriAzienda : public TfrmBasePageC {
    Q_OBJECT
public:
    TfrmRegistriAzienda(const char* Tabella, const char* Generatore, const char* TitoloElenco, QWidget* parent = nullptr);

    QString CampoRicercaLike() override { return QStringLiteral("DATA"); }
    AbstractDataset* DatasetStampa() override;
    QString TitoloStampa() override;
    QString CampiStampaTabellare() override;
    QString CampiStampaDettagli() override;

    void PageCChange();
    // The current record's document, when the list has rows.
    void mnuStampaModelloClick();

    QAction* mnuStampaModello = nullptr;

protected:
    // The details page: " Dettagli" with the number and the date, then " Note"; answers the
    // layout of " Dettagli", for further rows.
    QFormLayout* PaginaDettagli();
    // The list's columns, then the grids' settings file.
    void ColonneElenco(const QStringList& Colonne);
    // The tool bar's print button gives the record's document instead of the list.
    void StampaModelloDaBarra();
    // Each form's document operation for the record of the given company, year and number.
    virtual void StampaDocumento(const QString& SiglaAzienda, int Anno, int Codice) = 0;

private:
    QString FTitoloElenco;
};

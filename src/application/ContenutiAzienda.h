#pragma once

#include "BasePageC.h"

class DbGrid;
class LookupCombo;
class LookupComboBinder;
class QAction;
class QGroupBox;
class QPlainTextEdit;
class QToolButton;

// The tables of a company-owned archive whose records each hold a list of contents from the
// descriptions catalogue.
struct TTabelleContenuti {
    const char* Tabella;        // the records, keyed by company, year and number
    const char* Generatore;     // of their number
    const char* NomeDett;       // the contents' data set
    const char* TabellaDett;
    const char* GeneratoreDett;
    QStringList LinkDett;       // the contents' links to their record
    const char* OrdineDett;     // the contents' order
    const char* PannelloDett;   // the name of the contents' panel
    const char* TitoloElenco;   // the list print's title after the company's name
};

// A company's records of every year (inspections, surveillance plans): the list, the details with
// number, date and notes, the contents page with the descriptions lookup, its "Nuova" quick insert,
// its "Importa" and the drops from the descriptions' lookup window, and the "Modello" print item.
class TfrmContenutiAzienda : public TfrmBasePageC {
    Q_OBJECT
public:
    TfrmContenutiAzienda(const TTabelleContenuti& Tabelle, QWidget* parent = nullptr);

    void FormCreate() override;
    QString CampoRicercaLike() override { return QStringLiteral("DATA"); }
    DataSource* DataSourceAttivo() override;
    bool ElencoDataSource(TDSrcArray& Elenco) override;
    AbstractDataset* DatasetStampa() override;
    QString TitoloStampa() override;
    QString CampiStampaTabellare() override;
    QString CampiStampaDettagli() override;

    void PageCChange();
    void QueryNewRecord();
    void btnRicercaLikeClick(QObject* Sender);
    // The dragged object: only a grid of the descriptions' lookup window is accepted; a drop posts
    // the content being changed and starts a new one with the dragged description.
    bool pnlContenutoDragOver(QObject* Source) const;
    void pnlContenutoDragDrop(QObject* Source);
    // The record's document (the documents' module provides it).
    virtual void mnuStampaModelloClick() {}

    Dataset* Dett = nullptr;
    DataSource* DsDett = nullptr;
    Dataset* Descrizioni = nullptr;
    DataSource* DsDescrizioni = nullptr;
    QWidget* tsContenuto = nullptr;
    QGroupBox* pnlContenuto = nullptr;
    LookupCombo* LUDescrizione = nullptr;
    LookupComboBinder* LUDescrizioneBinder = nullptr;
    QToolButton* btnNuovoDescrizione = nullptr;
    QToolButton* btnImporta = nullptr;
    QPlainTextEdit* eDescrizioneEstesa = nullptr;
    DbGrid* GrigliaDett = nullptr;
    QAction* mnuStampaModello = nullptr;

protected:
    // The list's columns, then the grids' settings file.
    void ColonneElenco(const QStringList& Colonne);

private:
    QString FTitoloElenco;
};

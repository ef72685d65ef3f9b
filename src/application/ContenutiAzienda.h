#pragma once

#include "RegistriAzienda.h"

class DbGrid;
class LookupCombo;
class LookupComboBinder;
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

// A company's records of every year with their contents (inspections, surveillance plans): the
// list, the details, the contents page with the descriptions lookup, its "Nuova" quick insert, its
// "Importa" and the drops from the descriptions' lookup window.
class TfrmContenutiAzienda : public TfrmRegistriAzienda {
    Q_OBJECT
public:
    TfrmContenutiAzienda(const TTabelleContenuti& Tabelle, QWidget* parent = nullptr);

    void FormCreate() override;
    DataSource* DataSourceAttivo() override;
    bool ElencoDataSource(TDSrcArray& Elenco) override;

    void QueryNewRecord();
    void btnRicercaLikeClick(QObject* Sender);
    // The dragged object: only a grid of the descriptions' lookup window is accepted; a drop posts
    // the content being changed and starts a new one with the dragged description.
    bool pnlContenutoDragOver(QObject* Source) const;
    void pnlContenutoDragDrop(QObject* Source);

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
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>

class AbstractDataset;
class DataSource;
class DbGrid;
class Dataset;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// What the product's catalogue forms share: the main query of a code table, its fields' rules,
// the grid's columns and the labelled edits of the detail panel.

// "SELECT * FROM <table>" for update, CODICE from GEN_<table> (none when Generatore is empty), the
// list ordered by Ordine and each column in Ordinabili orderable both ways.
void ImpostaQueryCatalogo(Dataset& Query, const QString& Tabella, const QString& Generatore,
                          const QString& Ordine, const QStringList& Ordinabili);

// DESCRIZIONE upper case with a blank stored as NULL; the other named fields upper case.
void CampiMaiuscoli(AbstractDataset& Query, const QStringList& Maiuscoli = {});

struct TColonnaCatalogo {
    const char* Campo;
    const char* Titolo;
    int Larghezza = 0;
    bool Estesa = false;
};
// The grid shows these columns, in this order, with their titles (also the fields' captions); then
// the user's layout file, when there is one, has the last word.
void ColonneCatalogo(DbGrid& Griglia, AbstractDataset& Query, const QString& FileGriglia,
                     const QList<TColonnaCatalogo>& Colonne);

// The fields' captions: "FIELD", "Caption" pairs.
struct TTitoloCampo {
    const char* Campo;
    const char* Titolo;
};
void TitoliCampi(AbstractDataset& Query, std::initializer_list<TTitoloCampo> Titoli);

// The height of a single-page catalogue whose details hold a memo: its list still shows several
// rows below them.
constexpr int AltezzaConNote = 580;

// A label and an edit (or memo) bound to a field on a row of the panel's grid layout.
QLineEdit* EditCatalogo(QGridLayout& Layout, int Riga, const QString& Etichetta, const QString& Nome,
                        DataSource* Ds, const QString& Campo);
QPlainTextEdit* MemoCatalogo(QGridLayout& Layout, int Riga, const QString& Etichetta, const QString& Nome,
                             DataSource* Ds, const QString& Campo);

// A periodicity combo ("UT" ... "AA" with their texts) bound to a field.
class QComboBox;
QComboBox* PeriodicitaCatalogo(QGridLayout& Layout, int Riga, const QString& Nome, DataSource* Ds, const QString& Campo);

#pragma once

#include <QHash>
#include <QList>
#include <QWidget>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include "TipiDatabase.h"

class AbstractDataset;
class DataSource;
class Dataset;
class DbGrid;
class LookupCombo;
class LookupComboBinder;
class QFormLayout;
class QGroupBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TScrollPanel;
class TfrmBasePageC;

// What the product's archive forms share: orderings, the periodicity codes, grid columns, pictures
// kept by path, the page-change test and the quick insert of the "Nuovo" buttons.

// Ordering items "COL=COL;COL DESC" for each column, in this order.
QStringList VociOrdinamento(const QStringList& Campi);

// The periodicity codes with the texts their combos show.
const QList<QPair<QString, QString>>& CodiciPeriodicita();

// The grid shows these fields ("FIELD" or "FIELD=width"), in this order.
void ColonneGriglia(DbGrid& Griglia, const QStringList& Colonne);
// The grid's TIPOPERIODICITA column, where its layout put it, shows and edits the codes' texts.
void ColonnaPeriodicita(DbGrid& Griglia);

// The picture of a file in the label: empty when the path is empty, missing or not a picture.
// Stretched to the label while Ridimensiona, else at most the label's size, centred.
void MostraImmagine(QLabel& Immagine, const QString& Percorso, bool Ridimensiona);

// The ellipsis of a picture path, only while the record is edited or inserted: the chosen file's
// full path goes into the field; a cancelled dialog on a path offers to clear it (Domanda). The
// dialog starts in Cartella, or in the folder of the path when Cartella is empty.
void ScegliImmagine(DataSource& Sorgente, const QString& Campo, const QString& Domanda,
                    const QString& Titolo = QStringLiteral("Selezionare l'immagine da associare all'articolo"),
                    const QString& Cartella = {});

// The user may leave the current page only when Consenti answers true. The pages the program
// shows itself (a change started from the list shows the details) are not asked.
void ControllaCambioPagina(QTabWidget& Pagine, std::function<bool()> Consenti);

// The quick-insert window of the catalogue of kind Tipo: the new row's code, 0 when none was added.
int InserimentoRapido(TTabella::Numero Tipo);
// A "Nuovo" button beside a lookup: the quick insert of the kind; a new row is read into the lookup
// and, while Sorgente edits or inserts, goes into the record.
void NuovoInLookup(TTabella::Numero Tipo, LookupComboBinder& Lookup, const DataSource& Sorgente);

// The source edits, inserts or deletes: a post or cancel is pending.
bool InModifica(const DataSource* Sorgente);

// A worker's lookup drops down the name, sex, birth date and notes, titled, so that two workers of
// one name are told apart.
void ColonneLavoratori(LookupComboBinder& Lookup);
// The columns a companies' and a workers' drop-down list shows.
QStringList ColonneTendinaAziende();
QStringList ColonneTendinaLavoratori();

// An "Apri" button's move of an archive form to one record: unless the form is busy changing or
// searching (a warning then), its list goes to the row whose Chiavi ("A;B") hold Valori and shows
// its details; a row not found beeps. Nothing without a form.
void PosizionaScheda(TfrmBasePageC* Form, const QString& Chiavi, const QVariantList& Valori);
// The source edits or inserts: its fields may be written.
bool InScrittura(const DataSource* Sorgente);

// The print copy of a list as shown: Origine's statement with its search criteria, the master's
// values (the company among them) bound as parameters like every other value.
AbstractDataset* CopiaPerStampa(const Dataset& Origine, Dataset& Stampa);

// The key lines NAME=value of a records-clipboard item, by upper-case name.
QHash<QString, QString> ChiaviAppunto(const QString& Dati);
// Moves to the first row whose fields equal the values exactly (case counts, unlike locate()).
bool TrovaUguale(AbstractDataset& Dati, const QStringList& Campi, const QStringList& Valori);

// Every column of Origine into the row Destinazione edits or inserts, but the lines of Esclusi,
// through the main window; throws when a column cannot be copied.
void CopiaRiga(const AbstractDataset& Origine, AbstractDataset& Destinazione, const char* Esclusi);

// Building the forms' pages.
QToolButton* NuovoPulsante(QWidget* Parent, const char* Nome, const char* Testo);
QGroupBox* NuovoGruppo(QWidget* Parent, const char* Titolo, QFormLayout*& Campi);
// A line edit on the field, named "e" + the field.
QLineEdit* NuovoEdit(QWidget* Parent, DataSource* Sorgente, const char* Campo);
LookupCombo* NuovoCombo(QWidget* Parent, const char* Nome);
QPlainTextEdit* NuovoMemo(QWidget* Parent, DataSource* Sorgente, const char* Nome, const char* Campo);
// A combo of the periodicity codes on the field, named "cb" + the field.
QComboBox* NuovaPeriodicita(QWidget* Parent, DataSource* Sorgente, const char* Campo);
DbGrid* NuovaGriglia(QWidget* Parent, const char* Nome, DataSource* Sorgente);
// Widgets side by side (buttons at their own width), for a row of a form layout.
QWidget* Affiancati(QWidget* Parent, std::initializer_list<QWidget*> Elementi);
// The column of groups of the details page: it fills the scroll panel and scrolls when taller.
QVBoxLayout* ColonnaDettagli(TScrollPanel* Pannello, QWidget*& Colonna);
// A further page of the form, headed by the given fields of Ds read-only; below the heading the
// page scrolls when the form is smaller than its groups, which are never squeezed.
QVBoxLayout* NuovaPagina(TfrmBasePageC* Form, QWidget*& Pagina, const char* Nome, const char* Titolo,
                         const QStringList& Intestazione);
// The same in two steps, for a page whose controls are made when first shown: the empty page,
// then its column with the heading.
QWidget* PaginaVuota(TfrmBasePageC* Form, const char* Nome, const char* Titolo);
QVBoxLayout* ColonnaPagina(TfrmBasePageC* Form, QWidget* Pagina, const QStringList& Intestazione);
// The heading of a page ColonnaPagina made.
QWidget* IntestazionePagina(const QWidget* Pagina);

// A grid of a lookup window of the kind Tipo (the object a drop comes from).
bool GrigliaZoom(const QObject* Sorgente, int Tipo);
// The widgets take the drops whose source Regola accepts and hand that source to Rilascio; the
// watcher belongs to Proprietario.
void BersagliTrascinamento(QObject* Proprietario, std::initializer_list<QWidget*> Bersagli,
                           std::function<bool(QObject* Sorgente)> Regola, std::function<void(QObject* Sorgente)> Rilascio);

// The amounts (numerics with two decimals) of a prepared or open data set show both decimals and
// the thousands; true when a field's format changed.
bool FormatoImporti(AbstractDataset& Dati);

// The first open form of class T in the main window (an MDI child or an embedded one).
template <class T>
T* FormAperto(QWidget* Master)
{
    return Master ? Master->findChild<T*>() : nullptr;
}

/*
 * Sets up the pieces that catalogue forms share: the main query's statement, key generator and
 * ordering, the casing and captions of its fields, the list grid's columns, and labelled controls
 * bound to fields on the rows of a grid layout. ColonneCatalogo captions each field through
 * TitoliCampi while it collects the column names, and only then hands them to the grid's model.
 * The three control builders share Etichetta, which puts a buddy label in column 0 and the control
 * in column 1 of the given row.
 */
#include "FunzioniCataloghi.h"

#include "FunzioniArchivi.h"
#include "GestioneGriglie.h"
#include "db/Dataset.h"
#include "db/ui/CodeComboBinder.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"
#include "db/ui/LineEditBinder.h"
#include "db/ui/MemoBinder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

void ImpostaQueryCatalogo(Dataset& Query, const QString& Tabella, const QString& Generatore,
                          const QString& Ordine, const QStringList& Ordinabili)
{
    Query.setSql(QStringLiteral("SELECT * FROM %1\nFOR UPDATE").arg(Tabella));
    // With an empty Generatore no generator link is set, so CODICE must then come from the user or
    // from the table itself.
    if (!Generatore.isEmpty())
        Query.setGeneratorLinks({QStringLiteral("CODICE=") + Generatore});
    Query.setOrderingItems(VociOrdinamento(Ordinabili));
    // indexOf gives -1 when Ordine is not among Ordinabili, so the item number becomes 0.
    // Otherwise it counts from 1 over the one item per column that VociOrdinamento builds. For
    // example, Ordine "DATA" in {"DESCRIZIONE", "DATA"} selects item 2.
    Query.setOrderingItemNo(int(Ordinabili.indexOf(Ordine)) + 1);
}

void CampiMaiuscoli(AbstractDataset& Query, const QStringList& Maiuscoli)
{
    // DESCRIZIONE gets this rule whether or not it is listed. A query without that field is
    // skipped, because findField is checked before use.
    if (Field* f = Query.findField(QStringLiteral("DESCRIZIONE"))) {
        f->upperCase = true;
        f->blankAsNull = true;
    }
    for (const QString& campo : Maiuscoli)
        if (Field* f = Query.findField(campo))
            f->upperCase = true;
}

void TitoliCampi(AbstractDataset& Query, std::initializer_list<TTitoloCampo> Titoli)
{
    for (const TTitoloCampo& t : Titoli)
        if (Field* f = Query.findField(QString::fromLatin1(t.Campo)))
            f->displayLabel = QString::fromUtf8(t.Titolo);
}

void ColonneCatalogo(DbGrid& Griglia, AbstractDataset& Query, const QString& FileGriglia,
                     const QList<TColonnaCatalogo>& Colonne)
{
    QStringList campi;
    for (const TColonnaCatalogo& c : Colonne) {
        campi << QString::fromLatin1(c.Campo);
        // Each column's field gets its caption while the names are collected, so the grid's titles
        // and the field captions always match.
        TitoliCampi(Query, {{c.Campo, c.Titolo}});
    }
    Griglia.datasetModel()->setColumns(campi);
    // The index follows Colonne, which is the same order passed to setColumns, so i addresses that
    // entry's column. A Larghezza of 0 keeps the grid's default width.
    int i = 0;
    for (const TColonnaCatalogo& c : Colonne) {
        if (c.Larghezza > 0)
            Griglia.setColumnWidth(i, c.Larghezza);
        if (c.Estesa)
            Griglia.horizontalHeader()->setSectionResizeMode(i, QHeaderView::Stretch);
        ++i;
    }
    // The saved layout is loaded last, so the widths and stretch it holds win over those set
    // above.
    if (!FileGriglia.isEmpty())
        CaricaGriglia(Griglia, FileGriglia);
}

namespace {

void Etichetta(QGridLayout& Layout, int Riga, const QString& Testo, QWidget* Controllo, bool InAlto)
{
    auto* etichetta = new QLabel(Testo, Layout.parentWidget());
    // The buddy lets the label's mnemonic move focus to the control.
    etichetta->setBuddy(Controllo);
    // Memos pass InAlto, which keeps the label level with the first line of the tall control
    // instead of centring it.
    Layout.addWidget(etichetta, Riga, 0, InAlto ? Qt::AlignTop : Qt::Alignment());
    Layout.addWidget(Controllo, Riga, 1);
}

} // namespace

QLineEdit* EditCatalogo(QGridLayout& Layout, int Riga, const QString& Etichetta_, const QString& Nome,
                        DataSource* Ds, const QString& Campo)
{
    auto* edit = new QLineEdit(Layout.parentWidget());
    edit->setObjectName(Nome);
    new LineEditBinder(edit, Ds, Campo);
    Etichetta(Layout, Riga, Etichetta_, edit, false);
    return edit;
}

QPlainTextEdit* MemoCatalogo(QGridLayout& Layout, int Riga, const QString& Etichetta_, const QString& Nome,
                             DataSource* Ds, const QString& Campo)
{
    auto* memo = new QPlainTextEdit(Layout.parentWidget());
    memo->setObjectName(Nome);
    new MemoBinder(memo, Ds, Campo);
    Etichetta(Layout, Riga, Etichetta_, memo, true);
    return memo;
}

QComboBox* PeriodicitaCatalogo(QGridLayout& Layout, int Riga, const QString& Nome, DataSource* Ds, const QString& Campo)
{
    auto* combo = new QComboBox(Layout.parentWidget());
    combo->setObjectName(Nome);
    // Each item of the combo comes from the shared CodiciPeriodicita table, so its codes and texts
    // match those of the grid's TIPOPERIODICITA column.
    new CodeComboBinder(combo, Ds, Campo, CodiciPeriodicita());
    Etichetta(Layout, Riga, QStringLiteral("Periodicità"), combo, false);
    return combo;
}

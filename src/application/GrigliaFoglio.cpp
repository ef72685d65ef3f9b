/*
 * A read-only spreadsheet view over plain texts. TFoglioModello holds the titles as the horizontal
 * header and the rows as string lists. TFasce colours the rows in pairs, and TGrigliaFoglio wraps
 * both with an addressing in which row 0 is the titles and row n is model row n-1. Carica and
 * Svuota each reset the model as a whole, and Svuota hands the old rows back to the caller instead
 * of destroying them. AdattaColonne sizes the columns by measuring the rows on screen plus an even
 * sample of the rest.
 */
#include "GrigliaFoglio.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include <utility>

// The titles and rows of cells as the grid was handed them.
class TFoglioModello : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Carica(QStringList Titoli, QList<QStringList> Righe)
    {
        // The reset bracket makes attached views drop every index and selection before the lists
        // are swapped.
        beginResetModel();
        FTitoli = std::move(Titoli);
        FRighe = std::move(Righe);
        endResetModel();
    }

    QList<QStringList> Svuota()
    {
        beginResetModel();
        FTitoli.clear();
        // exchange leaves FRighe empty and moves the old rows out, so no copy of a large matrix is
        // made.
        QList<QStringList> righe = std::exchange(FRighe, {});
        endResetModel();
        return righe;
    }

    // The model is flat: only the invisible root has children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(FRighe.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(FTitoli.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // value() returns an empty string for a column past the end of a short row, so such cells
        // show empty instead of reading out of range.
        const QString cella = FRighe[index.row()].value(index.column());
        // An empty text becomes no data, so the delegate paints nothing and the cell does not
        // widen its column.
        return cella.isEmpty() ? QVariant() : QVariant(cella);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return FTitoli.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    QString Cella(int Colonna, int Riga) const
    {
        // Grid coordinates: Riga 0 reads the titles, and Riga 3 reads FRighe[2]. Any coordinate
        // out of range yields an empty string.
        return Riga == 0 ? FTitoli.value(Colonna) : FRighe.value(Riga - 1).value(Colonna);
    }

private:
    QStringList FTitoli;
    QList<QStringList> FRighe;
};

namespace {

// The colour of every other pair of rows.
const QColor Fascia(0xCE, 0xFA, 0xFD);

class TFasce : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Rows 0–1 keep the normal background, rows 2–3 get the band, rows 4–5 are plain again,
        // and so on.
        if ((index.row() / 2) % 2 == 1)
            option->backgroundBrush = Fascia;
    }
};

} // namespace

TGrigliaFoglio::TGrigliaFoglio(QWidget* parent) : QTableView(parent), FModello(new TFoglioModello(this))
{
    setModel(FModello);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setShowGrid(true);
    setWordWrap(false);
    setItemDelegate(new TFasce(this));
    verticalHeader()->hide();
    // AdattaColonne divides the viewport by this height to count the rows one screen shows.
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setDefaultSectionSize(64);
    horizontalHeader()->setSectionsClickable(false);
}

int TGrigliaFoglio::ColCount() const
{
    return FModello->columnCount();
}

int TGrigliaFoglio::RowCount() const
{
    // The +1 counts the title row, which lives in the header and not in the model.
    return FModello->rowCount() + 1;
}

QString TGrigliaFoglio::Cella(int Colonna, int Riga) const
{
    return FModello->Cella(Colonna, Riga);
}

void TGrigliaFoglio::Carica(QStringList Titoli, QList<QStringList> Righe)
{
    // An empty matrix still gets one empty row, so after Carica RowCount is at least 2.
    if (Righe.isEmpty())
        Righe.append(QStringList());
    FModello->Carica(std::move(Titoli), std::move(Righe));
}

QList<QStringList> TGrigliaFoglio::Svuota()
{
    return FModello->Svuota();
}

void TGrigliaFoglio::AdattaColonne(int Prima)
{
    const int righe = FModello->rowCount();
    QList<int> misurate;
    // rowAt(0) returns -1 when no row lies at the top, and qMax turns that into 0.
    const int primaSchermo = qMax(0, rowAt(0));
    // The rows that fit, plus one for a partly visible row. For example, a 500-pixel viewport
    // gives 500 / 24 + 1 = 21 rows.
    const int schermo = viewport()->height() / verticalHeader()->defaultSectionSize() + 1;
    for (int r = primaSchermo; r < qMin(righe, primaSchermo + schermo); ++r)
        misurate << r;
    // For 250000 rows the step is 250, so about 1000 rows spread over the whole matrix are
    // measured. With fewer than 1000 rows the step is 1 and every row is measured. Rows that also
    // lie on screen are measured twice, which leaves the maximum unchanged.
    const int passo = qMax(1, righe / RigheCampione);
    for (int r = 0; r < righe; r += passo)
        misurate << r;
    QStyleOptionViewItem opzione;
    // The view's own option is used, so the measured sizes match those the delegate paints with.
    initViewItemOption(&opzione);
    for (int c = Prima; c < FModello->columnCount(); ++c) {
        // As a fit to every row would measure it, the grid's line included, and never narrower than its title.
        int larghezza = 0;
        for (const int r : misurate)
            larghezza = qMax(larghezza, itemDelegate()->sizeHint(opzione, FModello->index(r, c)).width());
        setColumnWidth(c, qMax(larghezza + (showGrid() ? 1 : 0), horizontalHeader()->sectionSizeHint(c)));
    }
}

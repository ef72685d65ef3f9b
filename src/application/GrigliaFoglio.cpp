#include "GrigliaFoglio.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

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
        if ((index.row() / 2) % 2 == 1)
            option->backgroundBrush = Fascia;
    }
};

} // namespace

TGrigliaFoglio::TGrigliaFoglio(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setShowGrid(true);
    setWordWrap(false);
    setItemDelegate(new TFasce(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setDefaultSectionSize(64);
    horizontalHeader()->setSectionsClickable(false);
    setColumnCount(1);
}

QString TGrigliaFoglio::Cella(int Colonna, int Riga) const
{
    const QTableWidgetItem* cella = Riga == 0 ? horizontalHeaderItem(Colonna) : item(Riga - 1, Colonna);
    return cella ? cella->text() : QString();
}

void TGrigliaFoglio::Carica(const QStringList& Titoli, const QList<QStringList>& Righe)
{
    clear();
    setColumnCount(int(Titoli.size()));
    setRowCount(qMax(1, int(Righe.size())));
    setHorizontalHeaderLabels(Titoli);
    for (int r = 0; r < Righe.size(); ++r)
        for (int c = 0; c < Righe[r].size(); ++c)
            if (!Righe[r][c].isEmpty())
                setItem(r, c, new QTableWidgetItem(Righe[r][c]));
}

void TGrigliaFoglio::AdattaColonne(int Prima)
{
    for (int c = Prima; c < columnCount(); ++c)
        resizeColumnToContents(c);
}

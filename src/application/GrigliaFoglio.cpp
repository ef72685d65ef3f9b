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

void TGrigliaFoglio::ImpostaCella(int Colonna, int Riga, const QString& Testo)
{
    if (Riga == 0) {
        if (QTableWidgetItem* titolo = horizontalHeaderItem(Colonna))
            titolo->setText(Testo);
        else
            setHorizontalHeaderItem(Colonna, new QTableWidgetItem(Testo));
    } else if (QTableWidgetItem* cella = item(Riga - 1, Colonna)) {
        cella->setText(Testo);
    } else {
        setItem(Riga - 1, Colonna, new QTableWidgetItem(Testo));
    }
}

void TGrigliaFoglio::Svuota()
{
    clearContents();
    for (int c = 0; c < columnCount(); ++c)
        ImpostaCella(c, 0, QString());
}

void TGrigliaFoglio::AdattaColonne(int Prima)
{
    for (int c = Prima; c < columnCount(); ++c)
        resizeColumnToContents(c);
}

#include "LookupCombo.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

void LookupCombo::showPopup()
{
    emit aboutToPopup();
    int wanted = width();
    // A table of columns shows them all, a stretched one at least as wide as its texts.
    if (auto* table = qobject_cast<QTableView*>(view())) {
        const QHeaderView* header = table->horizontalHeader();
        const QAbstractItemView* cells = table;
        int columns = 0;
        for (int c = 0; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                columns += header->sectionResizeMode(c) == QHeaderView::Stretch
                               ? qMax(cells->sizeHintForColumn(c), header->sectionSizeHint(c))
                               : header->sectionSize(c);
        wanted = qMax(wanted, columns + table->verticalScrollBar()->sizeHint().width() + 2 * table->frameWidth());
    }
    view()->setMinimumWidth(wanted);
    QComboBox::showPopup();
}

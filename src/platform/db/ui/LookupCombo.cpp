#include "LookupCombo.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

void LookupCombo::showPopup()
{
    emit aboutToPopup();
    int wanted = width();
    // A table of columns shows them all.
    if (auto* table = qobject_cast<QTableView*>(view()))
        wanted = qMax(wanted, table->horizontalHeader()->length() + table->verticalScrollBar()->sizeHint().width()
                                        + 2 * table->frameWidth());
    view()->setMinimumWidth(wanted);
    QComboBox::showPopup();
}

#include "LookupCombo.h"

#include <QAbstractItemView>

void LookupCombo::showPopup()
{
    emit aboutToPopup();
    view()->setMinimumWidth(width());
    QComboBox::showPopup();
}

#include "StateColours.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace StateColours {

QColor colourOf(DatasetState state, const QWidget* control)
{
    switch (state) {
    case DatasetState::Edit: return QColor(Qt::yellow);
    case DatasetState::Insert: return QColor(0, 255, 0);
    case DatasetState::Delete: return QColor(Qt::red);
    case DatasetState::Search: return QColor(Qt::cyan);
    case DatasetState::Browse: return (control ? control->style() : QApplication::style())->standardPalette().color(QPalette::Base);
    default: return QColor(Qt::white);
    }
}

void apply(QWidget* control, DatasetState state)
{
    QPalette p = control->palette();
    p.setColor(QPalette::Base, colourOf(state, control));
    control->setPalette(p);
}

} // namespace StateColours

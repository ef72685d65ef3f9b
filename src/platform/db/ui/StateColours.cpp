#include "StateColours.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QWidget>

namespace StateColours {

namespace {

// A style builds its whole standard palette when asked: the browse colour is asked for on every
// refresh of every bound control, so it is kept for the style it came from. It is the window's,
// not the white of a field that takes typing: in browse nothing can be typed.
QColor browseColour(const QStyle* style)
{
    static QPointer<const QStyle> of;
    static QColor colour;
    if (of != style) {
        colour = style->standardPalette().color(QPalette::Window);
        of = style;
    }
    return colour;
}

} // namespace

QColor colourOf(DatasetState state, const QWidget* control)
{
    switch (state) {
    case DatasetState::Edit: return QColor(Qt::yellow);
    case DatasetState::Insert: return QColor(0, 255, 0);
    case DatasetState::Delete: return QColor(Qt::red);
    case DatasetState::Search: return QColor(Qt::cyan);
    case DatasetState::Browse: return browseColour(control ? control->style() : QApplication::style());
    default: return QColor(Qt::white);
    }
}

void apply(QWidget* control, DatasetState state)
{
    const bool writing = state == DatasetState::Edit || state == DatasetState::Insert || state == DatasetState::Search;
    const bool readOnly = control->property("readOnly").toBool();
    const QColor colour = colourOf(writing && readOnly ? DatasetState::Browse : state, control);
    // Setting a palette repaints the control and its children even when nothing changes; a colour
    // the control only inherits is set all the same, or a bound container's colour would show.
    if (control->testAttribute(Qt::WA_SetPalette) && control->palette().color(QPalette::Base) == colour)
        return;
    QPalette p = control->palette();
    p.setColor(QPalette::Base, colour);
    control->setPalette(p);
}

} // namespace StateColours

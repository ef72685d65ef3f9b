#pragma once

#include "db/AbstractDataset.h"

#include <QColor>

class QWidget;

// The colours bound controls take by the state of their data set: editing yellow, inserting lime,
// deleting red, searching aqua, browsing the window colour, anything else white.
namespace StateColours {

QColor colourOf(DatasetState state, const QWidget* control);
// The state's colour; a control that is read-only while its record is edited, inserted or searched
// keeps the browse colour, as nothing can be typed into it.
void apply(QWidget* control, DatasetState state);

} // namespace StateColours

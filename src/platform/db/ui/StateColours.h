#pragma once

#include "db/AbstractDataset.h"

#include <QColor>

class QWidget;

// The colours bound controls take by the state of their data set: editing yellow, inserting lime,
// deleting red, searching aqua, browsing the window colour, anything else white.
namespace StateColours {

QColor colourOf(DatasetState state, const QWidget* control);
void apply(QWidget* control, DatasetState state);

} // namespace StateColours

#pragma once

#include <QRect>

// Pop-ups, balloons and dialogs stay whole on the screen: a caption or a button past its edge is
// out of reach.

// The available area (without panels and docks) of the screen that holds the point; the primary
// screen's when none does.
QRect availableScreenArea(const QPoint& point);
// The rectangle moved, as little as it takes, into the available area of the screen that holds
// its centre; one larger than that area keeps its top left corner in it.
QRect keptOnScreen(const QRect& wanted);

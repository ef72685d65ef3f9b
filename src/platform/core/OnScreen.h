#pragma once

#include <QRect>

class QWidget;

// Pop-ups, balloons and dialogs stay whole on the screen: a caption or a button past its edge is
// out of reach.

// The available area (without panels and docks) of the screen that holds the point; the primary
// screen's when none does.
QRect availableScreenArea(const QPoint& point);
// The rectangle moved, as little as it takes, into the available area of the screen that holds
// its centre; one larger than that area keeps its top left corner in it.
QRect keptOnScreen(const QRect& wanted);
// The room the window manager's frame takes around the window, width and height: its own frame
// once it is framed, until then the frame of the window it opens over.
QSize frameSize(const QWidget& window, const QWidget* over);
// The window made no larger than the available area of the screen it opens on (that of the window
// it opens over, if any), its frame included, as far as its least size allows; one that fits
// keeps its size.
void fitOnScreen(QWidget& window, const QWidget* over);

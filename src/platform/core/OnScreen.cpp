#include "OnScreen.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

QRect availableScreenArea(const QPoint& point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect keptOnScreen(const QRect& wanted)
{
    const QRect area = availableScreenArea(wanted.center());
    if (area.isEmpty())
        return wanted;
    QRect r = wanted;
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

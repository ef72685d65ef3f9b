/*
 * Keeps windows and rectangles inside the usable part of a screen. availableScreenArea picks the
 * screen from a point, keptOnScreen shifts a rectangle into that area, and fitOnScreen shrinks a
 * window by the room that frameSize works out for its frame.
 */
#include "OnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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
    // right() + 1 - width is the last left edge that still ends inside the area: with area
    // 0..1919, width 400 and left 1700 this gives 1520. The outer max keeps a rectangle wider than
    // the area at its left edge.
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

QSize frameSize(const QWidget& window, const QWidget* over)
{
    const auto frame = [](const QWidget& w) { return w.frameGeometry().size() - w.geometry().size(); };
    const bool framed = window.isVisible() && !frame(window).isNull();
    // Before the window is shown its frame is unknown, so the frame of the window it opens over
    // stands in; expandedTo turns a negative difference into zero.
    return framed || !over ? frame(window).expandedTo(QSize(0, 0)) : frame(*over->window());
}

void fitOnScreen(QWidget& window, const QWidget* over)
{
    const QRect area = availableScreenArea((over ? over->window() : &window)->frameGeometry().center());
    const QSize size = window.size().boundedTo(area.size() - frameSize(window, over));
    if (!area.isEmpty() && size != window.size())
        window.resize(size);
}

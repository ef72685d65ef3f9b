#pragma once

#include <QApplication>
#include <QList>
#include <QWidget>
#include <QtTest/QTest>

// The controls that Tab (or Shift+Tab) reaches from the focused one, once round the chain; the
// focus goes back where it was.
inline QList<QWidget*> GiroTab(bool avanti)
{
    QList<QWidget*> giro;
    for (QWidget* f = QApplication::focusWidget(); f && !giro.contains(f); f = QApplication::focusWidget()) {
        giro << f;
        QTest::keyClick(f, avanti ? Qt::Key_Tab : Qt::Key_Backtab);
    }
    if (!giro.isEmpty())
        giro.constFirst()->setFocus();
    return giro;
}

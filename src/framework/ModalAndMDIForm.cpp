#include "ModalAndMDIForm.h"

#include "core/OnScreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QScreen>

TModalAndMDIForm::TModalAndMDIForm(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    // Hidden even inside a shown parent, until it is opened.
    setVisible(false);
}

void TModalAndMDIForm::Scollega()
{
    for (QObject* componente : findChildren<QObject*>())
        QObject::disconnect(componente, nullptr, this, nullptr);
    QObject::disconnect(qApp, nullptr, this, nullptr);
}

void TModalAndMDIForm::DoClose(TCloseAction& Action)
{
    if (FIsMDIChild)
        Action = caFree;
    FormClose(Action);
}

void TModalAndMDIForm::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    TCloseAction action = caHide;
    DoClose(action);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    switch (action) {
    case caNone:
        event->ignore();
        return;
    case caFree:
        // The sub-window goes with its form.
        if (sub)
            sub->deleteLater();
        else
            deleteLater();
        break;
    case caHide:
        break;
    }
    event->accept();
    if (sub)
        sub->hide();
}

void TModalAndMDIForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (mostrato_ || event->spontaneous())
        return;
    mostrato_ = true;
    // A sub-window is placed by the MDI area; a window of its own, an MDI child's instance too
    // (the agenda beside embedded forms), opens whole in the middle of the screen.
    if (isWindow())
        CentraSulloSchermo();
}

void TModalAndMDIForm::CentraSulloSchermo()
{
    QScreen* s = screen();
    if (!s)
        return;
    fitOnScreen(*this, parentWidget());
    QRect r = frameGeometry();
    r.moveCenter(s->availableGeometry().center());
    move(r.topLeft());
}

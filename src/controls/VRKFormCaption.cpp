/*
 * Lets the user drag a form by any free spot of a chosen widget, and can take the window's title
 * bar away. While active, an event filter sits on one widget: the win control, or the form by
 * default. A left press there, away from enabled child controls, starts a drag that moves the
 * form's window until the left release. A double click maximises or restores the window. The moved
 * window is the QMdiSubWindow around the form when there is one, otherwise the form. Deactivating
 * or destroying removes the filter and gives the title bar back.
 */
#include "VRKFormCaption.h"

#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QWidget>

namespace {

QWidget* FindForm(QWidget* w)
{
    // The walk starts from w itself: the first top-level window, or a widget sitting directly in
    // an MDI subwindow, is the form. It answers null if there is none.
    for (; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            return w;
    return nullptr;
}

} // namespace

TVRKFormCaption::TVRKFormCaption(QWidget* owner, QWidget* form)
    : QObject(owner)
    , form_(form ? form : FindForm(owner))
{
}

TVRKFormCaption::~TVRKFormCaption()
{
    // Unhook also restores the title bar.
    Unhook();
}

void TVRKFormCaption::SetActive(bool value)
{
    if (value == active_)
        return;
    active_ = value;
    if (value)
        Hook();
    else
        Unhook();
}

void TVRKFormCaption::SetHideWindowCaption(bool value)
{
    hideWindowCaption_ = value;
    // While inactive the value is only stored, and Hook applies it later.
    if (active_)
        ApplyCaptionStyle(value);
}

void TVRKFormCaption::SetWinControl(QWidget* value)
{
    winControl_ = value;
    if (active_) {
        // Moves the filter to the new widget; a null value makes Hook fall back to the form.
        Unhook();
        Hook();
    }
}

void TVRKFormCaption::Hook()
{
    // Without a form nothing is hooked, and eventFilter, which only acts for hooked_, stays idle.
    if (!form_)
        return;
    if (!winControl_)
        winControl_ = form_;
    // The filter moves only when the target changes, so a repeated Hook does not install it twice.
    if (hooked_ != winControl_) {
        if (hooked_)
            hooked_->removeEventFilter(this);
        hooked_ = winControl_;
        hooked_->installEventFilter(this);
    }
    ApplyCaptionStyle(hideWindowCaption_);
}

void TVRKFormCaption::Unhook()
{
    if (hooked_)
        hooked_->removeEventFilter(this);
    hooked_ = nullptr;
    // A drag in progress ends with the unhook.
    dragging_ = false;
    ApplyCaptionStyle(false);
}

QWidget* TVRKFormCaption::MovedWindow() const
{
    if (!form_)
        return nullptr;
    // A form inside an MDI subwindow moves its subwindow rather than moving itself inside it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form_->parentWidget()))
        return sub;
    return form_;
}

void TVRKFormCaption::ApplyCaptionStyle(bool hide)
{
    QWidget* window = MovedWindow();
    // An embedded form has no title bar of its own.
    if (!window || (!window->isWindow() && !qobject_cast<QMdiSubWindow*>(window)))
        return;
    // Only a real change of the frameless flag is applied.
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint) == hide)
        return;
    const bool visible = window->isVisible();
    // Changing window flags hides a shown window, so it is shown again.
    window->setWindowFlag(Qt::FramelessWindowHint, hide);
    if (visible)
        window->show();
}

bool TVRKFormCaption::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != hooked_)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    QWidget* window = MovedWindow();
    if (!window)
        return false;

    // During a drag every mouse event on the hooked widget is consumed. The window keeps its
    // offset from the cursor at the press: start at 100, 100, pressed at 300, 200, with the mouse
    // now at 320, 190, gives 120, 90.
    if (dragging_) {
        if (type == QEvent::MouseMove)
            window->move(dragStartPos_ + me->globalPosition().toPoint() - dragStartGlobal_);
        else if (type == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton)
            dragging_ = false;
        return true;
    }
    // Moves outside a drag carry no button and end here, as do presses of other buttons.
    if (me->button() != Qt::LeftButton)
        return false;
    // Mouse messages over a child control belong to that control (a label keeps its clicks);
    // only a disabled one lets the caption through.
    const QWidget* child = hooked_->childAt(me->position().toPoint());
    if (child && child->isEnabled())
        return false;
    if (type == QEvent::MouseButtonPress) {
        dragging_ = true;
        dragStartGlobal_ = me->globalPosition().toPoint();
        dragStartPos_ = window->pos();
        return true;
    }
    // The press before a double click has already started and ended a drag. Maximising applies
    // only to a top-level window or an MDI subwindow.
    if (type == QEvent::MouseButtonDblClick && (window->isWindow() || qobject_cast<QMdiSubWindow*>(window))) {
        if (window->isMaximized())
            window->showNormal();
        else
            window->showMaximized();
        return true;
    }
    return false;
}

#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

// Makes a control of a form act as the form's title bar: a press where no enabled child control
// lies drags the form's window (top-level window, MDI sub-window or embedded form), a double click
// there maximises or restores it; it can also take away the window's own title bar.
class TVRKFormCaption : public QObject {
    Q_OBJECT
public:
    // The form is the first window (or MDI sub-window's widget) from owner upwards, unless an
    // embedded form is given.
    explicit TVRKFormCaption(QWidget* owner, QWidget* form = nullptr);
    ~TVRKFormCaption() override;

    bool Active() const { return active_; }
    void SetActive(bool value);
    bool HideWindowCaption() const { return hideWindowCaption_; }
    void SetHideWindowCaption(bool value);
    // Unset: the form itself.
    QWidget* WinControl() const { return winControl_; }
    void SetWinControl(QWidget* value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Hook();
    void Unhook();
    void ApplyCaptionStyle(bool hide);
    // What moves: the form's MDI sub-window, or the form.
    QWidget* MovedWindow() const;

    QPointer<QWidget> form_;
    QPointer<QWidget> winControl_;
    QPointer<QWidget> hooked_;
    bool active_ = false;
    bool hideWindowCaption_ = false;
    bool dragging_ = false;
    QPoint dragStartGlobal_;
    QPoint dragStartPos_;
};

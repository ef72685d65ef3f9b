#pragma once

#include <QPointer>

#include "core/Vcl.h"

class QTimer;

struct TAnimationOptions {
    int Duration = 500; // milliseconds
    int AnimatedProperty = 2; // 0 Left, 1 Top, 2 Width, 3 Height
    bool Eased = true; // quadratic instead of linear
    bool EaseOut = false; // with Eased: decelerating instead of accelerating
    QPointer<QWidget> Control;
};

// Moves or resizes a control from one value to another over a duration, on a GUI-thread timer;
// each step is the value for the time that has passed, so the pace follows the event loop.
class TDwnAnimator : public QObject {
    Q_OBJECT
public:
    explicit TDwnAnimator(QObject* parent = nullptr);

    // The value percent (0..99) of the way from from to to.
    static int ValueAt(const TAnimationOptions& options, int from, int to, int percent);

    TAnimationOptions& Options() { return options_; }
    void SetClock(Vcl::Clock clock) { clock_ = std::move(clock); }
    // False while an animation runs.
    bool Animate(int from, int to);
    bool IsIdle() const;

public slots:
    // The timer's tick: applies the value for now; at the end applies the target and finishes.
    void Tick();

signals:
    void OnFinish(TDwnAnimator* sender);

private:
    void Apply(int value);

    TAnimationOptions options_;
    TAnimationOptions running_;
    Vcl::Clock clock_ = Vcl::SteadyClock();
    QTimer* timer_;
    qint64 start_ = 0;
    int from_ = 0;
    int to_ = 0;
};

enum TPanelBorder { pbUp, pbDown, pbFrame };
enum TExpandState { esExpanded, esCollapsed };

struct TSizeConstraints {
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
};

// A panel docked to an edge of its parent that collapses to a 9-pixel strip and expands back by a
// click on the toggle strip along its inner edge, and resizes by dragging that strip.
class TDwnExpandPanel : public Vcl::Panel {
    Q_OBJECT
public:
    explicit TDwnExpandPanel(QWidget* parent = nullptr);

    // Strip side: 0 left edge, 1 top, 2 right, 3 bottom, 4 none.
    static int StripSide(Vcl::TAlign align);
    static bool InHitZone(int side, int x, int y, int width, int height);
    static Vcl::TRect StripRect(int side, int width, int height);

    TPanelBorder PanelBorder() const { return panelBorder_; }
    void SetPanelBorder(TPanelBorder value);
    Vcl::TAlign Align() const { return Vcl::GetAlign(this); }
    void SetAlign(Vcl::TAlign value);
    bool HideChildren() const { return hideChildren_; }
    void SetHideChildren(bool value) { hideChildren_ = value; }
    bool AllowResize() const { return allowResize_; }
    void SetAllowResize(bool value) { allowResize_ = value; }
    TSizeConstraints& Constraints() { return constraints_; }
    bool Animate() const { return animate_; }
    void SetAnimate(bool value) { animate_ = value; }
    TExpandState ExpandState() const { return expandState_; }
    // Nothing for the current state, off the four edges, or while an animation runs.
    void SetExpandState(TExpandState value);
    TDwnAnimator* Animator() const { return animator_; }

signals:
    void OnExpanded();
    void OnCollapsed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    QMargins ClientMargins() const override;

private:
    void AnimationFinished();
    void DrawArrowStrip(QPainter& p, bool hot);
    void HideChildControls();
    void ShowChildControls();
    void Collapse();
    void Expand();
    bool Vertical() const;
    int Size() const;
    void SetSize(int value);
    bool HitAt(const QPoint& p) const;

    TPanelBorder panelBorder_ = pbFrame;
    bool hideChildren_ = true;
    bool allowResize_ = true;
    TSizeConstraints constraints_;
    bool animate_ = false;
    TExpandState expandState_ = esExpanded;
    int side_ = 4;
    bool hot_ = false;
    int savedSize_ = 0;
    int dragState_ = 0;
    int dragOffset_ = 0;
    TDwnAnimator* animator_;
};

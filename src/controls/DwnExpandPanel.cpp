/*
 * TDwnAnimator moves or resizes a control from one value to another by elapsed clock time, then
 * applies the exact target and emits OnFinish. TDwnExpandPanel turns its alignment into a strip
 * side, keeps a client margin there, and draws a toggle strip with an arrow. A left press on the
 * strip arms it (dragState_ 1). A move while armed and expanded starts a drag (2) that resizes the
 * panel. A release while still armed toggles it. Collapse saves the size and shrinks to the
 * collapsed size; Expand restores the saved size. Either happens at once or through the animator,
 * whose finish emits the signal and, when expanding, shows the children. No toggle or drag starts
 * unless the animator is idle.
 */
#include "DwnExpandPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

using namespace Vcl;

namespace {

// The width or height of a collapsed panel, along the axis it resizes on.
const int kCollapsedSize = 9;

} // namespace

// ---- animator ----

TDwnAnimator::TDwnAnimator(QObject* parent)
    : QObject(parent)
    , timer_(new QTimer(this))
{
    // Each tick computes its value from elapsed time, so late ticks skip ahead rather than slow
    // the animation.
    timer_->setInterval(15);
    connect(timer_, &QTimer::timeout, this, &TDwnAnimator::Tick);
}

int TDwnAnimator::ValueAt(const TAnimationOptions& options, int from, int to, int percent)
{
    // Exact integer forms of From + Trunc(P x Range / 100), Trunc(P² x Range / 10000) and
    // Trunc(Range - Range x (P - 100)² / 10000).
    const long long range = static_cast<long long>(to) - from;
    const long long p = percent;
    if (!options.Eased)
        return int(from + p * range / 100);
    if (!options.EaseOut)
        return int(from + p * p * range / 10000);
    return int(from + range * (10000 - (p - 100) * (p - 100)) / 10000);
}

bool TDwnAnimator::Animate(int from, int to)
{
    if (!IsIdle())
        return false;
    // The options are copied, so edits to Options() during a run only affect the next one.
    running_ = options_;
    from_ = from;
    to_ = to;
    start_ = clock_();
    timer_->start();
    return true;
}

bool TDwnAnimator::IsIdle() const
{
    return !timer_->isActive();
}

void TDwnAnimator::Tick()
{
    if (IsIdle())
        return;
    const qint64 elapsed = clock_() - start_;
    // Past the duration the exact target is applied. A Duration of 0 ends on the first tick, which
    // also keeps the division below from dividing by zero.
    if (elapsed >= running_.Duration) {
        timer_->stop();
        Apply(to_);
        emit OnFinish(this);
        return;
    }
    // Example: 125 ms into 250 gives 50%, so the percent stays under 100 here.
    Apply(ValueAt(running_, from_, to_, int(std::max<qint64>(0, elapsed) * 100 / running_.Duration)));
}

void TDwnAnimator::Apply(int value)
{
    QWidget* c = running_.Control;
    // A destroyed control gets nothing, but the finish is still emitted.
    if (!c)
        return;
    switch (running_.AnimatedProperty) {
    case 0:
        c->move(value, c->y());
        return;
    case 1:
        c->move(c->x(), value);
        return;
    case 2:
        // Resizes are clamped at 0 and realign the parent so docked siblings follow; moves return
        // without that.
        c->resize(std::max(0, value), c->height());
        break;
    default:
        c->resize(c->width(), std::max(0, value));
        break;
    }
    if (c->parentWidget())
        Realign(c->parentWidget());
}

// ---- panel ----

TDwnExpandPanel::TDwnExpandPanel(QWidget* parent)
    : Panel(parent)
    , animator_(new TDwnAnimator(this))
{
    setMouseTracking(true);
    TAnimationOptions& o = animator_->Options();
    o.Duration = 250;
    // Width suits left or right docking; SetAlign switches to height for top or bottom.
    o.AnimatedProperty = 2;
    o.Eased = true;
    o.EaseOut = true;
    o.Control = this;
    connect(animator_, &TDwnAnimator::OnFinish, this, &TDwnExpandPanel::AnimationFinished);
    UpdateClientMargins();
}

// The strip lies on the inner edge: a panel docked to the top has its strip at the bottom (3).
int TDwnExpandPanel::StripSide(TAlign align)
{
    switch (align) {
    case alTop: return 3;
    case alBottom: return 1;
    case alLeft: return 2;
    case alRight: return 0;
    default: return 4;
    }
}

bool TDwnExpandPanel::InHitZone(int side, int x, int y, int w, int h)
{
    switch (side) {
    // Each zone is 5 pixels deep, inset 2 from the edges, matching StripRect's span; side 0
    // accepts x 2..6 for the rect from 2 to 7.
    case 0: return x >= 2 && x <= 6 && y >= 2 && y <= h - 3;
    case 1: return x >= 2 && x <= w - 3 && y >= 2 && y <= 6;
    case 2: return x >= w - 7 && x <= w - 3 && y >= 2 && y <= h - 3;
    case 3: return x >= 2 && x <= w - 3 && y >= h - 7 && y <= h - 3;
    default: return false;
    }
}

TRect TDwnExpandPanel::StripRect(int side, int w, int h)
{
    switch (side) {
    case 0: return {2, 2, 7, h - 2};
    case 1: return {2, 2, w - 2, 7};
    case 2: return {w - 7, 2, w - 2, h - 2};
    case 3: return {2, h - 7, w - 2, h - 2};
    default: return {};
    }
}

void TDwnExpandPanel::SetPanelBorder(TPanelBorder value)
{
    panelBorder_ = value;
    update();
}

void TDwnExpandPanel::SetAlign(TAlign value)
{
    Vcl::SetAlign(this, value);
    side_ = StripSide(value);
    // With no side the animated property is left as it was; toggling is refused anyway.
    if (side_ != 4)
        animator_->Options().AnimatedProperty = Vertical() ? 3 : 2;
    UpdateClientMargins();
}

QMargins TDwnExpandPanel::ClientMargins() const
{
    QMargins m(2, 2, 2, 2);
    switch (side_) {
    case 0: m.setLeft(10); break;
    case 1: m.setTop(10); break;
    case 2: m.setRight(10); break;
    case 3: m.setBottom(10); break;
    // Without a strip there are no margins at all.
    default: return QMargins();
    }
    return m;
}

bool TDwnExpandPanel::Vertical() const
{
    return side_ == 1 || side_ == 3;
}

int TDwnExpandPanel::Size() const
{
    return Vertical() ? height() : width();
}

void TDwnExpandPanel::SetSize(int value)
{
    if (Vertical())
        resize(width(), value);
    else
        resize(value, height());
    if (parentWidget())
        Realign(parentWidget());
}

void TDwnExpandPanel::SetExpandState(TExpandState value)
{
    // While an animation runs, size, children and events would disagree: refused like a click.
    if (value == expandState_ || side_ == 4 || !animator_->IsIdle())
        return;
    if (value == esCollapsed)
        Collapse();
    else
        Expand();
}

void TDwnExpandPanel::Collapse()
{
    // Saved before shrinking so Expand can restore it.
    savedSize_ = Size();
    expandState_ = esCollapsed;
    // Children go away before the collapse starts, but come back only once the expansion has
    // finished.
    if (hideChildren_)
        HideChildControls();
    if (animate_) {
        animator_->Animate(Size(), kCollapsedSize);
    } else {
        SetSize(kCollapsedSize);
        emit OnCollapsed();
    }
    update();
}

void TDwnExpandPanel::Expand()
{
    expandState_ = esExpanded;
    if (animate_) {
        animator_->Animate(Size(), savedSize_);
    } else {
        SetSize(savedSize_);
        if (hideChildren_)
            ShowChildControls();
        emit OnExpanded();
    }
    update();
}

void TDwnExpandPanel::AnimationFinished()
{
    if (expandState_ == esExpanded) {
        if (hideChildren_)
            ShowChildControls();
        emit OnExpanded();
    } else {
        emit OnCollapsed();
    }
}

void TDwnExpandPanel::HideChildControls()
{
    // Only direct children, so nested widgets keep their own visibility.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->setVisible(false);
}

void TDwnExpandPanel::ShowChildControls()
{
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->setVisible(true);
}

bool TDwnExpandPanel::HitAt(const QPoint& p) const
{
    return InHitZone(side_, p.x(), p.y(), width(), height());
}

void TDwnExpandPanel::mousePressEvent(QMouseEvent* event)
{
    Panel::mousePressEvent(event);
    // Arming needs an idle animator and a press inside the strip.
    if (event->button() == Qt::LeftButton && dragState_ == 0 && animator_->IsIdle() && HitAt(event->position().toPoint()))
        dragState_ = 1;
}

void TDwnExpandPanel::mouseMoveEvent(QMouseEvent* event)
{
    Panel::mouseMoveEvent(event);
    const bool hot = HitAt(event->position().toPoint());
    if (hot != hot_) {
        hot_ = hot;
        update();
    }
    const QPoint cursor = event->globalPosition().toPoint();
    const TAlign align = Align();
    // The first move after arming records the cursor's distance from the panel's far edge.
    // Example: docked left, width 200, cursor x 900 gives offset 700; moving to 950 then gives
    // size 250.
    if (dragState_ == 1 && expandState_ == esExpanded && allowResize_ && animator_->IsIdle()) {
        switch (align) {
        case alTop: dragOffset_ = cursor.y() - height(); break;
        case alBottom: dragOffset_ = cursor.y() + height(); break;
        case alLeft: dragOffset_ = cursor.x() - width(); break;
        default: dragOffset_ = cursor.x() + width(); break;
        }
        dragState_ = 2;
        setCursor(Vertical() ? Qt::SplitVCursor : Qt::SplitHCursor);
    }
    if (dragState_ != 2)
        return;
    int size = 0;
    int minimum = Vertical() ? constraints_.MinHeight : constraints_.MinWidth;
    int maximum = Vertical() ? constraints_.MaxHeight : constraints_.MaxWidth;
    switch (align) {
    case alTop: size = cursor.y() - dragOffset_; break;
    case alBottom: size = dragOffset_ - cursor.y(); break;
    case alLeft: size = cursor.x() - dragOffset_; break;
    default: size = dragOffset_ - cursor.x(); break;
    }
    // A constraint of 0 means no limit on that side.
    if (minimum > 0 && size < minimum)
        size = minimum;
    if (maximum > 0 && size > maximum)
        size = maximum;
    SetSize(std::max(0, size));
}

void TDwnExpandPanel::mouseReleaseEvent(QMouseEvent* event)
{
    Panel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A drag has moved dragState_ to 2, so releasing after a drag does not toggle.
    if (dragState_ == 1 && animator_->IsIdle() && HitAt(event->position().toPoint())) {
        if (expandState_ == esExpanded)
            Collapse();
        else
            Expand();
    }
    // Every left release ends both arming and dragging.
    dragState_ = 0;
    unsetCursor();
}

void TDwnExpandPanel::leaveEvent(QEvent* event)
{
    Panel::leaveEvent(event);
    // While the strip is armed or dragged it keeps its highlight.
    if (dragState_ == 0 && hot_) {
        hot_ = false;
        update();
    }
}

void TDwnExpandPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    TRect r = TRect::fromQRect(rect());
    FillRect(p, r, Color());
    switch (panelBorder_) {
    case pbUp:
        Frame3D(p, r, clBtnHighlight, clBtnShadow, 1);
        break;
    case pbDown:
        Frame3D(p, r, clBtnShadow, clBtnHighlight, 1);
        break;
    case pbFrame:
        Frame3D(p, r, clBtnShadow, clBtnHighlight, 1);
        Frame3D(p, r, clBtnHighlight, clBtnShadow, 1);
        break;
    }
    DrawArrowStrip(p, hot_);
}

void TDwnExpandPanel::DrawArrowStrip(QPainter& p, bool hot)
{
    if (side_ == 4)
        return;
    const int w = width();
    const int h = height();
    // Hot swaps the fill and arrow colours.
    const QColor fill = toQColor(hot ? clHighlight : Color());
    const QColor arrow = toQColor(hot ? Color() : clHighlight);
    p.fillRect(StripRect(side_, w, h).toQRect(), fill);

    // Three lines of 5, 3 and 1 pixels; the short one is the tip. Outwards is towards the edge
    // the strip lies on (sides 0 and 1 point to lower coordinates).
    const bool outwards = expandState_ == esCollapsed;
    // Example: side 0 collapsed points outwards, so towardsLow is true, and lines of 1, 3 and 5
    // start at x 3, putting the tip at the left.
    const bool towardsLow = (side_ == 0 || side_ == 1) == outwards;
    // The three lines fill positions first to first+2 inside the strip's 2..7, or w-7..w-2 and
    // h-7..h-2.
    const int first = side_ == 0 || side_ == 1 ? 3 : (side_ == 2 ? w - 6 : h - 6);
    const int centre = Vertical() ? w / 2 : h / 2;
    for (int i = 0; i < 3; ++i) {
        const int length = towardsLow ? 1 + 2 * i : 5 - 2 * i;
        const int along = first + i;
        // Each line is centred across the strip: a line of 5 starts at centre - 2.
        const QRect line = Vertical() ? QRect(centre - length / 2, along, length, 1) : QRect(along, centre - length / 2, 1, length);
        p.fillRect(line, arrow);
    }
}

/*
 * Builds a scroll area that looks like a panel. Its own surface, drawn in Paint, carries the
 * border and bevels, and the viewport is inset by TotalBorder on every side. Children live on the
 * contents widget. An event filter on the contents and on each of its widget children calls
 * UpdateRange after any add, remove, move, resize, show, hide or layout request. That keeps the
 * contents' minimum size, and with it the scroll bars, in step with the children. Border and bevel
 * setters go through Realign, which resets the inset and re-docks the children.
 */
#include "ScPanel.h"

#include <QApplication>
#include <QChildEvent>
#include <QPainter>
#include <QResizeEvent>

using namespace Vcl;

TCustomScrollPanel::TCustomScrollPanel(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // A panel: the controls it holds take the focus, not the panel.
    setFocusPolicy(Qt::NoFocus);
    auto* contents = new QWidget;
    new AlignLayout(contents);
    // The filter sees children being added to the contents, so it can hook each of them as well.
    contents->installEventFilter(this);
    setWidget(contents);
    // The contents follow the viewport's size. The minimum size set by UpdateRange stops them from
    // shrinking further and brings in the scroll bars.
    setWidgetResizable(true);
    // The viewport fills itself from its palette's Window colour, which SetColor sets.
    viewport()->setAutoFillBackground(true);
    resize(185, 41);
    SetColor(color_);
    Realign();
    // A control that takes the focus (Enter moves it from field to field) comes into sight.
    focusFollower_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ora) {
        if (ora && widget()->isAncestorOf(ora))
            ensureWidgetVisible(ora);
    });
}

TCustomScrollPanel::~TCustomScrollPanel()
{
    // The bases' destructors move the focus away from the children: the panel is no longer whole.
    disconnect(focusFollower_);
}

int TCustomScrollPanel::TotalBorder() const
{
    // The share from PanelBorder for bevels and border width, plus 2 for the single edge that
    // Paint draws when bsSingle.
    return PanelBorder(bevelOuter_, bevelInner_, bevelWidth_, borderWidth_) + (borderStyle_ == bsSingle ? 2 : 0);
}

QRegion TCustomScrollPanel::ResizeInvalidation(const QSize& oldSize, const QSize& newSize, bool fullRepaint,
                                               bool hasCaption, int border)
{
    if (fullRepaint || hasCaption)
        return QRegion(QRect(QPoint(0, 0), newSize));
    QRegion region;
    if (border <= 0)
        return region;
    // Each strip is the border plus one pixel, taken at both the old and the new edge and as long
    // as the larger size. Old 100 x 50, new 120 x 50 and border 2 give strips at x 97 to 99 and x
    // 117 to 119, 50 high. There is no strip across, since the height did not change.
    const int strip = border + 1;
    const int h = std::max(oldSize.height(), newSize.height());
    const int w = std::max(oldSize.width(), newSize.width());
    if (oldSize.width() != newSize.width()) {
        region += QRect(oldSize.width() - strip, 0, strip, h);
        region += QRect(newSize.width() - strip, 0, strip, h);
    }
    if (oldSize.height() != newSize.height()) {
        region += QRect(0, oldSize.height() - strip, w, strip);
        region += QRect(0, newSize.height() - strip, w, strip);
    }
    return region;
}

void TCustomScrollPanel::SetColor(TColor value)
{
    color_ = value;
    // Only the viewport's palette changes. The frame area is painted from color_ in Paint.
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, toQColor(value));
    viewport()->setPalette(p);
    update();
}

void TCustomScrollPanel::SetCaption(const QString& value)
{
    caption_ = value;
    update();
}

void TCustomScrollPanel::SetAlignment(TAlignment value)
{
    alignment_ = value;
    update();
}

void TCustomScrollPanel::SetBevelInner(TBevelCut value)
{
    bevelInner_ = value;
    Realign();
}

void TCustomScrollPanel::SetBevelOuter(TBevelCut value)
{
    bevelOuter_ = value;
    Realign();
}

void TCustomScrollPanel::SetBevelWidth(int value)
{
    // A bevel width below 1 becomes 1.
    bevelWidth_ = std::max(1, value);
    Realign();
}

void TCustomScrollPanel::SetBorderWidth(int value)
{
    // A negative border width becomes 0.
    borderWidth_ = std::max(0, value);
    Realign();
}

void TCustomScrollPanel::SetBorderStyle(TBorderStyle value)
{
    if (value == borderStyle_)
        return;
    borderStyle_ = value;
    Realign();
}

void TCustomScrollPanel::Realign()
{
    const int b = TotalBorder();
    // The inset keeps the viewport off the frame drawn on the panel's own surface. Vcl::Realign
    // then re-docks the contents' children, and update repaints the frame.
    setViewportMargins(b, b, b, b);
    Vcl::Realign(widget());
    update();
}

// Children that are not docked keep their places; the range has to hold them all. A child that
// fills the area (a laid-out column of controls) scrolls once the area is smaller than it can be.
void TCustomScrollPanel::UpdateRange()
{
    QSize extent(0, 0);
    // Only direct children count, because a grandchild lies within its parent's geometry.
    for (QWidget* child : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden())
            continue;
        // right() and bottom() are the last pixels, hence the + 1: a child at 10, 10 sized 100 x
        // 30 needs 110 x 40. Children docked to an edge add nothing.
        if (GetAlign(child) == alNone)
            extent = extent.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
        else if (GetAlign(child) == alClient)
            extent = extent.expandedTo(child->minimumSizeHint());
    }
    // The contents are resizable, so this minimum is what makes the scroll bars appear once the
    // viewport is smaller.
    widget()->setMinimumSize(extent);
}

bool TCustomScrollPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget()) {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
            auto* child = static_cast<QChildEvent*>(event)->child();
            // Only added widgets get the filter; ChildRemoved just recounts the range.
            if (child->isWidgetType() && event->type() == QEvent::ChildAdded)
                child->installEventFilter(this);
            UpdateRange();
        }
    } else if (watched->parent() == widget()
               && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show
                   || event->type() == QEvent::Hide || event->type() == QEvent::LayoutRequest)) {
        // Only events that can change a direct child's place, size or visibility recount the
        // range.
        UpdateRange();
    }
    // The filter never swallows an event; each one goes on to the scroll area's own handling.
    return QScrollArea::eventFilter(watched, event);
}

bool TCustomScrollPanel::event(QEvent* event)
{
    // A scroll area's paintEvent serves the viewport, so the panel's own surface (the frame around
    // the inset viewport) is painted by catching Paint here. Returning true skips the base class's
    // drawing.
    if (event->type() == QEvent::Paint) {
        QPainter p(this);
        Paint(p);
        return true;
    }
    return QScrollArea::event(event);
}

void TCustomScrollPanel::Paint(QPainter& p)
{
    TRect r = TRect::fromQRect(rect());
    // The single edge comes first when bsSingle, then the bevels and border width, then the fill
    // in color_.
    if (borderStyle_ == bsSingle)
        ClientEdge(p, r);
    PanelFrame(p, r, bevelOuter_, bevelInner_, bevelWidth_, borderWidth_, color_);
    FillRect(p, r, color_);
}

void TCustomScrollPanel::resizeEvent(QResizeEvent* event)
{
    // The region is worked out from the old and new sizes before the base class lays out the
    // viewport for the new size. Nothing is invalidated when the region is empty.
    const QRegion dirty = ResizeInvalidation(event->oldSize(), event->size(), fullRepaint_, !caption_.isEmpty(), TotalBorder());
    if (!dirty.isEmpty())
        update(dirty);
    QScrollArea::resizeEvent(event);
    emit OnResize();
}

void TCustomScrollPanel::moveEvent(QMoveEvent* event)
{
    QScrollArea::moveEvent(event);
    // A move raises OnResize too, so listeners hear of either change.
    emit OnResize();
}

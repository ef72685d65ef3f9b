/*
 * Draws a panel whose top strip holds a caption and up to two square buttons: a close-style button
 * at the right end and a collapse button to its left. CaptionLayout computes every rectangle from
 * the area inside the frame. Painting, hover and clicks all use CurrentLayout, so they agree on
 * where the buttons are. Button looks are kept as states 0, 1 and 2 in closeState_ and
 * collapseState_. A press records pressed_, and the release fires a signal only over that same
 * button. Collapsing resizes the panel between collapsedHeight_ and expandedHeight_.
 */
#include "KxCapPnl.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

using namespace Vcl;

namespace {

const TRect kHidden{-1, -1, -1, -1};

// A square button standing at the right end of r, 2 pixels inside it vertically; r loses it and a
// 2-pixel gap. Without the button r only loses the gap.
TRect PlaceButton(TRect& r, bool visible)
{
    if (!visible) {
        r.Right -= 2;
        return kHidden;
    }
    // Example: r running from Top 1 to Bottom 22 with Right 100 gives a 17-pixel square from 79 to
    // 96, and r.Right becomes 77.
    TRect b{0, r.Top + 2, r.Right - 4, r.Bottom - 2};
    b.Left = b.Right - (b.Bottom - b.Top);
    r.Right = b.Left - 2;
    return b;
}

} // namespace

TKXCustomCaptionPanel::TKXCustomCaptionPanel(QWidget* parent)
    : Panel(parent)
    , captionFont_(font())
    , collapsedHeight_(height())
    , expandedHeight_(height())
{
    // Hover states for flat buttons need move events while no mouse button is held.
    setMouseTracking(true);
    SetBevelOuter(bvLowered);
    UpdateClientMargins();
}

TKXCaptionLayout TKXCustomCaptionPanel::CaptionLayout(const TRect& interior, int captionHeight, bool buttonVisible,
                                                      bool collapseVisible, int textHeight)
{
    TKXCaptionLayout l;
    TRect r = interior;
    r.Bottom = r.Top + captionHeight;
    l.Strip = r;
    r.inflate(-1, -1);
    l.Button = PlaceButton(r, buttonVisible);
    // The close button takes the right end first, so the collapse button sits to its left.
    l.CollapseButton = PlaceButton(r, collapseVisible);
    // Example: interior (2, 2, 102, 60), captionHeight 22, both buttons and textHeight 14 give a
    // strip from 2 to 24, the close button from 81 to 97, the collapse button from 59 to 75, and
    // text spanning 3 to 57 across and 6 to 20 down.
    r.Top = (r.Top + r.Bottom - textHeight) / 2;
    r.Bottom = r.Top + textHeight;
    l.Text = r;
    return l;
}

TKXCaptionLayout TKXCustomCaptionPanel::CurrentLayout() const
{
    TRect interior = TRect::fromQRect(rect());
    const int b = PanelBorder(BevelOuter(), BevelInner(), BevelWidth(), BorderWidth());
    interior.inflate(-b, -b);
    // The text height comes from the caption font, not the widget's font.
    return CaptionLayout(interior, captionHeight_, buttonVisible_, buttonCollapseVisible_,
                         QFontMetrics(captionFont_).height());
}

QMargins TKXCustomCaptionPanel::ClientMargins() const
{
    return Panel::ClientMargins() + QMargins(0, captionHeight_, 0, 0);
}

void TKXCustomCaptionPanel::SetCaptionHeight(int value)
{
    value = std::clamp(value, 0, 0xFFFF);
    if (value == captionHeight_)
        return;
    captionHeight_ = value;
    // ClientMargins reads captionHeight_, so the margins are refreshed after each change.
    UpdateClientMargins();
}

void TKXCustomCaptionPanel::SetCaptionFont(const QFont& value)
{
    captionFont_ = value;
    update();
}

void TKXCustomCaptionPanel::SetButtonVisible(bool value)
{
    if (value == buttonVisible_)
        return;
    buttonVisible_ = value;
    update();
}

void TKXCustomCaptionPanel::SetButtonFlat(bool value)
{
    if (value == buttonFlat_)
        return;
    buttonFlat_ = value;
    // Both buttons go back to the resting look: 0 when flat, 1 raised otherwise.
    ResetButtonStates();
}

void TKXCustomCaptionPanel::SetCollapsable(bool value)
{
    if (value == collapsable_)
        return;
    collapsable_ = value;
    update();
}

void TKXCustomCaptionPanel::SetButtonCollapseVisible(bool value)
{
    if (value == buttonCollapseVisible_)
        return;
    buttonCollapseVisible_ = value;
    update();
}

void TKXCustomCaptionPanel::SetCollapseStatus(TKXStatus value)
{
    if (value == collapseStatus_)
        return;
    collapseStatus_ = value;
    // The status is stored even when the panel cannot collapse; only the height change depends on
    // collapsable_.
    if (collapsable_)
        resize(width(), value == kxcsExpanded ? expandedHeight_ : collapsedHeight_);
}

void TKXCustomCaptionPanel::SetCollapsedHeight(int value)
{
    if (value == collapsedHeight_)
        return;
    collapsedHeight_ = value;
    if (collapsable_ && collapseStatus_ == kxcsCollapsed)
        resize(width(), std::max(0, value));
}

void TKXCustomCaptionPanel::SetExpandedHeight(int value)
{
    if (value == expandedHeight_)
        return;
    expandedHeight_ = value;
    if (collapsable_ && collapseStatus_ == kxcsExpanded)
        resize(width(), std::max(0, value));
}

void TKXCustomCaptionPanel::SetButtonStates(int closeState, int collapseState)
{
    // Repaints only when a state changes, so repeated moves over the same button do not repaint.
    if (closeState == closeState_ && collapseState == collapseState_)
        return;
    closeState_ = closeState;
    collapseState_ = collapseState;
    update();
}

void TKXCustomCaptionPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintFrame(p);
    const TKXCaptionLayout l = CurrentLayout();
    TRect strip = l.Strip;
    FillRect(p, strip, clBtnFace);
    Frame3D(p, strip, clBtnHighlight, clBtnShadow, 1);
    if (buttonVisible_)
        DrawButton(p, l.Button, closeState_, false);
    if (buttonCollapseVisible_)
        DrawButton(p, l.CollapseButton, collapseState_, true);

    Qt::Alignment h = Alignment() == taLeftJustify ? Qt::AlignLeft : Alignment() == taRightJustify ? Qt::AlignRight : Qt::AlignHCenter;
    // Right-to-left swaps left and right alignment; centred text and the places of the buttons
    // stay as they are.
    if (layoutDirection() == Qt::RightToLeft && h != Qt::AlignHCenter)
        h = h == Qt::AlignLeft ? Qt::AlignRight : Qt::AlignLeft;
    p.setFont(captionFont_);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(l.Text.toQRect(), int(h | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs), Caption());
}

void TKXCustomCaptionPanel::DrawButton(QPainter& p, const TRect& rect, int state, bool collapseGlyph)
{
    TRect r = rect;
    FillRect(p, r, clBtnFace);
    // The glyph inside a 1-pixel margin, then the button's own frame over that margin.
    const QRect g = rect.toQRect().adjusted(4, 4, -4, -4);
    // save and restore keep the thicker antialiased pen away from the frames drawn afterwards.
    p.save();
    p.setPen(QPen(toQColor(clBtnText), 1.5));
    p.setRenderHint(QPainter::Antialiasing);
    if (collapseGlyph) {
        p.drawLine(QPointF(g.left(), g.bottom()), QPointF(g.right() + 1, g.bottom()));
    } else {
        p.drawLine(QPointF(g.left(), g.top()), QPointF(g.right() + 1, g.bottom() + 1));
        p.drawLine(QPointF(g.right() + 1, g.top()), QPointF(g.left(), g.bottom() + 1));
    }
    p.restore();
    // State 0 draws no frame; state 2 swaps the colours of state 1 so the button looks sunk.
    if (state == 1)
        Frame3D(p, r, clBtnHighlight, clBtnShadow, 1);
    else if (state == 2)
        Frame3D(p, r, clBtnShadow, clBtnHighlight, 1);
}

void TKXCustomCaptionPanel::enterEvent(QEnterEvent* event)
{
    hover_ = true;
    Panel::enterEvent(event);
}

void TKXCustomCaptionPanel::leaveEvent(QEvent* event)
{
    hover_ = false;
    // During a press the release sets the states, so leaving the panel does not reset them.
    if (pressed_ == NonePressed && buttonFlat_)
        SetButtonStates(0, 0);
    Panel::leaveEvent(event);
}

void TKXCustomCaptionPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_ == NonePressed && buttonFlat_ && hover_) {
        const TKXCaptionLayout l = CurrentLayout();
        const QPoint pt = event->position().toPoint();
        SetButtonStates(l.Button.containsStrictly(pt) ? 1 : 0, l.CollapseButton.containsStrictly(pt) ? 1 : 0);
    }
    Panel::mouseMoveEvent(event);
}

void TKXCustomCaptionPanel::mousePressEvent(QMouseEvent* event)
{
    Panel::mousePressEvent(event);
    const TKXCaptionLayout l = CurrentLayout();
    const QPoint pt = event->position().toPoint();
    // Qt grabs the mouse for the pressed widget until the release, as the capture did.
    if (buttonVisible_ && l.Button.containsStrictly(pt)) {
        pressed_ = ClosePressed;
        SetButtonStates(2, collapseState_);
    } else if (buttonCollapseVisible_ && l.CollapseButton.containsStrictly(pt)) {
        pressed_ = CollapsePressed;
        SetButtonStates(closeState_, 2);
    } else if (TRect{0, 0, width(), captionHeight_}.containsStrictly(pt)) {
        // Reached only off both buttons. The test uses widget coordinates from the top edge, not
        // the framed interior.
        emit OnCaptionClick();
    }
}

void TKXCustomCaptionPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressed_ != NonePressed) {
        const TKXCaptionLayout l = CurrentLayout();
        const QPoint pt = event->position().toPoint();
        const bool inClose = l.Button.containsStrictly(pt);
        const bool inCollapse = l.CollapseButton.containsStrictly(pt);
        // A flat button stays raised only while the pointer is still over it and goes flat
        // otherwise; non-flat buttons both return to raised.
        if (buttonFlat_)
            SetButtonStates(hover_ && inClose ? 1 : 0, hover_ && inCollapse ? 1 : 0);
        else
            SetButtonStates(1, 1);
        // Only the button that was pressed can fire: releasing over the other one is no click.
        const Pressed pressed = pressed_;
        // pressed_ is cleared before any signal fires, so a slot sees no press in progress.
        pressed_ = NonePressed;
        if (pressed == ClosePressed && inClose) {
            emit OnBtnClick();
        } else if (pressed == CollapsePressed && inCollapse) {
            // The status toggles before OnBtnCollapseClick is emitted, so its slots see the new
            // status.
            if (collapsable_)
                SetCollapseStatus(collapseStatus_ == kxcsExpanded ? kxcsCollapsed : kxcsExpanded);
            emit OnBtnCollapseClick();
        }
    }
    Panel::mouseReleaseEvent(event);
}

// ---- TKXCaptionPanel ----

QWidget* TKXCaptionPanel::CreateBody()
{
    // The body is built once; later calls return the same widget.
    if (!body_) {
        body_ = new QWidget(this);
        SetAlign(body_, alClient);
    }
    return body_;
}

QSize TKXCaptionPanel::sizeHint() const
{
    // Example: a body hint of 200 by 100, with margins of 2 on each side plus the 22-pixel
    // caption, gives 204 by 126.
    return body_ ? body_->sizeHint().grownBy(ClientMargins()) : TKXCustomCaptionPanel::sizeHint();
}

QSize TKXCaptionPanel::minimumSizeHint() const
{
    return body_ ? body_->minimumSizeHint().grownBy(ClientMargins()) : TKXCustomCaptionPanel::minimumSizeHint();
}

/*
 * Brings VCL-style colours, 3-D frame painting and edge docking to Qt widgets. TColor values
 * become RGB, with system colours read from the application palette. Frame3D, Bevel, PanelFrame
 * and ClientEdge paint rings inward and shrink the caller's rectangle past each one, so the
 * drawing calls chain. Docking stores each widget's TAlign in a dynamic property that AlignLayout
 * reads when it places its children. Panel combines the frame painting with an AlignLayout whose
 * margins match the frame width.
 */
#include "core/Vcl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPalette>

namespace Vcl {

namespace {

// A palette colour, chosen by colour group and role.
struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Indexes 0..30 of the system colours; the ones the desktop has no counterpart for take the
// nearest palette role.
const SystemRole kSystemRoles[] = {
    {QPalette::Active, QPalette::Button},          // scroll bar
    {QPalette::Active, QPalette::Window},          // desktop
    {QPalette::Active, QPalette::Highlight},       // active caption
    {QPalette::Active, QPalette::Mid},             // inactive caption
    {QPalette::Active, QPalette::Window},          // menu
    {QPalette::Active, QPalette::Base},            // window
    {QPalette::Active, QPalette::Shadow},          // window frame
    {QPalette::Active, QPalette::WindowText},      // menu text
    {QPalette::Active, QPalette::Text},            // window text
    {QPalette::Active, QPalette::HighlightedText}, // caption text
    {QPalette::Active, QPalette::Button},          // active border
    {QPalette::Active, QPalette::Button},          // inactive border
    {QPalette::Active, QPalette::Mid},             // application workspace
    {QPalette::Active, QPalette::Highlight},       // highlight
    {QPalette::Active, QPalette::HighlightedText}, // highlight text
    {QPalette::Active, QPalette::Button},          // button face
    {QPalette::Active, QPalette::Dark},            // button shadow
    {QPalette::Disabled, QPalette::Text},          // grey text
    {QPalette::Active, QPalette::ButtonText},      // button text
    {QPalette::Inactive, QPalette::WindowText},    // inactive caption text
    {QPalette::Active, QPalette::Light},           // button highlight
    {QPalette::Active, QPalette::Shadow},          // 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 3-D light
    {QPalette::Active, QPalette::ToolTipText},     // info text
    {QPalette::Active, QPalette::ToolTipBase},     // info background
    {QPalette::Active, QPalette::Button},          // (unused index)
    {QPalette::Active, QPalette::Link},            // hot light
    {QPalette::Active, QPalette::Highlight},       // gradient active caption
    {QPalette::Active, QPalette::Mid},             // gradient inactive caption
    {QPalette::Active, QPalette::Highlight},       // menu highlight
    {QPalette::Active, QPalette::Window},          // menu bar
};

// Dynamic property that holds a widget's TAlign as an int.
const char* const kAlignProperty = "qvAlign";

} // namespace

TColor ColorToRGB(TColor color)
{
    if (color == clNone || color == clDefault)
        return clBlack;
    // The high byte marks a system colour and the low byte indexes kSystemRoles; an index past the
    // table takes the active button colour.
    if ((color & 0xFF000000u) == clSystemColor) {
        const auto index = color & 0xFFu;
        const SystemRole sr = index < std::size(kSystemRoles) ? kSystemRoles[index] : SystemRole{QPalette::Active, QPalette::Button};
        // Read from the current application palette on each call, so a palette change shows on the
        // next conversion.
        return fromQColor(QApplication::palette().color(sr.group, sr.role));
    }
    // Palette-relative colours carry their RGB value in the low bytes.
    return color & 0x00FFFFFFu;
}

QColor toQColor(TColor color)
{
    // Checked before ColorToRGB, which would turn clNone into black.
    if (color == clNone)
        return QColor(Qt::transparent);
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor fromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

void FillRect(QPainter& p, const TRect& r, TColor color)
{
    // Empty or inverted rectangles paint nothing.
    if (r.Width() > 0 && r.Height() > 0)
        p.fillRect(r.toQRect(), toQColor(color));
}

void Frame3D(QPainter& p, TRect& r, TColor topColor, TColor bottomColor, int width)
{
    const QColor top = toQColor(topColor);
    const QColor bottom = toQColor(bottomColor);
    // Each pass paints one ring and shrinks r by one pixel on each side, stopping early when r
    // collapses. The caller gets the inner rectangle back.
    for (int i = 0; i < width && r.Width() > 0 && r.Height() > 0; ++i) {
        const int w = r.Width();
        const int h = r.Height();
        // Top and left stop one pixel short, so the bottom colour owns the top-right and
        // bottom-left corner pixels.
        p.fillRect(r.Left, r.Top, w - 1, 1, top);                    // top row, without its right end
        p.fillRect(r.Left, r.Top, 1, h - 1, top);                    // left column, without its bottom end
        p.fillRect(r.Right - 1, r.Top, 1, h, bottom);                // right column
        p.fillRect(r.Left, r.Bottom - 1, w, 1, bottom);              // bottom row
        r.inflate(-1, -1);
    }
}

void Bevel(QPainter& p, TRect& r, TBevelCut cut, int width)
{
    switch (cut) {
    // bvNone leaves r as it is, while bvSpace shrinks it without painting; this matches
    // PanelBorder, which counts any bevel but bvNone.
    case bvNone:
        return;
    case bvRaised:
        // Raised lights the top and left edges; lowered lights the bottom and right.
        Frame3D(p, r, clBtnHighlight, clBtnShadow, width);
        return;
    case bvLowered:
        Frame3D(p, r, clBtnShadow, clBtnHighlight, width);
        return;
    case bvSpace:
        r.inflate(-width, -width);
        return;
    }
}

void PanelFrame(QPainter& p, TRect& r, TBevelCut outer, TBevelCut inner, int bevelWidth, int borderWidth, TColor color)
{
    // Paints the outer bevel, then a border in the panel colour, then the inner bevel, each inside
    // the last; PanelBorder gives the same total inset.
    Bevel(p, r, outer, bevelWidth);
    Frame3D(p, r, color, color, borderWidth);
    Bevel(p, r, inner, bevelWidth);
}

int PanelBorder(TBevelCut outer, TBevelCut inner, int bevelWidth, int borderWidth)
{
    // Example: a raised outer bevel, no inner one, bevel width 1 and border width 2 give 2 + 1 = 3
    // pixels on each side.
    return borderWidth + (outer != bvNone ? bevelWidth : 0) + (inner != bvNone ? bevelWidth : 0);
}

void ClientEdge(QPainter& p, TRect& r)
{
    // Two one-pixel rings, shadow outside and dark shadow inside, shrink r by 2 on each side.
    Frame3D(p, r, clBtnShadow, clBtnHighlight, 1);
    Frame3D(p, r, cl3DDkShadow, cl3DLight, 1);
}

// ---- docking ----

void SetAlign(QWidget* widget, TAlign align)
{
    // Stored even when no layout exists, so an AlignLayout that gets the widget later still places
    // it by this value.
    widget->setProperty(kAlignProperty, int(align));
    QWidget* parent = widget->parentWidget();
    if (!parent)
        return;
    auto* layout = dynamic_cast<AlignLayout*>(parent->layout());
    // A parent with no layout gets an AlignLayout. A parent with some other layout keeps it, and
    // only the property is set.
    if (!layout && !parent->layout())
        layout = new AlignLayout(parent);
    if (!layout)
        return;
    // Calling addWidget for a widget the layout already holds would add it twice.
    if (layout->indexOf(widget) < 0)
        layout->addWidget(widget);
    Realign(parent);
}

TAlign GetAlign(const QWidget* widget)
{
    // A widget never given an alignment reads as TAlign(0).
    return TAlign(widget->property(kAlignProperty).toInt());
}

void Realign(QWidget* widget)
{
    if (auto* layout = dynamic_cast<AlignLayout*>(widget->layout())) {
        // Invalidates and lays out at once instead of waiting for the next layout request.
        layout->invalidate();
        layout->setGeometry(widget->rect());
    }
}

AlignLayout::AlignLayout(QWidget* parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    setSizeConstraint(QLayout::SetNoConstraint);
}

AlignLayout::~AlignLayout()
{
    // The layout owns its items and deletes them.
    qDeleteAll(items_);
}

void AlignLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

QLayoutItem* AlignLayout::itemAt(int index) const
{
    // value() answers nullptr outside the list, which is what Qt expects when it iterates with
    // itemAt.
    return items_.value(index);
}

QLayoutItem* AlignLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int AlignLayout::count() const
{
    return int(items_.size());
}

// The parent keeps the size it is given: the children follow it, not the other way round.
QSize AlignLayout::sizeHint() const
{
    return parentWidget() ? parentWidget()->size() : QSize();
}

QSize AlignLayout::minimumSize() const
{
    // Zero, so the parent can always be made smaller than its children.
    return QSize(0, 0);
}

void AlignLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    QRect area = contentsRect();
    // Pass order decides the shape: top and bottom bands take the full width, left and right only
    // the height between them, and alClient gets what is left. Within a pass, widgets go in
    // insertion order, so the first top widget is highest.
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (QLayoutItem* item : std::as_const(items_)) {
            QWidget* w = item->widget();
            // Hidden widgets take no room, and a widget whose alignment is none of the five passes
            // is never moved.
            if (!w || w->isHidden() || GetAlign(w) != pass)
                continue;
            switch (pass) {
            case alTop:
                // Top and bottom widgets keep their own height; left and right ones keep their own
                // width.
                w->setGeometry(area.left(), area.top(), area.width(), w->height());
                area.setTop(area.top() + w->height());
                break;
            case alBottom:
                // QRect::bottom() is top + height - 1, hence the + 1. In an area from 0 to 99, a
                // bottom widget of height 10 lands at 90 and the area then ends at 89.
                w->setGeometry(area.left(), area.bottom() + 1 - w->height(), area.width(), w->height());
                area.setBottom(area.bottom() - w->height());
                break;
            case alLeft:
                // The max keeps the height at zero when the bands already fill the area.
                w->setGeometry(area.left(), area.top(), w->width(), std::max(0, area.height()));
                area.setLeft(area.left() + w->width());
                break;
            case alRight:
                w->setGeometry(area.right() + 1 - w->width(), area.top(), w->width(), std::max(0, area.height()));
                area.setRight(area.right() - w->width());
                break;
            default:
                // Every alClient widget gets the same remaining rectangle.
                w->setGeometry(area.left(), area.top(), std::max(0, area.width()), std::max(0, area.height()));
                break;
            }
        }
    }
}

// ---- the platform panel ----

Panel::Panel(QWidget* parent)
    : QWidget(parent)
    , layout_(new AlignLayout(this))
{
    resize(185, 41);
    // Applies the default frame widths to the layout margins before any child is docked.
    UpdateClientMargins();
}

void Panel::SetColor(TColor value)
{
    color_ = value;
    // Colour, caption and alignment only repaint. The frame-width setters below also change the
    // client area and realign the children.
    update();
}

void Panel::SetCaption(const QString& value)
{
    caption_ = value;
    update();
}

void Panel::SetAlignment(TAlignment value)
{
    alignment_ = value;
    update();
}

void Panel::SetBevelOuter(TBevelCut value)
{
    bevelOuter_ = value;
    UpdateClientMargins();
}

void Panel::SetBevelInner(TBevelCut value)
{
    bevelInner_ = value;
    UpdateClientMargins();
}

void Panel::SetBevelWidth(int value)
{
    // At least 1 pixel per bevel; the border may be 0.
    bevelWidth_ = std::max(1, value);
    UpdateClientMargins();
}

void Panel::SetBorderWidth(int value)
{
    borderWidth_ = std::max(0, value);
    UpdateClientMargins();
}

QMargins Panel::ClientMargins() const
{
    const int b = PanelBorder(bevelOuter_, bevelInner_, bevelWidth_, borderWidth_);
    return QMargins(b, b, b, b);
}

void Panel::UpdateClientMargins()
{
    // The margins equal the painted frame, so docked children start just inside it.
    layout_->setContentsMargins(ClientMargins());
    Realign(this);
    update();
}

TRect Panel::PaintFrame(QPainter& p)
{
    TRect r = TRect::fromQRect(rect());
    PanelFrame(p, r, bevelOuter_, bevelInner_, bevelWidth_, borderWidth_, color_);
    // The area inside the frame is filled with the panel colour and returned for the caption.
    FillRect(p, r, color_);
    return r;
}

void Panel::PaintCaption(QPainter& p, const TRect& r)
{
    if (caption_.isEmpty())
        return;
    // Anything other than left or right justification centres the text.
    const Qt::Alignment h = alignment_ == taLeftJustify ? Qt::AlignLeft : alignment_ == taRightJustify ? Qt::AlignRight : Qt::AlignHCenter;
    p.setFont(font());
    // Uses the disabled text colour while the panel is disabled.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(r.toQRect(), int(h | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs), caption_);
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The caption is drawn in the rectangle left inside the frame.
    PaintCaption(p, PaintFrame(p));
}

Clock SteadyClock()
{
    // The timer starts when SteadyClock is called, inside an immediately invoked lambda, and each
    // returned callable answers the milliseconds since its own start.
    return [timer = [] { QElapsedTimer t; t.start(); return t; }()] { return timer.elapsed(); };
}

} // namespace Vcl

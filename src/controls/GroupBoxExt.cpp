/*
 * Paints a group box entirely by itself, without QGroupBox's own drawing. It draws an etched frame
 * whose top edge runs through the middle of the caption line. The caption is placed by CaptionLeft
 * over a patch of window colour that hides the frame behind the text.
 */
#include "GroupBoxExt.h"

#include <QPainter>

using namespace Vcl;

namespace {

void FrameRect(QPainter& p, const TRect& r, TColor color)
{
    // Right and Bottom are exclusive edges: the last row and column drawn are Bottom - 1 and Right
    // - 1.
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    const QColor c = toQColor(color);
    p.fillRect(r.Left, r.Top, r.Width(), 1, c);
    p.fillRect(r.Left, r.Bottom - 1, r.Width(), 1, c);
    p.fillRect(r.Left, r.Top, 1, r.Height(), c);
    p.fillRect(r.Right - 1, r.Top, 1, r.Height(), c);
}

} // namespace

TGroupBoxExt::TGroupBoxExt(QWidget* parent)
    : QGroupBox(parent)
{
}

int TGroupBoxExt::CaptionLeft(TAlignment alignment, int width, int textWidth, bool rightToLeft)
{
    // Right-to-left always puts the caption at the right end. With width 200 and textWidth 60 the
    // left edge is 8 when left-aligned, 70 when centred and 132 when right-aligned.
    if (rightToLeft || alignment == taRightJustify)
        return width - textWidth - 8;
    if (alignment == taCenter)
        return (width - textWidth) / 2;
    return 8;
}

void TGroupBoxExt::SetCaptionAlignment(TAlignment value)
{
    if (value == captionAlignment_)
        return;
    captionAlignment_ = value;
    update();
}

void TGroupBoxExt::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const QFontMetrics fm(font());
    const int h = fm.height();
    // The highlight line one pixel right of and below the shadow line: an etched frame.
    FrameRect(p, TRect{1, h / 2, width(), height()}, clBtnHighlight);
    FrameRect(p, TRect{0, h / 2 - 1, width() - 1, height() - 1}, clBtnShadow);

    const QString caption = title();
    if (caption.isEmpty())
        return;
    const int tw = fm.horizontalAdvance(caption);
    const QRect r(CaptionLeft(captionAlignment_, width(), tw, layoutDirection() == Qt::RightToLeft), 0, tw, h);
    p.fillRect(r, palette().color(QPalette::Window));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    if (isEnabled()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, flags, caption);
    } else {
        // Disabled text is embossed: a highlight copy is drawn one pixel down and right, and the
        // shadow copy over it.
        p.setPen(toQColor(clBtnHighlight));
        p.drawText(r.translated(1, 1), flags, caption);
        p.setPen(toQColor(clBtnShadow));
        p.drawText(r, flags, caption);
    }
}

/*
 * Draws a one-line marquee from two images. The first is a mask in the font colour whose edge
 * columns blend into the background. The second is a wider strip of background colour with the
 * text cut out. The strip is painted over the mask at a moving offset, so the mask shows only
 * through the letters. A timer calls Step, which moves the offset with NextOffset and repaints.
 * Build redraws both images whenever the text, font, size, colours, fade width or layout change.
 */
#include "QZScrollingText.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

#include <stdexcept>

using namespace Vcl;

namespace {

// Multiply and divide rounding half away from zero.
int MulDiv(int a, int b, int c)
{
    // Doubling both sides lets c, half of q, be added before the truncating division, so a
    // quotient ending in .5 moves away from zero: a 1, b 5, c 2 give (10 + 2) / 4 = 3 for 2.5, and
    // -10 gives (-10 - 2) / 4 = -3.
    const long long p = 2LL * a * b;
    const long long q = 2LL * c;
    return int((p + (p < 0 ? -c : c)) / q);
}

} // namespace

TQZScrollingText::TQZScrollingText(QWidget* parent)
    : QWidget(parent)
    , timer_(new QTimer(this))
{
    resize(50, 18);
    connect(timer_, &QTimer::timeout, this, &TQZScrollingText::Step);
    timer_->start(speed_);
    // Build comes before ResetOffset because the start offset is taken from the strip's width,
    // which Build sets.
    Build();
    ResetOffset();
}

TColor TQZScrollingText::Blend(TColor a, TColor b, int k, int n)
{
    if (k < 1 || k > n)
        throw std::out_of_range("ColorIndex can't be less than 1 or greater than " + std::to_string(n));
    if (n == 1)
        return ColorToRGB(a);
    const TColor ra = ColorToRGB(a);
    const TColor rb = ColorToRGB(b);
    // Each channel moves k - 1 of n - 1 steps from a to b, rounded by MulDiv. The & 0xFF keeps the
    // result a byte. With red 0 to 255, n 15 and k 8: MulDiv(7, 255, 14) = 3584 / 28 = 128.
    const auto mix = [&](int ca, int cb) { return (ca + MulDiv(k - 1, cb - ca, n - 1)) & 0xFF; };
    return RGB(mix(GetRValue(ra), GetRValue(rb)), mix(GetGValue(ra), GetGValue(rb)), mix(GetBValue(ra), GetBValue(rb)));
}

int TQZScrollingText::NextOffset(int offset, int pixelJump, int width, int stripWidth, TTextDirection direction)
{
    // The strip is the text with a blank margin the control's width on each side. Right to left
    // starts at 0, with the text just past the right edge, and wraps to 0 once the offset reaches
    // width - stripWidth, where the text has just left at the left. Left to right runs the other
    // way. With width 50 and text 100 the strip is 200 and the offset runs between -150 and 0.
    if (direction == tdRightToLeft) {
        offset -= pixelJump;
        return offset <= width - stripWidth ? 0 : offset;
    }
    offset += pixelJump;
    return offset >= 0 ? width - stripWidth : offset;
}

QList<TColor> TQZScrollingText::FadeColumns(TColor background, TColor font, int edgeFadeWidth)
{
    QList<TColor> columns;
    for (int i = 0; i < edgeFadeWidth; ++i)
        columns.append(Blend(background, font, i + 1, edgeFadeWidth));
    return columns;
}

void TQZScrollingText::Build()
{
    const int w = width();
    const int h = height();
    const QFontMetrics fm(font());
    const int tw = fm.horizontalAdvance(text_);

    // The strip is the background colour with the letters cut out, so the mask shows through them.
    strip_ = QImage(std::max(1, tw + 2 * w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
    strip_.fill(toQColor(backgroundColor_));
    {
        QPainter p(&strip_);
        // Clear makes the glyph pixels fully transparent instead of painting them.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setFont(font());
        const int y = layout_ == tlTop ? 0 : layout_ == tlCenter ? h / 2 - fm.height() / 2 : h - fm.height();
        p.drawText(QRect(w, y, tw, fm.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text_);
    }

    mask_ = QImage(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    mask_.fill(toQColor(fontColor_));
    QPainter p(&mask_);
    // Column i and its mirror w - 1 - i get the i-th fade colour. Column 0 is exactly the
    // background, because Blend at k 1 answers a.
    const QList<TColor> columns = FadeColumns(backgroundColor_, fontColor_, edgeFadeWidth_);
    for (int i = 0; i < columns.size(); ++i) {
        p.fillRect(i, 0, 1, h, toQColor(columns[i]));
        p.fillRect(w - 1 - i, 0, 1, h, toQColor(columns[i]));
    }
    update();
}

void TQZScrollingText::ResetOffset()
{
    offset_ = textDirection_ == tdRightToLeft ? 0 : width() - StripWidth();
}

void TQZScrollingText::Step()
{
    // setVisible disables a hidden control, so it stops moving while the timer keeps ticking.
    if (!isEnabled())
        return;
    offset_ = NextOffset(offset_, pixelJump_, width(), StripWidth(), textDirection_);
    update();
}

void TQZScrollingText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The mask goes first and the strip over it, so only the cut-out letters let the mask's colour
    // through.
    p.drawImage(0, 0, mask_);
    p.drawImage(offset_, 0, strip_);
}

void TQZScrollingText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Build();
}

void TQZScrollingText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Text width and line height both come from the font, so a font change rebuilds both images.
    if (event->type() == QEvent::FontChange)
        Build();
}

void TQZScrollingText::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    setEnabled(visible);
}

void TQZScrollingText::SetText(const QString& value)
{
    if (value == text_)
        return;
    text_ = value;
    Build();
}

void TQZScrollingText::SetSpeed(int value)
{
    if (value == speed_)
        return;
    speed_ = value;
    // The timer gets at least 1 ms, while Speed still answers the value as given.
    timer_->setInterval(std::max(1, value));
}

void TQZScrollingText::SetBackgroundColor(TColor value)
{
    if (value == backgroundColor_)
        return;
    backgroundColor_ = value;
    Build();
}

void TQZScrollingText::SetFontColor(TColor value)
{
    fontColor_ = value;
    Build();
}

void TQZScrollingText::SetEdgeFadeWidth(int value)
{
    // A negative width becomes 0, which leaves FadeColumns empty and the edges without fade.
    value = std::max(0, value);
    if (value == edgeFadeWidth_)
        return;
    edgeFadeWidth_ = value;
    Build();
}

void TQZScrollingText::SetLayout(TTextLayout value)
{
    if (value == layout_)
        return;
    layout_ = value;
    Build();
}

void TQZScrollingText::SetTextDirection(TTextDirection value)
{
    if (value == textDirection_)
        return;
    textDirection_ = value;
    // The offset restarts at the new direction's entry point. The strip's width does not depend on
    // direction, so the order against Build does not matter.
    ResetOffset();
    Build();
}

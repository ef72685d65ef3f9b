/*
 * Paints colour bands over a panel. Bands splits one rectangle into bands stepping from one colour
 * to another. GradientBands splits the area inside the bevels into one or two such gradients by
 * percent_, and paintEvent fills them over the plain panel. Each setter stores its value and
 * schedules a repaint.
 */
#include "GPanel.h"

#include <QPainter>

#include <cstdlib>

using namespace Vcl;

TGPanel::TGPanel(QWidget* parent)
    : Panel(parent)
{
}

QList<TGradientBand> TGPanel::Bands(TColor a, TColor c, const QRect& area, bool horizontal)
{
    QList<TGradientBand> bands;
    if (a == c)
        return bands;
    const TColor ra = ColorToRGB(a);
    const TColor rc = ColorToRGB(c);
    const int from[3] = {GetRValue(ra), GetGValue(ra), GetBValue(ra)};
    // The differences are scaled by 100 so that the per-band step d[k] / count keeps two decimal
    // digits in integer arithmetic.
    const int d[3] = {(GetRValue(rc) - from[0]) * 100, (GetGValue(rc) - from[1]) * 100, (GetBValue(rc) - from[2]) * 100};
    const int delta = std::max({std::abs(d[0]), std::abs(d[1]), std::abs(d[2])});
    const int extent = horizontal ? area.width() : area.height();
    if (delta == 0 || extent <= 0)
        return bands;

    // About one band per colour step, rounded up; never more bands than pixels.
    const int size = delta >= extent * 100 ? 1 : ((delta / 100 + extent - 1) * 100) / delta;
    const int count = extent / size;
    for (int i = 0; i <= count; ++i) {
        const int bandSize = (i + 1) * size > extent ? extent - i * size : size;
        int rgb[3];
        for (int k = 0; k < 3; ++k)
            rgb[k] = from[k] + ((d[k] / count) * i) / 100;
        const QRect r = horizontal ? QRect(area.x() + i * size, area.y(), bandSize, area.height())
                                   : QRect(area.x(), area.y() + i * size, area.width(), bandSize);
        bands.append({r, RGB(rgb[0], rgb[1], rgb[2])});
    }
    return bands;
}

QList<TGradientBand> TGPanel::GradientBands() const
{
    const auto bevelled = [](TBevelCut cut) { return cut == bvLowered || cut == bvRaised; };
    const int b = (bevelled(BevelInner()) ? BevelWidth() : 0) + (bevelled(BevelOuter()) ? BevelWidth() : 0);
    const int w = width() - 2 * b;
    const int h = height() - 2 * b;
    if (percent_ == 100)
        return Bands(color1_, color2_, QRect(b, b, w, h), horizontal_);

    // Returns at least 1 pixel, so the first gradient is never empty. With w 200 and percent_ 30
    // the first gradient covers 60 pixels and the second the other 140.
    const auto pct = [this](int x) { return x * percent_ / 100 == 0 ? 1 : x * percent_ / 100; };
    QList<TGradientBand> bands;
    if (horizontal_) {
        bands = Bands(color1_, color2_, QRect(b, b, pct(w), h), true);
        bands += Bands(color2_, color3_, QRect(b + pct(w), b, w - pct(w), h), true);
    } else {
        bands = Bands(color1_, color2_, QRect(b, b, w, pct(h)), false);
        bands += Bands(color2_, color3_, QRect(b, b + pct(h), w, h - pct(h)), false);
    }
    return bands;
}

void TGPanel::paintEvent(QPaintEvent* event)
{
    Panel::paintEvent(event);
    if (!active_)
        return;
    QPainter p(this);
    // Bands with empty rectangles, such as the 0-wide remainder, are not filled.
    for (const TGradientBand& band : GradientBands())
        if (!band.Rect.isEmpty())
            p.fillRect(band.Rect, toQColor(band.Color));
}

void TGPanel::SetActive(bool value)
{
    active_ = value;
    update();
}

void TGPanel::SetColor_1(TColor value)
{
    color1_ = value;
    update();
}

void TGPanel::SetColor_2(TColor value)
{
    color2_ = value;
    update();
}

void TGPanel::SetColor_3(TColor value)
{
    color3_ = value;
    update();
}

void TGPanel::SetHorizontal(bool value)
{
    horizontal_ = value;
    update();
}

void TGPanel::SetPercent(int value)
{
    // 0 becomes 1, and values over 100 become 100, which is the single-gradient case.
    percent_ = std::clamp(value, 1, 100);
    update();
}

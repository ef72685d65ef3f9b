#include <QTest>

#include <limits>

#include <gtest/gtest.h>

#include "QZScrollingText.h"

using namespace Vcl;

namespace {

TEST(QZScrollingText, Blend)
{
    EXPECT_EQ(TQZScrollingText::Blend(RGB(0, 0, 0), RGB(255, 100, 10), 1, 5), RGB(0, 0, 0));
    EXPECT_EQ(TQZScrollingText::Blend(RGB(0, 0, 0), RGB(255, 100, 10), 5, 5), RGB(255, 100, 10));
    // 255 x 1 / 4 = 63.75, 100 / 4 = 25, 10 / 4 = 2.5 rounds away from zero; 200 - 2.5 gives 197.
    EXPECT_EQ(TQZScrollingText::Blend(RGB(0, 0, 200), RGB(255, 100, 190), 2, 5), RGB(64, 25, 197));
    // One column only: no step, the background colour (no division by zero).
    EXPECT_EQ(TQZScrollingText::Blend(RGB(1, 2, 3), RGB(200, 200, 200), 1, 1), RGB(1, 2, 3));
    EXPECT_THROW(TQZScrollingText::Blend(clBlack, clWhite, 0, 3), std::out_of_range);
    EXPECT_THROW(TQZScrollingText::Blend(clBlack, clWhite, 4, 3), std::out_of_range);
}

TEST(QZScrollingText, FadeColumns)
{
    EXPECT_TRUE(TQZScrollingText::FadeColumns(clWhite, clBlack, 0).isEmpty());
    EXPECT_EQ(TQZScrollingText::FadeColumns(clWhite, clBlack, 1), (QList<TColor>{clWhite}));
    EXPECT_EQ(TQZScrollingText::FadeColumns(RGB(0, 0, 0), RGB(90, 0, 0), 4),
              (QList<TColor>{RGB(0, 0, 0), RGB(30, 0, 0), RGB(60, 0, 0), RGB(90, 0, 0)}));
}

TEST(QZScrollingText, OffsetsRestartOnceTheTextHasLeft)
{
    struct Case {
        int offset, jump;
        TTextDirection direction;
        int next;
    };
    // Control 50 wide, strip 130 wide (text 30): offsets run from -80 to 0.
    const Case cases[] = {
        {-80, 1, tdLeftToRight, -79}, {-1, 1, tdLeftToRight, -80}, {-3, 5, tdLeftToRight, -80},
        {0, 1, tdRightToLeft, -1},    {-79, 1, tdRightToLeft, 0},   {-78, 5, tdRightToLeft, 0},
        {-10, 4, tdRightToLeft, -14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQZScrollingText::NextOffset(c.offset, c.jump, 50, 130, c.direction), c.next)
            << c.offset << " " << c.jump << " " << int(c.direction);
}

TEST(QZScrollingText, WideTextScrollsThroughCompletely)
{
    TQZScrollingText ScrTxt;
    ScrTxt.SetText(QStringLiteral("Un titolo molto più largo del controllo"));
    ASSERT_GT(ScrTxt.StripWidth() - 2 * ScrTxt.width(), ScrTxt.width());
    // Writing the text keeps the offset; the next restart puts it where a run begins.
    const int start = ScrTxt.width() - ScrTxt.StripWidth();
    for (int i = 0; i < 10000 && ScrTxt.Offset() != start; ++i)
        ScrTxt.Step();
    ASSERT_EQ(ScrTxt.Offset(), start);
    int steps = 0;
    do {
        ScrTxt.Step();
        ++steps;
    } while (ScrTxt.Offset() != start && steps < 10000);
    EXPECT_EQ(steps, ScrTxt.StripWidth() - ScrTxt.width());

    ScrTxt.SetTextDirection(tdRightToLeft);
    EXPECT_EQ(ScrTxt.Offset(), 0);
}

TEST(QZScrollingText, DisabledOrHiddenDoesNotMove)
{
    TQZScrollingText ScrTxt;
    ScrTxt.show();
    const int start = ScrTxt.Offset();
    ScrTxt.setEnabled(false);
    ScrTxt.Step();
    EXPECT_EQ(ScrTxt.Offset(), start);
    ScrTxt.setEnabled(true);
    ScrTxt.setVisible(false);
    EXPECT_FALSE(ScrTxt.isEnabled());
    ScrTxt.Step();
    EXPECT_EQ(ScrTxt.Offset(), start);
    ScrTxt.setVisible(true);
    EXPECT_TRUE(ScrTxt.isEnabled());
    ScrTxt.Step();
    EXPECT_EQ(ScrTxt.Offset(), start + 1);

    ScrTxt.SetPixelJump(-5);
    EXPECT_EQ(ScrTxt.PixelJump(), 0);
    ScrTxt.SetPixelJump(std::numeric_limits<int>::max());
    ScrTxt.Step(); // no overflow: the run restarts
    EXPECT_EQ(ScrTxt.Offset(), ScrTxt.width() - ScrTxt.StripWidth());
}

// The letters show in the mask's colours: the font colour in the middle, the background at the edges.
TEST(QZScrollingText, LettersShowInEveryFontColour)
{
    for (TColor fontColor : {clGreen, clRed, clBlack}) {
        TQZScrollingText ScrTxt;
        ScrTxt.resize(200, 18);
        ScrTxt.SetText(QStringLiteral("MMMMMMMMMM"));
        ScrTxt.SetFontColor(fontColor);
        ScrTxt.SetEdgeFadeWidth(0);
        ScrTxt.SetTextDirection(tdRightToLeft); // offset 0: the text just beyond the right edge
        const int textWidth = ScrTxt.StripWidth() - 2 * ScrTxt.width();
        ScrTxt.SetPixelJump((ScrTxt.width() + textWidth) / 2); // one step: the text in the middle
        ScrTxt.Step();
        const QImage image = ScrTxt.grab().toImage();
        int letterPixels = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                letterPixels += image.pixelColor(x, y) == toQColor(fontColor);
        EXPECT_GT(letterPixels, 20) << fontColor;
    }
}

} // namespace

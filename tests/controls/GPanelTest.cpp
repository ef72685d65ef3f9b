/*
 * Tests the gradient panel and the form-caption helper. TGPanel::Bands is a pure function from two
 * colours and an area to a list of coloured rectangles along the chosen direction; the panel
 * paints these bands inside its bevel, splitting the area between a first and a second gradient at
 * Percent. The caption fixture hands a frameless form's top panel to TVRKFormCaption, so pressing
 * on bare panel drags the form.
 */
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "GPanel.h"
#include "VRKFormCaption.h"

using namespace Vcl;

namespace {

// One gradient case: end colours, area, direction and the exact bands expected.
struct BandCase {
    const char* name;
    TColor from;
    TColor to;
    QRect area;
    bool horizontal;
    QList<TGradientBand> bands;
};

TEST(GPanel, Bands)
{
    // In every non-empty case the last band carries the end colour even when it is one pixel wide
    // or empty; equal colours, including a system colour and its own RGB, and an empty or negative
    // area give no bands.
    const BandCase cases[] = {
        {"ten red steps over 25 pixels: bands of 3, remainder 1",
         RGB(0, 0, 0), RGB(10, 0, 0), QRect(0, 0, 25, 5), true,
         {{QRect(0, 0, 3, 5), RGB(0, 0, 0)}, {QRect(3, 0, 3, 5), RGB(1, 0, 0)}, {QRect(6, 0, 3, 5), RGB(2, 0, 0)},
          {QRect(9, 0, 3, 5), RGB(3, 0, 0)}, {QRect(12, 0, 3, 5), RGB(5, 0, 0)}, {QRect(15, 0, 3, 5), RGB(6, 0, 0)},
          {QRect(18, 0, 3, 5), RGB(7, 0, 0)}, {QRect(21, 0, 3, 5), RGB(8, 0, 0)}, {QRect(24, 0, 1, 5), RGB(10, 0, 0)}}},
        {"more steps than pixels: one-pixel bands, last one empty",
         RGB(0, 0, 0), RGB(0, 200, 0), QRect(4, 2, 7, 10), false,
         {{QRect(4, 2, 7, 1), RGB(0, 0, 0)}, {QRect(4, 3, 7, 1), RGB(0, 20, 0)}, {QRect(4, 4, 7, 1), RGB(0, 40, 0)},
          {QRect(4, 5, 7, 1), RGB(0, 60, 0)}, {QRect(4, 6, 7, 1), RGB(0, 80, 0)}, {QRect(4, 7, 7, 1), RGB(0, 100, 0)},
          {QRect(4, 8, 7, 1), RGB(0, 120, 0)}, {QRect(4, 9, 7, 1), RGB(0, 140, 0)}, {QRect(4, 10, 7, 1), RGB(0, 160, 0)},
          {QRect(4, 11, 7, 1), RGB(0, 180, 0)}, {QRect(4, 12, 7, 0), RGB(0, 200, 0)}}},
        {"falling component", RGB(100, 0, 0), RGB(97, 0, 0), QRect(0, 0, 6, 1), true,
         {{QRect(0, 0, 2, 1), RGB(100, 0, 0)}, {QRect(2, 0, 2, 1), RGB(99, 0, 0)}, {QRect(4, 0, 2, 1), RGB(98, 0, 0)},
          {QRect(6, 0, 0, 1), RGB(97, 0, 0)}}},
        {"same colour", clAqua, clAqua, QRect(0, 0, 50, 10), true, {}},
        {"same RGB value", clBtnFace, ColorToRGB(clBtnFace), QRect(0, 0, 50, 10), true, {}},
        {"no width", clBlack, clWhite, QRect(0, 0, 0, 10), true, {}},
        {"negative height", clBlack, clWhite, QRect(0, 0, 10, -2), false, {}},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TGPanel::Bands(c.from, c.to, c.area, c.horizontal), c.bands);
    }
}

TEST(GPanel, PercentIsClampedAndSplitsTheArea)
{
    TGPanel panel;
    // Percent is kept in 1..100: 0 and −5 become 1, 150 becomes 100.
    for (auto [written, stored] : {std::pair{0, 1}, {-5, 1}, {150, 100}, {40, 40}}) {
        panel.SetPercent(written);
        EXPECT_EQ(panel.Percent(), stored) << written;
    }

    panel.resize(100, 20); // raised 1-pixel bevel: the area is (1, 1, 98, 18)
    panel.SetColor_1(RGB(0, 0, 0));
    panel.SetColor_2(RGB(0, 0, 255));
    panel.SetColor_3(RGB(255, 0, 0));
    panel.SetPercent(50);
    const QList<TGradientBand> split = panel.GradientBands();
    ASSERT_FALSE(split.isEmpty());
    EXPECT_EQ(split.first().Rect.left(), 1);
    // Half of the 98 px area is 49, so the second gradient starts at 1 + 49 = 50 with Color_2, the
    // end colour of the first.
    const auto second = std::find_if(split.begin(), split.end(), [](const TGradientBand& b) { return b.Rect.left() == 50 && b.Rect.width() > 0; });
    ASSERT_NE(second, split.end());
    EXPECT_EQ(second->Color, RGB(0, 0, 255));
    EXPECT_EQ(split.last().Rect.right(), 98);

    panel.SetPercent(100);
    // At 100 the first gradient fills the whole area and Color_3 has no effect.
    const QList<TGradientBand> whole = panel.GradientBands();
    panel.SetColor_3(clLime);
    EXPECT_EQ(panel.GradientBands(), whole);

    panel.SetBevelOuter(bvNone);
    panel.resize(0, 20);
    // No bevel and width 0 leave no area, hence no bands.
    EXPECT_TRUE(panel.GradientBands().isEmpty());
    panel.grab(); // paints nothing and survives
}

TEST(GPanel, PaintsTheGradientOverThePanel)
{
    TGPanel panel;
    panel.resize(100, 20);
    panel.SetColor_1(RGB(0, 0, 0));
    panel.SetColor_2(RGB(0, 0, 250));
    const QImage image = panel.grab().toImage();
    // The pixel just inside the bevel has the start colour; near the right end blue is close to
    // 250.
    EXPECT_EQ(image.pixelColor(1, 10), QColor(0, 0, 0));
    EXPECT_GT(image.pixelColor(97, 10).blue(), 240);

    panel.SetColor_2(RGB(0, 0, 0)); // equal colours: the plain panel
    EXPECT_EQ(panel.grab().toImage().pixelColor(50, 10), toQColor(clBtnFace));
}

struct CaptionFixture : ::testing::Test {
    QWidget form;
    TGPanel* pnlTop = new TGPanel(&form);
    QLabel* label = new QLabel(QStringLiteral("Titolo"), pnlTop);
    TVRKFormCaption caption{&form};

    CaptionFixture()
    {
        form.setGeometry(100, 100, 400, 300);
        pnlTop->setObjectName(QStringLiteral("pnlTop"));
        pnlTop->setGeometry(0, 0, 400, 30);
        label->setGeometry(200, 5, 80, 20);
        // The panel becomes the drag handle, and hiding the window caption makes the form
        // frameless.
        caption.SetWinControl(pnlTop);
        caption.SetHideWindowCaption(true);
        caption.SetActive(true);
        form.show();
    }
    void drag(QPoint from, QPoint by)
    {
        QTest::mousePress(pnlTop, Qt::LeftButton, {}, from);
        QTest::mouseMove(pnlTop, from + by);
        QTest::mouseRelease(pnlTop, Qt::LeftButton, {}, from + by);
    }
};

using VRKFormCaptionTest = CaptionFixture;

TEST_F(VRKFormCaptionTest, TheBarePanelDragsTheFormALabelDoesNot)
{
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    const QPoint start = form.pos();
    // A press on the enabled label, at x 200..279 of the panel, does not move the form; a press on
    // bare panel at x 20 moves it by the drag.
    drag(QPoint(210, 15), QPoint(30, 20));
    EXPECT_EQ(form.pos(), start);
    drag(QPoint(20, 15), QPoint(30, 20));
    EXPECT_EQ(form.pos(), start + QPoint(30, 20));

    label->setEnabled(false); // a disabled control does not count
    drag(QPoint(210, 15), QPoint(-10, 5));
    // The earlier (30, 20) plus (−10, 5).
    EXPECT_EQ(form.pos(), start + QPoint(20, 25));
}

TEST_F(VRKFormCaptionTest, SwitchingOffRestoresTheTitleBarAndThePanel)
{
    // Switching off gives the title bar back; since changing window flags hides a Qt widget, the
    // form must also be shown again, and the panel no longer drags.
    caption.SetActive(false);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.isVisible());
    const QPoint start = form.pos();
    drag(QPoint(20, 15), QPoint(30, 20));
    EXPECT_EQ(form.pos(), start);
}

} // namespace

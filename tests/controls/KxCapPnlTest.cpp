/*
 * Checks the caption panel in two ways. First, the static CaptionLayout is compared as a pure
 * function against fixed rectangles. Then a shown panel, with its collapse button made visible, is
 * driven with QTest mouse events while spies count its three click signals. Other tests cover how
 * the collapsed and expanded heights are stored and applied, and where an alClient child docks
 * below the caption strip.
 */
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "KxCapPnl.h"

using Vcl::TRect;

namespace {

// Expected rectangles for one combination of close and collapse buttons. All -1 is the expected
// value for a button that is absent. Buttons are 16 high and centred in the 22-pixel strip: top 1
// + (22 - 16) / 2 = 4, bottom 20. The 14-pixel text gets top 1 + (22 - 14) / 2 = 5, bottom 19. The
// text's right edge stops 4 pixels before the leftmost button (163 - 4 = 159, 141 - 2 = 139).
struct LayoutCase {
    const char* name;
    bool button;
    bool collapse;
    TRect close;
    TRect collapseButton;
    TRect text;
};

// Interior of a 185 x 41 panel with a lowered 1-pixel bevel, caption 22 high, text 14 high.
const LayoutCase kLayouts[] = {
    {"close only", true, false, {163, 4, 179, 20}, {-1, -1, -1, -1}, {2, 5, 159, 19}},
    {"both", true, true, {163, 4, 179, 20}, {141, 4, 157, 20}, {2, 5, 139, 19}},
    {"collapse only", false, true, {-1, -1, -1, -1}, {161, 4, 177, 20}, {2, 5, 159, 19}},
    {"none", false, false, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {2, 5, 179, 19}},
};

TEST(KxCapPnl, ButtonAndTextRectangles)
{
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        // {1, 1, 184, 40} is the 185 x 41 panel less its 1-pixel bevel. The strip takes the full
        // interior width and 22 pixels from its top, so its bottom is 1 + 22 = 23 in every case.
        const TKXCaptionLayout l = TKXCustomCaptionPanel::CaptionLayout({1, 1, 184, 40}, 22, c.button, c.collapse, 14);
        EXPECT_EQ(l.Strip, (TRect{1, 1, 184, 23}));
        EXPECT_EQ(l.Button, c.close);
        EXPECT_EQ(l.CollapseButton, c.collapseButton);
        EXPECT_EQ(l.Text, c.text);
    }
}

struct Fixture : ::testing::Test {
    TKXCaptionPanel panel;
    // Members are built in declaration order, so the spies connect to a panel that already exists.
    // They are destroyed before it.
    QSignalSpy btn{&panel, &TKXCustomCaptionPanel::OnBtnClick};
    QSignalSpy collapse{&panel, &TKXCustomCaptionPanel::OnBtnCollapseClick};
    QSignalSpy caption{&panel, &TKXCustomCaptionPanel::OnCaptionClick};

    Fixture()
    {
        panel.resize(185, 120);
        panel.SetButtonCollapseVisible(true);
        panel.show();
    }
    // Both centres come from the live layout rather than from fixed points, so the mouse tests
    // follow any change to the layout arithmetic.
    QPoint closeCentre() const { return panel.CurrentLayout().Button.toQRect().center(); }
    QPoint collapseCentre() const { return panel.CurrentLayout().CollapseButton.toQRect().center(); }
};

using KxCapPnlMouse = Fixture;

TEST_F(KxCapPnlMouse, PressAndReleaseInsideTheCloseButtonIsOneClick)
{
    // No click on press: the button signal is expected only when the release lands inside the same
    // button.
    QTest::mousePress(&panel, Qt::LeftButton, {}, closeCentre());
    EXPECT_EQ(btn.count(), 0);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, closeCentre());
    EXPECT_EQ(btn.count(), 1);
    EXPECT_EQ(caption.count(), 0);
}

TEST_F(KxCapPnlMouse, ReleaseOutsideThePressedButtonIsNoClick)
{
    // Two releases after pressing the close button: one far below the strip, one over the collapse
    // button. Neither counts as a click for either button.
    for (QPoint releaseAt : {QPoint(5, 60), collapseCentre()}) {
        QTest::mousePress(&panel, Qt::LeftButton, {}, closeCentre());
        QTest::mouseMove(&panel, releaseAt);
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, releaseAt);
    }
    EXPECT_EQ(btn.count(), 0);
    EXPECT_EQ(collapse.count(), 0);
}

TEST_F(KxCapPnlMouse, PressOnTheCaptionFiresAtOnce)
{
    // Unlike the buttons, the caption signal fires on the press itself. The later click at y 60 is
    // below the 22-pixel strip and fires nothing.
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(caption.count(), 1);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(20, 60)); // below the strip
    EXPECT_EQ(caption.count(), 1);
    EXPECT_EQ(btn.count(), 0);
}

TEST_F(KxCapPnlMouse, CollapseButtonTogglesOnlyWhenCollapsable)
{
    // While the panel is not collapsable, the click still emits the collapse signal, but the state
    // and the height stay as they are.
    panel.SetCollapsedHeight(30);
    panel.SetExpandedHeight(120);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, collapseCentre());
    EXPECT_EQ(collapse.count(), 1);
    EXPECT_EQ(panel.CollapseStatus(), kxcsExpanded);
    EXPECT_EQ(panel.height(), 120);

    // Once collapsable, each click swaps between the two stored heights: 30 when collapsed, 120
    // when expanded.
    panel.SetCollapsable(true);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, collapseCentre());
    EXPECT_EQ(collapse.count(), 2);
    EXPECT_EQ(panel.CollapseStatus(), kxcsCollapsed);
    EXPECT_EQ(panel.height(), 30);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, collapseCentre());
    EXPECT_EQ(panel.CollapseStatus(), kxcsExpanded);
    EXPECT_EQ(panel.height(), 120);
}

TEST(KxCapPnl, HeightsFollowTheStateOnlyWhenCollapsable)
{
    TKXCaptionPanel panel;
    // A new panel starts with both stored heights equal to its current height, which is 41 as the
    // next checks show.
    EXPECT_EQ(panel.CollapsedHeight(), panel.height());
    EXPECT_EQ(panel.ExpandedHeight(), panel.height());
    EXPECT_EQ(panel.BevelOuter(), Vcl::bvLowered);

    panel.SetExpandedHeight(200); // not collapsable: stored only
    EXPECT_EQ(panel.height(), 41);

    panel.SetCollapsable(true);
    panel.SetExpandedHeight(150);
    EXPECT_EQ(panel.height(), 150);
    // Setting the height of the state that is not current only stores it. Only the current state's
    // height resizes the panel, whether collapsed or expanded.
    panel.SetCollapsedHeight(25);
    EXPECT_EQ(panel.height(), 150);
    panel.SetCollapseStatus(kxcsCollapsed);
    EXPECT_EQ(panel.height(), 25);
    panel.SetExpandedHeight(170);
    EXPECT_EQ(panel.height(), 25);
    EXPECT_EQ(panel.ExpandedHeight(), 170);
}

TEST(KxCapPnl, ChildrenDockBelowTheStrip)
{
    TKXCaptionPanel panel;
    panel.resize(185, 120);
    QWidget child(&panel);
    Vcl::SetAlign(&child, Vcl::alClient);
    // x 1 and width 185 - 2 = 183 clear the bevel. y 23 sits below the strip, and the height is
    // 120 - 23 - 1 = 96.
    EXPECT_EQ(child.geometry(), QRect(1, 23, 183, 96));
    panel.SetCaptionHeight(30);
    // The new strip height moves docked children at once: 1 + 30 = 31.
    EXPECT_EQ(child.geometry().top(), 31);
}

} // namespace

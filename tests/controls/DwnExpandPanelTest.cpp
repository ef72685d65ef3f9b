/*
 * Tests the width animator and the panel that collapses to a 9 px strip. ValueAt is checked as a
 * pure function of the options and a percentage, then Tick is driven by an injected clock. The
 * panel fixture aligns the panel left at 180 px, wires its animator to `now` and clicks 5 px
 * inside its right edge, where the strip of a left-aligned panel lies. Spies check that OnExpanded
 * and OnCollapsed fire once, and only when a change really finishes.
 */
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "DwnExpandPanel.h"

using namespace Vcl;

namespace {

TEST(DwnAnimator, EasingSteps)
{
    struct Case {
        bool eased, easeOut;
        int percent, value;
    };
    // From 180 to 9 spans 171: linear at 50% is 180 − 85.5 = 94.5, shown as 95; the eased curve
    // lags behind it (138) and ease-out runs ahead (52); none reaches 9 before 100%.
    const Case cases[] = {
        {false, false, 0, 180}, {false, false, 50, 95},  {false, false, 99, 11},
        {true, false, 0, 180},  {true, false, 50, 138},  {true, false, 99, 13},
        {true, true, 0, 180},   {true, true, 50, 52},    {true, true, 99, 10},
    };
    for (const Case& c : cases) {
        TAnimationOptions o;
        o.Eased = c.eased;
        o.EaseOut = c.easeOut;
        EXPECT_EQ(TDwnAnimator::ValueAt(o, 180, 9, c.percent), c.value) << c.eased << c.easeOut << " " << c.percent;
    }
}

TEST(DwnAnimator, RunsByTheClockAndEndsExactlyAtTheTarget)
{
    QWidget control;
    control.resize(180, 50);
    TDwnAnimator animator;
    qint64 now = 1000;
    animator.SetClock([&] { return now; });
    animator.Options().Duration = 250;
    animator.Options().EaseOut = true;
    animator.Options().Control = &control;
    QSignalSpy finished(&animator, &TDwnAnimator::OnFinish);

    ASSERT_TRUE(animator.Animate(180, 9));
    EXPECT_FALSE(animator.IsIdle());
    // A second Animate while one is running is refused.
    EXPECT_FALSE(animator.Animate(9, 180));
    QList<int> widths;
    // Ticks at 0, 50, 125, 249 and 250 ms of a 250 ms run: 125 ms is 50%, giving the same 52 as
    // the ease-out row above, and only the tick at 250 lands exactly on 9, makes the animator idle
    // and fires OnFinish.
    for (qint64 t : {0, 50, 125, 249, 250}) {
        now = 1000 + t;
        animator.Tick();
        widths.append(control.width());
    }
    EXPECT_EQ(widths, (QList<int>{180, 119, 52, 10, 9}));
    EXPECT_TRUE(animator.IsIdle());
    EXPECT_EQ(finished.count(), 1);
}

struct PanelFixture : ::testing::Test {
    QWidget form;
    TDwnExpandPanel* panel = new TDwnExpandPanel(&form);
    QWidget* child = new QWidget(panel);
    QSignalSpy expanded{panel, &TDwnExpandPanel::OnExpanded};
    QSignalSpy collapsed{panel, &TDwnExpandPanel::OnCollapsed};
    qint64 now = 0;

    PanelFixture()
    {
        form.resize(400, 300);
        panel->resize(180, 300);
        panel->SetAlign(alLeft);
        panel->Animator()->SetClock([this] { return now; });
        form.show();
    }
    // Five pixels in from the right edge, inside the hit zone of strip side 2 (x 93..97 of a 100
    // px panel).
    QPoint strip() const { return QPoint(panel->width() - 5, 100); }
    void click() { QTest::mouseClick(panel, Qt::LeftButton, {}, strip()); }
};

using DwnExpandPanelTest = PanelFixture;

TEST_F(DwnExpandPanelTest, ClickOnTheStripCollapsesToNineAndBack)
{
    click();
    EXPECT_EQ(panel->ExpandState(), esCollapsed);
    // Without animation the width jumps straight to 9 and the signal fires at once.
    EXPECT_EQ(panel->width(), 9);
    EXPECT_TRUE(child->isHidden());
    EXPECT_EQ(collapsed.count(), 1);
    click();
    EXPECT_EQ(panel->ExpandState(), esExpanded);
    EXPECT_EQ(panel->width(), 180);
    EXPECT_FALSE(child->isHidden());
    EXPECT_EQ(expanded.count(), 1);
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(90, 100)); // not on the strip
    EXPECT_EQ(panel->ExpandState(), esExpanded);
}

TEST_F(DwnExpandPanelTest, SettingTheSameStateOrOffTheEdgesDoesNothing)
{
    // Already expanded: no signal.
    panel->SetExpandState(esExpanded);
    EXPECT_EQ(expanded.count(), 0);
    // alClient maps to strip side 4, which has no hit zone, and collapsing is refused.
    panel->SetAlign(alClient);
    panel->SetExpandState(esCollapsed);
    EXPECT_EQ(panel->ExpandState(), esExpanded);
    EXPECT_EQ(collapsed.count(), 0);
}

TEST_F(DwnExpandPanelTest, AnimatedChangeFinishesAfterTheAnimation)
{
    panel->SetAnimate(true);
    // Animated: children hide at once, but OnCollapsed waits until the width reaches 9, 250 ms
    // after the start at 0.
    panel->SetExpandState(esCollapsed);
    EXPECT_TRUE(child->isHidden());
    EXPECT_EQ(collapsed.count(), 0);
    now = 250;
    panel->Animator()->Tick();
    EXPECT_EQ(panel->width(), 9);
    EXPECT_EQ(collapsed.count(), 1);

    click();
    EXPECT_EQ(panel->ExpandState(), esExpanded); // already while growing
    EXPECT_TRUE(child->isHidden());
    now = 300;
    // Fifty milliseconds into the growing run the width lies strictly between the two ends.
    panel->Animator()->Tick();
    EXPECT_GT(panel->width(), 9);
    EXPECT_LT(panel->width(), 180);

    // Clicks and state changes from code are refused while it runs.
    QTest::mouseClick(panel, Qt::LeftButton, {}, strip());
    panel->SetExpandState(esCollapsed);
    EXPECT_EQ(panel->ExpandState(), esExpanded);
    EXPECT_EQ(expanded.count(), 0);

    now = 500;
    panel->Animator()->Tick();
    EXPECT_EQ(panel->width(), 180);
    EXPECT_FALSE(child->isHidden());
    EXPECT_EQ(expanded.count(), 1);
}

TEST_F(DwnExpandPanelTest, DraggingResizesWithinTheConstraints)
{
    panel->Constraints().MinWidth = 100;
    const QPoint from = strip();
    QTest::mousePress(panel, Qt::LeftButton, {}, from);
    QTest::mouseMove(panel, from); // the first move starts the resize where the cursor is
    QTest::mouseMove(panel, from + QPoint(-40, 0));
    EXPECT_EQ(panel->width(), 140);
    QTest::mouseMove(panel, from + QPoint(-120, 0));
    // The move by −120 would give 60, clamped to MinWidth 100.
    EXPECT_EQ(panel->width(), 100);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(95, 100)); // inside the strip again
    // Releasing after a drag does not toggle, even over the strip.
    EXPECT_EQ(panel->ExpandState(), esExpanded);
    EXPECT_EQ(panel->width(), 100);
}

TEST_F(DwnExpandPanelTest, ACollapsedPanelDoesNotResize)
{
    click();
    // A collapsed panel ignores the press and move, and the release leaves it collapsed.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(4, 100));
    QTest::mouseMove(panel, QPoint(60, 100));
    EXPECT_EQ(panel->width(), 9);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(60, 100));
    EXPECT_EQ(panel->ExpandState(), esCollapsed);
}

TEST(DwnExpandPanel, StripSidesAndHitZones)
{
    // Each alignment maps to the side facing the rest of the form: a left-aligned panel has its
    // strip on the right (2), a top-aligned one at the bottom (3); alClient gets 4.
    EXPECT_EQ(TDwnExpandPanel::StripSide(alTop), 3);
    EXPECT_EQ(TDwnExpandPanel::StripSide(alBottom), 1);
    EXPECT_EQ(TDwnExpandPanel::StripSide(alLeft), 2);
    EXPECT_EQ(TDwnExpandPanel::StripSide(alRight), 0);
    EXPECT_EQ(TDwnExpandPanel::StripSide(alClient), 4);
    struct Case {
        int side, x, y;
        bool hit;
    };
    // On a 100 x 100 panel the zone is the band 2 to 6 px in from the strip's edge (93..97 on the
    // far side), and it stops short of the far corner: side 0 hits at y 97 but not at 98.
    const Case cases[] = {
        {0, 2, 2, true}, {0, 6, 97, true}, {0, 7, 50, false}, {0, 4, 98, false}, {1, 97, 6, true}, {1, 50, 7, false},
        {2, 93, 50, true}, {2, 97, 50, true}, {2, 98, 50, false}, {3, 50, 93, true}, {3, 50, 92, false}, {4, 5, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDwnExpandPanel::InHitZone(c.side, c.x, c.y, 100, 100), c.hit) << c.side << " " << c.x << "," << c.y;
}

TEST(DwnExpandPanel, ChildrenKeepClearOfTheStrip)
{
    QWidget form;
    form.resize(400, 300);
    auto* pnlBarra = new TDwnExpandPanel(&form);
    pnlBarra->resize(180, 300);
    auto* content = new QWidget(pnlBarra);
    Vcl::SetAlign(content, alClient);
    pnlBarra->SetAlign(alLeft);
    // Of the 180 x 300 panel, content keeps 2 px off the left, top and bottom and 180 − 2 − 168 =
    // 10 off the right, where the strip lies.
    EXPECT_EQ(content->geometry(), QRect(2, 2, 168, 296));
}

} // namespace

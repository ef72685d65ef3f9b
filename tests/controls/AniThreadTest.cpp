#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "AniThread.h"

namespace {

TEST(AniThread, FramesRunBackAndForthAndClampAtTheEdges)
{
    // Width 120: step 2; width 130: step 2 too, which does not divide... 130 does; 125 does not.
    const int width = 125;
    const int step = TAnimationThread::Step(width);
    ASSERT_EQ(step, 2);
    TWaitBarFrame f;
    QList<TWaitBarFrame> turns;
    int previousPhase = 0;
    for (int i = 0; i < 1000 && turns.size() < 5; ++i) {
        f = TAnimationThread::NextFrame(f, step, width);
        ASSERT_LE(f.L, f.R);
        ASSERT_GE(f.L, 0);
        ASSERT_LE(f.R, width);
        if (f.Phase != previousPhase)
            turns.append(f);
        previousPhase = f.Phase;
    }
    const QList<TWaitBarFrame> expected = {
        {1, 0, 125},   // grown to the right edge, clamped
        {2, 125, 125}, // left end caught up: no bar
        {3, 0, 125},   // grown back to the left edge, clamped at 0
        {0, 0, 0},     // right end back at 0
        {1, 0, 125},
    };
    EXPECT_EQ(turns, expected);
}

TEST(AniThread, FirstFramesOfARun)
{
    const QList<TWaitBarFrame> seq = [] {
        QList<TWaitBarFrame> s;
        TWaitBarFrame f;
        for (int i = 0; i < 3; ++i)
            s.append(f = TAnimationThread::NextFrame(f, 5, 12));
        return s;
    }();
    EXPECT_EQ(seq, (QList<TWaitBarFrame>{{0, 0, 5}, {0, 0, 10}, {1, 0, 12}}));
}

TEST(AniThread, NarrowRectangleDrawsNoBarAndStillStops)
{
    QWidget pnlWait;
    pnlWait.resize(60, 20);
    QPointer<TAnimationThread> thread = new TAnimationThread(&pnlWait, QRect(1, 1, 40, 18), Vcl::clBtnFace, Vcl::clBlue, 25);
    for (int i = 0; i < 10; ++i)
        thread->Execute();
    EXPECT_EQ(thread->Frame().R, 0);
    EXPECT_EQ(pnlWait.children().size(), 2); // the thread and its bar
    thread->Terminate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(thread.isNull());
    EXPECT_TRUE(pnlWait.children().isEmpty());
}

TEST(AniThread, PaintsTheBarOnThePanel)
{
    QWidget pnlWait;
    pnlWait.resize(120, 20);
    auto* thread = new TAnimationThread(&pnlWait, QRect(10, 2, 100, 16), Vcl::clWhite, Vcl::clBlue, 25);
    for (int i = 0; i < 9; ++i)
        thread->Execute(); // 10 frames of 2: the bar covers x 0..19 of the rectangle
    const QImage image = pnlWait.grab().toImage();
    EXPECT_EQ(image.pixelColor(12, 10), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(40, 10), QColor(Qt::white));
    thread->Terminate();
}

} // namespace

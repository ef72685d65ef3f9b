/*
 * Checks the balloon hint in two layers: pure geometry helpers that turn a control rectangle and a
 * horizontal/vertical choice into an anchor point, a layout number and the positions of window,
 * pointer, body, title and text; and a TBalloonControl bound to a label on a shown form. The
 * fixture replaces the control's clock with a lambda returning `now`, so a test moves time by
 * assigning `now` and calling TimerTick instead of waiting. Closed balloons are deleted later, so
 * tests flush deferred deletes and then watch a QPointer go null.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <limits>

#include <gtest/gtest.h>

#include "Balloon.h"
#include "core/OnScreen.h"

#include <QDialog>

namespace {

TEST(Balloon, LayoutsForTheNineAnchors)
{
    // One row per anchor: the expected layout number, anchor point and window top-left for a 120 x
    // 92 balloon.
    struct Case {
        TBalloonHoriz h;
        TBalloonVert v;
        int layout;
        QPoint anchor;
        QPoint topLeft;
    };
    // Control at (100, 200), 81 x 43: half the width 40.5 rounds to 40, half the height 21.5 to 22.
    // Title 60 x 14 and text 100 x 28 make a balloon 120 x 92.
    const Case cases[] = {
        {blnLeft, blnTop, 0, {100, 200}, {0, 108}},      {blnMiddle, blnTop, 0, {140, 200}, {40, 108}},
        {blnRight, blnTop, 1, {181, 200}, {161, 108}},   {blnLeft, blnCenter, 2, {100, 222}, {80, 220}},
        {blnMiddle, blnCenter, 3, {140, 222}, {40, 220}}, {blnRight, blnCenter, 1, {181, 222}, {161, 130}},
        {blnLeft, blnBottom, 2, {100, 243}, {80, 241}},  {blnMiddle, blnBottom, 3, {140, 243}, {40, 241}},
        {blnRight, blnBottom, 3, {181, 243}, {81, 241}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.h) << "/" << int(c.v));
        const QPoint anchor = TBalloon::AnchorPoint(QRect(100, 200, 81, 43), c.h, c.v);
        EXPECT_EQ(anchor, c.anchor);
        // Layouts 0 and 1 sit above the anchor (top = anchor.y − 92), 2 and 3 below it (top =
        // anchor.y − 2); 0 and 3 put the anchor 100 px from the left, 1 and 2 only 20 px, e.g.
        // blnRight/blnTop: 181 − 20 = 161.
        const int layout = TBalloon::LayoutFor(c.h, c.v);
        EXPECT_EQ(layout, c.layout);
        const TBalloonGeometry g = TBalloon::Arrange(anchor, layout, QSize(60, 14), QSize(100, 28));
        EXPECT_EQ(g.Window, QRect(c.topLeft, QSize(120, 92)));
        // The pointer's tip touches the anchor.
        EXPECT_TRUE(g.Pointer.contains(anchor - g.Window.topLeft()));
        // Layouts 2 and 3 carry the pointer above the body, so the body starts at 22 and the title
        // and text move 20 px down.
        const bool below = layout >= 2;
        EXPECT_EQ(g.Title, QPoint(34, below ? 32 : 12));
        EXPECT_EQ(g.Text, QPoint(10, below ? 54 : 34));
        EXPECT_EQ(g.Body.top(), below ? 22 : 0);
    }
    // Halves go to the even neighbour: 41.5 to 42 and 22.5 to 22, just as 40.5 went to 40 and 21.5
    // to 22 above.
    EXPECT_EQ(TBalloon::AnchorPoint(QRect(0, 0, 83, 45), blnMiddle, blnCenter), QPoint(42, 22));
}

struct BalloonFixture : ::testing::Test {
    QWidget form;
    QLineEdit* edit = new QLineEdit(&form);
    QLabel* target = new QLabel(QStringLiteral("Archivio"), &form);
    TBalloonControl blInizializzazione{&form};
    qint64 now = 0;

    BalloonFixture()
    {
        form.setGeometry(100, 100, 300, 200);
        target->setGeometry(50, 80, 100, 20);
        blInizializzazione.setObjectName(QStringLiteral("blInizializzazione"));
        blInizializzazione.SetControl(target);
        blInizializzazione.SetTitle(QStringLiteral("Archivio aggiornato"));
        // The empty first and last lines and the spaces around the text are there to be trimmed;
        // the focus test checks the resulting label.
        blInizializzazione.SetText({QString(), QStringLiteral("  Versione 12"), QStringLiteral("completata  "), QString()});
        blInizializzazione.SetClock([this] { return now; });
        form.show();
        // The edit holds the focus in the active form before any balloon shows, so tests can see
        // that showing one takes neither the focus nor the activation.
        QApplication::setActiveWindow(&form);
        edit->setFocus();
    }
};

using BalloonShow = BalloonFixture;

TEST_F(BalloonShow, LeavesTheFocusWhereItWas)
{
    ASSERT_EQ(QApplication::focusWidget(), edit);
    TBalloon* balloon = blInizializzazione.ShowBalloon();
    QApplication::processEvents();
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_TRUE(balloon->isWindow());
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(QApplication::activeWindow(), &form);
    EXPECT_TRUE(balloon->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // Blank lines and blanks around the text are gone.
    const QList<QLabel*> labels = balloon->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == QStringLiteral("Versione 12\ncompletata"); }));
}

// Duration is in seconds of the injected clock, counted from the show at 0: with 7 the balloon is
// still up at 6999 ms and gone at 7000. The first balloon was shown while the duration was 0 and
// stays, so each balloon keeps the duration in force when it was shown.
TEST_F(BalloonShow, DurationZeroStaysAShortOneCloses)
{
    QPointer<TBalloon> staying = blInizializzazione.ShowBalloon();
    blInizializzazione.SetDuration(7);
    QPointer<TBalloon> closing = blInizializzazione.ShowBalloon();
    now = 6999;
    staying->TimerTick();
    closing->TimerTick();
    EXPECT_TRUE(closing->isVisible());
    now = 7000;
    staying->TimerTick();
    closing->TimerTick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    ASSERT_FALSE(staying.isNull());
    EXPECT_TRUE(staying->isVisible());

    blInizializzazione.SetDuration(std::numeric_limits<int>::max()); // no overflow of the timer
    QPointer<TBalloon> longOne = blInizializzazione.ShowBalloon();
    // At the 7000 ms already reached, a balloon of INT_MAX seconds is still visible.
    longOne->TimerTick();
    EXPECT_TRUE(longOne->isVisible());
    // Negative durations are stored as 0, the value of a balloon that stays.
    blInizializzazione.SetDuration(-3);
    EXPECT_EQ(blInizializzazione.Duration(), 0);
}

TEST_F(BalloonShow, AClickFiresTheEventAndCloses)
{
    QSignalSpy clicked(&blInizializzazione, &TBalloonControl::OnButtonClick);
    QPointer<TBalloon> balloon = blInizializzazione.ShowBalloon();
    // The first label child is clicked; the signal carries that same label as its argument before
    // the balloon deletes itself.
    QLabel* label = balloon->findChildren<QLabel*>().first();
    QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().first().value<QObject*>(), label);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(balloon.isNull());
}

TEST_F(BalloonShow, GivesWayToTheUsersWorkAndToAModalQuestion)
{
    // Clicks pass through it; a press elsewhere closes one that would stay.
    QPointer<TBalloon> balloon = blInizializzazione.ShowBalloon();
    EXPECT_TRUE(balloon->windowFlags().testFlag(Qt::WindowTransparentForInput));
    // This balloon was shown with duration 0, yet a press on the edit deletes it.
    QTest::mouseClick(edit, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(balloon.isNull());

    // A modal question of its window comes first; the balloon is back once it is answered.
    balloon = blInizializzazione.ShowBalloon();
    QDialog domanda(&form);
    domanda.setWindowModality(Qt::ApplicationModal);
    domanda.show();
    QApplication::processEvents();
    ASSERT_FALSE(balloon.isNull());
    // The modal dialog hides the balloon without deleting it; hiding the dialog shows it again.
    EXPECT_FALSE(balloon->isVisible());
    domanda.hide();
    QApplication::processEvents();
    ASSERT_FALSE(balloon.isNull());
    EXPECT_TRUE(balloon->isVisible());
}

TEST_F(BalloonShow, TurnsToTheSideThatKeepsItOnTheScreen)
{
    // Every case places the form relative to the edges of this available screen area.
    const QRect schermo = availableScreenArea(QPoint(0, 0));
    struct Caso {
        const char* nome;
        QPoint form; // where the form goes on the screen
        TBalloonHoriz orizzontale;
        TBalloonVert verticale;
    };
    const Caso casi[] = {
        {"right edge", QPoint(schermo.right() - 199, schermo.top() + 200), blnRight, blnTop},
        {"top edge", QPoint(schermo.left() + 200, schermo.top() + 5), blnMiddle, blnTop},
        {"bottom left corner", QPoint(schermo.left() + 30, schermo.bottom() - 99), blnLeft, blnBottom},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The target fills the 150 x 100 form, so the anchor lies on the form's own edges, next to
        // the screen edge.
        form.setGeometry(QRect(c.form, QSize(150, 100)));
        target->setGeometry(0, 0, 150, 100);
        blInizializzazione.SetHorizontal(c.orizzontale);
        blInizializzazione.SetVertical(c.verticale);
        QPointer<TBalloon> balloon = blInizializzazione.ShowBalloon();
        EXPECT_TRUE(schermo.contains(balloon->geometry())) << balloon->geometry().x() << "," << balloon->geometry().y();
        // The pointer still aims at the anchor.
        const QPoint anchor = TBalloon::AnchorPoint(QRect(target->mapToGlobal(QPoint(0, 0)), target->size()),
                                                    c.orizzontale, c.verticale);
        const QRect g = balloon->geometry();
        // The pointer sits 20 px from the left or 19 px from the right edge of a window, so one of
        // these matches the anchor whichever way the balloon turned.
        EXPECT_TRUE(g.left() + 20 == anchor.x() || g.right() - 19 == anchor.x()) << g.x() << " " << anchor.x();
        balloon->close();
    }
}

TEST(Balloon, NoControlNoBalloon)
{
    // With no target control nothing is shown and ShowBalloon returns nullptr.
    TBalloonControl balloon;
    EXPECT_EQ(balloon.ShowBalloon(), nullptr);
}

} // namespace

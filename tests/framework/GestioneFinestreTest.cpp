/*
 * Tests the placement of forms by window mode (ImpostaModalitaFinestra and
 * ImpostaModalitaFinestraEventi) and the own-window behaviour of TModalAndMDIForm. Most tests
 * build a TestMaster, an unconnected main window whose MDI area and work panel the placement uses,
 * and then place a TestForm by a numeric mode. They check the parent the form gets (a sub-window
 * or pnlModal), the frame flags, the sizes before and after showing, and, in the modes that have
 * one, the title bar with its icon, caption and "Esci" button. The title bar tests drive the bar
 * with simulated clicks and drags and check that closing goes through FormCloseQuery and
 * FormClose.
 */
#include "FinestreFixture.h"
#include "GestioneFinestre.h"

#include "GPanel.h"
#include "VRKFormCaption.h"

#include <QGuiApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A form placed in the main window goes with it; one left a window of its own is freed here.
void LiberaSeFinestra(QWidget* form)
{
    // A form still a window after placement has no parent to free it. The check runs before the
    // loop's TestMaster is destroyed, so a form placed in the main window is freed by it at the
    // end of that iteration.
    if (form->isWindow())
        delete form;
}

// One row of the mode table: a mode number and what placement by it must produce.
struct ModeCase {
    int mode;
    bool mdi;       // in an MDI sub-window (else embedded in pnlModal)
    bool fixed;     // size fixed to the designed size
    bool caption;   // the system caption shown
    bool titleBar;  // the framework title bar
};

// Modes 3 to 5 repeat modes 0 to 2 with the framework title bar added. Modes 2 and 5 embed the
// form. No mode is both fixed and captioned.
const ModeCase kModes[] = {
    {0, true, true, false, false},
    {1, true, false, true, false},
    {2, false, false, false, false},
    {3, true, true, false, true},
    {4, true, false, true, true},
    {5, false, false, false, true},
};

TEST(ImpostaModalitaFinestra, PlacesFramesAndSizesTheFormByMode)
{
    // A fresh main window for each mode, so no sub-window or embedded form from an earlier mode is
    // still there.
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.mode);
        TestMaster master;
        // The panel starts in the opposite state from the one expected below, so a mode that
        // leaves it untouched fails the check.
        master.pnlModal->setVisible(c.mdi); // each mode must set it
        auto* form = new TestForm;
        ImpostaModalitaFinestra(form, std::uint8_t(c.mode));

        EXPECT_EQ(master.pnlModal->isHidden(), c.mdi);
        // Null when the parent is not an MDI sub-window, as in the embedded modes, where the
        // parent is pnlModal.
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        if (c.mdi) {
            ASSERT_NE(sub, nullptr);
            EXPECT_EQ(sub->mdiArea(), master.mdiArea);
            // The sub-window is frameless exactly when the mode shows no system caption, and it
            // has a maximize button exactly when it does.
            EXPECT_EQ(sub->windowFlags().testFlag(Qt::FramelessWindowHint), !c.caption);
            EXPECT_EQ(sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), c.caption);
            EXPECT_EQ(form->size(), QSize(600, 400));
        } else {
            EXPECT_EQ(form->parentWidget(), master.pnlModal);
            EXPECT_FALSE(form->isWindow());
            // Reported as maximized before showing, which is what makes it fill the panel once
            // shown (checked below).
            EXPECT_TRUE(form->isMaximized());
        }

        // Shown, the form keeps its designed size in a sub-window, else fills the panel.
        master.window.show();
        form->show();
        EXPECT_EQ(form->size(), c.mdi ? QSize(600, 400) : master.pnlModal->size());
        // Fixed modes (0 and 3) pin both the form and its sub-window to their current size.
        // Resizable modes (1 and 4) lift both maximums to QWIDGETSIZE_MAX.
        if (c.mdi && c.fixed) {
            EXPECT_EQ(form->minimumSize(), QSize(600, 400));
            EXPECT_EQ(form->maximumSize(), QSize(600, 400));
            EXPECT_EQ(sub->minimumSize(), sub->size());
            EXPECT_EQ(sub->maximumSize(), sub->size());
        } else if (c.mdi) {
            EXPECT_EQ(form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
            EXPECT_EQ(sub->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        }

        auto* pnlTop = form->findChild<TGPanel*>(QStringLiteral("pnlTop"));
        // ASSERT because pnlTop is dereferenced below. A failure here ends the whole test, not
        // just this mode.
        ASSERT_EQ(pnlTop != nullptr, c.titleBar);
        // Modes 0 to 2 have no bar to inspect: the form is freed here, since continue skips the
        // freeing at the end of the loop.
        if (!c.titleBar) {
            LiberaSeFinestra(form);
            continue;
        }
        EXPECT_EQ(pnlTop->parentWidget(), form);
        EXPECT_EQ(pnlTop->height(), 50);
        EXPECT_FALSE(pnlTop->Horizontal());
        auto* label = pnlTop->findChild<TTitleLabel*>(QStringLiteral("CaptionIcona"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Prova"));
        // The label starts 8 pixels past the right edge of the icon: 8 + 32 + 8 = 48.
        EXPECT_EQ(label->pos(), QPoint(48, 16));
        auto* esci = pnlTop->findChild<QToolButton*>(QStringLiteral("btnEsci"));
        ASSERT_NE(esci, nullptr);
        EXPECT_EQ(esci->text(), QStringLiteral("Esci"));
        EXPECT_EQ(esci->toolTip(), QStringLiteral("Chiudi la schermata"));
        EXPECT_EQ(esci->size(), QSize(81, 33));
        auto* icona = pnlTop->findChild<TTitleImage*>(QStringLiteral("Icona"));
        ASSERT_NE(icona, nullptr);
        EXPECT_EQ(icona->geometry(), QRect(8, 8, 32, 32));
        auto* caption = form->findChild<TVRKFormCaption*>(QStringLiteral("VRKFormCaption"));
        ASSERT_NE(caption, nullptr);
        // The caption component is active, uses the bar as the control it works through, and hides
        // the system caption exactly when the mode shows none.
        EXPECT_TRUE(caption->Active());
        EXPECT_EQ(caption->WinControl(), pnlTop);
        EXPECT_EQ(caption->HideWindowCaption(), !c.caption);

        // The bar spans the form, "Esci" keeps to its right edge.
        EXPECT_EQ(pnlTop->geometry(), QRect(0, 0, form->width(), 50));
        // QRect::right() is x + width - 1, so this leaves a 16-pixel gap. For a form 600 wide, the
        // button ends at pixel 583 and pixels 584 to 599 stay free.
        EXPECT_EQ(esci->geometry().right(), form->width() - 16 - 1);
        LiberaSeFinestra(form);
    }
}

// Embedded, a form paints its own background where its controls leave it bare, as a sub-window
// does: never the grey of the area behind the work panel.
TEST(ImpostaModalitaFinestra, AnEmbeddedFormHidesTheAreaBehindIt)
{
    // The two embedded modes, without and with the title bar.
    for (const int mode : {2, 5}) {
        SCOPED_TRACE(mode);
        TestMaster master;
        auto* form = new TestForm;
        ImpostaModalitaFinestra(form, std::uint8_t(mode));
        master.window.show();
        form->show();
        // Lets layout and painting settle before the window is grabbed.
        QCoreApplication::processEvents();
        // A point 4 pixels inside the bottom-right corner. It must lie on no child, so the pixel
        // there is the form's own background.
        const QPoint spoglio = form->rect().bottomRight() - QPoint(4, 4);
        ASSERT_EQ(form->childAt(spoglio), nullptr);
        const QImage finestra = master.window.grab().toImage();
        // The grab covers the whole main window, so the point is mapped from form to window
        // coordinates.
        EXPECT_EQ(finestra.pixelColor(form->mapTo(&master.window, spoglio)), form->palette().color(QPalette::Window));
        LiberaSeFinestra(form);
    }
}

// Mode 7 is outside the table: the form must stay a parentless window with its flags, size and
// unbounded maximum, get no title bar, and leave pnlModal shown.
TEST(ImpostaModalitaFinestra, AnUnknownModeOnlyLaysTheFormOutAgain)
{
    TestMaster master;
    TestForm form;
    const Qt::WindowFlags flags = form.windowFlags();
    ImpostaModalitaFinestra(&form, 7);
    EXPECT_TRUE(form.isWindow());
    EXPECT_EQ(form.parentWidget(), nullptr);
    EXPECT_EQ(form.windowFlags(), flags);
    EXPECT_EQ(form.size(), QSize(600, 400));
    EXPECT_EQ(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("pnlTop")), nullptr);
    EXPECT_FALSE(master.pnlModal->isHidden());

    // A null form must return without effect.
    ImpostaModalitaFinestra(nullptr, 3); // nothing to do
}

// Mode 4 then mode 3: the second placement adds no second bar, leaves one sub-window, and mode 3's
// fixed size replaces mode 4's unbounded maximum.
TEST(ImpostaModalitaFinestra, AppliedAgainKeepsOneTitleBarAndAtMostOneSubWindow)
{
    TestMaster master;
    auto* form = new TestForm;
    ImpostaModalitaFinestra(form, 4);
    ImpostaModalitaFinestra(form, 3);
    EXPECT_EQ(form->findChildren<TGPanel*>(QStringLiteral("pnlTop")).size(), 1);
    EXPECT_EQ(master.mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(form->maximumSize(), QSize(600, 400));

    // From a sub-window into the work panel: the sub-window goes.
    QPointer<QMdiSubWindow> sub = master.mdiArea->subWindowList().first();
    ImpostaModalitaFinestra(form, 5);
    // Runs pending deleteLater deletions, so the QPointer is null only if the sub-window was
    // really destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sub);
    EXPECT_EQ(form->parentWidget(), master.pnlModal);
    EXPECT_TRUE(master.mdiArea->subWindowList().isEmpty());
    EXPECT_EQ(form->findChildren<TGPanel*>(QStringLiteral("pnlTop")).size(), 1);
}

TEST(ImpostaModalitaFinestra, APlacedFormStaysHiddenUntilOpened)
{
    // The title-bar modes: with the main window already shown, placement alone must not make the
    // form or its sub-window visible; only show() does.
    for (int mode : {3, 4, 5}) {
        SCOPED_TRACE(mode);
        TestMaster master;
        master.window.show();
        auto* form = new TestForm;
        ImpostaModalitaFinestra(form, std::uint8_t(mode));
        EXPECT_FALSE(form->isVisible());
        if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
            EXPECT_FALSE(sub->isVisible());
        }
        form->show();
        EXPECT_TRUE(form->isVisible());
    }
}

// The form is held in a QPointer so a test can see when closing destroys it. apri waits for the
// main window to be exposed, so the simulated clicks land on visible controls.
struct TitleBarFixture : ::testing::Test {
    TestMaster master;
    QPointer<TestForm> form = new TestForm;

    void apri(int mode)
    {
        ImpostaModalitaFinestra(form, std::uint8_t(mode));
        master.window.show();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&master.window));
    }
    QToolButton* esci() const { return form->findChild<QToolButton*>(QStringLiteral("btnEsci")); }
    QWidget* label() const { return form->findChild<QWidget*>(QStringLiteral("CaptionIcona")); }
    QWidget* pnlTop() const { return form->findChild<QWidget*>(QStringLiteral("pnlTop")); }
    // Deletions queued with deleteLater run only when DeferredDelete events are processed. This
    // forces them so the QPointers are up to date.
    static void distruggiRimandati() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

using EsciTest = TitleBarFixture;

// The first click is refused by FormCloseQuery, so form and sub-window stay. The second is allowed
// with caFree, so both are destroyed and the MDI area is left empty.
TEST_F(EsciTest, ClosesThroughTheFormsOwnCloseHandling)
{
    apri(3);
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    form->permetti = false;
    QTest::mouseClick(esci(), Qt::LeftButton);
    distruggiRimandati();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(sub->isVisible());

    form->permetti = true;
    form->azione = caFree;
    QTest::mouseClick(esci(), Qt::LeftButton);
    distruggiRimandati();
    EXPECT_FALSE(form);
    EXPECT_FALSE(sub);
    EXPECT_TRUE(master.mdiArea->subWindowList().isEmpty());
}

// Embedded, the "Esci" button runs FormClose once and the form's caHide only hides it: the form
// survives and the test frees it.
TEST_F(EsciTest, ClosesAnEmbeddedForm)
{
    apri(5);
    QTest::mouseClick(esci(), Qt::LeftButton);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->chiusure, 1);
    EXPECT_FALSE(form->isVisible());
    delete form;
}

using CaptionDragTest = TitleBarFixture;

// Mode 4 has a resizable sub-window with a system caption.
TEST_F(CaptionDragTest, DraggingTheCaptionMovesTheSubWindowADoubleClickMaximisesIt)
{
    apri(4);
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(sub, nullptr);
    // Presses on the caption and on the icon reach the bar through them.
    for (const char* name : {"Icona", "CaptionIcona"}) {
        SCOPED_TRACE(name);
        QWidget* control = form->findChild<QWidget*>(QString::fromLatin1(name));
        const QPoint at(4, 4);
        const QPoint start = sub->pos();
        // Each press is at (4,4) in the control's own coordinates; the drag of (40,25) must move
        // the sub-window by the same amount.
        QTest::mousePress(control, Qt::LeftButton, {}, at);
        QTest::mouseMove(control, at + QPoint(40, 25));
        QTest::mouseRelease(control, Qt::LeftButton, {}, at + QPoint(40, 25));
        EXPECT_EQ(sub->pos(), start + QPoint(40, 25));
    }
    // A double click toggles maximization, so two of them must restore the sub-window.
    QTest::mouseDClick(label(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(sub->isMaximized());
    QTest::mouseDClick(label(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(sub->isMaximized());
}

// ImpostaModalitaFinestraEventi never embeds: modes 2 and 5 leave the form a window of its own,
// modes 3 and 4 put it in a sub-window, and mode 7 changes nothing. No mode adds a title bar, and
// the designed size is kept.
TEST(ImpostaModalitaFinestraEventi, MdiOrAWindowOfItsOwnNeverEmbedded)
{
    for (int mode : {2, 4, 5, 3, 7}) {
        SCOPED_TRACE(mode);
        TestMaster master;
        // As in the first test, the panel starts opposite to what modes 2 to 5 expect: hidden for
        // the embedded modes, which must show it, and shown for the others, which must hide it.
        master.pnlModal->setVisible(mode != 2 && mode != 5);
        auto* form = new TestForm;
        ImpostaModalitaFinestraEventi(form, std::uint8_t(mode));
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        const bool embeddedMode = mode == 2 || mode == 5;
        // Mode 7 is the only mode above 5 in the list.
        if (mode > 5) {
            EXPECT_TRUE(form->isWindow());
            EXPECT_FALSE(master.pnlModal->isHidden());
        } else {
            EXPECT_EQ(master.pnlModal->isHidden(), !embeddedMode);
            EXPECT_EQ(sub != nullptr, !embeddedMode);
            EXPECT_EQ(form->isWindow(), embeddedMode);
        }
        EXPECT_EQ(form->size(), QSize(600, 400));
        EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("pnlTop")), nullptr);
        // Here the embedded modes leave windows, so those forms are the ones freed.
        LiberaSeFinestra(form);
    }
}

// A form without a parent is a window. It must be hidden until shown, centred on the available
// screen area when shown, and hidden or kept by close() according to FormCloseQuery.
TEST(TModalAndMDIForm, HiddenAfterConstructionCentredWhenShownHiddenWhenClosed)
{
    TestForm form;
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.isWindow());

    form.show();
    const QRect screen = form.screen()->availableGeometry();
    // The centres may differ by at most 2 pixels, summed over x and y.
    EXPECT_LE((form.frameGeometry().center() - screen.center()).manhattanLength(), 2);

    // Closing without a chosen action hides the form; nothing frees it.
    form.azione = caHide;
    // close() returns true, and FormClose has run once.
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.chiusure, 1);
    form.permetti = false;
    form.show();
    // With FormCloseQuery refusing, close() returns false and the form stays visible.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
}

// A form shown as a window of its own, larger than the screen (made for a larger one), opens whole
// on it, frame included; one that fits keeps its size.
TEST(TModalAndMDIForm, AWindowOfItsOwnOpensWholeOnTheScreen)
{
    // The available size excludes areas the platform reserves on the screen.
    const QSize schermo = QGuiApplication::primaryScreen()->availableSize();
    // A form that fits; a form as tall as the whole available height, which its frame makes too
    // tall; and a form 100 pixels wider than the screen.
    for (const QSize dimensione : {QSize(600, 400), QSize(1100, schermo.height()), QSize(schermo.width() + 100, 900)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(dimensione.width()).arg(dimensione.height()).toStdString());
        TestForm form;
        form.resize(dimensione);
        form.show();
        // The frame's extra size, measured once shown. On a 1920x1040 area with a frame adding
        // 2x32, the 1100x1040 case is expected at 1100x1008, and a 600x400 form stays 600x400.
        const QSize cornice = form.frameGeometry().size() - form.size();
        EXPECT_TRUE(form.screen()->availableGeometry().contains(form.frameGeometry()));
        EXPECT_EQ(form.size(), dimensione.boundedTo(schermo - cornice));
    }
}

} // namespace

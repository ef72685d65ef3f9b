/*
 * Tests how forms are placed in each window mode: the tab strip bringing a form forward,
 * minimising and maximising, and tiling and cascading sub-windows. TreForm builds a main window at
 * a fixed geometry and opens three TestForms in one mode, registering each through FormAttivata.
 * Its davanti finds the form in front by one of two rules, depending on whether the forms sit in
 * pnlModal or in sub-windows of mdiArea. The tests call the GestioneFinestre functions on these
 * forms and then check the resulting geometry and activation.
 */
#include "FinestreFixture.h"
#include "GestioneFinestre.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The main window with three forms opened in a window mode, each registered on the tab strip.
struct TreForm {
    TestMaster master;
    QList<TestForm*> forms;

    // The fixed 1400x1000 geometry makes the work area the same on every run, so the tiling cases
    // know how many windows fit in a row.
    explicit TreForm(int modo, QSize dimensione = QSize(600, 400))
    {
        master.window.setGeometry(0, 0, 1400, 1000);
        master.window.show();
        for (int i = 0; i < 3; ++i) {
            auto* form = new TestForm;
            form->setWindowTitle(QStringLiteral("Form %1").arg(i));
            form->resize(dimensione);
            ImpostaModalitaFinestra(form, std::uint8_t(modo));
            // Each form is brought forward and registered in turn, so the last one, forms[2], ends
            // up in front.
            PortaAvantiForm(form);
            master.window.FormAttivata(form, nullptr);
            forms << form;
        }
        // Lets pending show and layout events run before any test reads geometry.
        QApplication::processEvents();
    }

    // Judged on the first form alone; when it is not a child of pnlModal, the forms are taken to
    // sit in sub-windows.
    bool incorporate() const { return forms.first()->parentWidget() == master.pnlModal; }

    void clicTab(int i) const
    {
        // A real mouse click at the centre of the tab, so the tab bar's own click handling is what
        // runs, not a direct setCurrentIndex.
        QTest::mouseClick(master.window.MDITab, Qt::LeftButton, {}, master.window.MDITab->tabRect(i).center());
        QApplication::processEvents();
    }

    // The form the user sees in front: on top in the middle of the panel, or the active sub-window.
    QWidget* davanti() const
    {
        // An active sub-window that is hidden or minimised counts as nothing in front.
        if (!incorporate()) {
            QMdiSubWindow* sub = master.mdiArea->activeSubWindow();
            return sub && sub->isVisible() && !sub->isMinimized() ? sub->widget() : nullptr;
        }
        // childAt gives the deepest widget at the panel's centre; walking up to the direct child
        // of pnlModal finds the form on top there.
        for (QWidget* w = master.pnlModal->childAt(master.pnlModal->rect().center()); w; w = w->parentWidget())
            if (w->parentWidget() == master.pnlModal)
                return w;
        return nullptr;
    }
};

TEST(SchedeFinestre, EachTabBringsItsFormForwardAndAMinimisedOneBack)
{
    for (const int modo : {2, 3, 4, 5}) {
        SCOPED_TRACE(modo);
        TreForm t(modo);
        EXPECT_EQ(t.davanti(), t.forms[2]);
        // Forms[2] starts in front, so clicking 0, then 2, then 1 moves the front form at every
        // step.
        for (const int i : {0, 2, 1}) {
            t.clicTab(i);
            EXPECT_EQ(t.davanti(), t.forms[i]);
            EXPECT_EQ(t.master.window.MDITab->currentIndex(), i);
            if (t.incorporate()) {
                EXPECT_EQ(t.forms[i]->geometry(), t.master.pnlModal->rect()) << "an embedded form fills the work panel";
            }
        }

        // "Minimizza" (of the tab menu and of "Minimizza tutte"), then the tab brings it back.
        MinimizzaForm(t.forms[1]);
        QApplication::processEvents();
        // The minimised form must no longer count as in front, so clicking its tab later is what
        // restores it.
        EXPECT_NE(t.davanti(), t.forms[1]);
        t.clicTab(1);
        EXPECT_EQ(t.davanti(), t.forms[1]);
        EXPECT_FALSE(CorniceForm(t.forms[1])->isMinimized());

        // "Tutto schermo" shows the chosen form in front.
        MassimizzaForm(t.forms[0]);
        QApplication::processEvents();
        EXPECT_EQ(t.davanti(), t.forms[0]);
    }
}

// qobject_cast gives null for any form whose parent is not a QMdiSubWindow; the tests that use
// this then dereference each entry.
QList<QMdiSubWindow*> Finestre(const TreForm& t)
{
    QList<QMdiSubWindow*> finestre;
    for (TestForm* form : t.forms)
        finestre << qobject_cast<QMdiSubWindow*>(form->parentWidget());
    return finestre;
}

TEST(DisposizioneFinestre, TileNeverSqueezesAWindowBelowItsSmallestNorLaysOneOverAnother)
{
    struct Caso {
        const char* nome;
        int modo;
        QSize dimensione; // designed and smallest
        bool affiancate;  // else no grid holds them: cascaded
    };
    const Caso casi[] = {
        {"fixed, wider than half the area", 3, QSize(700, 230), true},
        {"sizeable, wider than half the area", 4, QSize(700, 230), true},
        {"fixed, two a row", 3, QSize(600, 400), true},
        {"too large for any grid", 4, QSize(700, 400), false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TreForm t(c.modo, c.dimensione);
        // The minimum size equals the designed size, so a tile squeezed below it shows up as a
        // widget narrower or shorter than c.dimensione.
        for (TestForm* form : t.forms)
            form->setMinimumSize(c.dimensione);
        AffiancaFinestre(t.master.mdiArea);
        const QList<QMdiSubWindow*> finestre = Finestre(t);
        const QRect area = t.master.mdiArea->viewport()->rect();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(area.contains(finestre[i]->geometry())) << i;
            EXPECT_GE(finestre[i]->widget()->width(), c.dimensione.width());
            EXPECT_GE(finestre[i]->widget()->height(), c.dimensione.height());
            for (int j = i + 1; j < 3; ++j) {
                // Tiled windows must not overlap pairwise; when no grid fits, the windows are
                // cascaded and each top edge must lie below the one before.
                if (c.affiancate) {
                    EXPECT_FALSE(finestre[i]->geometry().intersects(finestre[j]->geometry())) << i << " " << j;
                } else {
                    EXPECT_LT(finestre[i]->y(), finestre[j]->y()) << "each caption below the one before";
                }
            }
        }
    }
}

TEST(DisposizioneFinestre, CascadeKeepsEveryWindowInsideTheArea)
{
    for (const int modo : {3, 4}) {
        SCOPED_TRACE(modo);
        // Forms of 1100x700 fill most of the area, so the cascade steps must be kept inside it.
        TreForm t(modo, QSize(1100, 700));
        FinestreInCascata(t.master.mdiArea);
        const QRect area = t.master.mdiArea->viewport()->rect();
        const QList<QMdiSubWindow*> finestre = Finestre(t);
        for (QMdiSubWindow* sub : finestre)
            EXPECT_TRUE(area.contains(sub->geometry())) << sub->geometry().x() << "," << sub->geometry().y();
        // Each caption below the one before, while they fit.
        EXPECT_LT(finestre[0]->y(), finestre[1]->y());
        // After cascading, the last form is the active sub-window.
        EXPECT_EQ(t.master.mdiArea->activeSubWindow(), finestre[2]);
    }
}

} // namespace

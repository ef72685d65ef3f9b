/*
 * Tests the read-only list dialog built on TfrmInfoBASE. A local subclass gives an empty table
 * name and decides whether the detail page exists. Each test builds the dialog in two phases: the
 * constructor, then FormCreate. It then binds a query on CATALOGO to the dialog's own transaction
 * (Tran) and data source (Ds), and checks page switching, the similarity filter and modal showing.
 * The query lives on the stack, so the data source is detached from it before it goes out of
 * scope.
 */
#include "ArchivioFixture.h"

#include "InfoBase.h"
#include "db/ui/DbGrid.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using InfoBaseTest = ArchivioFixture;

// A read-only list the caller fills, with or without its detail page.
class TdlgElencoProva : public TfrmInfoBASE {
public:
    // dettagli is stored as given and returned unchanged by MostraDettagli, which is what the base
    // class asks when it lays out its pages.
    TdlgElencoProva(QWidget* owner, bool dettagli) : TfrmInfoBASE(owner), dettagli(dettagli) {}
    QString NomeTabella() override { return {}; }
    bool MostraDettagli() override { return dettagli; }
    bool dettagli;
};

} // namespace

TEST_F(InfoBaseTest, TheDetailPageShowsOnlyWhenTheListAsksForIt)
{
    // The same checks run once without and once with the detail page, each time on a newly built
    // dialog.
    for (const bool dettagli : {false, true}) {
        SCOPED_TRACE(dettagli);
        TdlgElencoProva dlg(master.get(), dettagli);
        dlg.FormCreate();
        Dataset query;
        // The query runs in the dialog's transaction, so it reads through the same connection the
        // dialog uses.
        query.setTransaction(dlg.Tran);
        query.setSql(QStringLiteral("SELECT CODICE, DESCRIZIONE FROM CATALOGO ORDER BY CODICE"));
        dlg.Ds->setDataset(&query);
        query.open();
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), "InfoBase");
        EXPECT_FALSE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
        // The tab strip shows only when there is a detail page to switch to; with a single page it
        // stays hidden.
        EXPECT_EQ(dlg.PageC->tabBar()->isVisible(), dettagli);
        EXPECT_EQ(dlg.PageC->currentWidget(), dlg.tsElenco);
        // A double click on the grid moves to tsDettagli only when the list has a detail page;
        // without one the current page stays tsElenco.
        dlg.GrigliaDblClick();
        EXPECT_EQ(dlg.PageC->currentWidget(), dettagli ? dlg.tsDettagli : dlg.tsElenco);
        // query was declared after dlg, so it is destroyed first; detaching here keeps Ds from
        // pointing at a destroyed query.
        dlg.Ds->setDataset(nullptr);
    }
}

TEST_F(InfoBaseTest, TheSimilaritySearchNarrowsTheListAndAnEmptyTextShowsItAll)
{
    TdlgElencoProva dlg(master.get(), false);
    dlg.FormCreate();
    Dataset query;
    query.setTransaction(dlg.Tran);
    query.setSql(QStringLiteral("SELECT CODICE, DESCRIZIONE FROM CATALOGO ORDER BY CODICE"));
    dlg.Ds->setDataset(&query);
    // Each case types a text, presses a button reached through a pointer to member of
    // TfrmElencoCore, and expects a row count. The cases run in order on the same dialog. For
    // example, "ta" keeps BETA and DELTA, 2 of the 5 rows; an empty text brings back all 5; the
    // cancel button restores 5 whatever the text.
    const struct {
        const char* testo;
        QToolButton* TfrmElencoCore::*pulsante;
        int righe;
    } casi[] = {
        {"ta", &TfrmElencoCore::btnRicercaLike, 2}, // BETA, DELTA
        {"", &TfrmElencoCore::btnRicercaLike, 5},
        {"alfa", &TfrmElencoCore::btnRicercaLike, 1},
        {"alfa", &TfrmElencoCore::btnAnnullaFiltroDescr, 5},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        // The text is set before the click because the button reads it. (dlg.*c.pulsante) picks
        // which of the two buttons is pressed.
        dlg.eRicercaLike->setText(QString::fromLatin1(c.testo));
        (dlg.*c.pulsante)->click();
        EXPECT_TRUE(query.isOpen());
        EXPECT_EQ(query.recordCount(), c.righe);
        // stNumRighe shows the same number the query counts, so the label follows each filter.
        EXPECT_EQ(dlg.stNumRighe->text(), QString::number(c.righe));
    }
    EXPECT_TRUE(dlg.eRicercaLike->text().isEmpty()) << "the cancel clears the text";
    dlg.Ds->setDataset(nullptr);
}

TEST_F(InfoBaseTest, ShowModalAnswersWhenTheListClosesAndLeavesItToItsCaller)
{
    // QPointer turns null if the dialog is deleted. That lets the test tell a dialog that frees
    // itself on close from one left to its caller.
    QPointer<TdlgElencoProva> dlg = new TdlgElencoProva(master.get(), false);
    dlg->FormCreate();
    // A zero-delay timer fires only once ShowModal's event loop runs, so the lambda sees the
    // dialog shown and modal. Using dlg as the context drops the call if the dialog is gone.
    QTimer::singleShot(0, dlg, [dlg] {
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(dlg->isModal());
        // ShowModal returns the ModalResult set before the close; here that is 1.
        dlg->ModalResult = 1;
        dlg->close();
    });
    EXPECT_EQ(dlg->ShowModal(), 1);
    // Deferred deletions are flushed first, so a pending deleteLater would have already cleared
    // dlg before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(dlg) << "the caller frees it";
    EXPECT_FALSE(dlg->isVisible());
    delete dlg;
}

TEST_F(InfoBaseTest, AModalListHasACloseButtonAndClosesOnEscape)
{
    QPointer<TdlgElencoProva> dlg = new TdlgElencoProva(master.get(), false);
    dlg->FormCreate();
    bool chiudibile = false;
    // The lambda runs inside the modal loop. It records the title-bar close flag, then presses
    // Escape on the grid. That closes the dialog with ModalResult 0.
    QTimer::singleShot(0, dlg, [dlg, &chiudibile] {
        chiudibile = dlg->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        QTest::keyClick(dlg->Griglia, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg->ShowModal(), 0);
    EXPECT_TRUE(chiudibile);
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(dlg->isVisible());
    delete dlg;
}

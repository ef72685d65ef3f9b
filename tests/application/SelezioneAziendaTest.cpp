/*
 * Drives the company and fiscal-year selection dialogs that the main window opens from its menu.
 * Each test first registers, through ui.answerDialog, a lambda that plays the user inside the
 * modal dialog and returns its result, then triggers the menu item with comando; the answer must
 * be registered before the trigger. Afterwards the main window's current company or year and its
 * own Aziende and Anni datasets are checked.
 */
#include "ArchiviAziendaliFixture.h"
#include "SelezioneAzienda.h"

#include "VoceMenu.h"
#include "db/DataSource.h"
#include "db/ui/DbGrid.h"
#include "db/ui/IncSearch.h"

#include <QDate>
#include <QMenuBar>
#include <QTest>

namespace {

class SelezioneAziendaTest : public ArchiviAziendaliFixture {
protected:
    // Looks the menu item up by object name among MainMenu's children, so the name given must be
    // an existing item's objectName.
    void comando(const char* nome) { master->MainMenu->findChild<TVoceMenu*>(QString::fromLatin1(nome))->trigger(); }
};

} // namespace

TEST_F(SelezioneAziendaTest, TheSearchMovesTheMainWindowsCompanyAndEnterConfirms)
{
    ASSERT_EQ(master->GetAziendaCorrente(), "A1");
    ui.answerDialog([](QDialog& dialogo) {
        auto& selezione = dynamic_cast<TfrmSelezioneAzienda&>(dialogo);
        EXPECT_EQ(selezione.Griglia->model()->rowCount(), 2);
        // Typing "be" into the incremental search moves the grid to BETA SRL, which the label
        // shows; Return then closes the dialog with the result that is returned.
        QTest::keyClicks(selezione.IB_IncSearch1, QStringLiteral("be"));
        EXPECT_EQ(selezione.findChild<QLabel*>(QStringLiteral("pnlRAGIONESOCIALE"))->text(), "BETA SRL");
        QTest::keyClick(selezione.IB_IncSearch1, Qt::Key_Return);
        return dialogo.result();
    });
    comando("mnuSelezioneAzienda");
    EXPECT_TRUE(ui.unexpected().isEmpty());
    // The choice reaches both the parameters and the current company, and leaves the main window's
    // Aziende on BETA.
    EXPECT_EQ(master->GetParametri().Azienda, "B2");
    EXPECT_EQ(master->GetAziendaCorrente(), "B2");
    EXPECT_EQ(master->Aziende->fieldByName(QStringLiteral("SIGLAUTENTE"))->asString(), "BETA");
}

TEST_F(SelezioneAziendaTest, ClosingWithTheCloseBoxKeepsTheRowMovedToAndTheYearMayWarn)
{
    // The years come from today's date, so ANNI holds last year and this year whatever day the
    // test runs; the refresh makes master->Anni see them.
    const int anno = QDate::currentDate().year();
    archive->run(QStringList{QStringLiteral("DELETE FROM ANNI"),
                             QStringLiteral("INSERT INTO ANNI (ANNO) VALUES (%1)").arg(anno - 1),
                             QStringLiteral("INSERT INTO ANNI (ANNO) VALUES (%1)").arg(anno)});
    master->Anni->refresh();
    ui.answerDialog([this, anno](QDialog& dialogo) {
        auto& selezione = dynamic_cast<TfrmSelezioneAnno&>(dialogo);
        EXPECT_EQ(selezione.windowTitle(), "Selezione esercizio fiscale");
        EXPECT_EQ(selezione.Ds->dataset(), master->Anni) << "the grid shows the main window's own years";
        // The dialog's grid is bound to master->Anni, so moving that dataset moves the dialog's
        // row; closing by the close box then rejects without moving back.
        master->Anni->locate(QStringLiteral("ANNO"), {anno - 1});
        selezione.close();
        return int(QDialog::Rejected);
    });
    comando("mnuSelezioneAnno");
    EXPECT_EQ(master->GetParametri().Anno, anno - 1);
    EXPECT_EQ(master->GetAnnoCorrente(), anno - 1);
    // Last year differs from the current date's year, so the Esercizio differente warning appears
    // once.
    EXPECT_EQ(mostrati(QStringLiteral("Esercizio differente")), 1);
}

// Both dialogs open on the main window's own row and move nothing until the user chooses: the grid
// taking the focus keeps the row, and closed at once the year and company stay, without a balloon.
TEST_F(SelezioneAziendaTest, TheDialogsOpenOnTheCurrentRowAndMoveNothingUntilTheUserChooses)
{
    const int anno = QDate::currentDate().year();
    archive->run(QStringList{QStringLiteral("DELETE FROM ANNI"),
                             QStringLiteral("INSERT INTO ANNI (ANNO) VALUES (%1)").arg(anno - 1),
                             QStringLiteral("INSERT INTO ANNI (ANNO) VALUES (%1)").arg(anno)});
    master->Anni->refresh();
    // Both datasets start on a known row: this year and B2.
    ASSERT_TRUE(master->Anni->locate(QStringLiteral("ANNO"), {anno}));
    ASSERT_TRUE(master->Aziende->locate(QStringLiteral("SIGLA"), {QStringLiteral("B2")}));
    const struct {
        const char* comando;
        Dataset* dati;
        const char* campo;
        QString valore;
    } casi[] = {
        {"mnuSelezioneAnno", master->Anni, "ANNO", QString::number(anno)},
        {"mnuSelezioneAzienda", master->Aziende, "SIGLA", QStringLiteral("B2")},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.comando);
        const auto corrente = [&c] { return c.dati->fieldByName(QString::fromLatin1(c.campo))->asString(); };
        // Showing, activating and waiting for the window lets real focus events reach the grid;
        // processEvents runs their handlers before the row is checked.
        ui.answerDialog([&](QDialog& dialogo) {
            dialogo.show();
            dialogo.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialogo));
            auto* griglia = dialogo.findChild<DbGrid*>(QStringLiteral("Griglia"));
            griglia->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            EXPECT_EQ(corrente(), c.valore);
            EXPECT_EQ(griglia->currentIndex().row(), c.dati->recNo());
            dialogo.close();
            return int(QDialog::Rejected);
        });
        comando(c.comando);
        EXPECT_EQ(corrente(), c.valore);
    }
    EXPECT_EQ(master->GetAnnoCorrente(), anno);
    EXPECT_EQ(master->GetAziendaCorrente(), "B2");
    // Nothing was chosen, so the year did not change and no warning was shown.
    EXPECT_EQ(mostrati(QStringLiteral("Esercizio differente")), 0);
}

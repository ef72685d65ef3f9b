/*
 * Tests the operators window, opened through its main menu item, with results read straight from
 * the OPERATORI table through righe. They cover the defaults of a new operator and the password
 * field. That field is upper-cased as typed, stored as a digest that ParolaChiave checks, never
 * shown back, and kept when an edit leaves it blank. A clear password already in the table still
 * verifies and becomes a digest at the next save. The last test covers the question the window
 * asks before a pending insert is dropped on close.
 */
#include "ArchiviAziendaliFixture.h"
#include "Operatori.h"
#include "ParolaChiave.h"

#include "VoceMenu.h"
#include "db/DataSource.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

namespace {

class OperatoriTest : public ArchiviAziendaliFixture {
protected:
    // As the menu opens it.
    TfrmOperatori* apriOperatori()
    {
        // Triggering the menu item opens the window the way a user would. processEvents runs
        // whatever the trigger queued, so findChild can find the window; a null result is caught
        // by each test's ASSERT_NE.
        master->MainMenu->findChild<TVoceMenu*>(QStringLiteral("mnuOperatori"))->trigger();
        QCoreApplication::processEvents();
        return master->findChild<TfrmOperatori*>();
    }
    QString parolaChiave(const char* nominativo)
    {
        // The name is pasted between quotes, so callers pass it as stored, already upper-cased
        // (e.g. "VERDI LUCA"). value(0) gives an empty string when no row matches.
        return righe(QStringLiteral("SELECT PAROLACHIAVE FROM OPERATORI WHERE NOMINATIVO = '%1'").arg(QLatin1String(nominativo))).value(0);
    }
};

} // namespace

TEST_F(OperatoriTest, ANewOperatorIsActiveWithoutRightsAndItsPasswordIsStoredAsADigest)
{
    TfrmOperatori* f = apriOperatori();
    ASSERT_NE(f, nullptr);
    // Reading the check boxes right after insert shows the defaults of a new row before anything
    // is typed.
    f->Query->insert();
    EXPECT_TRUE(f->IB_CheckBox1->isChecked());
    for (QCheckBox* diritto : {f->IB_CheckBox2, f->IB_CheckBox3, f->IB_CheckBox4, f->IB_CheckBox9, f->IB_CheckBox12, f->IB_CheckBox13})
        EXPECT_FALSE(diritto->isChecked()) << diritto->text().toStdString();
    QTest::keyClicks(f->IB_Edit1, QStringLiteral("verdi luca"));
    QTest::keyClicks(f->IB_Edit2, QStringLiteral("luca"));
    QTest::keyClicks(f->IB_Edit3, QStringLiteral("segreta"));
    EXPECT_EQ(f->IB_Edit3->echoMode(), QLineEdit::Password);
    // "segreta" was typed in lower case, so the later Verifica call must use "SEGRETA" to match
    // what was stored.
    EXPECT_EQ(f->IB_Edit3->text(), "SEGRETA") << "typed letters are upper-cased";
    f->Query->post();
    // Name and user typed in lower case come back upper-cased. ATTIVO is S and every other flag is
    // N, as the check boxes showed.
    EXPECT_EQ(righe(QStringLiteral("SELECT NOMINATIVO, UTENTE, ATTIVO, AMMINISTRATORE, GRUPPOARCHIVI, GRUPPOAMMINISTRAZIONE, "
                                   "GRUPPOSTRUMENTI, GRUPPOFUNZIONI, GRUPPOSTATISTICHE FROM OPERATORI")),
              QStringList{"VERDI LUCA|LUCA|S|N|N|N|N|N|N"});
    const QString memorizzata = parolaChiave("VERDI LUCA");
    EXPECT_TRUE(ParolaChiave::IsDigest(memorizzata));
    EXPECT_TRUE(ParolaChiave::Verifica(QStringLiteral("SEGRETA"), memorizzata));
    // The column now holds a digest, yet the password edit stays empty after post.
    EXPECT_TRUE(f->IB_Edit3->text().isEmpty()) << "the stored value is never shown";

    // An edit with nothing typed keeps the password.
    f->Query->edit();
    EXPECT_TRUE(f->IB_Edit3->text().isEmpty());
    // Clicking a check box makes a real change, so post writes the row while the password edit is
    // still blank; the stored digest must come through unchanged.
    f->IB_CheckBox2->click();
    f->Query->post();
    EXPECT_EQ(parolaChiave("VERDI LUCA"), memorizzata);

    // Neither the grid, nor the orderings, nor the search offer it; the list is titled as its edit.
    ASSERT_EQ(f->Griglia->datasetModel()->columnCount(), 1);
    EXPECT_EQ(f->Griglia->datasetModel()->fieldAt(0)->name(), "NOMINATIVO");
    EXPECT_EQ(titoli(f->Griglia), QStringList{"Nominativo"});
    for (const QString& voce : f->Query->orderingItems())
        EXPECT_FALSE(voce.contains(QStringLiteral("PAROLACHIAVE")));
    f->Query->enterSearch();
    // In search mode the password edit is read-only, so no search can be built on it.
    EXPECT_TRUE(f->IB_Edit3->isReadOnly());
    f->Query->cancel();
}

TEST_F(OperatoriTest, AnOlderClearPasswordVerifiesAndIsReplacedByItsDigestAtTheNextChange)
{
    // Inserted straight into the table, past the form, so PAROLACHIAVE holds the clear text
    // 'VECCHIA' rather than a digest.
    archive->run(QStringLiteral("INSERT INTO OPERATORI (CODICE, NOMINATIVO, UTENTE, PAROLACHIAVE) VALUES (1, 'NERI', 'NERI', 'VECCHIA')"));
    TfrmOperatori* f = apriOperatori();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IB_Edit3->text().isEmpty());
    // Verifica is expected to accept the clear stored value as well as a digest.
    EXPECT_TRUE(ParolaChiave::Verifica(QStringLiteral("VECCHIA"), parolaChiave("NERI")));
    f->Query->edit();
    // Only the name changes, to "NERI ANNA", and the password is not retyped; the save must still
    // turn the old clear value into a digest that verifies "VECCHIA".
    QTest::keyClicks(f->IB_Edit1, QStringLiteral(" ANNA"));
    f->Query->post();
    const QString memorizzata = parolaChiave("NERI ANNA");
    EXPECT_TRUE(ParolaChiave::IsDigest(memorizzata));
    EXPECT_TRUE(ParolaChiave::Verifica(QStringLiteral("VECCHIA"), memorizzata));
}

// The operators window asks its own question before a pending change is dropped: Cancel keeps the
// window and the typed change, OK drops it and closes; the program's close asks the same.
TEST_F(OperatoriTest, ClosingWithAPendingChangeAsksToCancelItFirst)
{
    // A QPointer turns null once the window is deleted, so the test can tell whether closing
    // really destroyed it.
    QPointer<TfrmOperatori> f = apriOperatori();
    ASSERT_TRUE(f);
    const QString domanda =
        QStringLiteral("Per chiudere la finestra è necessario annullare l'operazione in corso. Procedo alla chiusura?");
    f->Query->insert();
    QTest::keyClicks(f->IB_Edit1, QStringLiteral("bozza"));

    // The first Cancel answers the program's close, which then returns false; the second answers
    // the form's own close.
    ui.answer(UiButton::Cancel);
    EXPECT_FALSE(master->close());
    ui.answer(UiButton::Cancel);
    f->close();
    // Delivering pending DeferredDelete events carries out any deleteLater, so the QPointer shows
    // whether the window is truly gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Query->state(), DatasetState::Insert);
    EXPECT_EQ(f->IB_Edit1->text(), "bozza");
    // Exactly two questions were asked, one per Cancel, both with the same text, kind and buttons.
    ASSERT_EQ(ui.messages().size(), 2);
    for (const ScriptedUi::Message& m : ui.messages()) {
        EXPECT_EQ(m.text, domanda);
        EXPECT_EQ(m.kind, MessageKind::Warning);
        EXPECT_EQ(m.buttons, UiButton::Ok | UiButton::Cancel);
    }

    // OK drops the insert, so the window closes and is deleted, and the draft never reaches the
    // table.
    ui.answer(UiButton::Ok);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
    EXPECT_TRUE(righe(QStringLiteral("SELECT NOMINATIVO FROM OPERATORI WHERE NOMINATIVO = 'BOZZA'")).isEmpty());
}

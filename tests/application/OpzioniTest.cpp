/*
 * Tests the options dialog, which edits the VALORIDEFAULT row read back through valore.
 * apriOpzioni builds the dialog on the main window and runs FormCreate directly. Commands go
 * through the actions of the dialog's own update bar, and lookup values are picked through scegli
 * as a user would. The tests cover the order of the sections and the three commands offered, where
 * Edit puts the cursor, and Post, Cancel and the close question. They also check the function keys
 * and how closed fields look, the logo button's questions, and the menu command that applies the
 * bars to the main window at once.
 */
#include "ArchiviAziendaliFixture.h"
#include "Opzioni.h"

#include "DwnExpandPanel.h"
#include "ThunderbirdTreeMain.h"
#include "VoceMenu.h"
#include "db/DataSource.h"
#include "db/ui/DatasetCommands.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/UpdateBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

namespace {

class OpzioniTest : public ArchiviAziendaliFixture {
protected:
    std::unique_ptr<TfrmOpzioni> apriOpzioni()
    {
        // The dialog is parented to the main window, and FormCreate must run before any test uses
        // it. The unique_ptr deletes the dialog when the test ends.
        auto opzioni = std::make_unique<TfrmOpzioni>(master.get());
        opzioni->FormCreate();
        return opzioni;
    }
    // Triggering the bar's action for the command does what a click on the bar's button would.
    static void comando(TfrmOpzioni& o, DatasetCommands::Command c) { o.IB_UpdateBar1->action(c)->trigger(); }
    static void scegli(LookupCombo* combo, const QString& testo)
    {
        // Opening and closing the popup mimics the user before the item is looked up by its text.
        combo->showPopup();
        combo->hidePopup();
        const int indice = combo->findText(testo);
        // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // after a missing item.
        ASSERT_GE(indice, 0) << testo.toStdString();
        combo->setCurrentIndex(indice);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
        // combo's handling of a user choice.
        emit combo->activated(indice);
    }
    // Reads the named column of the first row; an empty string comes back when the table has no
    // row.
    QString valore(const char* colonna) { return righe(QStringLiteral("SELECT %1 FROM VALORIDEFAULT").arg(QLatin1String(colonna))).value(0); }
};

} // namespace

TEST_F(OpzioniTest, TheProductsSectionsComeFirstAndOnlyEditPostCancelAreOffered)
{
    auto opzioni = apriOpzioni();
    QStringList sezioni;
    for (const auto& s : opzioni->thTree->Root()->Children())
        sezioni << s->Caption();
    // The seven sections must appear in exactly this order under the tree's root.
    EXPECT_EQ(sezioni, (QStringList{"Dati aziendali", "Dati contabilità", "Dati sopralluoghi", "Dati esami specifici",
                                    "Dati programma", "Opzioni generali", "Copie di sicurezza"}));
    QStringList visibili;
    for (QAction* a : opzioni->IB_UpdateBar1->actions())
        if (a->isVisible())
            visibili << a->objectName();
    // Three actions must be visible, which per the test's name are Edit, Post and Cancel; the
    // joined names show which ones on failure.
    EXPECT_EQ(visibili.size(), 3) << visibili.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(opzioni->ValDefault->state(), DatasetState::Browse) << "the row is edited only after Edit";
}

// "Modifica" is clicked, which leaves the keys where they were: the cursor goes to the first field,
// unless the user is in one of the sections already.
TEST_F(OpzioniTest, EditPutsTheCursorInTheFirstField)
{
    auto opzioni = apriOpzioni();
    opzioni->show();
    auto* ragione = opzioni->findChild<QLineEdit*>(QStringLiteral("eRAGIONESOCIALE"));
    ASSERT_TRUE(ragione);
    // Putting focus on the bar means no field has it, so Edit has to move the cursor to the first
    // field, eRAGIONESOCIALE.
    opzioni->IB_UpdateBar1->setFocus();
    comando(*opzioni, DatasetCommands::Command::Edit);
    // Any queued focus change runs before focusWidget is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(opzioni->focusWidget(), ragione);

    comando(*opzioni, DatasetCommands::Command::Cancel);
    // Picks the first other line edit of the sections that is visible in the dialog. Focus is left
    // there, so Edit must not move it.
    QWidget* altro = nullptr;
    for (QLineEdit* e : opzioni->thTree->findChildren<QLineEdit*>())
        if (e != ragione && e->isVisibleTo(opzioni.get()) && !altro)
            altro = e;
    ASSERT_TRUE(altro);
    altro->setFocus();
    comando(*opzioni, DatasetCommands::Command::Edit);
    QCoreApplication::processEvents();
    EXPECT_EQ(opzioni->focusWidget(), altro);
}

TEST_F(OpzioniTest, PostWritesTheRowCancelDropsTheChangeAndClosingWhileEditingAsks)
{
    // Commune 70 and VAT code 80 give the lookups known items. The posted row then also carries
    // the commune's CAP and province and the code's rate of 21, copied in by the choices.
    archive->run(QStringList{"INSERT INTO COMUNI (CODICE, DESCRIZIONE, CAP, SIGLAPROVINCIA) VALUES (70, 'BORGO DI PROVA', '00100', 'ZZ')",
                             "INSERT INTO CODICI_IVA (CODICE, DESCRIZIONE, VALORE) VALUES (80, 'IVA DI PROVA', 21)"});
    auto opzioni = apriOpzioni();
    comando(*opzioni, DatasetCommands::Command::Edit);
    auto* ragione = opzioni->findChild<QLineEdit*>(QStringLiteral("eRAGIONESOCIALE"));
    // selectAll makes the typing replace the old company name instead of adding to it.
    ragione->selectAll();
    QTest::keyClicks(ragione, QStringLiteral("Studio Medico"));
    scegli(opzioni->LUComune, QStringLiteral("BORGO DI PROVA"));
    scegli(opzioni->LUCodiceIVA, QStringLiteral("IVA DI PROVA"));
    opzioni->findChild<QCheckBox*>(QStringLiteral("chkEventiAvvio"))->click();
    comando(*opzioni, DatasetCommands::Command::Post);
    // One click on chkEventiAvvio shows up as EVENTI_AVVIO = S in the stored row.
    EXPECT_EQ(righe(QStringLiteral("SELECT RAGIONESOCIALE, C_COMUNE, COMUNE, CAP, SIGLAPROVINCIA, C_CODICE_IVA, DES_CODICE_IVA, "
                                   "ALIQUOTAIVA, EVENTI_AVVIO FROM VALORIDEFAULT")),
              QStringList{"Studio Medico|70|BORGO DI PROVA|00100|ZZ|80|IVA DI PROVA|21|S"});

    comando(*opzioni, DatasetCommands::Command::Edit);
    ragione->selectAll();
    QTest::keyClicks(ragione, QStringLiteral("Altro"));
    // Cancel puts the edit back to the stored "Studio Medico", and the table never saw "Altro".
    comando(*opzioni, DatasetCommands::Command::Cancel);
    EXPECT_EQ(ragione->text(), "Studio Medico");
    EXPECT_EQ(valore("RAGIONESOCIALE"), "Studio Medico");

    // Closing over an edit asks: Cancel keeps the edit, OK drops it.
    comando(*opzioni, DatasetCommands::Command::Edit);
    QTest::keyClicks(ragione, QStringLiteral("X"));
    ui.answer(UiButton::Cancel);
    // On Cancel, FormCloseQuery returns false and the row stays in Edit. On OK it returns true and
    // cancels the edit, so the typed X never reaches the table.
    EXPECT_FALSE(opzioni->FormCloseQuery());
    EXPECT_EQ(opzioni->ValDefault->state(), DatasetState::Edit);
    ui.answer(UiButton::Ok);
    EXPECT_TRUE(opzioni->FormCloseQuery());
    EXPECT_EQ(opzioni->ValDefault->state(), DatasetState::Browse);
    EXPECT_EQ(ui.messageTexts().last(),
              "Per chiudere la finestra è necessario annullare l'operazione in corso. Procedo alla chiusura?");
    EXPECT_EQ(valore("RAGIONESOCIALE"), "Studio Medico");
}

// The dialog's own bar gives its commands the keys the help line tells: F2 edits the options, F5
// stores what was typed, F6 drops it; the keys of the commands it does not offer do nothing. Before
// F2 a field does not look like one that takes typing.
TEST_F(OpzioniTest, TheFunctionKeysActOnTheOptionsAndAClosedFieldLooksClosed)
{
    auto opzioni = apriOpzioni();
    opzioni->show();
    QApplication::setActiveWindow(opzioni.get());
    auto* ragione = opzioni->findChild<QLineEdit*>(QStringLiteral("eRAGIONESOCIALE"));
    ASSERT_TRUE(ragione);
    // A fresh QLineEdit gives the base colour of a field that takes typing, which a field outside
    // an edit must not share.
    const QLineEdit aperto;
    EXPECT_NE(ragione->palette().color(QPalette::Base), aperto.palette().color(QPalette::Base));

    // Each key goes to the focused widget, or to the dialog when none has focus, so it reaches the
    // bar's shortcuts as a real key press would.
    const auto tasto = [&opzioni](Qt::Key k) { QTest::keyClick(opzioni->focusWidget() ? opzioni->focusWidget() : opzioni.get(), k); };
    // F3 and F4 belong to commands the dialog does not offer, so the row must stay in Browse.
    for (const Qt::Key nessuno : {Qt::Key_F3, Qt::Key_F4})
        tasto(nessuno);
    EXPECT_EQ(opzioni->ValDefault->state(), DatasetState::Browse);
    tasto(Qt::Key_F2);
    ASSERT_EQ(opzioni->ValDefault->state(), DatasetState::Edit);
    // Once in Edit, the field's base colour turns yellow.
    EXPECT_EQ(ragione->palette().color(QPalette::Base), QColor(Qt::yellow));
    ragione->selectAll();
    QTest::keyClicks(ragione, QStringLiteral("Studio Verdi"));
    tasto(Qt::Key_F5);
    EXPECT_EQ(opzioni->ValDefault->state(), DatasetState::Browse);
    EXPECT_EQ(valore("RAGIONESOCIALE"), "Studio Verdi");
    tasto(Qt::Key_F2);
    QTest::keyClicks(ragione, QStringLiteral("X"));
    // F6 cancels, so the field shows the last stored name without the X.
    tasto(Qt::Key_F6);
    EXPECT_EQ(opzioni->ValDefault->state(), DatasetState::Browse);
    EXPECT_EQ(ragione->text(), "Studio Verdi");
}

TEST_F(OpzioniTest, TheLogoButtonAsksOnlyWhatItShould)
{
    // For each case: whether the row is in edit before the click, the stored logo path, the file
    // dialog's answer, and the answer to the question if one is expected. atteso is the path
    // expected afterwards, and nullptr means the picture chosen.
    struct Caso {
        const char* nome;
        bool modifica;
        const char* logo;
        QString file; // empty: the dialog is cancelled
        std::optional<UiButton> risposta;
        const char* atteso;
    };
    const QString immagine = programma.filePath(QStringLiteral("logo.png"));
    // Browsing, the click changes nothing and asks nothing. A chosen picture replaces the path. A
    // cancelled dialog over a stored logo asks whether to drop it, clearing the path on Yes and
    // keeping it on No. With no logo it asks nothing and the path stays empty.
    const Caso casi[] = {
        {"browsing", false, "/vecchio.png", {}, {}, "/vecchio.png"},
        {"a picture chosen", true, "", immagine, {}, nullptr},
        {"cancelled with a logo, Yes", true, "/vecchio.png", {}, UiButton::Yes, ""},
        {"cancelled with a logo, No", true, "/vecchio.png", {}, UiButton::No, "/vecchio.png"},
        {"cancelled without a logo", true, "", {}, {}, ""},
    };
    auto opzioni = apriOpzioni();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Field* logo = opzioni->ValDefault->fieldByName(QStringLiteral("PERCORSOLOGO"));
        // Each case first stores its own starting logo with an edit and a post, so no case starts
        // from the previous one's result.
        opzioni->ValDefault->edit();
        logo->setValue(QString::fromLatin1(c.logo));
        opzioni->ValDefault->post();
        if (c.modifica) {
            opzioni->ValDefault->edit();
            ui.answerFile(c.file);
        }
        if (c.risposta)
            ui.answer(*c.risposta);
        // Counting messages before the click lets the check below see only the questions this
        // click asked: one when the case scripts an answer, none otherwise.
        const qsizetype domande = ui.messages().size();
        opzioni->btnLogo->click();
        EXPECT_EQ(ui.messages().size() - domande, c.risposta ? 1 : 0);
        if (c.risposta) {
            EXPECT_EQ(ui.messages().last().text, "Annullo il logo associato?");
        }
        EXPECT_EQ(logo->asString(), c.atteso ? QString::fromLatin1(c.atteso) : immagine);
        // An edit still open is cancelled, so the next case starts in Browse.
        if (opzioni->ValDefault->state() == DatasetState::Edit)
            opzioni->ValDefault->cancel();
    }
    // The first file request must carry the dialog's caption and open on the program's folder.
    ASSERT_FALSE(ui.requests().isEmpty());
    EXPECT_EQ(ui.requests().first().caption, "Selezionare file logo aziendale");
    EXPECT_EQ(ui.requests().first().detail, programma.path());
}

TEST_F(OpzioniTest, TheOptionsCommandAppliesTheBarsToTheMainWindowAtOnce)
{
    // The help bar is stored off and the side bar on, and the commit makes the dialog opened from
    // the menu read these values.
    archive->run(QStringLiteral("UPDATE VALORIDEFAULT SET BARRAAIUTO = 'N', BARRALATERALE = 'S'"));
    master->Tran->commit();
    // The scripted dialog runs in place of its exec. It edits, toggles the help bar, side bar and
    // multiple windows, posts, and returns Accepted.
    ui.answerDialog([](QDialog& dialogo) {
        auto& opzioni = dynamic_cast<TfrmOpzioni&>(dialogo);
        comando(opzioni, DatasetCommands::Command::Edit);
        opzioni.chkBarraAiuto->click();
        opzioni.chkBarraLaterale->click();
        opzioni.chkFinestreMultiple->click();
        comando(opzioni, DatasetCommands::Command::Post);
        return int(QDialog::Accepted);
    });
    master->MainMenu->findChild<TVoceMenu*>(QStringLiteral("mnuOpzioni"))->trigger();
    // No question was asked outside the script. The main window then shows the help panel, hides
    // the side bar and has multiple windows on, and BARRAAIUTO is stored as S.
    EXPECT_TRUE(ui.unexpected().isEmpty());
    EXPECT_FALSE(master->pnlHelp->isHidden());
    EXPECT_TRUE(master->pnlBarra->isHidden());
    EXPECT_TRUE(master->GetParametri().FinestreMultiple);
    EXPECT_EQ(valore("BARRAAIUTO"), "S");
}

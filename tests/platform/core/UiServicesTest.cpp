/*
 * Tests ScriptedUi, a UiServices that takes over UiServices::instance() while it exists and hands
 * it back to the previous one when destroyed, so instances stack. It answers questions, inputs,
 * file choices and dialogs from queues the test fills beforehand, and records every message and
 * request. Any request with no answer, and any answer left unused, goes to a replaceable handler.
 * Further tests check which addresses the shell helpers pass on, the error shown when opening
 * fails, and the hourglass and beep counters.
 */
#include "core/ScriptedUi.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Failures reported by a ScriptedUi while a test expects them.
class CollectUnexpected {
public:
    // Sends reports into the list while this object lives. The handler captures this, so the
    // destructor installs a new handler before the list goes away.
    CollectUnexpected()
    {
        ScriptedUi::setUnexpectedHandler([this](const QString& what) { reports.append(what); });
    }
    ~CollectUnexpected()
    {
        // From here on, each report becomes a non-fatal test failure.
        ScriptedUi::setUnexpectedHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    }
    QStringList reports;
};

TEST(ScriptedUi, AnswersQuestionsFromTheScriptAndRecordsEveryMessage)
{
    ScriptedUi ui;
    EXPECT_EQ(&UiServices::instance(), &ui);
    // Answers are used in order: Yes goes to the first question and YesToAll to the second.
    ui.answer(UiButton::Yes);
    ui.answer(UiButton::YesToAll);

    // information asks nothing, so it takes no queued answer, yet it is still recorded as a
    // message.
    UiServices::instance().information(QString::fromUtf8("Inizializzazione completata con successo"));
    EXPECT_EQ(UiServices::instance().question("Esco dal programma?"), UiButton::Yes);
    EXPECT_EQ(UiServices::instance().message("Sovrascrivere il file?", "Copia", MessageKind::Confirmation,
                                             UiButton::Yes | UiButton::YesToAll | UiButton::No | UiButton::Cancel),
              UiButton::YesToAll);
    UiServices::instance().error("Impossibile compattare l'archivio");

    ASSERT_EQ(ui.messages().size(), 4);
    EXPECT_EQ(ui.messageTexts(), QStringList({"Inizializzazione completata con successo", "Esco dal programma?",
                                              "Sovrascrivere il file?", "Impossibile compattare l'archivio"}));
    EXPECT_EQ(ui.messages()[0].kind, MessageKind::Information);
    // A question with no button set offers Yes and No.
    EXPECT_EQ(ui.messages()[1].buttons, UiButton::Yes | UiButton::No);
    EXPECT_EQ(ui.messages()[2].caption, "Copia");
    EXPECT_EQ(ui.messages()[2].answer, UiButton::YesToAll);
    EXPECT_EQ(ui.messages()[3].kind, MessageKind::Error);
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

TEST(ScriptedUi, UnscriptedQuestionFailsLoudlyAndAnswersTheSafeButton)
{
    // Declared outside the inner block so that the report made when ScriptedUi is destroyed, about
    // the leftover answer, is still collected.
    CollectUnexpected collect;
    {
        ScriptedUi ui;
        // With nothing queued, each question is reported and returns a fallback: Cancel from
        // Ok|Cancel, No from the default Yes|No. With the queued Retry missing from Yes|No, the
        // third question is also reported and returns its given default Yes.
        EXPECT_EQ(ui.question("Cancellare?", UiButton::Ok | UiButton::Cancel), UiButton::Cancel);
        EXPECT_EQ(ui.question("Procedere?"), UiButton::No);
        ui.answer(UiButton::Retry);
        EXPECT_EQ(ui.question("Salvare?", UiButton::Yes | UiButton::No, QString(), UiButton::Yes), UiButton::Yes);
        EXPECT_EQ(ui.unexpected().size(), 3);
        QString value = "prima";
        // An unscripted input returns false and leaves the value as it was. An unscripted dialog
        // is rejected and an unscripted file choice is empty, and each of the three adds one
        // report.
        EXPECT_FALSE(ui.inputQuery("Titolo", "Valore", value));
        EXPECT_EQ(value, "prima");
        QDialog dialog;
        dialog.setObjectName("dlgProva");
        EXPECT_EQ(ui.execDialog(dialog), QDialog::Rejected);
        EXPECT_TRUE(ui.openFileName("Apri archivio", "/tmp", "*.gdb").isEmpty());
        EXPECT_EQ(ui.unexpected().size(), 6);
        ui.answer(UiButton::Ok); // never used
    }
    ASSERT_EQ(collect.reports.size(), 7);
    EXPECT_TRUE(collect.reports[0].contains("Cancellare?"));
    // Reports name what was asked; a dialog is named by its object name.
    EXPECT_TRUE(collect.reports[4].contains("dlgProva"));
    // The answer still queued when ScriptedUi is destroyed gives the seventh report.
    EXPECT_TRUE(collect.reports[6].contains("never used"));
}

TEST(ScriptedUi, InputsFilesAndDialogsComeFromTheScriptInOrder)
{
    ScriptedUi ui;
    // std::nullopt scripts a cancelled input, for which inputBox returns the default text it was
    // passed. An empty QString scripts a cancelled file choice.
    ui.answerInput(QString("2027"));
    ui.answerInput(std::nullopt);
    ui.answerFile("/tmp/a.gdb");
    ui.answerFile(QString());
    // A dialog answer is a function that receives the dialog, so it can check which one is shown,
    // and whose return value becomes the exec result.
    ui.answerDialog([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "dlgErroreConnessione");
        return int(QDialog::Accepted);
    });

    EXPECT_EQ(UiServices::instance().inputBox("Anno", "Nuovo anno", "2026"), "2027");
    EXPECT_EQ(UiServices::instance().inputBox("Anno", "Nuovo anno", "2026"), "2026");
    EXPECT_EQ(UiServices::instance().openFileName("Apri", "/tmp", "Archivi (*.gdb)"), "/tmp/a.gdb");
    EXPECT_EQ(UiServices::instance().saveFileName("Salva", "copia.gbk", "*.gbk"), "");
    QDialog dialog;
    dialog.setObjectName("dlgErroreConnessione");
    EXPECT_EQ(UiServices::instance().execDialog(dialog), QDialog::Accepted);

    // Each call is logged in order with its kind and a detail: the prompt for an input, the object
    // name for a dialog.
    ASSERT_EQ(ui.requests().size(), 5);
    EXPECT_EQ(ui.requests()[0].kind, ScriptedUi::Request::Input);
    EXPECT_EQ(ui.requests()[0].detail, "Nuovo anno");
    EXPECT_EQ(ui.requests()[3].kind, ScriptedUi::Request::SaveFile);
    EXPECT_EQ(ui.requests()[4].detail, "dlgErroreConnessione");
}

TEST(ScriptedUi, RestoresThePreviousServicesWhenDestroyed)
{
    // Whatever instance is current before the guards is what must be current after both are gone.
    UiServices* desktop = &UiServices::instance();
    {
        ScriptedUi outer;
        {
            ScriptedUi inner;
            EXPECT_EQ(&UiServices::instance(), &inner);
        }
        EXPECT_EQ(&UiServices::instance(), &outer);
    }
    EXPECT_EQ(&UiServices::instance(), desktop);
}

TEST(UiServices, ShellGetsOnlySafeUrls)
{
    QTemporaryDir tmp;
    ScriptedUi ui;
    struct Case {
        const char* address;
        const char* url; // nullptr: refused
    };
    // Only http and https addresses are opened. A bare host gets http, surrounding spaces are
    // trimmed, and scheme and host are lowercased. file, javascript and ftp schemes and empty text
    // return false and add nothing to openedUrls.
    const Case web[] = {
        {"www.quorvata.it", "http://www.quorvata.it"},
        {" https://esempio.it/pagina?a=1 ", "https://esempio.it/pagina?a=1"},
        {"HTTP://ESEMPIO.IT", "http://esempio.it"},
        {"file:///etc/passwd", nullptr},
        {"javascript://alert(1)", nullptr},
        {"ftp://esempio.it", nullptr},
        {"", nullptr},
    };
    for (const Case& c : web) {
        const qsizetype before = ui.openedUrls().size();
        EXPECT_EQ(ui.openWebAddress(c.address), c.url != nullptr) << c.address;
        if (c.url)
            EXPECT_EQ(ui.openedUrls().last().toString(), c.url) << c.address;
        else
            EXPECT_EQ(ui.openedUrls().size(), before) << c.address;
    }

    EXPECT_TRUE(ui.sendMail("medico@studio.it"));
    EXPECT_EQ(ui.openedUrls().last().toString(QUrl::FullyEncoded), "mailto:medico@studio.it");
    // The query characters are percent-encoded into the mailto path, so the URL has no query and
    // no attach or body field.
    EXPECT_TRUE(ui.sendMail("a@b.it?attach=/etc/passwd&body=x"));
    const QUrl mail = ui.openedUrls().last();
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_FALSE(mail.hasQuery());
    EXPECT_EQ(mail.toString(QUrl::FullyEncoded), "mailto:a@b.it%3Fattach%3D%2Fetc%2Fpasswd%26body%3Dx");
    EXPECT_FALSE(ui.sendMail("  "));

    // Missing files and folders are refused without adding to openedUrls; an existing folder is
    // opened as a local-file URL.
    const qsizetype before = ui.openedUrls().size();
    EXPECT_FALSE(ui.explore(tmp.filePath("manca")));
    EXPECT_FALSE(ui.openFile(tmp.filePath("manca.rtf")));
    EXPECT_EQ(ui.openedUrls().size(), before);
    EXPECT_TRUE(ui.explore(tmp.path()));
    EXPECT_EQ(ui.openedUrls().last(), QUrl::fromLocalFile(tmp.path()));
}

TEST(UiServices, AnOpenTheDesktopRefusesIsSaidWithWhatWasToBeOpened)
{
    QTemporaryDir tmp;
    const QString documento = tmp.filePath("Relazione sanitaria.rtf");
    QFile(documento).open(QIODevice::WriteOnly);
    struct Case {
        const char* name;
        bool desktopOpens;
        std::function<bool(UiServices&)> open;
        QString message; // empty: none
    };
    const QString manca = tmp.filePath("manca");
    // A case succeeds exactly when no message is expected. A missing file or folder gives its
    // error even though the simulated desktop would accept the open.
    const Case cases[] = {
        {"document", true, [&](UiServices& ui) { return ui.openFile(documento); }, {}},
        {"document refused", false, [&](UiServices& ui) { return ui.openFile(documento); },
         "Impossibile aprire il file:\n\n" + documento},
        {"missing document", true, [&](UiServices& ui) { return ui.openFile(manca); }, "Impossibile aprire il file:\n\n" + manca},
        {"folder refused", false, [&](UiServices& ui) { return ui.explore(tmp.path()); },
         "Impossibile aprire la cartella:\n\n" + tmp.path()},
        {"missing folder", true, [&](UiServices& ui) { return ui.explore(manca); }, "Impossibile aprire la cartella:\n\n" + manca},
        {"web address refused", false, [](UiServices& ui) { return ui.openWebAddress("www.quorvata.it"); },
         "Impossibile aprire l'indirizzo:\n\nwww.quorvata.it"},
        {"mail refused", false, [](UiServices& ui) { return ui.sendMail("medico@studio.it"); },
         "Impossibile inviare il messaggio all'indirizzo:\n\nmedico@studio.it"},
    };
    for (const Case& c : cases) {
        // The trace adds the case name to failures in this iteration. A fresh ScriptedUi per case
        // keeps one case's messages out of the next.
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        ui.setOpenUrlResult(c.desktopOpens);
        EXPECT_EQ(c.open(ui), c.message.isEmpty());
        EXPECT_EQ(ui.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (!c.message.isEmpty()) {
            EXPECT_EQ(ui.messages().constFirst().kind, MessageKind::Error);
        }
    }
}

TEST(UiServices, HourglassGuardNestsAndBeepsAreCounted)
{
    ScriptedUi ui;
    {
        // Each Hourglass raises the depth of the current UiServices while it lives and lowers it
        // when destroyed; hourglassShown reaches 2 after the two guards.
        Hourglass outer;
        {
            Hourglass inner;
            EXPECT_EQ(ui.hourglassDepth(), 2);
        }
        EXPECT_EQ(ui.hourglassDepth(), 1);
    }
    EXPECT_EQ(ui.hourglassDepth(), 0);
    EXPECT_EQ(ui.hourglassShown(), 2);
    UiServices::instance().beep();
    EXPECT_EQ(ui.beeps(), 1);
}

} // namespace

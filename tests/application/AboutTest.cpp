/*
 * These tests cover the start-up splash. Avvia drives one run of TfrmAbout::MostraAvvio through
 * ScriptedUi's dialog handler, stepping the fade and close timers by hand, and returns the text
 * the log memo held once the start-up work had run. Each test first points the program folder at a
 * temporary directory holding files/NEW.GBK, copied from the file named by QV_NEW_GBK. It then
 * compares the log and the files left in that folder with what a good or a cut-short initial
 * archive should give. Both tests skip when that file has not been built.
 */
#include "About.h"
#include "FakeSystemProbe.h"
#include "TestArchive.h"
#include "core/Paths.h"
#include "core/ScriptedUi.h"
#include "core/Vcl.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The log of a start that makes the archive. The GBAK line reads ERRORE here even though creation
// and connection both report OK.
const QString AvvioRiuscito = QStringLiteral("Verifica esecuzione gestore archivi...OK\n"
                                             "Verifica esistenza GBAK...ERRORE\n"
                                             "Controllo archivio...\n"
                                             "Creazione archivio iniziale in corso...OK\n"
                                             "Verifica connessione archivio...OK");

// One start of the program on the folder: the splash fades in, runs the four actions, and fades
// out. Its log.
QString Avvia(ScriptedUi& ui)
{
    QString testo;
    bool driven = false;
    // The handler runs in place of the modal loop. What it returns is taken as the dialog's
    // result, which MostraAvvio must hand back as Accepted.
    ui.answerDialog([&](QDialog& dialog) {
        auto& splash = dynamic_cast<TfrmAbout&>(dialog);
        // The global frmAbout pointer must stay null while the splash is up.
        EXPECT_EQ(frmAbout, nullptr); // shown from a local reference
        QTimer* fade = splash.findChild<QTimer*>(QStringLiteral("TimerTrasparenza"));
        QTimer* closing = splash.findChild<QTimer*>(QStringLiteral("TimerChiusura"));
        // A one-day interval keeps both timers from firing during the test, so every step comes
        // only from the direct calls below and the step counts stay exact.
        fade->setInterval(24 * 3600 * 1000);
        closing->setInterval(24 * 3600 * 1000);
        auto* bar = splash.findChild<QProgressBar*>(QStringLiteral("ProgrBar"));
        EXPECT_EQ(bar->maximum(), 4);
        EXPECT_FALSE(splash.pnlProgress->isHidden());

        splash.show();
        // Sixteen fade steps must leave the closing timer idle. The seventeenth completes the
        // fade-in, runs the work, fills the bar to its maximum of 4 and starts the closing timer.
        for (int i = 0; i < 16; ++i)
            splash.TimerTrasparenzaTimer();
        EXPECT_FALSE(closing->isActive());
        splash.TimerTrasparenzaTimer(); // faded in: the start-up work runs
        // The log is read here, after the work and before the closing steps.
        testo = splash.findChild<QPlainTextEdit*>(QStringLiteral("MemoLog"))->toPlainText();
        EXPECT_EQ(bar->value(), 4);
        EXPECT_TRUE(closing->isActive());

        splash.TimerChiusuraTimer();
        // After one closing tick, nine more fade steps must leave the splash hidden.
        for (int i = 0; i < 9; ++i)
            splash.TimerTrasparenzaTimer();
        EXPECT_FALSE(splash.isVisible());
        driven = true;
        return splash.result();
    });
    EXPECT_EQ(TfrmAbout::MostraAvvio(), QDialog::Accepted);
    // Without this check, a handler that never ran would go unnoticed, and the empty log would
    // only show up as a string mismatch.
    EXPECT_TRUE(driven);
    return testo;
}

// The first start of the program.
TEST(About, FirstStartRunsTheFourActionsAndCloses)
{
    if (!TestArchive::newGbkAvailable())
        GTEST_SKIP() << "files/NEW.GBK has not been built";
    QTemporaryDir dir;
    Paths::setProgramDir(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("files")));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QV_NEW_GBK"), dir.filePath(QStringLiteral("files/NEW.GBK"))));
    FakeSystemProbe probe;
    probe.embedded = true;
    ScriptedUi ui;
    EXPECT_EQ(Avvia(ui), AvvioRiuscito);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("ARCHIVIO.GDB"))));
    // A clean first start shows no message box.
    EXPECT_TRUE(ui.messages().isEmpty());
}

// An initial archive cut short makes no archive, wherever it is cut: the start says so, leaves no
// file, and the next start with a whole one makes it.
TEST(About, AnInitialArchiveCutShortMakesNoneAndTheNextStartMakesIt)
{
    if (!TestArchive::newGbkAvailable())
        GTEST_SKIP() << "files/NEW.GBK has not been built";
    QFile intera(qEnvironmentVariable("QV_NEW_GBK"));
    ASSERT_TRUE(intera.open(QIODevice::ReadOnly));
    const QByteArray copia = intera.readAll();
    QTemporaryDir dir;
    Paths::setProgramDir(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("files")));
    QFile iniziale(dir.filePath(QStringLiteral("files/NEW.GBK")));
    FakeSystemProbe probe;
    probe.embedded = true;
    ScriptedUi ui;
    // The same folder and ui serve all three starts, so a cut-short start must leave nothing
    // behind for the whole file to succeed afterwards. For a 1000-byte copy, 0.4 writes 400 bytes,
    // 0.999 writes 999 and 1.0 writes all 1000.
    for (const double parte : {0.4, 0.999, 1.0}) {
        SCOPED_TRACE(parte);
        ASSERT_TRUE(iniziale.open(QIODevice::WriteOnly | QIODevice::Truncate));
        iniziale.write(copia.left(qsizetype(copia.size() * parte)));
        iniziale.close();
        if (parte < 1) {
            EXPECT_EQ(Avvia(ui), QStringLiteral("Verifica esecuzione gestore archivi...OK\n"
                                                "Verifica esistenza GBAK...ERRORE\n"
                                                "Controllo archivio...\n"
                                                "Creazione archivio iniziale in corso...ERRORE\n"
                                                "Verifica connessione archivio...ERRORE"));
            // entryList(QDir::Files) lists only plain files, so the files subfolder is ignored. An
            // empty list means no archive was left.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
        } else {
            EXPECT_EQ(Avvia(ui), AvvioRiuscito);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ARCHIVIO.GDB"});
        }
    }
    EXPECT_TRUE(ui.messages().isEmpty());
}

} // namespace

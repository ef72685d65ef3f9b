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

// The first start of the program: the splash fades in, runs the four actions, and fades out.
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

    bool driven = false;
    ui.answerDialog([&](QDialog& dialog) {
        auto& splash = dynamic_cast<TfrmAbout&>(dialog);
        EXPECT_EQ(frmAbout, nullptr); // shown from a local reference
        QTimer* fade = splash.findChild<QTimer*>(QStringLiteral("TimerTrasparenza"));
        QTimer* closing = splash.findChild<QTimer*>(QStringLiteral("TimerChiusura"));
        fade->setInterval(24 * 3600 * 1000);
        closing->setInterval(24 * 3600 * 1000);
        auto* bar = splash.findChild<QProgressBar*>(QStringLiteral("ProgrBar"));
        EXPECT_EQ(bar->maximum(), 4);
        EXPECT_FALSE(splash.pnlProgress->isHidden());

        splash.show();
        for (int i = 0; i < 16; ++i)
            splash.TimerTrasparenzaTimer();
        EXPECT_FALSE(closing->isActive());
        splash.TimerTrasparenzaTimer(); // faded in: the start-up work runs
        EXPECT_EQ(splash.findChild<QPlainTextEdit*>(QStringLiteral("MemoLog"))->toPlainText(),
                  QStringLiteral("Verifica esecuzione gestore archivi...OK\n"
                                 "Verifica esistenza GBAK...ERRORE\n"
                                 "Controllo archivio...\n"
                                 "Creazione archivio iniziale in corso...OK\n"
                                 "Verifica connessione archivio...OK"));
        EXPECT_EQ(bar->value(), 4);
        EXPECT_TRUE(closing->isActive());

        splash.TimerChiusuraTimer();
        for (int i = 0; i < 9; ++i)
            splash.TimerTrasparenzaTimer();
        EXPECT_FALSE(splash.isVisible());
        driven = true;
        return splash.result();
    });
    EXPECT_EQ(TfrmAbout::MostraAvvio(), QDialog::Accepted);
    EXPECT_TRUE(driven);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("ARCHIVIO.GDB"))));
    EXPECT_TRUE(ui.messages().isEmpty());
}

} // namespace

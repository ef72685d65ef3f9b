/*
 * Starts the built program as its own process in a temporary folder that holds only files/NEW.GBK,
 * waits for it to report the connection, then attaches to the archive it made through the Firebird
 * classes and checks that the version line it logged matches the VERSIONE row.
 */
#include "RunningProgram.h"
#include "TestArchive.h"
#include "db/fb/Database.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Startup, FirstStartMakesTheArchiveFromTheInitialOneAndOpensIt)
{
    if (!TestArchive::newGbkAvailable())
        GTEST_SKIP() << "files/NEW.GBK has not been built";
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("files")));
    // The initial archive is copied from the path in the QV_NEW_GBK environment variable.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QV_NEW_GBK"), folder.filePath(QStringLiteral("files/NEW.GBK"))));

    const QString archive = folder.filePath(QStringLiteral("ARCHIVIO.GDB"));
    QString output;
    {
        // The program runs inside this block, and its output is saved and the process terminated,
        // expecting exit code 0, before the test attaches to the archive.
        RunningProgram program(folder.path(), QStringLiteral("offscreen"));
        ASSERT_TRUE(program.process().waitForStarted());
        // The splash makes the archive; the main window logs the version it puts into its status
        // bar once connected.
        const bool connected = program.waitForOutput(QStringLiteral("Versione archivio: "), 60000);
        EXPECT_TRUE(connected) << program.output().toStdString();
        EXPECT_TRUE(QFileInfo::exists(archive));
        EXPECT_EQ(program.terminate(), 0) << program.output().toStdString();
        output = program.output();
    }

    fb::ConnectionParams params;
    params.database = archive;
    fb::Database db;
    db.attach(params);
    fb::Transaction tr(db);
    fb::Statement version(tr, QStringLiteral("SELECT MAJOR, MINOR, DATA FROM VERSIONE"));
    version.execute();
    ASSERT_TRUE(version.fetch());
    // Rebuilds the logged text from the row: major, minor, and the date as dd/MM/yyyy.
    const QString shown = QStringLiteral("Versione archivio: %1.%2 - %3")
                              .arg(version.value(0).toInt())
                              .arg(version.value(1).toInt())
                              .arg(version.value(2).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(output.contains(shown)) << output.toStdString();
    // VERSIONE must hold a single row.
    EXPECT_FALSE(version.fetch());
}

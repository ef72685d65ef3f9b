#include "TestArchive.h"
#include "db/fb/Database.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QString programPath()
{
    const QFileInfo newGbk(qEnvironmentVariable("QV_NEW_GBK"));
    return newGbk.dir().absoluteFilePath(QStringLiteral("../quorvata"));
}

// Starts the real program offscreen on a program folder and waits for its archive file.
class RunningProgram {
public:
    explicit RunningProgram(const QString& folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(programPath(), {QStringLiteral("--dir"), folder});
    }
    ~RunningProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QProcess& process() { return m_process; }
    // SIGTERM must end it the ordinary way.
    int terminate()
    {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        return m_process.waitForFinished(30000) ? m_process.exitCode() : -1;
    }

private:
    QProcess m_process;
};

} // namespace

TEST(Startup, FirstStartMakesTheArchiveFromTheInitialOneAndOpensIt)
{
    if (!TestArchive::newGbkAvailable())
        GTEST_SKIP() << "files/NEW.GBK has not been built";
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("files")));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QV_NEW_GBK"), folder.filePath(QStringLiteral("files/NEW.GBK"))));

    const QString archive = folder.filePath(QStringLiteral("ARCHIVIO.GDB"));
    QString output;
    {
        RunningProgram program(folder.path());
        ASSERT_TRUE(program.process().waitForStarted());
        // The splash makes the archive; the main window logs the version it puts into its status
        // bar once connected.
        const bool connected = QTest::qWaitFor(
            [&] {
                output += QString::fromUtf8(program.process().readAll());
                return output.contains(QLatin1String("Versione archivio: "));
            },
            60000);
        EXPECT_TRUE(connected) << output.toStdString();
        EXPECT_TRUE(QFileInfo::exists(archive));
        EXPECT_EQ(program.terminate(), 0) << program.process().readAll().toStdString();
    }

    fb::ConnectionParams params;
    params.database = archive;
    fb::Database db;
    db.attach(params);
    fb::Transaction tr(db);
    fb::Statement version(tr, QStringLiteral("SELECT MAJOR, MINOR, DATA FROM VERSIONE"));
    version.execute();
    ASSERT_TRUE(version.fetch());
    const QString shown = QStringLiteral("Versione archivio: %1.%2 - %3")
                              .arg(version.value(0).toInt())
                              .arg(version.value(1).toInt())
                              .arg(version.value(2).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(output.contains(shown)) << output.toStdString();
    EXPECT_FALSE(version.fetch());
}

#include "QtPrinters.h"
#include "TestArchive.h"

#include "db/fb/Database.h"
#include "db/fb/Error.h"
#include "db/fb/Service.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

int countRows(fb::Database& database, const QString& table)
{
    fb::Transaction transaction(database);
    fb::Statement query(transaction, "SELECT COUNT(*) FROM " + table);
    query.execute();
    query.fetch();
    return query.value(0).toInt();
}

class FbService : public ::testing::Test {
protected:
    void SetUp() override
    {
        archive.run({"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))",
                     "INSERT INTO T VALUES (1, 'Łódź')", "INSERT INTO T VALUES (2, '北京')"});
    }

    QString file(const char* name) const { return archive.folder() + QLatin1Char('/') + QLatin1String(name); }

    TestArchive archive;
    fb::Service service{fb::ServiceParams{}};
};

TEST_F(FbService, BackupThenRestoreKeepsTheData)
{
    QStringList lines;
    // The archive stays attached: the embedded engine of this process serves the service too.
    service.backup(archive.path(), file("COPY.GBK"), {}, [&](const QString& line) { lines << line; });
    EXPECT_GT(lines.size(), 5);
    EXPECT_TRUE(lines.join('\n').contains("T"));

    service.restore(file("COPY.GBK"), file("RESTORED.GDB"), {false, 16384});
    fb::ConnectionParams params;
    params.database = file("RESTORED.GDB");
    fb::Database restored;
    restored.attach(params);
    EXPECT_EQ(restored.pageSize(), 16384);
    fb::Transaction transaction(restored);
    fb::Statement names(transaction, "SELECT NAME FROM T ORDER BY ID");
    names.execute();
    ASSERT_TRUE(names.fetch());
    EXPECT_EQ(names.value(0).toString(), QStringLiteral("Łódź"));
    ASSERT_TRUE(names.fetch());
    EXPECT_EQ(names.value(0).toString(), QStringLiteral("北京"));
}

TEST_F(FbService, MetadataOnlyBackupRestoresEmptyTables)
{
    fb::BackupOptions options;
    options.metadataOnly = true;
    service.backup(archive.path(), file("META.GBK"), options);
    service.restore(file("META.GBK"), file("META.GDB"));
    fb::ConnectionParams params;
    params.database = file("META.GDB");
    fb::Database database;
    database.attach(params);
    EXPECT_EQ(countRows(database, "T"), 0);
}

TEST_F(FbService, RestoreCreateRefusesAnExistingFileAndReplaceOverwritesIt)
{
    service.backup(archive.path(), file("COPY.GBK"));
    service.restore(file("COPY.GBK"), file("TARGET.GDB"));
    EXPECT_THROW(service.restore(file("COPY.GBK"), file("TARGET.GDB")), fb::Error);

    archive.run("DELETE FROM T");
    service.backup(archive.path(), file("EMPTY.GBK"));
    fb::RestoreOptions replace;
    replace.replace = true;
    service.restore(file("EMPTY.GBK"), file("TARGET.GDB"), replace);
    fb::ConnectionParams params;
    params.database = file("TARGET.GDB");
    fb::Database database;
    database.attach(params);
    EXPECT_EQ(countRows(database, "T"), 0);
}

TEST_F(FbService, FailureIsWhatTheServiceReportsNotAFile)
{
    // A backup file that is not a backup: the service fails, even though nothing else looks wrong.
    QFile garbage(file("GARBAGE.GBK"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(100000, 'g'));
    garbage.close();
    EXPECT_THROW(service.restore(file("GARBAGE.GBK"), file("FROM_GARBAGE.GDB")), fb::Error);
    EXPECT_THROW(service.restore(file("NONE.GBK"), file("FROM_NONE.GDB")), fb::Error);
    EXPECT_THROW(service.backup(file("NO_SUCH.GDB"), file("NO_SUCH.GBK")), fb::Error);
}

// gbak asks for a next volume where a backup file ends early and, with no answer, stops without an
// error: the half-made database must not pass for a restore. (The last bytes of a backup this small
// may be padding, so none of the cuts is that close to its end.)
TEST_F(FbService, ABackupCutShortNeverRestoresWhereverItIsCut)
{
    service.backup(archive.path(), file("WHOLE.GBK"));
    QFile whole(file("WHOLE.GBK"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    for (const double share : {0.1, 0.4, 0.6, 0.9}) {
        SCOPED_TRACE(share);
        QFile cut(file("CUT.GBK"));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cut.write(bytes.left(qsizetype(bytes.size() * share)));
        cut.close();
        QFile::remove(file("FROM_CUT.GDB"));
        EXPECT_THROW(service.restore(file("CUT.GBK"), file("FROM_CUT.GDB")), fb::Error);
    }
    service.restore(file("WHOLE.GBK"), file("FROM_WHOLE.GDB"));
}

TEST_F(FbService, ATaskThatAsksForInputIsStoppedAndFails)
{
    // "stdin" as the backup: the task waits for the backup on its standard input.
    EXPECT_THROW(service.restore(QStringLiteral("stdin"), file("FROM_STDIN.GDB")), fb::Error);
}

TEST(FbNewGbk, RestoresTheInitialArchive)
{
    if (!TestArchive::newGbkAvailable())
        GTEST_SKIP() << "QV_NEW_GBK is not built";
    TestArchive archive(TestArchive::Source::NewGbk);
    EXPECT_TRUE(archive.database().isAttached());
    EXPECT_EQ(archive.database().pageSize(), 8192);
    EXPECT_EQ(QFileInfo(archive.database().fileName()).fileName(), "TEST.GDB");
    const auto users = archive.database().attachedUsers();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_TRUE(users.front().isCurrent);
    EXPECT_EQ(users.front().user, "SYSDBA");
}

} // namespace

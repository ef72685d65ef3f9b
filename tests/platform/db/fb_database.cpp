/*
 * Tests fb::Database against a TestArchive file: its page size, file name, local location and
 * empty password, the attachment list when a second Database joins, refusal to attach one object
 * twice, detaching over an open transaction, reattaching through the archive, and forced writes
 * being off. Each test builds its own TestArchive, which holds the attached database and hands out
 * its transaction. The NewGbk source is skipped when TestArchive::newGbkAvailable() reports it
 * absent.
 */
#include "QtPrinters.h"
#include "TestArchive.h"

#include "db/fb/Database.h"
#include "db/fb/Error.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(FbDatabase, DescribesItselfAndListsEveryAttachment)
{
    TestArchive archive;
    fb::Database& database = archive.database();
    EXPECT_EQ(database.pageSize(), 8192);
    // Canonical paths are compared so that symlinks or relative parts in either spelling of the
    // same file do not fail the check.
    EXPECT_EQ(QFileInfo(database.fileName()).canonicalFilePath(), QFileInfo(archive.path()).canonicalFilePath());
    EXPECT_TRUE(database.location().isLocal());
    EXPECT_TRUE(database.params().password.isEmpty());

    fb::Database second;
    // A separate Database object attached with the archive's params makes a second attachment from
    // the same process.
    second.attach(archive.params());
    const std::vector<fb::AttachedUser> users = database.attachedUsers();
    ASSERT_EQ(users.size(), 2u) << "the same process may attach twice";
    // Both entries are SYSDBA, and only one of them is flagged isCurrent.
    EXPECT_EQ(std::count_if(users.begin(), users.end(), [](const fb::AttachedUser& u) { return u.isCurrent; }), 1);
    for (const fb::AttachedUser& user : users)
        EXPECT_EQ(user.user, "SYSDBA");
    second.detach();
    EXPECT_FALSE(second.isAttached());
    EXPECT_NO_THROW(second.detach()) << "detaching twice does nothing";
    // Once the second object detaches, only the archive's own attachment is listed.
    EXPECT_EQ(database.attachedUsers().size(), 1u);
}

TEST(FbDatabase, AttachTwiceIsRefusedAndDetachWithAnActiveTransactionReportsIt)
{
    TestArchive archive;
    fb::Database& database = archive.database();
    // The archive's database is already attached, so attaching the same object again throws.
    EXPECT_THROW(database.attach(archive.params()), fb::Error);
    fb::Transaction transaction(database);
    transaction.start();
    try {
        database.detach();
        ADD_FAILURE() << "detached over an active transaction";
    } catch (const fb::Error& error) {
        EXPECT_TRUE(error.hasCode(335544357)) << error.what(); // open transactions
    }
    // The engine closes the connection anyway: the transaction's work is lost, never committed.
    EXPECT_FALSE(database.isAttached());
    EXPECT_THROW(transaction.commit(), fb::Error);
    // The same object attaches again after the forced detach, and it is the only attachment.
    database.attach(archive.params());
    EXPECT_EQ(database.attachedUsers().size(), 1u);
}

TEST(FbDatabase, TestArchiveReattachesToTheSameFile)
{
    TestArchive archive;
    archive.run({"CREATE TABLE T (ID INTEGER)", "INSERT INTO T VALUES (7)"});
    // The row is only readable after reattaching if run committed it to the file.
    archive.detach();
    archive.attach();
    fb::Statement query(archive.transaction(), "SELECT ID FROM T");
    query.execute();
    ASSERT_TRUE(query.fetch());
    EXPECT_EQ(query.value(0).toInt(), 7);
}

TEST(FbDatabase, TestArchivesRunWithoutForcedWrites)
{
    for (const TestArchive::Source source : {TestArchive::Source::Empty, TestArchive::Source::NewGbk}) {
        if (source == TestArchive::Source::NewGbk && !TestArchive::newGbkAvailable())
            continue;
        TestArchive archive(source);
        // MON$DATABASE holds a single row, so one fetch reads the forced-writes flag.
        fb::Statement query(archive.transaction(), "SELECT MON$FORCED_WRITES FROM MON$DATABASE");
        query.execute();
        ASSERT_TRUE(query.fetch());
        EXPECT_EQ(query.value(0).toInt(), 0) << "source " << int(source);
    }
}

} // namespace

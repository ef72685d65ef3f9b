/*
 * Tests fb::Transaction isolation, read-only and no-wait modes, savepoints and retaining commits.
 * It also covers commit, rollback and start on an inactive or detached transaction, statements
 * whose cursor outlives their transaction, and TransactionGuard. SetUp creates table T, and count
 * and insert each run one statement in the transaction given. A transaction here that was never
 * started begins with its first statement, as the first test's writer shows. collectWarnings
 * gathers Qt messages into g_warnings so one test can require that none are logged.
 */
#include "QtPrinters.h"
#include "TestArchive.h"

#include "db/fb/Database.h"
#include "db/fb/Error.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList g_warnings;

// Messages of QtWarningMsg type or later in the QtMsgType order are kept, and the rest are
// dropped.
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type >= QtWarningMsg)
        g_warnings << message;
}

class FbTransaction : public ::testing::Test {
protected:
    void SetUp() override { archive.run("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))"); }

    // Row count of T as the transaction sees it.
    int count(fb::Transaction& transaction)
    {
        fb::Statement query(transaction, "SELECT COUNT(*) FROM T");
        query.execute();
        query.fetch();
        return query.value(0).toInt();
    }

    void insert(fb::Transaction& transaction, int id)
    {
        fb::Statement statement(transaction, "INSERT INTO T (ID, NAME) VALUES (:ID, 'x')");
        statement.setParam("ID", id);
        statement.execute();
    }

    TestArchive archive;
};

// Both transactions share one attachment, and neither is started by hand.
TEST_F(FbTransaction, ReadCommittedSeesOtherTransactionsCommitsOnOneAttachment)
{
    fb::Transaction writer(archive.database());
    fb::Transaction reader(archive.database());
    insert(writer, 1);
    EXPECT_EQ(count(writer), 1);
    EXPECT_EQ(count(reader), 0) << "uncommitted rows are not visible";
    // commitRetaining publishes row 1 but keeps writer active. Row 2 is then rolled back, so
    // reader still counts 1.
    writer.commitRetaining();
    EXPECT_TRUE(writer.isActive());
    EXPECT_EQ(count(reader), 1) << "read committed sees the commit without restarting";
    insert(writer, 2);
    writer.rollback();
    EXPECT_FALSE(writer.isActive());
    EXPECT_EQ(count(reader), 1);
}

TEST_F(FbTransaction, SnapshotKeepsItsView)
{
    // The snapshot is started before the writer commits, so its view is fixed while T is still
    // empty. After the snapshot commits, count starts it afresh and it sees row 1.
    fb::Transaction snapshot(archive.database(), {fb::TransactionOptions::Isolation::Snapshot, true, 0});
    snapshot.start();
    fb::Transaction writer(archive.database());
    insert(writer, 1);
    writer.commit();
    EXPECT_EQ(count(snapshot), 0);
    snapshot.commit();
    EXPECT_EQ(count(snapshot), 1);
}

TEST_F(FbTransaction, ReadOnlyRefusesWrites)
{
    fb::Transaction readOnly(archive.database(), {fb::TransactionOptions::Isolation::ReadCommitted, true, 0});
    // The insert throws in a transaction built with these options.
    EXPECT_THROW(insert(readOnly, 1), fb::Error);
}

TEST_F(FbTransaction, SavepointRollbackUndoesOnlyLaterWork)
{
    fb::Transaction& t = archive.transaction();
    insert(t, 1);
    t.savepoint("TARGET_1");
    insert(t, 2);
    insert(t, 3);
    // Rows 2 and 3 are undone and row 1 stays. Row 4 is added later, so the committed table holds
    // 2 rows.
    t.rollbackToSavepoint("TARGET_1");
    EXPECT_EQ(count(t), 1);
    insert(t, 4);
    t.releaseSavepoint("TARGET_1");
    EXPECT_THROW(t.rollbackToSavepoint("TARGET_1"), fb::Error) << "a released savepoint is gone";
    t.commit();
    fb::Transaction other(archive.database());
    EXPECT_EQ(count(other), 2);
}

TEST_F(FbTransaction, CommitAndRollbackDoNothingWhenInactive)
{
    fb::Transaction t(archive.database());
    // Ending a transaction that never started does nothing and does not throw, but starting an
    // active one does throw.
    EXPECT_NO_THROW(t.commit());
    EXPECT_NO_THROW(t.rollback());
    EXPECT_NO_THROW(t.commitRetaining());
    EXPECT_NO_THROW(t.rollbackRetaining());
    t.start();
    EXPECT_THROW(t.start(), fb::Error);
}

// What an attachment lost and not made again leaves: the data sets tell the user the connection is
// interrupted, in Italian, and attach again at their next command.
TEST_F(FbTransaction, AStartWithoutAnAttachmentIsALostConnection)
{
    // This Database never attaches, so starting a transaction on it is reported as a lost
    // connection.
    fb::Database detached;
    fb::Transaction t(detached);
    try {
        t.start();
        ADD_FAILURE() << "started without an attachment";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.what();
    }
}

// The engine closes a transaction's cursors when it ends: a statement left open past the end is
// released without asking the engine to close it again (which fails and is logged), and runs again.
TEST_F(FbTransaction, ACursorOpenAtItsTransactionsEndIsReleasedQuietly)
{
    archive.run("INSERT INTO T (ID, NAME) VALUES (1, 'a')");
    archive.run("INSERT INTO T (ID, NAME) VALUES (2, 'b')");
    // The same sequence runs once ending with commit and once ending with rollback.
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        g_warnings.clear();
        // The collecting handler is installed for each round and the previous one is restored
        // before g_warnings is compared.
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        fb::Transaction t(archive.database());
        {
            fb::Statement rows(t, "SELECT ID FROM T ORDER BY ID");
            rows.execute();
            ASSERT_TRUE(rows.fetch());
            commit ? t.commit() : t.rollback();
            // The statement still counts itself open after its transaction ends, until close()
            // releases it without a logged failure.
            EXPECT_TRUE(rows.isOpen());
            rows.close();
            EXPECT_FALSE(rows.isOpen());
            // Executing again restarts t and reads from row 1.
            rows.execute();
            ASSERT_TRUE(rows.fetch());
            EXPECT_EQ(rows.value(0).toInt(), 1);
            commit ? t.commit() : t.rollback();
        } // destroyed with its cursor open past the end
        // Retaining keeps the cursor, which is then closed by the engine as usual.
        fb::Statement kept(t, "SELECT ID FROM T ORDER BY ID");
        kept.execute();
        ASSERT_TRUE(kept.fetch());
        // A retaining commit keeps the cursor, so the next fetch gives row 2.
        t.commitRetaining();
        ASSERT_TRUE(kept.fetch());
        EXPECT_EQ(kept.value(0).toInt(), 2);
        kept.close();
        t.commit();
        qInstallMessageHandler(previous);
        // An empty list means neither the explicit close nor the destroyed statement logged
        // anything.
        EXPECT_EQ(g_warnings, QStringList());
    }
}

TEST_F(FbTransaction, GuardRollsBackUnlessCommitted)
{
    fb::Transaction t(archive.database());
    try {
        // The second insert of ID 1 throws before guard.commit(), so the guard leaves without
        // committing and row 1 is rolled back as well.
        fb::TransactionGuard guard(t);
        insert(t, 1);
        insert(t, 1); // duplicate key: the unit of work fails
        guard.commit();
    } catch (const fb::Error& error) {
        EXPECT_TRUE(error.isDuplicateKey());
    }
    EXPECT_FALSE(t.isActive());
    // count restarts t, and the rollback leaves T empty.
    EXPECT_EQ(count(t), 0);
    {
        fb::TransactionGuard guard(t);
        insert(t, 2);
        guard.commit();
    }
    EXPECT_EQ(count(t), 1);
}

TEST_F(FbTransaction, LockConflictIsReportedAtOnceWithoutWait)
{
    archive.run("INSERT INTO T VALUES (1, 'a')");
    fb::Transaction first(archive.database());
    // second is built with these options and is expected to hit first's uncommitted update on row
    // 1 and fail at once instead of waiting.
    fb::Transaction second(archive.database(), {fb::TransactionOptions::Isolation::ReadCommitted, false, 0});
    fb::Statement update1(first, "UPDATE T SET NAME = 'b' WHERE ID = 1");
    update1.execute();
    fb::Statement update2(second, "UPDATE T SET NAME = 'c' WHERE ID = 1");
    try {
        update2.execute();
        FAIL() << "the second update must meet the lock";
    } catch (const fb::Error& error) {
        EXPECT_TRUE(error.hasCode(335544451)) << error.what(); // update conflicts with concurrent update
    }
}

} // namespace

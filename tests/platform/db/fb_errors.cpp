/*
 * Checks how fb::Error classifies failures. SetUp builds a parent and child schema with a primary
 * key, a unique index, a foreign key, a custom exception, and a procedure that raises it, plus one
 * parent row with ID 1 and CODE 'A' and one child row that references it. errorOf runs one
 * statement in a fresh transaction and returns the Error it throws. The tests check codes, the
 * classification predicates, message lines and exception text, and a separate test attaches to
 * missing, junk and empty files.
 */
#include "QtPrinters.h"
#include "TestArchive.h"

#include "db/fb/Database.h"
#include "db/fb/Error.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class FbErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        archive.run({
            "CREATE TABLE PARENT (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(10))",
            "CREATE UNIQUE INDEX PARENT_CODE ON PARENT (CODE)",
            "CREATE TABLE CHILD (ID INTEGER NOT NULL PRIMARY KEY, PARENT_ID INTEGER REFERENCES PARENT (ID))",
            "CREATE EXCEPTION E_RULE 'Regola generica'",
            "CREATE PROCEDURE CHECK_IT (N INTEGER) AS BEGIN "
            "  IF (N = 1) THEN EXCEPTION E_RULE 'La visita è già chiusa'; "
            "  IF (N = 2) THEN EXCEPTION E_RULE; END",
            "INSERT INTO PARENT VALUES (1, 'A')",
            "INSERT INTO CHILD VALUES (1, 1)",
        });
    }

    // The error a statement raises, or a failure when it raises none.
    fb::Error errorOf(const QString& sql)
    {
        // Each call uses a new transaction that is never committed here, so every case starts from
        // the SetUp rows.
        fb::Transaction transaction(archive.database());
        try {
            // The Statement is built inside the try because preparing can already throw, which the
            // syntax-error test relies on.
            fb::Statement statement(transaction, sql);
            statement.execute();
        } catch (const fb::Error& error) {
            return error;
        }
        ADD_FAILURE() << "no error from " << sql.toStdString();
        // An Error made from the text "none" is returned so that the caller's checks still run
        // after the failure is recorded.
        return fb::Error("none");
    }

    TestArchive archive;
};

TEST_F(FbErrors, ConstraintViolationsCarryTheirCodes)
{
    // Examples: (1, 'B') repeats primary key 1, and (2, 'A') repeats the unique CODE 'A'. Deleting
    // parent 1 or changing its ID leaves child 1 pointing at nothing, which is a foreign-key error
    // without a missing reference. A child pointing at parent 99 names a parent that does not
    // exist, so isMissingReference is true.
    const struct {
        const char* sql;
        long code;
        bool duplicate;
        bool foreignKey;
        bool missingReference;
    } cases[] = {
        {"INSERT INTO PARENT VALUES (1, 'B')", fb::Error::PrimaryKeyViolation, true, false, false},
        {"INSERT INTO PARENT VALUES (2, 'A')", fb::Error::UniqueKeyViolation, true, false, false},
        {"DELETE FROM PARENT WHERE ID = 1", fb::Error::ForeignKeyViolation, false, true, false},
        {"UPDATE PARENT SET ID = 5 WHERE ID = 1", fb::Error::ForeignKeyViolation, false, true, false},
        {"INSERT INTO CHILD VALUES (2, 99)", fb::Error::ForeignKeyViolation, false, true, true},
        {"UPDATE CHILD SET PARENT_ID = 99", fb::Error::ForeignKeyViolation, false, true, true},
    };
    for (const auto& c : cases) {
        const fb::Error error = errorOf(c.sql);
        EXPECT_TRUE(error.hasCode(c.code)) << c.sql << ": " << error.what();
        EXPECT_EQ(error.isDuplicateKey(), c.duplicate) << c.sql;
        EXPECT_EQ(error.isForeignKey(), c.foreignKey) << c.sql;
        // isMissingReference tells a child pointing at an absent parent apart from a parent that
        // children still reference; both share ForeignKeyViolation.
        EXPECT_EQ(error.isMissingReference(), c.missingReference) << c.sql << ": " << error.what();
        EXPECT_FALSE(error.isRaisedException());
        EXPECT_LT(error.sqlCode(), 0);
        // Every constraint error gives at least two message lines, and message() is what() decoded
        // as UTF-8.
        EXPECT_GE(error.messageLines().size(), 2) << error.what();
        EXPECT_EQ(error.message(), QString::fromUtf8(error.what()));
    }
}

TEST_F(FbErrors, RaisedExceptionGivesItsOwnText)
{
    // N = 1 raises E_RULE with text written in the procedure, which replaces the exception's own
    // text.
    const fb::Error custom = errorOf("EXECUTE PROCEDURE CHECK_IT(1)");
    EXPECT_TRUE(custom.isRaisedException()) << custom.what();
    EXPECT_EQ(custom.code(), fb::Error::RaisedException);
    EXPECT_EQ(custom.exceptionText(), QStringLiteral("La visita è già chiusa"));
    EXPECT_TRUE(custom.messageLines().contains(QStringLiteral("La visita è già chiusa"))) << custom.what();

    const fb::Error plain = errorOf("EXECUTE PROCEDURE CHECK_IT(2)");
    // N = 2 raises E_RULE without text, so exceptionText falls back to the text given at CREATE
    // EXCEPTION.
    EXPECT_EQ(plain.exceptionText(), QStringLiteral("Regola generica")) << plain.what();

    // An error that is not a raised exception has an empty exceptionText.
    EXPECT_TRUE(errorOf("SELECT * FROM NO_SUCH_TABLE").exceptionText().isEmpty());
}

TEST_F(FbErrors, SyntaxErrorAtPrepare)
{
    // The misspelled keyword fails at prepare, in the Statement constructor inside errorOf, before
    // execute runs.
    const fb::Error error = errorOf("SELEC 1 FROM RDB$DATABASE");
    EXPECT_EQ(error.sqlCode(), -104);
    EXPECT_FALSE(error.codes().empty());
}

TEST(FbAttachErrors, MissingOrCorruptFileGivesTheServersMessage)
{
    // Three bad targets: a file that does not exist, 64 KiB of 'x' bytes, and a zero-length file.
    QTemporaryDir dir;
    const QString corrupt = dir.filePath("CORRUPT.GDB");
    QFile file(corrupt);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64 * 1024, 'x'));
    file.close();
    const QString empty = dir.filePath("EMPTY.GDB");
    // The temporary QFile is destroyed at the end of the statement, which closes it and leaves an
    // empty file behind.
    QFile(empty).open(QIODevice::WriteOnly);

    for (const QString& path : {dir.filePath("MISSING.GDB"), corrupt, empty}) {
        fb::Database database;
        fb::ConnectionParams params;
        params.database = path;
        try {
            database.attach(params);
            FAIL() << "attached to " << path.toStdString();
        } catch (const fb::Error& error) {
            EXPECT_FALSE(error.codes().empty()) << path.toStdString();
            EXPECT_FALSE(error.message().isEmpty());
        }
        // A failed attach leaves the object detached.
        EXPECT_FALSE(database.isAttached());
    }
}

} // namespace

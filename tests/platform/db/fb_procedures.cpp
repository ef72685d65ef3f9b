#include "QtPrinters.h"
#include "TestArchive.h"

#include "db/fb/Database.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <gtest/gtest.h>

namespace {

class FbProcedures : public ::testing::Test {
protected:
    void SetUp() override
    {
        archive.run({
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), CREATED DATE DEFAULT CURRENT_DATE)",
            "CREATE GENERATOR GEN_T",
            "CREATE TRIGGER T_BI FOR T BEFORE INSERT AS BEGIN "
            "  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_T, 1); NEW.NAME = UPPER(NEW.NAME); END",
            "CREATE PROCEDURE SERIES (N INTEGER) RETURNS (I INTEGER, ESITO VARCHAR(10)) AS BEGIN "
            "  I = 1; WHILE (I <= N) DO BEGIN ESITO = 'ESISTE'; IF (MOD(I, 2) = 0) THEN ESITO = 'OK'; SUSPEND; I = I + 1; END END",
            "CREATE PROCEDURE ADD_UP (A INTEGER, B NUMERIC(15,2)) RETURNS (TOTAL NUMERIC(15,2), INFORMAZIONI VARCHAR(30)) AS "
            "BEGIN TOTAL = A + B; INFORMAZIONI = 'somma di ' || A; END",
        });
    }

    TestArchive archive;
};

TEST_F(FbProcedures, SelectableProcedureAnswersRows)
{
    fb::Statement select(archive.transaction(), "SELECT I, ESITO FROM SERIES(:N)");
    EXPECT_EQ(select.type(), fb::StatementType::Select);
    // The same prepared statement runs again with a new N. N = 3 gives rows I = 1, 2, 3 with ESITO
    // 'ESISTE', 'OK', 'ESISTE', and N = 0 gives no rows.
    for (int n : {3, 0}) {
        select.setParam("N", n);
        select.execute();
        int rows = 0;
        while (select.fetch()) {
            ++rows;
            EXPECT_EQ(select.value("I").toInt(), rows);
            EXPECT_EQ(select.value("ESITO").toString(), rows % 2 == 0 ? "OK" : "ESISTE");
        }
        EXPECT_EQ(rows, n);
    }
}

TEST_F(FbProcedures, ExecutableProcedureAnswersItsOutputRow)
{
    fb::Statement exec(archive.transaction(), "EXECUTE PROCEDURE ADD_UP(:A, :B)");
    EXPECT_EQ(exec.type(), fb::StatementType::ExecProcedure);
    exec.setParam("A", 2);
    // B is passed as text: 2 + 0.25 gives TOTAL 2.25, and decimalText returns the scaled value as
    // exact text.
    exec.setParam("B", "0.25");
    exec.execute();
    EXPECT_TRUE(exec.hasRow());
    EXPECT_EQ(exec.decimalText(exec.columnIndex("TOTAL")), "2.25");
    EXPECT_EQ(exec.value("INFORMAZIONI").toString(), "somma di 2");
    // The output row is readable straight after execute, and one fetch still yields it before
    // returning false.
    EXPECT_TRUE(exec.fetch()) << "the output row, once";
    EXPECT_FALSE(exec.fetch());
}

TEST_F(FbProcedures, InsertReturningAnswersTheValuesTriggersSet)
{
    fb::Statement insert(archive.transaction(), "INSERT INTO T (NAME) VALUES (:NAME) RETURNING ID, NAME, CREATED");
    // An insert with RETURNING reports the same type as an executable procedure, and its single
    // row is read without fetch.
    EXPECT_EQ(insert.type(), fb::StatementType::ExecProcedure);
    // GEN_T starts fresh in each archive, so the trigger gives IDs 1 then 2. It also uppercases
    // NAME, including the non-ASCII ș, and CREATED takes its CURRENT_DATE default.
    for (int expectedId : {1, 2}) {
        insert.setParam("NAME", QStringLiteral("rossi ș"));
        insert.execute();
        EXPECT_EQ(insert.rowsAffected(), 1);
        EXPECT_EQ(insert.value("ID").toInt(), expectedId);
        EXPECT_EQ(insert.value("NAME").toString(), QStringLiteral("ROSSI Ș"));
        EXPECT_EQ(insert.value("CREATED").toDate(), QDate::currentDate());
    }
}

} // namespace

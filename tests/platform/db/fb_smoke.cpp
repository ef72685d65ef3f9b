/*
 * One end-to-end round trip: creates a table with integer, varchar, char, numeric and date
 * columns, inserts one row through named parameters, and reads it back unchanged.
 */
#include "TestArchive.h"

#include "db/fb/Database.h"
#include "db/fb/Error.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <gtest/gtest.h>

TEST(FbSmoke, CreateInsertSelect)
{
    TestArchive archive;
    archive.run("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), C CHAR(5), N NUMERIC(15,2), D DATE)");
    fb::Statement insert(archive.transaction(), "INSERT INTO T VALUES (:ID, :NAME, :C, :N, :D)");
    insert.setParam("ID", 1);
    insert.setParam("NAME", QStringLiteral("àèì ș ł 中文"));
    insert.setParam("C", "ab");
    // The NUMERIC(15,2) value goes in as text with all 15 digits, so the round trip keeps it
    // exact.
    insert.setParam("N", "1234567890123.45");
    insert.setParam("D", QDate(2024, 1, 31));
    insert.execute();
    EXPECT_EQ(insert.rowsAffected(), 1);
    fb::Statement select(archive.transaction(), "SELECT * FROM T");
    select.execute();
    ASSERT_TRUE(select.fetch());
    EXPECT_EQ(select.value("NAME").toString(), QStringLiteral("àèì ș ł 中文"));
    // CHAR(5) stores 'ab' padded to five characters, yet value() gives back "ab".
    EXPECT_EQ(select.value("C").toString(), "ab");
    // Column 3 is N in the table's declared order, which is what SELECT * returns.
    EXPECT_EQ(select.decimalText(3), "1234567890123.45");
    EXPECT_EQ(select.value("D").toDate(), QDate(2024, 1, 31));
    EXPECT_FALSE(select.fetch());
}

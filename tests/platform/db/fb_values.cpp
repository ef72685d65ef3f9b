/*
 * Tests of the fb database layer. Each test gets its own TestArchive from the fixture, with table
 * V created in SetUp. A test binds values through Statement parameters in the archive's
 * transaction, executes, then reads rows back with fetch and value and compares them. A statement
 * is prepared when constructed; setParam and execute can then repeat on it, and fetch returns
 * false once the rows run out. The tests cover conversions between Qt values and column types,
 * numeric digits, blobs, column descriptions, re-execution, NONE-charset fallback and copying rows
 * between databases.
 */
#include "QtPrinters.h"
#include "TestArchive.h"

#include "db/fb/Database.h"
#include "db/fb/Error.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

namespace {

class FbValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        // V has one column per type the tests exercise. TOTAL is computed from N, so
        // ColumnsAreDescribed can check that it is flagged as computed.
        archive.run("CREATE TABLE V (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(40), C CHAR(6), SI SMALLINT, I INTEGER, "
                    "BI BIGINT, N NUMERIC(15,2), P NUMERIC(5,2), DP DOUBLE PRECISION, D DATE, T TIME, TS TIMESTAMP, "
                    "B BOOLEAN, MEMO BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE BINARY, "
                    "TOTAL COMPUTED BY (N * 2))");
    }

    // Writes value into column through a parameter and reads it back.
    QVariant roundTrip(const QString& column, const QVariant& value)
    {
        // Every statement runs in the archive's one transaction, so the insert is visible to the
        // select without a commit.
        fb::Transaction& t = archive.transaction();
        {
            // ID is a primary key and every call inserts ID 1, so old rows are deleted first; the
            // select then sees exactly one row.
            fb::Statement del(t, "DELETE FROM V");
            del.execute();
            fb::Statement insert(t, "INSERT INTO V (ID, " + column + ") VALUES (1, :VALUE)");
            insert.setParam("VALUE", value);
            insert.execute();
        }
        fb::Statement select(t, "SELECT " + column + " FROM V");
        select.execute();
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void.
        EXPECT_TRUE(select.fetch());
        return select.value(0);
    }

    TestArchive archive;
};

// in is the bound parameter and out the value expected back. They differ where the server
// converts: 42 bound to VARCHAR reads back as "42", and "17" bound to INTEGER reads back as 17.
struct ValueCase {
    const char* column;
    QVariant in;
    QVariant out;
};

TEST_F(FbValues, EachTypeRoundTrips)
{
    // A leap day with milliseconds, so both date and sub-second time must survive.
    const QDateTime when(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    // CHAR(6) pads with spaces, and reading trims only the trailing ones: "  x  " comes back as "
    // x". A null QVariant binds NULL.
    const ValueCase cases[] = {
        {"S", QStringLiteral("Ștefan Łukasz 王小明 àèìòù"), QStringLiteral("Ștefan Łukasz 王小明 àèìòù")},
        {"S", QString(""), QString("")},
        {"S", 42, QStringLiteral("42")},
        {"C", QStringLiteral("àb"), QStringLiteral("àb")}, // CHAR padding trimmed
        {"C", QStringLiteral("  x  "), QStringLiteral("  x")},
        {"SI", -32768, -32768},
        {"I", 2147483647, 2147483647},
        {"I", QStringLiteral("17"), 17},
        {"BI", Q_INT64_C(-9223372036854775807), Q_INT64_C(-9223372036854775807)},
        {"N", 1234.5, 1234.5},
        {"N", QStringLiteral("-0.01"), -0.01},
        {"P", 99.99, 99.99},
        {"DP", 0.1, 0.1},
        {"D", QDate(1858, 11, 17), QDate(1858, 11, 17)},
        {"D", QDate(2024, 12, 31), QDate(2024, 12, 31)},
        {"T", QTime(12, 34, 56, 789), QTime(12, 34, 56, 789)},
        {"TS", when, when},
        {"B", true, true},
        {"B", false, false},
        {"S", QVariant(), QVariant()},
        {"D", QVariant(), QVariant()},
        {"MEMO", QVariant(), QVariant()},
    };
    for (const ValueCase& c : cases) {
        const QVariant got = roundTrip(c.column, c.in);
        EXPECT_EQ(got, c.out) << c.column << " " << c.in.toString().toStdString() << " -> " << got.toString().toStdString();
        // Nullness is checked apart from equality: a null must read back null, and a value
        // non-null.
        EXPECT_EQ(got.isNull(), c.out.isNull()) << c.column;
    }
}

TEST_F(FbValues, NumericKeepsEveryDigit)
{
    // 1234567890123.45 fills all 15 digits of NUMERIC(15,2), and "-0.50" and "0.00" need both
    // decimals kept.
    const char* texts[] = {"1234567890123.45", "-9999999999999.99", "0.05", "-0.50", "0.00"};
    fb::Transaction& t = archive.transaction();
    // IDs increment to keep the primary key unique; ORDER BY ID then returns rows in insertion
    // order.
    int id = 0;
    for (const char* text : texts) {
        fb::Statement insert(t, "INSERT INTO V (ID, N) VALUES (:ID, :N)");
        insert.setParam("ID", ++id);
        insert.setParam("N", QString::fromLatin1(text));
        insert.execute();
    }
    fb::Statement select(t, "SELECT N, TOTAL FROM V ORDER BY ID");
    select.execute();
    for (const char* text : texts) {
        ASSERT_TRUE(select.fetch());
        // decimalText must reproduce the exact text, trailing zeros included. value gives a double
        // that need only match the text's own conversion.
        EXPECT_EQ(select.decimalText(0), QString::fromLatin1(text));
        EXPECT_EQ(select.value(0).toDouble(), QString::fromLatin1(text).toDouble());
    }
}

TEST_F(FbValues, BlobsLargerThanASegmentRoundTrip)
{
    QString text;
    // Appends numbered lines with multi-byte characters until the text reaches at least 100000
    // characters.
    for (int i = 0; text.size() < 100000; ++i)
        text += QStringLiteral("riga %1: àèì ș ł 中文\n").arg(i);
    QByteArray binary(200000, Qt::Uninitialized);
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) & 0xFF);
    EXPECT_EQ(roundTrip("MEMO", text), text);
    EXPECT_EQ(roundTrip("BIN", binary), binary);
    EXPECT_EQ(roundTrip("MEMO", QString()), QString());
}

TEST_F(FbValues, ColumnsAreDescribed)
{
    // Columns are described after preparation alone; the statement is never executed.
    fb::Statement select(archive.transaction(), "SELECT ID, S AS NOME, C, N, MEMO, BIN, TOTAL, I + 1 AS NEXT_I FROM V");
    ASSERT_EQ(select.columnCount(), 8);
    const auto& c = select.columns();
    EXPECT_EQ(c[0].name, "ID");
    EXPECT_FALSE(c[0].nullable);
    EXPECT_EQ(c[0].kind, fb::ColumnKind::Integer);
    EXPECT_EQ(c[1].name, "S");
    EXPECT_EQ(c[1].alias, "NOME");
    EXPECT_EQ(c[1].relation, "V");
    EXPECT_EQ(c[1].charLength, 40);
    EXPECT_TRUE(c[1].nullable);
    EXPECT_EQ(c[2].charLength, 6);
    EXPECT_EQ(c[3].kind, fb::ColumnKind::Numeric);
    EXPECT_EQ(c[3].scale, -2);
    EXPECT_EQ(c[4].kind, fb::ColumnKind::TextBlob);
    EXPECT_EQ(c[5].kind, fb::ColumnKind::BinaryBlob);
    EXPECT_FALSE(c[1].computed);
    EXPECT_TRUE(c[6].computed) << "COMPUTED BY column";
    EXPECT_TRUE(c[7].computed) << "expression";
    // Lookup goes by alias and ignores case: "nome" finds NOME at 1, while the underlying name S
    // is not found.
    EXPECT_EQ(select.columnIndex("nome"), 1);
    EXPECT_EQ(select.columnIndex("S"), -1);
    EXPECT_EQ(select.type(), fb::StatementType::Select);
}

TEST_F(FbValues, StatementIsPreparedOnceAndReexecuted)
{
    fb::Transaction& t = archive.transaction();
    fb::Statement insert(t, "INSERT INTO V (ID, S, I) VALUES (:ID, :S, :ID)");
    EXPECT_EQ(insert.paramCount(), 3);
    EXPECT_EQ(insert.paramNames(), QStringList({"ID", "S"}));
    for (int id = 1; id <= 3; ++id) {
        insert.setParam("ID", id);
        insert.setParam("S", QString(id, QLatin1Char('x')));
        insert.execute();
    }
    EXPECT_THROW(insert.setParam("MISSING", 1), fb::Error);
    // Positions run from 0 to 2, so position 3 throws, just as an unknown name does.
    EXPECT_THROW(insert.setParam(3, 1), fb::Error);

    fb::Statement select(t, "SELECT ID, I, S FROM V WHERE ID >= :FROM ORDER BY ID");
    // The same prepared select runs again with a new bound value. From 1 yields IDs 1 to 3 and
    // from 3 yields only ID 3, hence 4 - from.
    for (int from : {1, 3}) {
        select.setParam("FROM", from);
        select.execute();
        int rows = 0;
        while (select.fetch()) {
            EXPECT_EQ(select.value(0), select.value(1));
            EXPECT_EQ(select.value("S").toString().size(), select.value(0).toInt());
            ++rows;
        }
        EXPECT_EQ(rows, 4 - from);
        // Once fetch returns false the statement is closed and has no current row.
        EXPECT_FALSE(select.isOpen());
        EXPECT_THROW(select.value(0), fb::Error) << "no current row after the end";
    }

    fb::Statement update(t, "UPDATE V SET I = I * 10 WHERE ID <= ?");
    // A positional ? parameter is set by index 0. IDs 1 and 2 match, so two rows are affected.
    update.setParam(0, 2);
    update.execute();
    EXPECT_EQ(update.rowsAffected(), 2);
}

// An older archive's column without a character set holds Windows-1252 bytes; valid UTF-8 bytes in
// the same column are read as UTF-8.
TEST_F(FbValues, NoneColumnFallsBackToWindows1252)
{
    archive.run("CREATE TABLE OLD (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(10) CHARACTER SET NONE, "
                "C CHAR(8) CHARACTER SET NONE, M BLOB SUB_TYPE TEXT CHARACTER SET NONE)");
    fb::Transaction& t = archive.transaction();
    const QByteArray cp1252("\xE0\xE8\xEC\x80", 4);            // àèì€
    const QByteArray utf8 = QStringLiteral("àèì").toUtf8();
    int id = 0;
    // The same bytes go into all three columns; binding a QByteArray stores them unconverted.
    for (const QByteArray& bytes : {cp1252, utf8}) {
        fb::Statement insert(t, "INSERT INTO OLD VALUES (:ID, :S, :S, :S)");
        insert.setParam("ID", ++id);
        insert.setParam("S", bytes);
        insert.execute();
    }
    fb::Statement select(t, "SELECT S, C, M FROM OLD ORDER BY ID");
    select.execute();
    const QString expected[] = {QStringLiteral("àèì€"), QStringLiteral("àèì")};
    for (const QString& text : expected) {
        ASSERT_TRUE(select.fetch());
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(select.value(column).toString(), text) << "column " << column;
    }
}

// Rows copied from one database into another as the source's messages hold them: every type, NULLs,
// blobs (which only hold in their own database) and the server's conversions into other types.
TEST_F(FbValues, RowsCopyIntoAnotherDatabaseAsTheyAre)
{
    fb::Transaction& t = archive.transaction();
    QByteArray binary(70000, Qt::Uninitialized); // more than a segment, zero bytes included
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) & 0xFF);
    {
        // 9007199254740993 is 2^53+1, which no double holds exactly, so the copy fails if the
        // value passes through a double. The time literal has four decimals, but it reads back to
        // millisecond precision.
        fb::Statement insert(t, "INSERT INTO V (ID, S, C, SI, I, BI, N, P, DP, D, T, TS, B, MEMO, BIN) "
                                "VALUES (1, :S, :C, -7, 2147483647, 9007199254740993, '1234567890123.45', -0.05, 0.1, "
                                "'2024-02-29', '23:59:58.1234', '1900-01-01 00:00:00', TRUE, :MEMO, :BIN)");
        insert.setParam("S", QStringLiteral("L'ATTIVITÀ di città 王"));
        insert.setParam("C", QStringLiteral("àb"));
        insert.setParam("MEMO", QStringLiteral("Anamnesi: è stata\nsu due righe"));
        insert.setParam("BIN", binary);
        insert.execute();
        fb::Statement nulls(t, "INSERT INTO V (ID) VALUES (2)");
        nulls.execute();
    }
    t.commit();

    // Wider and other types: the server converts.
    TestArchive copy;
    // The copy's columns are wider (BIGINT ID, VARCHAR(60), NUMERIC(18,4)), so the server converts
    // each bound value. N therefore reads back with four decimals.
    copy.run("CREATE TABLE V (ID BIGINT NOT NULL PRIMARY KEY, S VARCHAR(60), C CHAR(6), SI INTEGER, I BIGINT, BI BIGINT, "
             "N NUMERIC(18,4), P NUMERIC(5,2), DP DOUBLE PRECISION, D DATE, T TIME, TS TIMESTAMP, B BOOLEAN, "
             "MEMO BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE BINARY)");
    const QString columns = "ID, S, C, SI, I, BI, N, P, DP, D, T, TS, B, MEMO, BIN";
    {
        fb::Statement from(t, "SELECT " + columns + " FROM V ORDER BY ID");
        fb::Statement into(copy.transaction(), "INSERT INTO V (" + columns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Throws because from has not been executed yet, so there is no row to take values from.
        EXPECT_THROW(into.executeWithRow(from), fb::Error); // no current row yet
        from.execute();
        while (from.fetch())
            into.executeWithRow(from);
        fb::Statement fewer(copy.transaction(), "INSERT INTO V (ID) VALUES (?)");
        // fewer takes one value while from's row has fifteen, and after the loop from has no
        // current row either.
        EXPECT_THROW(fewer.executeWithRow(from), fb::Error);
    }
    copy.transaction().commit();
    t.commit();

    // N is cast to text so its digits show exactly. BIN is left out here and compared separately
    // below.
    const QString select = "SELECT ID, S, C, SI, I, BI, CAST(N AS VARCHAR(30)), P, DP, D, T, TS, B, MEMO FROM V ORDER BY ID";
    const QStringList copied = TestArchive::rows(copy.transaction(), select);
    ASSERT_EQ(copied.size(), 2);
    EXPECT_EQ(copied[0].toStdString(), "1|L'ATTIVITÀ di città 王|àb|-7|2147483647|9007199254740993|1234567890123.4500|-0.05|0.1|"
                                       "2024-02-29|23:59:58.123|1900-01-01T00:00:00.000|true|Anamnesi: è stata\nsu due righe");
    // Row 2 has only ID set, so each NULL shows as an empty field between separators.
    EXPECT_EQ(copied[1].toStdString(), "2|||||||||||||");
    fb::Statement bin(copy.transaction(), "SELECT BIN FROM V WHERE ID = 1");
    bin.execute();
    ASSERT_TRUE(bin.fetch());
    // The blob's bytes are rewritten into the copy, not referenced, since blobs only hold in their
    // own database.
    EXPECT_EQ(bin.value(0).toByteArray(), binary);
}

} // namespace

/*
 * Tests RowCache, a store of rows typed by a list of column types. It covers append, insert,
 * replace and remove, stale marks, very long values and memory per row. sampleRow gives one value
 * of each type, using non-Latin text, a leap day, milliseconds and bytes that include a zero byte,
 * so a round trip shows that each value comes back equal.
 */
#include "db/RowCache.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

const std::vector<FieldType> kTypes = {FieldType::String, FieldType::Smallint, FieldType::Integer, FieldType::Largeint,
                                       FieldType::Float,  FieldType::Bcd,      FieldType::Boolean, FieldType::Date,
                                       FieldType::Time,   FieldType::DateTime, FieldType::Memo,    FieldType::Blob};

QVariantList sampleRow(int n)
{
    return {QStringLiteral("Łukasz Wróbel 王%1").arg(n), 7, -n, qint64(1) << 40, 0.1 + n, 1234.56,
            n % 2 == 0, QDate(2024, 2, 29), QTime(23, 59, 58, 123),
            QDateTime(QDate(1999, 12, 31), QTime(8, 0)), QStringLiteral("nota\nlunga"), QByteArray("\0\1\2", 3)};
}

TEST(RowCache, GivesBackEveryTypeAndNull)
{
    RowCache cache(kTypes);
    cache.append(sampleRow(1));
    // All columns are null QVariants except column 0.
    QVariantList nulls(int(kTypes.size()));
    nulls[0] = QStringLiteral(""); // an empty text is not NULL
    cache.append(nulls);
    ASSERT_EQ(cache.size(), 2);
    const QVariantList expected = sampleRow(1);
    for (int c = 0; c < int(kTypes.size()); ++c) {
        EXPECT_EQ(cache.value(0, c), expected[c]) << "column " << c;
        EXPECT_EQ(cache.value(1, c).isNull(), c != 0) << "column " << c;
    }
    EXPECT_EQ(cache.value(1, 0), QVariant(QStringLiteral("")));
}

TEST(RowCache, InsertsReplacesAndRemovesRows)
{
    RowCache cache(kTypes);
    for (int i = 0; i < 3; ++i)
        cache.append(sampleRow(i));
    // Column 2 holds -n. Appends give rows 0,1,2; insert gives 0,10,1,2; replace gives 20,10,1,2;
    // remove(2) leaves 20,10,2.
    cache.insert(1, sampleRow(10));
    cache.replace(0, sampleRow(20));
    cache.remove(2);
    ASSERT_EQ(cache.size(), 3);
    EXPECT_EQ(cache.value(0, 2).toInt(), -20);
    EXPECT_EQ(cache.value(1, 2).toInt(), -10);
    EXPECT_EQ(cache.value(2, 2).toInt(), -2);
    EXPECT_EQ(cache.row(1), sampleRow(10));
}

TEST(RowCache, MarksRowsStaleUntilReplaced)
{
    RowCache cache(kTypes);
    cache.append(sampleRow(1));
    cache.append(sampleRow(2));
    // replace clears the stale mark only for the row it writes.
    cache.markAllStale();
    EXPECT_TRUE(cache.isStale(0));
    cache.replace(0, sampleRow(3));
    EXPECT_FALSE(cache.isStale(0));
    EXPECT_TRUE(cache.isStale(1));
}

TEST(RowCache, KeepsRowsLargerThanShortOffsets)
{
    // A value of 100000 characters, more than 65535, and the column after it must both come back
    // whole.
    RowCache cache({FieldType::Integer, FieldType::Memo, FieldType::String});
    const QString big(100000, QLatin1Char('x'));
    cache.append({1, big, QStringLiteral("fine")});
    EXPECT_EQ(cache.value(0, 1).toString(), big);
    EXPECT_EQ(cache.value(0, 2).toString(), QStringLiteral("fine"));
}

TEST(RowCache, HoldsLittleMoreThanTheValues)
{
    // 40 text columns of 10 characters: 400 bytes of UTF-8.
    RowCache cache(std::vector<FieldType>(40, FieldType::String));
    QVariantList row;
    for (int c = 0; c < 40; ++c)
        row << QStringLiteral("ABCDEFGHIJ");
    for (int i = 0; i < 1000; ++i)
        cache.append(row);
    // Each row must take under 1200 bytes, that is, less than twice the 400 bytes of text in
    // overhead.
    EXPECT_LT(cache.bytesHeld() / 1000, 3 * 400);
}

} // namespace

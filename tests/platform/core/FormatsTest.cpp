/*
 * Checks the number, currency and date formatting and parsing of Formats against tables of
 * patterns, values and expected text. Without a FormatSettings argument the results use a comma
 * for decimals, a dot for thousands, Italian month and day names and a trailing euro sign. One
 * test passes its own settings to show that the output follows that object rather than the
 * defaults. Each table is run in a loop that streams the row's input on failure, so one broken row
 * does not hide the others.
 */
#include "core/Formats.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// One row of the formatFloat table: a pattern, the input number and the exact text expected. The
// strings are UTF-8 literals converted with QString::fromUtf8, so characters such as the euro sign
// arrive intact.
struct FloatCase {
    const char* format;
    double value;
    const char* expected;
};

TEST(Formats, FormatFloatTable)
{
    // Rounding is half away from zero on the decimal value as written. For example, 2.675 with two
    // decimals gives 2,68 and -2.5 with none gives -3. A negative that rounds to zero, such as
    // -0.001 under 0.00, loses its minus sign. A ';' splits positive, negative and zero sections,
    // and an empty negative section falls back to the positive one with a minus. Quoted text is
    // copied as it stands. 1e20 and an empty pattern give the same text as floatToStr.
    const FloatCase cases[] = {
        {"#0.00", 1234.5, "1234,50"},
        {"#0.00", 0, "0,00"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", 999.999, "1.000,00"},
        {"#,##0", 1234567, "1.234.567"},
        {"#,##0", 123, "123"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 0.4, "0"},
        {"0", -0.4, "0"},
        {"0.00", -0.001, "0,00"},
        {"#", 0, ""},
        {"#", 12, "12"},
        {"#.##", 0.5, ",5"},
        {"000", 7, "007"},
        {"0.00", 1.005, "1,01"},
        {"0.00", 0.125, "0,13"},
        {"0.00", 2.675, "2,68"},
        {"0.00", 0.005, "0,01"},
        {"0.00", 0.0049, "0,00"},
        {"0.00", 9.995, "10,00"},
        {"0.00E+00", -1234.5, "-1,23E+03"},
        {"0.0#", 1.5, "1,5"},
        {"0.0#", 1.256, "1,26"},
        {"0.0#", 1, "1,0"},
        {"0.##", 1, "1"},
        {"#,##0.00;(#,##0.00)", -1234.5, "(1.234,50)"},
        {"#,##0.00;(#,##0.00)", 1234.5, "1.234,50"},
        {"0.00;-0.00;\"zero\"", 0, "zero"},
        {"0.00;;\"zero\"", -3, "-3,00"},
        {"\"€ \"#,##0.00", 5, "€ 5,00"},
        {"0 'pz.'", 3, "3 pz."},
        {"#-##", 12345, "123-45"},
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"0.00E-00", 0.00012345, "1,23E-04"},
        {"0.00E-00", 12345, "1,23E04"},
        {"0.00", 1e20, "1E20"},
        {"", 0.25, "0,25"},
    };
    // The streamed pattern and value label a failing row, since the failure line alone is the same
    // for every row of the loop.
    for (const FloatCase& c : cases)
        EXPECT_EQ(Formats::formatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
            << c.format << " " << c.value;
}

TEST(Formats, FormatFloatUsesTheGivenSetNotTheMachine)
{
    // Only the two separators are set here. The results 1,234.50 and 0.5 show that formatFloat and
    // floatToStr both take their separators from this object.
    FormatSettings english;
    english.decimalSeparator = QLatin1Char('.');
    english.thousandSeparator = QLatin1Char(',');
    EXPECT_EQ(Formats::formatFloat("#,##0.00", 1234.5, english), "1,234.50");
    EXPECT_EQ(Formats::floatToStr(0.5, english), "0.5");
}

TEST(Formats, GeneralFloatText)
{
    // General text keeps up to 15 significant digits, so 1/3 shows fifteen 3s and
    // 123456789012345680 becomes 1,23456789012346E17. Exponent form appears for 1.5e-7 and 1e20,
    // while 0.0001 stays in plain form.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {100, "100"},
        {0.1, "0,1"},
        {-2.5, "-2,5"},
        {1.0 / 3, "0,333333333333333"},
        {0.0001, "0,0001"},
        {1.5e-7, "1,5E-7"},
        {1e20, "1E20"},
        {123456789012345680.0, "1,23456789012346E17"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(Formats::floatToStr(value), QString::fromUtf8(expected)) << value;
    // The second argument caps the significant digits: 2/3 with 4 digits gives 0,6667, with the
    // last digit rounded up.
    EXPECT_EQ(Formats::floatToStrGeneral(2.0 / 3, 4), "0,6667");
}

TEST(Formats, Currency)
{
    // The default currency text puts the symbol after the amount, with a space and two decimals.
    // As in formatFloat, -0.001 rounds to zero and loses its sign.
    EXPECT_EQ(Formats::currToStr(1234.5), QString::fromUtf8("1.234,50 €"));
    EXPECT_EQ(Formats::currToStr(-3), QString::fromUtf8("-3,00 €"));
    EXPECT_EQ(Formats::currToStr(-0.001), QString::fromUtf8("0,00 €"));
    // This copies the Italian set and changes only currencyFormat; with this setting the expected
    // text puts the symbol before the amount.
    FormatSettings before = FormatSettings::italian();
    before.currencyFormat = 2;
    EXPECT_EQ(Formats::currToStr(7, before), QString::fromUtf8("€ 7,00"));
}

TEST(Formats, FormatDateTimeTable)
{
    const QDateTime when(QDate(2026, 3, 5), QTime(14, 7, 9, 45)); // a Thursday
    // mm after an hour token is read as minutes, as in hh:mm, and as the month otherwise. nn gives
    // minutes and zzz gives milliseconds padded to three digits. am/pm and A/P switch to a 12-hour
    // clock and keep the marker's case. c, t, tt, ddddd and dddddd expand to the short or long
    // date and time forms. Quoted text is literal, and upper-case tokens act like lower-case ones.
    const std::pair<const char*, const char*> cases[] = {
        {"dd/mm/yyyy", "05/03/2026"},
        {"d/m/yy", "5/3/26"},
        {"hh:nn:ss", "14:07:09"},
        {"hh:mm", "14:07"},
        {"d mmmm yyyy", "5 marzo 2026"},
        {"dddd d mmm", "giovedì 5 mar"},
        {"ddd dd", "gio 05"},
        {"yyyy-mm-dd\"T\"hh.nn.ss.zzz", "2026-03-05T14.07.09.045"},
        {"h:nn am/pm", "2:07 pm"},
        {"h:nn A/P", "2:07 P"},
        {"c", "05/03/2026 14:07:09"},
        {"ddddd", "05/03/2026"},
        {"dddddd", "giovedì 5 marzo 2026"},
        {"t", "14:07"},
        {"tt", "14:07:09"},
        {"'mm' mm", "mm 03"},
        {"DD/MM/YYYY", "05/03/2026"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(Formats::formatDateTime(QString::fromUtf8(format), when), QString::fromUtf8(expected)) << format;

    // Extra dates check the names at the end of the year and of the week: December and a Sunday.
    EXPECT_EQ(Formats::formatDateTime("mmmm", QDateTime(QDate(2026, 12, 1), QTime())), "dicembre");
    EXPECT_EQ(Formats::formatDateTime("dddd", QDateTime(QDate(2026, 3, 8), QTime())), "domenica");
}

TEST(Formats, ShortAndLongForms)
{
    EXPECT_EQ(Formats::dateToStr(QDate(2026, 1, 9)), "09/01/2026");
    EXPECT_EQ(Formats::timeToStr(QTime(8, 5, 3)), "08:05:03");
    // A datetime at exactly midnight prints only the date; the non-midnight time 08:05:03 is added
    // after a space.
    EXPECT_EQ(Formats::dateTimeToStr(QDateTime(QDate(2026, 1, 9), QTime(0, 0))), "09/01/2026");
    EXPECT_EQ(Formats::dateTimeToStr(QDateTime(QDate(2026, 1, 9), QTime(8, 5, 3))), "09/01/2026 08:05:03");
}

TEST(Formats, ParsingNumbersAndDates)
{
    // Accepted numbers use a comma as decimal separator and may have surrounding spaces or an
    // exponent.
    const std::pair<const char*, double> numbers[] = {{"1234,5", 1234.5}, {" -2,5 ", -2.5}, {"1e3", 1000}, {"7", 7}};
    for (const auto& [text, expected] : numbers) {
        double value = 0;
        EXPECT_TRUE(Formats::strToFloat(text, value)) << text;
        EXPECT_DOUBLE_EQ(value, expected) << text;
    }
    // A rejected input must leave the output untouched, so the output starts at 42 and is checked
    // afterwards. Thousands separators, a dot decimal, repeated commas, empty text and inf are all
    // refused.
    for (const char* bad : {"1.234,5", "1.5", "abc", "", "1,2,3", "inf"}) {
        double value = 42;
        EXPECT_FALSE(Formats::strToFloat(bad, value)) << bad;
        EXPECT_EQ(value, 42) << bad;
    }

    // Dates are day/month/year, with optional leading zeros and spaces. The two-digit year 75 maps
    // to 1975 and 26 maps to 2026. 29 February is accepted in 2024.
    const std::pair<const char*, QDate> dates[] = {
        {"05/03/2026", QDate(2026, 3, 5)}, {"5/3/26", QDate(2026, 3, 5)}, {" 29/02/2024 ", QDate(2024, 2, 29)},
        {"1/1/75", QDate(1975, 1, 1)}};
    for (const auto& [text, expected] : dates) {
        QDate value;
        EXPECT_TRUE(Formats::strToDate(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    // Refused inputs: a day the month lacks, dashes, a missing year, letters, empty text and a
    // negative day.
    for (const char* bad : {"31/02/2026", "05-03-2026", "5/3", "aa/bb/cccc", "", "-1/3/2026"}) {
        QDate value;
        EXPECT_FALSE(Formats::strToDate(bad, value)) << bad;
    }
}

} // namespace

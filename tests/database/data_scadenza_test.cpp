// The due date of a periodicity, shared by visits, exams, vaccines and events.
#include "ArchiveTest.h"

#include <QDate>

namespace {

// One call of DATA_SCADENZA: start date, periodicity code and count, all QVariant so that SQL
// nulls can be passed, plus the expected result.
struct DueDateCase {
    const char* label;
    QVariant data;
    QVariant tipo;
    QVariant frequenza;
    QVariant expected; // a null QVariant: no due date
};

void PrintTo(const DueDateCase& c, std::ostream* os)
{
    *os << c.label;
}

class DueDate : public ArchiveTest, public ::testing::WithParamInterface<DueDateCase> {};

TEST_P(DueDate, FollowsThePeriodicity)
{
    const DueDateCase& c = GetParam();
    // RDB$DATABASE has a single row, so the function is evaluated exactly once.
    const QVariant due = value(QStringLiteral("SELECT DATA_SCADENZA(?, ?, ?) FROM RDB$DATABASE"),
                               {c.data, c.tipo, c.frequenza});
    // When no due date is expected the result must be null; any date that came back is printed to
    // show it.
    if (c.expected.isNull())
        EXPECT_TRUE(due.isNull()) << due.toDate().toString(Qt::ISODate).toStdString();
    else
        EXPECT_EQ(due.toDate(), c.expected.toDate());
}

QVariant d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// Months clamp to the end of a shorter month: 31 January plus one is 29 February in 2024 and 28
// February in 2023, and 30 November 2023 plus three is 29 February 2024. Days count exactly: 31
// January 2024 plus 30 is 1 March. UT, AO, unknown codes, nulls and counts not above zero give no
// date.
INSTANTIATE_TEST_SUITE_P(
    Periodicities, DueDate,
    ::testing::Values(
        DueDateCase{"Days", d(2024, 1, 31), "GG", 30, d(2024, 3, 1)},
        DueDateCase{"Weeks", d(2024, 1, 31), "SS", 2, d(2024, 2, 14)},
        DueDateCase{"Months", d(2024, 1, 15), "MM", 6, d(2024, 7, 15)},
        DueDateCase{"MonthEndOfLeapFebruary", d(2024, 1, 31), "MM", 1, d(2024, 2, 29)},
        DueDateCase{"MonthEndOfFebruary", d(2023, 1, 31), "MM", 1, d(2023, 2, 28)},
        DueDateCase{"MonthsAcrossTheYear", d(2023, 11, 30), "MM", 3, d(2024, 2, 29)},
        DueDateCase{"Years", d(2024, 5, 10), "AA", 2, d(2026, 5, 10)},
        DueDateCase{"YearFromLeapDay", d(2024, 2, 29), "AA", 1, d(2025, 2, 28)},
        DueDateCase{"FirstCheckHasNone", d(2024, 5, 10), "UT", 1, QVariant()},
        DueDateCase{"WhenNeededHasNone", d(2024, 5, 10), "AO", 1, QVariant()},
        DueDateCase{"UnknownCodeHasNone", d(2024, 5, 10), "XX", 1, QVariant()},
        DueDateCase{"NullDate", QVariant(), "AA", 1, QVariant()},
        DueDateCase{"NullPeriodicity", d(2024, 5, 10), QVariant(), 1, QVariant()},
        DueDateCase{"NullCount", d(2024, 5, 10), "AA", QVariant(), QVariant()},
        DueDateCase{"ZeroCountHasNone", d(2024, 5, 10), "MM", 0, QVariant()},
        DueDateCase{"NegativeCountHasNone", d(2024, 5, 10), "GG", -3, QVariant()}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace

// Search-mode criteria typed into every kind of field, on any text (one line a field): a criterion
// is applied or refused with a message, and what the typed criteria count is what the search shows.
#include "FuzzMain.h"

#include "db/MemDataset.h"

#include <QDate>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemDataset ds;
    const FieldType types[] = {FieldType::String,  FieldType::Smallint, FieldType::Integer, FieldType::Largeint,
                               FieldType::Float,   FieldType::Currency, FieldType::Bcd,     FieldType::Boolean,
                               FieldType::Date,    FieldType::Time,     FieldType::DateTime, FieldType::Memo};
    int n = 0;
    for (FieldType t : types)
        ds.defineField(QStringLiteral("F%1").arg(n++), t, t == FieldType::String ? 30 : 0, t == FieldType::Bcd ? 2 : 0);
    ds.open();
    ds.appendRecord({QStringLiteral("D'Angelò"), 3, -7, qlonglong(1) << 40, 1.5, 2.25, -0.5, true, QDate(2024, 2, 29),
                     QTime(23, 59, 59), QDateTime(QDate(1999, 12, 31), QTime(8, 0)), QStringLiteral("è")});
    ds.appendRecord({QString(), 0, 0, qlonglong(0), 0.0, 0.0, 0.0, false, QDate(1900, 1, 1), QTime(0, 0), QVariant(), QString()});
    ds.appendRecord(QVariantList(n));

    const QStringList lines = QString::fromUtf8(fuzz::bytes(data, size)).split(QLatin1Char('\n'));
    ds.enterSearch();
    for (int i = 0; i < n && i < lines.size(); ++i)
        ds.field(i)->setValue(lines[i]);
    try {
        const int typed = ds.searchCount();
        ds.post();
        fuzz::check(typed == ds.fetchedCount(), "the typed criteria count what the search shows");
        for (const QString& line : ds.searchCriteria())
            fuzz::check(!line.isEmpty(), "every criterion reads as a line");
    } catch (const DatasetError& e) {
        fuzz::check(!e.message().isEmpty(), "a refused criterion says why");
    }
    return 0;
}

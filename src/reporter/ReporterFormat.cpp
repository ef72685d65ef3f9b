/*
 * Turns field values and aggregate results into text with the program's Formats rules, and maps
 * dates and times to and from day numbers counted from 30/12/1899. dayNumber is what summing uses
 * for dates. toDateTime turns such a day number, or a date value, back into a date-time before it
 * is formatted.
 */
#include "ReporterFormat.h"

#include "db/AbstractDataset.h"
#include "core/Formats.h"

#include <cmath>

namespace {

// Day number 0 is this date.
const QDate DayZero(1899, 12, 30);
constexpr double MsecsPerDay = 86400000.0;

// Date and time values convert directly, in UTC, so that no time-zone shift moves a calendar
// value. Anything else is read as a day number whose fraction is the time of day: 2.5 gives
// 01/01/1900 at 12:00.
QDateTime toDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
    case QMetaType::QTime:
        return QDateTime(DayZero, value.toTime(), Qt::UTC);
    case QMetaType::QDateTime:
        return value.toDateTime();
    default: {
        const double days = value.toDouble();
        // floor keeps the fraction positive for negative days: -0.25 gives day -1 with a fraction
        // of 0.75, that is 29/12/1899 at 18:00.
        qint64 whole = qint64(std::floor(days));
        qint64 msecs = std::llround((days - double(whole)) * MsecsPerDay);
        // Rounding a fraction just under 1 can reach a full day of milliseconds, which is no valid
        // time of day. It is carried into the next day instead.
        if (msecs >= qint64(MsecsPerDay)) {
            ++whole;
            msecs = 0;
        }
        return QDateTime(DayZero.addDays(whole), QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::UTC);
    }
    }
}

// Doubles and dates follow the Formats rules; every other type uses QVariant's own text.
QString variantText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
        return Formats::floatToStr(value.toDouble());
    case QMetaType::QDate:
        return Formats::dateToStr(value.toDate());
    case QMetaType::QTime:
        return Formats::timeToStr(value.toTime());
    case QMetaType::QDateTime:
        return Formats::dateTimeToStr(value.toDateTime());
    default:
        return value.toString();
    }
}

} // namespace

namespace ReporterFormat {

QString fieldText(const Field& field)
{
    if (field.type() == FieldType::Memo)
        return field.asString();
    // The 'f' form uses no thousands separators, and the decimal point becomes the Italian
    // separator. 3.456 gives "3" and "46" joined by that separator.
    if (field.type() == FieldType::Float)
        return field.isNull() ? QString()
                              : QString::number(field.asFloat(), 'f', 2)
                                    .replace(QLatin1Char('.'), FormatSettings::italian().decimalSeparator);
    return field.displayText();
}

QString aggregateText(const Field& field, const QVariant& value)
{
    if (value.isNull())
        return {};
    // The display format is preferred, and the edit format is used only when there is none.
    const QString numberFormat = field.displayFormat.isEmpty() ? field.editFormat : field.displayFormat;
    switch (field.type()) {
    case FieldType::Float:
    case FieldType::Currency:
        if (!numberFormat.isEmpty())
            return Formats::formatFloat(numberFormat, value.toDouble());
        if (field.type() == FieldType::Currency)
            return Formats::currToStr(value.toDouble());
        // With no format, the general form uses the field's scale as the digit count, or 15 when
        // the scale is 0.
        return Formats::floatToStrGeneral(value.toDouble(), field.scale() > 0 ? field.scale() : 15);
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
        // Averages of integer fields arrive as truncated integers, so they print as whole numbers.
        return numberFormat.isEmpty() ? QString::number(value.toLongLong())
                                      : Formats::formatFloat(numberFormat, value.toDouble());
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
        // Sums and averages of dates arrive as day-number doubles; toDateTime brings them back to
        // a date-time.
        const QDateTime dt = toDateTime(value);
        if (!field.displayFormat.isEmpty())
            return Formats::formatDateTime(field.displayFormat, dt);
        if (field.type() == FieldType::Date)
            return Formats::dateToStr(dt.date());
        if (field.type() == FieldType::Time)
            return Formats::timeToStr(dt.time());
        return Formats::dateTimeToStr(dt);
    }
    default:
        return variantText(value);
    }
}

// A date gives whole days, a time a fraction of a day, and a date-time both: 31/12/1899 at 06:00
// gives 1.25.
double dayNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return double(DayZero.daysTo(value.toDate()));
    case QMetaType::QTime:
        return double(value.toTime().msecsSinceStartOfDay()) / MsecsPerDay;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return double(DayZero.daysTo(dt.date())) + double(dt.time().msecsSinceStartOfDay()) / MsecsPerDay;
    }
    default:
        return value.toDouble();
    }
}

} // namespace ReporterFormat

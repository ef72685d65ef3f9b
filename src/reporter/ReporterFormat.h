#pragma once

#include <QString>
#include <QVariant>

class Field;

// How values of data sets read in documents.
namespace ReporterFormat {

// A field in the current record: a memo whole, a float with two decimals from its value (so that no
// display format can make it unreadable), anything else as its display text. NULL gives "".
QString fieldText(const Field& field);

// A sum, average, minimum or maximum of a field as the field would show it: numbers by the display
// format (else the edit format), dates by the display format, else the general forms. NULL gives "".
QString aggregateText(const Field& field, const QVariant& value);

// Date and time values take part in sums and averages as day numbers since 30/12/1899. Dates are
// handled without time zone: a sum or an average is a calendar value, not an instant.
double dayNumber(const QVariant& value);

} // namespace ReporterFormat

#pragma once

#include <QString>
#include <QVariant>

class Field;
class QLineEdit;

// The typing rules of every one-line control that edits a field (the bound edits, the grids' cells).
namespace FieldInput {

// A number field's edit takes no letters: digits, the sign and, unless the field is an integer,
// the decimal comma; the comparison signs too while its data set searches. Other fields' edits
// take what they are given.
void prepare(QLineEdit& edit, const Field& field);

// A date edit: dd/MM/yyyy with four-digit years, the mask keeping the separators; a key that
// would make an impossible day, month or date is refused.
void prepareDate(QLineEdit& edit);
// What a date edit holds: empty when no digit is typed, else the text as shown.
QString dateText(const QLineEdit& edit);
// The date edit's value for its field: NULL when empty, the date when it is one, else the text as
// shown (an incomplete or impossible date, which the field keeps as typed).
QVariant dateValue(const QLineEdit& edit);

// Shows a value in the edit. One shown while the edit has the focus (a preset of a new record) is
// selected, so what the user types replaces it instead of running on after it.
void show(QLineEdit& edit, const QString& text);

} // namespace FieldInput

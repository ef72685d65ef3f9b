/*
 * Sets the input rules of one-line edits bound to fields and reads date edits back. prepare adds,
 * reuses or removes a validator that checks only which characters a number edit holds; prepareDate
 * adds a dd/MM/yyyy mask and a validator that refuses impossible days, months and dates as they
 * are typed. dateText and dateValue read such an edit, treating a mask with no digit in it as
 * empty. show fills an edit and selects the text when the user is already in it.
 */
#include "FieldInput.h"

#include "db/AbstractDataset.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

class NumberValidator : public QValidator {
public:
    explicit NumberValidator(QObject* parent) : QValidator(parent) {}

    void setField(const Field& field)
    {
        // The data set is kept rather than its state, so the search rule follows the state at each
        // keystroke.
        m_dataset = field.dataset();
        // Only the three integer types refuse the comma; every other number type takes decimals.
        m_decimals = field.type() != FieldType::Smallint && field.type() != FieldType::Integer
                     && field.type() != FieldType::Largeint;
    }

    // Only which characters appear is checked, not where: "1-,2" passes here and is judged when
    // the field converts it.
    State validate(QString& input, int& position) const override
    {
        Q_UNUSED(position);
        const bool searching = m_dataset && m_dataset->state() == DatasetState::Search;
        for (const QChar c : input) {
            const bool allowed = c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-')
                                 || (m_decimals && c == QLatin1Char(','))
                                 || (searching && QStringLiteral("<>= ").contains(c));
            if (!allowed)
                return Invalid;
        }
        return Acceptable;
    }

private:
    QPointer<AbstractDataset> m_dataset;
    bool m_decimals = true;
};

// Refuses a day or month that no date has as soon as it is typed (day 32, month 13, 30 February),
// and a whole date that is not one (29 February of a common year), so the edit keeps what it held.
class DateValidator : public QValidator {
public:
    explicit DateValidator(QObject* parent) : QValidator(parent) {}

    State validate(QString& input, int& position) const override
    {
        Q_UNUSED(position);
        // -1 unless every position holds a digit; an unfilled mask position shows as '_', so an
        // incomplete part is -1.
        const auto number = [&](int from, int length) {
            const QString part = input.mid(from, length);
            bool whole = part.size() == length;
            for (const QChar c : part)
                whole = whole && c.isDigit();
            return whole ? part.toInt() : -1;
        };
        const auto digit = [&](int at) { return at < input.size() && input.at(at).isDigit() ? input.at(at).digitValue() : -1; };
        const int day = number(0, 2);
        const int month = number(3, 2);
        const int year = number(6, 4);
        // Refused from the first digit: a day starting with 4 or more, a month starting with 2 or
        // more, day 00 or month 00.
        if (digit(0) > 3 || day == 0 || day > 31 || digit(3) > 1 || month == 0 || month > 12)
            return Invalid;
        // Year 2000 is a leap year, so "30/02" is refused at once while "29/02" waits for the
        // year.
        if (day > 0 && month > 0 && day > QDate(2000, month, 1).daysInMonth())
            return Invalid;
        // What is still incomplete is taken as the mask alone takes it: the post says it is no date.
        return day > 0 && month > 0 && year >= 0 && !QDate(year, month, day).isValid() ? Invalid : Acceptable;
    }
};

} // namespace

namespace FieldInput {

void prepare(QLineEdit& edit, const Field& field)
{
    // Only a validator made here is recognised; one of another kind stays on a text field's edit.
    auto* numbers = dynamic_cast<NumberValidator*>(const_cast<QValidator*>(edit.validator()));
    if (!field.isNumeric()) {
        if (numbers) {
            edit.setValidator(nullptr);
            // setValidator does not delete the old validator, so it is deleted here.
            delete numbers;
        }
        return;
    }
    if (!numbers) {
        numbers = new NumberValidator(&edit);
        edit.setValidator(numbers);
    }
    numbers->setField(field);
}

void prepareDate(QLineEdit& edit)
{
    // The '_' after the semicolon is what the edit shows in positions not yet typed.
    edit.setInputMask(QStringLiteral("99/99/9999;_"));
    // Added once; a second call keeps the existing date validator.
    if (!dynamic_cast<const DateValidator*>(edit.validator()))
        edit.setValidator(new DateValidator(&edit));
}

QString dateText(const QLineEdit& edit)
{
    // The separators are always in the text, so only a digit shows that something was typed.
    for (const QChar c : edit.text())
        if (c.isDigit())
            return edit.displayText();
    return {};
}

QVariant dateValue(const QLineEdit& edit)
{
    const QString text = dateText(edit);
    if (text.isEmpty())
        return {};
    const QDate date = QDate::fromString(text, kDateFormat);
    // "31/12/2024" gives a QDate; "12/0_/____" or "29/02/2023" stays text.
    return date.isValid() ? QVariant(date) : QVariant(text);
}

void show(QLineEdit& edit, const QString& text)
{
    edit.setText(text);
    // Only for a writable edit with the focus; elsewhere the text is just set.
    if (edit.hasFocus() && !edit.isReadOnly())
        edit.selectAll();
}

} // namespace FieldInput

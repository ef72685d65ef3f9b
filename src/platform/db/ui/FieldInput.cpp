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
        m_dataset = field.dataset();
        m_decimals = field.type() != FieldType::Smallint && field.type() != FieldType::Integer
                     && field.type() != FieldType::Largeint;
    }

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

} // namespace

namespace FieldInput {

void prepare(QLineEdit& edit, const Field& field)
{
    auto* numbers = dynamic_cast<NumberValidator*>(const_cast<QValidator*>(edit.validator()));
    if (!field.isNumeric()) {
        if (numbers) {
            edit.setValidator(nullptr);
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
    edit.setInputMask(QStringLiteral("99/99/9999;_"));
}

QString dateText(const QLineEdit& edit)
{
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
    return date.isValid() ? QVariant(date) : QVariant(text);
}

void show(QLineEdit& edit, const QString& text)
{
    edit.setText(text);
    if (edit.hasFocus() && !edit.isReadOnly())
        edit.selectAll();
}

} // namespace FieldInput

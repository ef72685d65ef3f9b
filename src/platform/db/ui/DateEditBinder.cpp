#include "DateEditBinder.h"

#include <QDate>
#include <QLineEdit>

namespace {
const QString kFormat = QStringLiteral("dd/MM/yyyy");
}

DateEditBinder::DateEditBinder(QLineEdit* edit, DataSource* source, const QString& fieldName)
    : FieldBinder(edit, source, fieldName), m_edit(edit)
{
    edit->setInputMask(QStringLiteral("99/99/9999;_"));
    connect(edit, &QLineEdit::textEdited, this, &DateEditBinder::typed);
    refresh();
}

void DateEditBinder::typed(const QString& text)
{
    const Field* f = field();
    if (f && f->dataset()->state() == DatasetState::Search) {
        write(m_edit->hasAcceptableInput() ? text : QString());
        return;
    }
    QString digits = text;
    digits.remove(QLatin1Char('/')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    if (digits.isEmpty()) {
        write(QVariant());
        return;
    }
    const QDate date = QDate::fromString(text, kFormat);
    if (date.isValid())
        write(date);
    else if (m_edit->hasAcceptableInput())
        write(text); // a complete but impossible date: the data set tells why and keeps its value
}

void DateEditBinder::showValue(const Field* field)
{
    QString text;
    if (field && !field->isNull())
        text = field->dataset()->state() == DatasetState::Search ? field->value().toString()
                                                                  : field->value().toDate().toString(kFormat);
    if (text != m_edit->text() && !(text.isEmpty() && !m_edit->hasAcceptableInput()))
        m_edit->setText(text);
}

void DateEditBinder::setEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
}

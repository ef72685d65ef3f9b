/*
 * Binds a line edit to a date field of a data source: typing writes the field through typed(), and
 * showValue() puts the field's value back into the edit. In search mode the edit's text is the
 * criterion; otherwise FieldInput::dateValue converts what was typed.
 */
#include "DateEditBinder.h"

#include "FieldInput.h"

#include <QLineEdit>

DateEditBinder::DateEditBinder(QLineEdit* edit, DataSource* source, const QString& fieldName)
    : FieldBinder(edit, source, fieldName), m_edit(edit)
{
    // The date mask is set before refresh(), so the first value is shown under it.
    FieldInput::prepareDate(*edit);
    connect(edit, &QLineEdit::textEdited, this, &DateEditBinder::typed);
    refresh();
}

bool DateEditBinder::searching() const
{
    const Field* f = field();
    return f && f->dataset()->state() == DatasetState::Search;
}

void DateEditBinder::typed()
{
    // A search criterion is written as text only once the mask accepts it; anything partial clears
    // it.
    if (searching())
        write(m_edit->hasAcceptableInput() ? m_edit->text() : QString());
    else
        write(FieldInput::dateValue(*m_edit));
}

void DateEditBinder::showValue(const Field* field)
{
    const QString text = !field ? QString() : searching() ? field->value().toString() : field->editText();
    // A criterion is written only once whole: until then the edit keeps what is being typed.
    if (searching() && text.isEmpty() && !m_edit->hasAcceptableInput())
        return;
    // The edit is rewritten only when its text differs, so an unchanged value leaves the typing
    // alone.
    if (text != FieldInput::dateText(*m_edit))
        FieldInput::show(*m_edit, text);
}

void DateEditBinder::setEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
}

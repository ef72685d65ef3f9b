#include "LineEditBinder.h"

#include "FieldInput.h"

#include <QLineEdit>

LineEditBinder::LineEditBinder(QLineEdit* edit, DataSource* source, const QString& fieldName)
    : FieldBinder(edit, source, fieldName), m_edit(edit)
{
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        const Field* f = field();
        write(f && f->upperCase ? text.toUpper() : text);
    });
    refresh();
}

void LineEditBinder::showValue(const Field* field)
{
    if (field) {
        if (field->type() == FieldType::String && field->size() > 0)
            m_edit->setMaxLength(field->size());
        FieldInput::prepare(*m_edit, *field);
    }
    const QString text = field ? (field->dataset()->state() == DatasetState::Search ? field->value().toString() : field->editText())
                               : QString();
    if (text != m_edit->text())
        FieldInput::show(*m_edit, text);
}

void LineEditBinder::setEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
}

#include "LineEditBinder.h"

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
    if (field && field->type() == FieldType::String && field->size() > 0)
        m_edit->setMaxLength(field->size());
    const QString text = field ? (field->dataset()->state() == DatasetState::Search ? field->value().toString() : field->editText())
                               : QString();
    if (text != m_edit->text())
        m_edit->setText(text);
}

void LineEditBinder::setEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
}

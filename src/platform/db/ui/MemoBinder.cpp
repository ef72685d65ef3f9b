#include "MemoBinder.h"

#include <QPlainTextEdit>

MemoBinder::MemoBinder(QPlainTextEdit* edit, DataSource* source, const QString& fieldName)
    : FieldBinder(edit, source, fieldName), m_edit(edit)
{
    connect(edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!isShowing() && !m_edit->isReadOnly())
            write(m_edit->toPlainText());
    });
    refresh();
}

void MemoBinder::showValue(const Field* field)
{
    const QString text = field ? field->asString() : QString();
    if (text != m_edit->toPlainText())
        m_edit->setPlainText(text);
}

void MemoBinder::setEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
}

/*
 * Binds a check box to a field. A click writes a Boolean to a Boolean field and "S" or "N" to any
 * other field. showValue ticks the box by the field's own isTicked test, and with no field it
 * leaves the box unticked.
 */
#include "CheckBoxBinder.h"

#include <QCheckBox>

CheckBoxBinder::CheckBoxBinder(QCheckBox* box, DataSource* source, const QString& fieldName)
    : FieldBinder(box, source, fieldName), m_box(box)
{
    connect(box, &QCheckBox::clicked, this, [this](bool checked) {
        const Field* f = field();
        if (f && f->type() == FieldType::Boolean)
            write(checked);
        else
            write(checked ? QStringLiteral("S") : QStringLiteral("N"));
    });
    // Shows the field's current value at once, before any change signal arrives.
    refresh();
}

void CheckBoxBinder::showValue(const Field* field)
{
    m_box->setChecked(field && field->isTicked(field->value()));
}

void CheckBoxBinder::setEditable(bool editable)
{
    m_box->setEnabled(editable);
}

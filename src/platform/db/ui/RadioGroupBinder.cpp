/*
 * Ties a button group to a field by position: a click writes the value at the button's id, and
 * showing a value checks the button whose id is that value's index.
 */
#include "RadioGroupBinder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QWidget>

RadioGroupBinder::RadioGroupBinder(QWidget* box, QButtonGroup* group, DataSource* source, const QString& fieldName,
                                   const QStringList& values)
    : FieldBinder(box, source, fieldName), m_group(group), m_values(values)
{
    // An id outside the list writes an empty string.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { write(m_values.value(id)); });
    refresh();
}

void RadioGroupBinder::showValue(const Field* field)
{
    const int id = field ? int(m_values.indexOf(field->asString())) : -1;
    // Exclusivity is turned off while setting, so that every button can be unchecked when no value
    // matches.
    m_group->setExclusive(false);
    for (QAbstractButton* b : m_group->buttons())
        b->setChecked(m_group->id(b) == id);
    m_group->setExclusive(true);
}

void RadioGroupBinder::setEditable(bool editable)
{
    for (QAbstractButton* b : m_group->buttons())
        b->setEnabled(editable);
}

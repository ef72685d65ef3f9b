/*
 * Fills the combo with the texts, each item carrying its code as data. Activating an item writes
 * that code. showValue selects the item whose data equals the field's string, or no item (-1) when
 * there is no field or no code matches.
 */
#include "CodeComboBinder.h"

#include <QComboBox>

CodeComboBinder::CodeComboBinder(QComboBox* combo, DataSource* source, const QString& fieldName,
                                 const QList<QPair<QString, QString>>& codes)
    : FieldBinder(combo, source, fieldName), m_combo(combo)
{
    combo->clear();
    for (const auto& [code, text] : codes)
        combo->addItem(text, code);
    // activated fires only on a user choice, not on setCurrentIndex, so showValue never writes the
    // value back.
    connect(combo, &QComboBox::activated, this, [this](int index) { write(m_combo->itemData(index)); });
    refresh();
}

void CodeComboBinder::showValue(const Field* field)
{
    m_combo->setCurrentIndex(field ? m_combo->findData(field->asString()) : -1);
}

void CodeComboBinder::setEditable(bool editable)
{
    m_combo->setEnabled(editable);
}

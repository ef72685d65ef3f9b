#include "LookupComboBinder.h"

#include "LookupCombo.h"
#include "db/DataSource.h"
#include "db/Dataset.h"

namespace {

QList<QPair<QString, QString>> pairs(const QStringList& links)
{
    QList<QPair<QString, QString>> result;
    for (const QString& l : links)
        result.append({l.section(QLatin1Char('='), 0, 0).trimmed(), l.section(QLatin1Char('='), 1).section(QLatin1Char('.'), -1).trimmed()});
    return result;
}

} // namespace

LookupComboBinder::LookupComboBinder(LookupCombo* combo, DataSource* source, Dataset* lookup, const QString& displayField,
                                     const QStringList& keyLinks, const QStringList& descriptionLinks)
    : FieldBinder(combo, source, pairs(keyLinks).value(0).second), m_combo(combo), m_lookup(lookup),
      m_displayField(displayField), m_keys(pairs(keyLinks)), m_descriptions(pairs(descriptionLinks))
{
    connect(combo, &LookupCombo::aboutToPopup, this, &LookupComboBinder::reload);
    connect(combo, &QComboBox::activated, this, &LookupComboBinder::pick);
    reload();
}

void LookupComboBinder::reload()
{
    if (!m_lookup)
        return;
    const QVariantList mark = m_lookup->isOpen() ? m_lookup->bookmark() : QVariantList();
    m_lookup->isOpen() ? m_lookup->refresh() : m_lookup->open();
    m_lookup->fetchAll();
    const Field* display = m_lookup->fieldByName(m_displayField);
    m_combo->blockSignals(true);
    m_combo->clear();
    for (int r = 0; r < m_lookup->fetchedCount(); ++r)
        m_combo->addItem(display->displayTextOf(m_lookup->valueAt(r, display->index())));
    m_combo->blockSignals(false);
    if (!mark.isEmpty())
        m_lookup->gotoBookmark(mark);
    refresh();
}

void LookupComboBinder::pick(int row)
{
    if (!m_lookup || row < 0 || row >= m_lookup->fetchedCount())
        return;
    m_lookup->setRecNo(row);
    AbstractDataset* record = dataSource() ? dataSource()->dataset() : nullptr;
    if (!record || (record->state() != DatasetState::Edit && record->state() != DatasetState::Insert))
        return;
    for (const auto& [from, to] : m_keys)
        record->fieldByName(to)->setValue(m_lookup->fieldByName(from)->value());
    for (const auto& [from, to] : m_descriptions)
        record->fieldByName(to)->setValue(m_lookup->fieldByName(from)->value());
}

bool LookupComboBinder::positionOn(const QVariant& code)
{
    reload();
    if (!m_lookup || m_keys.isEmpty() || !m_lookup->locate(m_keys.first().first, {code}))
        return false;
    pick(m_lookup->recNo());
    return true;
}

void LookupComboBinder::showValue(const Field* field)
{
    if (!m_lookup || !m_lookup->isOpen() || !field || field->isNull() || m_keys.isEmpty()) {
        m_combo->setCurrentIndex(-1);
        return;
    }
    const Field* key = m_lookup->fieldByName(m_keys.first().first);
    int found = -1;
    for (int r = 0; r < m_lookup->fetchedCount() && found < 0; ++r)
        if (QVariant::compare(m_lookup->valueAt(r, key->index()), field->value()) == QPartialOrdering::Equivalent)
            found = r;
    m_combo->setCurrentIndex(found);
}

void LookupComboBinder::setEditable(bool editable)
{
    m_combo->setEnabled(editable);
}

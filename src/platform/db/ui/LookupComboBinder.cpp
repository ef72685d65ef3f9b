/*
 * Links a LookupCombo to a record through key pairs parsed from "lookup=record" links. reload
 * opens or refreshes the lookup, fetches all its rows, fills the combo again with its signals
 * blocked and restores the lookup's bookmark. showValue then selects the entry whose key columns
 * equal the record's. An activated entry goes to pick, which moves the lookup to that row and
 * copies the key and description values only while the record is edited or inserted. m_read marks
 * the combo as filled, so showing it reads the lookup only the first time.
 */
#include "LookupComboBinder.h"

#include "LookupCombo.h"
#include "db/DataSource.h"
#include "db/Dataset.h"

#include <QEvent>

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
    // The bound field is the first key field; a change of any other one changes the row shown too.
    connect(source, &DataSource::fieldChanged, this, [this](Field* f) {
        for (qsizetype k = 1; k < m_keys.size(); ++k)
            if (f && f->name().compare(m_keys[k].second, Qt::CaseInsensitive) == 0) {
                refresh();
                return;
            }
    });
    combo->installEventFilter(this);
    // A hidden combo is only refreshed, its list left unread until its first Show event.
    if (combo->isVisible())
        reload();
    else
        refresh();
}

bool LookupComboBinder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_combo && event->type() == QEvent::Show && !m_read)
        reload();
    return FieldBinder::eventFilter(watched, event);
}

void LookupComboBinder::reload()
{
    if (!m_lookup)
        return;
    // The bookmark is taken before the refresh, so the lookup keeps its own current row; a closed
    // lookup has none to keep.
    const QVariantList mark = m_lookup->isOpen() ? m_lookup->bookmark() : QVariantList();
    m_lookup->isOpen() ? m_lookup->refresh() : m_lookup->open();
    m_lookup->fetchAll();
    // Blocked so that filling the combo sends no signals of its own.
    m_combo->blockSignals(true);
    m_combo->fill(*m_lookup, m_displayField);
    m_combo->blockSignals(false);
    m_read = true;
    if (!mark.isEmpty())
        m_lookup->gotoBookmark(mark);
    // reload ends by refreshing, so the record's row is looked up in the new list.
    refresh();
}

void LookupComboBinder::setDropDownColumns(const QStringList& columns)
{
    m_combo->setDropDownColumns(columns);
    if (m_read)
        reload();
}

void LookupComboBinder::pick(int row)
{
    // The entry index serves as the lookup row, since fill lists the rows in order with no empty
    // entry first.
    if (!m_lookup || row < 0 || row >= m_lookup->fetchedCount())
        return;
    m_lookup->setRecNo(row);
    AbstractDataset* record = dataSource() ? dataSource()->dataset() : nullptr;
    // In Browse the lookup moves, but the record is left unchanged.
    if (!record || (record->state() != DatasetState::Edit && record->state() != DatasetState::Insert))
        return;
    for (const auto& [from, to] : m_keys)
        record->fieldByName(to)->setValue(m_lookup->fieldByName(from)->value());
    for (const auto& [from, to] : m_descriptions)
        record->fieldByName(to)->setValue(m_lookup->fieldByName(from)->value());
}

QString LookupComboBinder::lookupKeyNames() const
{
    QStringList names;
    for (const auto& key : m_keys)
        names << key.first;
    return names.join(QLatin1Char(';'));
}

QVariantList LookupComboBinder::recordKey() const
{
    AbstractDataset* record = dataSource() ? dataSource()->dataset() : nullptr;
    QVariantList values;
    for (const auto& key : m_keys) {
        const Field* f = record ? record->findField(key.second) : nullptr;
        if (!f || f->isNull())
            return {};
        values << f->value();
    }
    return values;
}

bool LookupComboBinder::positionOn(const QVariant& code)
{
    // With one key column, or none, the code is the whole key.
    if (m_keys.size() <= 1)
        return positionOn(QVariantList{code});
    AbstractDataset* record = dataSource() ? dataSource()->dataset() : nullptr;
    QVariantList values;
    // All key values but the last come from the record; a missing field gives a null value.
    for (qsizetype k = 0; k + 1 < m_keys.size(); ++k) {
        const Field* f = record ? record->findField(m_keys[k].second) : nullptr;
        values << (f ? f->value() : QVariant());
    }
    values << code;
    return positionOn(values);
}

bool LookupComboBinder::positionOn(const QVariantList& keyValues)
{
    // Reading the lookup again first lets a row added elsewhere be found.
    reload();
    if (!m_lookup || m_keys.isEmpty() || keyValues.size() != m_keys.size() || !m_lookup->locate(lookupKeyNames(), keyValues))
        return false;
    // The located row goes through pick, as a row chosen in the list does.
    pick(m_lookup->recNo());
    return true;
}

void LookupComboBinder::showValue(const Field* field)
{
    // The first show of a visible combo reads the lookup, and reload itself refreshes the value
    // shown.
    if (!m_read && m_lookup && m_combo->isVisible()) {
        reload();
        return;
    }
    const QVariantList key = recordKey();
    // A record key with a missing or NULL field shows no entry.
    if (!m_read || !m_lookup || !m_lookup->isOpen() || !field || m_keys.isEmpty() || key.isEmpty()) {
        m_combo->setCurrentIndex(-1);
        return;
    }
    std::vector<int> columns;
    for (const auto& k : m_keys)
        columns.push_back(m_lookup->fieldByName(k.first)->index());
    // Entry r stands for lookup row r, as fill lists them; every key column must compare
    // equivalent.
    auto holdsKey = [&](int r) {
        for (size_t k = 0; k < columns.size(); ++k)
            if (QVariant::compare(m_lookup->valueAt(r, columns[k]), key[qsizetype(k)]) != QPartialOrdering::Equivalent)
                return false;
        return true;
    };
    // The record is shown again on every change of its data set: most times the entry shown is
    // still the one, and the list is not searched.
    const int shown = m_combo->currentIndex();
    if (shown >= 0 && shown < m_lookup->fetchedCount() && holdsKey(shown))
        return;
    int found = -1;
    for (int r = 0; r < m_lookup->fetchedCount() && found < 0; ++r)
        if (holdsKey(r))
            found = r;
    // With no match, -1 leaves the combo empty.
    m_combo->setCurrentIndex(found);
}

void LookupComboBinder::setEditable(bool editable)
{
    m_combo->setEnabled(editable);
}

/*
 * Holds records as value lists in m_rows, with m_shown listing which stored rows are visible and
 * in what order. reshow() rebuilds that list by sorting stored indexes on the ordering keys and
 * then filtering them through the applied criteria. writeRecord applies edits, inserts and
 * deletes, and shifts the stored indexes in m_shown whenever rows move. Fields may be defined only
 * while closed, and records outlive close.
 */
#include "MemDataset.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace {

// -1, 0, 1 as the database orders: NULL before any value.
int compareValues(const QVariant& a, const QVariant& b)
{
    // NULL sorts before any value and two NULLs are equal: compareValues(QVariant(), 5) gives -1.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    // If either side is a string, both are compared as text, so "10" against 9 gives -1 because
    // '1' sorts before '9'.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString()) < 0 ? -1 : (a.toString() == b.toString() ? 0 : 1);
    const QPartialOrdering o = QVariant::compare(a, b);
    // Values QVariant cannot order count as equal, which leaves them in stored order under the
    // stable sort.
    return o == QPartialOrdering::Less ? -1 : (o == QPartialOrdering::Greater ? 1 : 0);
}

} // namespace

MemDataset::MemDataset(QObject* parent) : AbstractDataset(parent) {}

Field* MemDataset::defineField(const QString& name, FieldType type, int size, int scale)
{
    if (isOpen())
        throw DatasetError(QStringLiteral("Il data set \"%1\" è aperto: non si possono aggiungere campi.").arg(objectName()));
    if (findField(name))
        throw DatasetError(QStringLiteral("Il campo \"%1\" esiste già.").arg(name), name);
    return addField(name, type, size, scale);
}

void MemDataset::open()
{
    if (isOpen())
        return;
    setState(DatasetState::Browse);
    // Shows the stored records, ordered and filtered, with no earlier position kept.
    reshow(false);
}

void MemDataset::close()
{
    if (!isOpen())
        return;
    // A pending edit or insert is discarded; the rows stay for the next open.
    cancel();
    setState(DatasetState::Inactive);
    emit recordsReset();
    resetCursor();
}

void MemDataset::clearRecords()
{
    cancel();
    m_rows.clear();
    m_shown.clear();
    emit recordsReset();
    resetCursor();
}

QVariant MemDataset::storedValue(int index) const
{
    // A position reaches its stored row through m_shown.
    return recNo() < 0 ? QVariant() : m_rows[size_t(m_shown[size_t(recNo())])].value(index);
}

void MemDataset::writeRecord(DatasetState state, QVariantList& buffer)
{
    const int current = recNo();
    switch (state) {
    case DatasetState::Edit:
        m_rows[size_t(m_shown[size_t(current)])] = buffer;
        emit recordChanged(current);
        return;
    case DatasetState::Insert: {
        // A new record shows where it was inserted, whether or not it meets the criteria, until the
        // records are ordered or searched again (as a query shows a posted row).
        const bool atEnd = m_appending || current < 0;
        const int at = atEnd ? int(m_shown.size()) : current;
        // With m_shown [2,0], current 1 and not appending, at is 1 and stored is 0. The row goes
        // in at m_rows[0], the shown indexes shift to [3,1], and 0 goes in at position 1, giving
        // [3,0,1]. Storing the row just before the current one keeps it next to that record when
        // the records are shown again without an ordering.
        const int stored = atEnd || m_shown.empty() ? int(m_rows.size()) : m_shown[size_t(current)];
        m_rows.insert(m_rows.begin() + stored, buffer);
        for (int& r : m_shown)
            if (r >= stored)
                ++r;
        m_shown.insert(m_shown.begin() + at, stored);
        emit recordsReset();
        setCurrent(at);
        return;
    }
    case DatasetState::Delete: {
        // With m_shown [3,0,1] and current 1, m_rows[0] is removed, [3,1] remains, and indexes
        // above 0 drop by one to give [2,0].
        const int stored = m_shown[size_t(current)];
        m_rows.erase(m_rows.begin() + stored);
        m_shown.erase(m_shown.begin() + current);
        for (int& r : m_shown)
            if (r > stored)
                --r;
        emit recordsReset();
        setCurrent(current);
        return;
    }
    default:
        return;
    }
}

bool MemDataset::matches(const QVariantList& row, const QHash<int, QString>& criteria) const
{
    // Every criterion must hold; a column index beyond the row reads as a null value through
    // QList::value.
    for (auto it = criteria.cbegin(); it != criteria.cend(); ++it)
        if (!meets(it.key(), row.value(it.key()), parseCriterion(it.key(), it.value())))
            return false;
    return true;
}

void MemDataset::reshow(bool keepPosition)
{
    // The current record is remembered by its stored index, since its shown position changes with
    // the new order.
    const int current = keepPosition && recNo() >= 0 ? m_shown[size_t(recNo())] : -1;
    // The ordering: "A, B DESC" by field names; an unknown name is no part of it.
    std::vector<std::pair<int, bool>> keys;
    static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
    for (const QString& item : currentOrderBy().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = item.trimmed().split(spaces, Qt::SkipEmptyParts);
        const Field* f = words.isEmpty() ? nullptr : findField(words[0]);
        // "COGNOME, NOME DESC" gives two keys, the second descending; any second word starting
        // with DESC counts, while ASC or no word means ascending.
        if (f)
            keys.push_back({f->index(), words.size() > 1 && words[1].toUpper().startsWith(QLatin1String("DESC"))});
    }
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Stable sort: records equal on every key keep their stored order, which is the whole order
    // when no key is valid.
    if (!keys.empty())
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (const auto& [column, descending] : keys) {
                const int c = compareValues(m_rows[size_t(a)].value(column), m_rows[size_t(b)].value(column));
                if (c != 0)
                    return descending ? c > 0 : c < 0;
            }
            return false;
        });
    m_shown.clear();
    const QHash<int, QString>& criteria = appliedCriteria();
    // Filtering after sorting keeps the sorted order among the records shown.
    for (int r : order)
        if (criteria.isEmpty() || matches(m_rows[size_t(r)], criteria))
            m_shown.push_back(r);
    emit recordsReset();
    resetCursor();
    const auto found = std::find(m_shown.begin(), m_shown.end(), current);
    // The record regains its place only if it still meets the criteria; otherwise the cursor stays
    // as resetCursor() left it.
    if (current >= 0 && found != m_shown.end())
        setCurrent(int(found - m_shown.begin()));
}

void MemDataset::orderingChanged()
{
    checkBrowseMode();
    // Unlike a change of criteria, reordering always keeps the current record current.
    reshow(true);
}

void MemDataset::criteriaChanged(bool keepPosition)
{
    reshow(keepPosition);
}

int MemDataset::countMatching(const QHash<int, QString>& criteria)
{
    // Counts over all stored records, whatever is shown now.
    return int(std::count_if(m_rows.begin(), m_rows.end(), [&](const QVariantList& row) { return matches(row, criteria); }));
}

/*
 * Builds the UPDATE that posts an edit and checks its result against the row the edit started
 * from. begin() stores the row as read, and setDerived() records which read columns a written
 * value was computed from. updateSql() writes only the changed columns of the table and asks
 * RETURNING for the OLD values of those columns and of their sources. verify() compares what came
 * back, in that same order, with the stored row. updateSql() must run before verify(), because it
 * fills the list of checked fields that verify() walks.
 */
#include "ConcurrencyCheck.h"

#include "AbstractDataset.h"
#include "fb/Identifier.h"
#include "fb/Statement.h"

#include <algorithm>

namespace {

const QString RowChangedByAnother = QStringLiteral(
    "La registrazione è stata modificata da un altro utente: i dati digitati non sono stati salvati.\n"
    "Annullare la modifica e aggiornare i dati per vedere quelli salvati dall'altro utente.");

const QString RowDeletedByAnother = QStringLiteral(
    "La registrazione è stata cancellata da un altro utente: i dati digitati non sono stati salvati.\n"
    "Annullare la modifica e aggiornare i dati.");

} // namespace

bool ConcurrencyCheck::sameStored(const QVariant& a, const QVariant& b)
{
    // A NULL never reaches the value comparison. NULL against 0 is false, NULL against NULL is
    // true, and 5 against 5 is true.
    return a.isNull() == b.isNull() && (a.isNull() || a == b);
}

void ConcurrencyCheck::begin(const QVariantList& row)
{
    // A new edit forgets the sources recorded for the previous one.
    m_read = row;
    m_derivedFrom.clear();
}

void ConcurrencyCheck::setDerived(int target, std::vector<int> sources)
{
    m_derivedFrom[target] = std::move(sources);
}

QString ConcurrencyCheck::updateSql(const QString& table, const std::vector<Column>& columns, const QVariantList& buffer,
                                    const QString& keyCondition, const QVariantList& keyValues, QVariantList& values)
{
    QStringList assignments;
    QStringList previous;
    std::vector<int> written;
    for (int i = 0; i < int(columns.size()); ++i) {
        const Column& c = columns[size_t(i)];
        // Skips columns of other relations, computed columns, and columns whose typed value still
        // equals the read one. Past the end of the read row, m_read.value(i) gives an invalid
        // QVariant.
        if (c.relation != table || c.computed || sameStored(m_read.value(i), buffer[i]))
            continue;
        const QString column = fb::quoteIdentifier(c.name);
        assignments << column + QStringLiteral(" = ?");
        previous << QStringLiteral("OLD.") + column;
        values << buffer[i];
        written.push_back(i);
    }
    // An edit that changed nothing in this table yields no statement, so verify() must not follow.
    if (assignments.isEmpty())
        return {};
    // A written value computed from other columns holds only while they do too.
    m_checked = written;
    // A source is returned once, and only when it is in this table and not already written or
    // returned. The extra OLD values follow the written ones, matching m_checked's order.
    for (int i : written)
        for (int source : m_derivedFrom[i])
            if (std::find(m_checked.begin(), m_checked.end(), source) == m_checked.end()
                && columns[size_t(source)].relation == table) {
                previous << QStringLiteral("OLD.") + fb::quoteIdentifier(columns[size_t(source)].name);
                m_checked.push_back(source);
            }
    values << keyValues;
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
        .arg(fb::quoteIdentifier(table), assignments.join(QStringLiteral(", ")), keyCondition,
             previous.join(QStringLiteral(", ")));
}

void ConcurrencyCheck::verify(const fb::Statement& update) const
{
    // No row matched the key condition, so the row was deleted.
    if (update.rowsAffected() == 0)
        throw DatasetError(RowDeletedByAnother);
    bool unchanged = update.rowsAffected() == 1;
    // Each RETURNING value n is compared with the read value of field m_checked[n]. The first
    // difference stops the loop.
    for (size_t n = 0; unchanged && n < m_checked.size(); ++n)
        unchanged = sameStored(update.value(int(n)), m_read.value(m_checked[n]));
    if (!unchanged)
        throw DatasetError(RowChangedByAnother);
}

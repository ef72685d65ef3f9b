/*
 * Reads, for one table, its primary key, its required columns, its case-blind columns and the
 * columns its BEFORE triggers assign, all from the system tables, and keeps the result for the
 * rest of the process. The first read of a given database and table runs one catalogue query whose
 * rows are tagged by kind, then one trigger query, and scans each trigger's source with a pattern.
 * Later reads answer from a static hash without touching the transaction.
 */
#include "TableSchema.h"

#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Runs sql with its parameter T bound to table and answers the first column of every row, trimmed
// of the blank padding that CHAR catalogue columns carry.
QStringList column(fb::Transaction& transaction, const QString& sql, const QString& table)
{
    fb::Statement st(transaction, sql);
    st.setParam(QStringLiteral("T"), table);
    st.execute();
    QStringList values;
    while (st.fetch())
        values << st.value(0).toString().trimmed();
    return values;
}

} // namespace

const TableSchema& TableSchema::read(fb::Transaction& transaction, const QString& table)
{
    static QHash<QString, TableSchema> cache;
    // The database name and the table are joined by a newline, so the same table name in two
    // archives gets two entries.
    const QString key = transaction.database().params().database + QLatin1Char('\n') + table;
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    TableSchema s;
    s.table = table;
    // The key, the NOT NULL columns without a default and the case-blind ones (attribute 2 of a
    // collation) in one statement; every table's first form opens on it.
    fb::Statement columns(transaction, QStringLiteral(
        "SELECT 1, s.RDB$FIELD_POSITION, s.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS c "
        "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
        "WHERE c.RDB$RELATION_NAME = :T AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
        "UNION ALL SELECT 2, 0, rf.RDB$FIELD_NAME FROM RDB$RELATION_FIELDS rf "
        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "WHERE rf.RDB$RELATION_NAME = :T AND f.RDB$COMPUTED_BLR IS NULL "
        "AND COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) = 1 "
        "AND rf.RDB$DEFAULT_SOURCE IS NULL AND f.RDB$DEFAULT_SOURCE IS NULL "
        "UNION ALL SELECT 3, 0, rf.RDB$FIELD_NAME FROM RDB$RELATION_FIELDS rf "
        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "JOIN RDB$COLLATIONS c ON c.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
        "AND c.RDB$COLLATION_ID = COALESCE(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0) "
        "WHERE rf.RDB$RELATION_NAME = :T AND BIN_AND(COALESCE(c.RDB$COLLATION_ATTRIBUTES, 0), 2) = 2 "
        "ORDER BY 1, 2"));
    columns.setParam(QStringLiteral("T"), table);
    columns.execute();
    // The first column tags each row: 1 is a key segment, 2 a required column, 3 a case-blind one.
    // ORDER BY 1, 2 puts key segments in field position order, which is why appending keeps
    // primaryKey in key order.
    while (columns.fetch()) {
        const QString name = columns.value(2).toString().trimmed();
        switch (columns.value(0).toInt()) {
        case 1: s.primaryKey << name; break;
        case 2: s.notNull.insert(name); break;
        default: s.caseBlind.insert(name); break;
        }
    }
    // Types 1 and 3: BEFORE INSERT and BEFORE UPDATE; 17, 25, 27, 113: their combinations.
    const QStringList sources = column(transaction, QStringLiteral(
        "SELECT RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = :T "
        "AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0 AND RDB$TRIGGER_TYPE IN (1, 3, 17, 25, 27, 113)"), table);
    // An assignment starts a statement; "IF (NEW.X = ...)" is a comparison.
    static const QRegularExpression assigned(QStringLiteral(R"re((?:^|;|\bBEGIN\b|\bTHEN\b|\bELSE\b|\bDO\b)\s*NEW\."?(\w+)"?\s*=)re"),
                                             QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    // Each match names the column after NEW., uppercased: "BEGIN NEW.ID = GEN_ID(G, 1);" adds ID,
    // while "IF (NEW.ID = 0) THEN" adds nothing because "(" does not start a statement.
    for (const QString& source : sources) {
        auto it = assigned.globalMatch(source);
        while (it.hasNext())
            s.triggerFilled.insert(it.next().captured(1).toUpper());
    }
    return *cache.insert(key, s);
}

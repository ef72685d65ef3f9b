#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace fb { class Transaction; }

// What a data set needs to know about the table it writes, read from the system tables.
struct TableSchema {
    QString table;
    QStringList primaryKey;      // in key order
    QSet<QString> notNull;       // NOT NULL columns without a DEFAULT
    QSet<QString> triggerFilled; // columns a BEFORE trigger assigns (NEW.COL = ...)
    QSet<QString> caseBlind;     // text columns whose collation ignores case (UNICODE_CI_AI)

    // A NOT NULL column that the user must fill: no default, no trigger that fills it.
    bool isRequired(const QString& column) const
    {
        return notNull.contains(column) && !triggerFilled.contains(column);
    }

    // Read once per archive and table for the life of the process: the schema of an open archive
    // does not change under the forms (its updates run at connection, before any form opens).
    static const TableSchema& read(fb::Transaction& transaction, const QString& table);
};

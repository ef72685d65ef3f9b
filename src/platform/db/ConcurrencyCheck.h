#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <vector>

namespace fb { class Statement; }

// The save of an edit against another user's save meanwhile. The post writes the columns the user
// changed, each only while it still holds what the edit began from: the UPDATE returns the row's
// old values (from the row it locked, so the check and the write are one step), and a column that
// another user saved meanwhile, or a row deleted, refuses the post (DatasetError), the typed values
// kept; changes to other columns of the row both stay.
class ConcurrencyCheck {
public:
    // A field of the data set as its statement reads it.
    struct Column {
        QString name;     // in its relation; empty for an expression
        QString relation;
        bool computed = false;
    };

    // Two values of one column as read from the archive: NULL only equals NULL.
    static bool sameStored(const QVariant& a, const QVariant& b);

    // The edit begins from the row as read.
    void begin(const QVariantList& row);
    // The written value of Target was computed from the Sources as read: the post writes it only
    // while they still hold those values.
    void setDerived(int target, std::vector<int> sources);
    // The post of the edit is over, or it was given up.
    void end() { m_derivedFrom.clear(); }

    // The UPDATE of the columns of Table changed since the edit began (Columns by field, Buffer the
    // typed row), where KeyCondition holds; Values get the written values, then KeyValues. Empty
    // when nothing changed.
    QString updateSql(const QString& table, const std::vector<Column>& columns, const QVariantList& buffer,
                      const QString& keyCondition, const QVariantList& keyValues, QVariantList& values);
    // After the UPDATE ran: throws DatasetError when the row was deleted or changed meanwhile.
    void verify(const fb::Statement& update) const;

private:
    QVariantList m_read;
    std::map<int, std::vector<int>> m_derivedFrom;
    std::vector<int> m_checked; // the fields whose old values the UPDATE returns, in order
};

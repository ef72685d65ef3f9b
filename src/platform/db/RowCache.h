#pragma once

#include "AbstractDataset.h"

#include <QByteArray>
#include <QVariant>

#include <vector>

namespace fb { class Statement; }

// The fetched rows of a data set, packed: one byte array per row holding a null bitmap, the end
// offset of every column and the values in binary (numbers, dates) or UTF-8 (texts). A wide row
// costs little more than its values, where a QVariantList would cost several times as much.
class RowCache {
public:
    explicit RowCache(std::vector<FieldType> types = {});

    void reset(std::vector<FieldType> types);
    void clear();
    int size() const { return int(m_rows.size()); }
    int columnCount() const { return int(m_types.size()); }

    void append(const QVariantList& values);
    // The statement's current row, its texts copied from the message as they come (no QString
    // between), which is most of what reading a page of rows costs.
    void append(const fb::Statement& row);
    void insert(int row, const QVariantList& values);
    void replace(int row, const QVariantList& values);
    void remove(int row);

    QVariant value(int row, int column) const;
    QVariantList row(int row) const;

    // Rows to be read again from the database before they are shown (changed elsewhere).
    void markAllStale();
    bool isStale(int row) const { return m_stale[size_t(row)]; }

    // Bytes held for the rows (their arrays and the bookkeeping), for measurements.
    qint64 bytesHeld() const;

private:
    QByteArray pack(const QVariantList& values) const;
    // Packs a row whose column i writeValue(out, i) appends to out, answering false for a NULL.
    template <typename WriteValue>
    QByteArray packWith(WriteValue&& writeValue) const;

    std::vector<FieldType> m_types;
    std::vector<QByteArray> m_rows;
    std::vector<bool> m_stale;
};

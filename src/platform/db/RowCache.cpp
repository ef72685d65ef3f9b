/*
 * Stores each row as one packed byte array: a width byte, a null bitmap, end offsets, and the
 * column values in a binary form chosen by each column's FieldType. Rows come from value lists or
 * straight from a statement; value() decodes one column on demand and row() decodes all of them. A
 * stale flag per row is kept in step by every append, insert, replace and remove, and
 * markAllStale() sets all of them at once.
 */
#include "RowCache.h"

#include "fb/Statement.h"

#include <QDateTime>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace {

// Layout of a packed row: [offset width: 1 byte][null bitmap][end offsets][values]. Offsets are
// 2 bytes while the values fit in 64 KB, else 4.
constexpr int kHeader = 1;

template <typename T>
void put(QByteArray& out, T v)
{
    // Raw bytes in the host's byte order, which get() reads back the same way.
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T>
T get(const char* p)
{
    // memcpy is used because a value inside a packed row has no alignment for T.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The types held as UTF-8 text (encode's last case).
bool encodedAsText(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo || type == FieldType::Unknown;
}

void encode(QByteArray& out, FieldType type, const QVariant& v)
{
    switch (type) {
    case FieldType::Smallint:
    case FieldType::Integer:
        // Smallint widens to 4 bytes, so both integer kinds decode the same way.
        put<qint32>(out, v.toInt());
        break;
    case FieldType::Largeint:
        put<qint64>(out, v.toLongLong());
        break;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        // Currency and Bcd are held as double.
        put<double>(out, v.toDouble());
        break;
    case FieldType::Boolean:
        out.append(v.toBool() ? '\1' : '\0');
        break;
    case FieldType::Date:
        // Dates are Julian day numbers; DateTime takes 8 bytes, day then milliseconds since
        // midnight, which decode reads at p and p + 4.
        put<qint32>(out, qint32(v.toDate().toJulianDay()));
        break;
    case FieldType::Time:
        put<qint32>(out, v.toTime().msecsSinceStartOfDay());
        break;
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        put<qint32>(out, qint32(dt.date().toJulianDay()));
        put<qint32>(out, dt.time().msecsSinceStartOfDay());
        break;
    }
    case FieldType::Blob:
    case FieldType::Bytes:
        out.append(v.toByteArray());
        break;
    default: {
        // UTF-8 straight into the row, without an intermediate array per value.
        static thread_local QStringEncoder utf8(QStringEncoder::Utf8);
        const QString text = v.toString();
        const qsizetype at = out.size();
        // requiredSpace gives an upper bound; the array is cut back to the bytes actually written.
        out.resize(at + utf8.requiredSpace(text.size()));
        char* end = utf8.appendToBuffer(out.data() + at, text);
        out.resize(end - out.constData());
        break;
    }
    }
}

QVariant decode(FieldType type, const char* p, int length)
{
    // length matters only for the byte and text cases; fixed-width types read their own size from
    // p.
    switch (type) {
    case FieldType::Smallint:
    case FieldType::Integer:
        return get<qint32>(p);
    case FieldType::Largeint:
        return get<qint64>(p);
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return get<double>(p);
    case FieldType::Boolean:
        return *p != 0;
    case FieldType::Date:
        return QDate::fromJulianDay(get<qint32>(p));
    case FieldType::Time:
        return QTime::fromMSecsSinceStartOfDay(get<qint32>(p));
    case FieldType::DateTime:
        return QDateTime(QDate::fromJulianDay(get<qint32>(p)), QTime::fromMSecsSinceStartOfDay(get<qint32>(p + 4)));
    case FieldType::Blob:
    case FieldType::Bytes:
        return QByteArray(p, length);
    default:
        return QString::fromUtf8(p, length);
    }
}

} // namespace

RowCache::RowCache(std::vector<FieldType> types) : m_types(std::move(types)) {}

void RowCache::reset(std::vector<FieldType> types)
{
    m_types = std::move(types);
    // Rows packed under the old types could not be decoded correctly, so they are dropped.
    clear();
}

void RowCache::clear()
{
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_stale.clear();
}

template <typename WriteValue>
QByteArray RowCache::packWith(WriteValue&& writeValue) const
{
    const int n = columnCount();
    // One null bit per column, rounded up to whole bytes: 10 columns take 2.
    const int bitmap = (n + 7) / 8;
    // Scratch space reused from row to row: a row costs one allocation, its own.
    static thread_local QByteArray data;
    static thread_local std::vector<quint32> ends;
    static thread_local std::vector<char> nulls;
    data.resize(0);
    ends.assign(size_t(n), 0);
    nulls.assign(size_t(bitmap), 0);
    for (int i = 0; i < n; ++i) {
        // writeValue returns false for null; a null column writes nothing, so its end equals the
        // previous one and its span is empty.
        if (!writeValue(data, i))
            nulls[size_t(i / 8)] = char(nulls[size_t(i / 8)] | (1 << (i % 8)));
        ends[size_t(i)] = quint32(data.size());
    }
    // Ends count from the start of the value area, and the width is chosen from its size: 3
    // columns with 10 bytes of values give width 2 and a row of 1 + 1 + 6 + 10 = 18 bytes.
    const int width = data.size() < 0xFFFF ? 2 : 4;
    QByteArray out(kHeader + bitmap + width * n + data.size(), Qt::Uninitialized);
    char* p = out.data();
    *p++ = char(width);
    p = std::copy(nulls.begin(), nulls.end(), p);
    for (quint32 e : ends) {
        if (width == 2) {
            const auto e16 = quint16(e);
            std::memcpy(p, &e16, 2);
        } else {
            std::memcpy(p, &e, 4);
        }
        p += width;
    }
    std::memcpy(p, data.constData(), size_t(data.size()));
    return out;
}

QByteArray RowCache::pack(const QVariantList& values) const
{
    return packWith([&](QByteArray& out, int i) {
        // Values missing from the end of the list are packed as null.
        if (i >= values.size() || values.at(i).isNull())
            return false;
        encode(out, m_types[size_t(i)], values.at(i));
        return true;
    });
}

void RowCache::append(const QVariantList& values)
{
    m_rows.push_back(pack(values));
    m_stale.push_back(false);
}

void RowCache::append(const fb::Statement& row)
{
    m_rows.push_back(packWith([&](QByteArray& out, int i) {
        if (row.isNull(i))
            return false;
        QByteArrayView text;
        // For text columns, the statement's UTF-8 bytes are copied as they are when it provides
        // them, with no QString in between.
        if (encodedAsText(m_types[size_t(i)]) && row.utf8Text(i, &text))
            out.append(text);
        else
            encode(out, m_types[size_t(i)], row.value(i));
        return true;
    }));
    m_stale.push_back(false);
}

void RowCache::insert(int row, const QVariantList& values)
{
    m_rows.insert(m_rows.begin() + row, pack(values));
    // m_stale keeps the same length and indexes as m_rows.
    m_stale.insert(m_stale.begin() + row, false);
}

void RowCache::replace(int row, const QVariantList& values)
{
    m_rows[size_t(row)] = pack(values);
    m_stale[size_t(row)] = false;
}

void RowCache::remove(int row)
{
    m_rows.erase(m_rows.begin() + row);
    m_stale.erase(m_stale.begin() + row);
}

QVariant RowCache::value(int row, int column) const
{
    const QByteArray& r = m_rows[size_t(row)];
    const char* p = r.constData();
    // A set null bit returns a null QVariant before any offset is read.
    if (p[kHeader + column / 8] & (1 << (column % 8)))
        return {};
    const int n = columnCount();
    const int width = p[0];
    const char* offsets = p + kHeader + (n + 7) / 8;
    const char* values = offsets + width * n;
    auto end = [&](int c) { return width == 2 ? int(get<quint16>(offsets + 2 * c)) : int(get<quint32>(offsets + 4 * c)); };
    // Column 0 starts at the beginning of the value area; each later column starts where the
    // previous one ended.
    const int start = column == 0 ? 0 : end(column - 1);
    return decode(m_types[size_t(column)], values + start, end(column) - start);
}

QVariantList RowCache::row(int row) const
{
    QVariantList values;
    values.reserve(columnCount());
    for (int c = 0; c < columnCount(); ++c)
        values << value(row, c);
    return values;
}

void RowCache::markAllStale()
{
    std::fill(m_stale.begin(), m_stale.end(), true);
}

qint64 RowCache::bytesHeld() const
{
    // A QByteArray's heap block carries a header of about 24 bytes besides its data.
    qint64 total = qint64(m_rows.capacity() * sizeof(QByteArray)) + qint64(m_stale.capacity() / 8);
    // The total is an estimate: vector slots, stale flags at one bit each, and each row's capacity
    // plus that header.
    for (const QByteArray& r : m_rows)
        total += r.capacity() + 24;
    return total;
}

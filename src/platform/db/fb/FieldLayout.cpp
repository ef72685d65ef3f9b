/*
 * Reads the layout of a message from its metadata and turns the raw bytes of each field into Qt
 * values. describeLayout gives wire types and offsets, and describeColumns adds names and the
 * public column kind. decodeField, utf8Field and decimalField then read one field of a message
 * buffer at its offset; the caller checks isNull first. Blob fields are fetched whole on the given
 * transaction while decoding.
 */
#include "FieldLayout.h"

#include "Api.h"
#include "Blob.h"
#include "LegacyText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstring>

namespace fb {

namespace {

template <typename T>
T read(const unsigned char* p)
{
    T value;
    // memcpy reads the value whatever the alignment of its offset in the buffer.
    std::memcpy(&value, p, sizeof value);
    return value;
}

QString decodeText(const char* data, qsizetype size, unsigned charset)
{
    // NONE and OCTETS carry no known encoding, so their bytes go to decodeLegacyText; every other
    // character set is read as UTF-8.
    if (charset == kCharsetNone || charset == kCharsetOctets)
        return decodeLegacyText(QByteArrayView(data, size));
    return QString::fromUtf8(data, size);
}

// The bytes of a CHAR or VARCHAR field; CHAR texts come padded with blanks to the declared (byte)
// length, which are not part of the value.
QByteArrayView textBytes(const FieldLayout& field, const unsigned char* p)
{
    if (field.type == SQL_VARYING) {
        // A VARCHAR starts with its byte count as a 2-byte integer, followed by exactly that many
        // bytes.
        const auto size = read<ISC_USHORT>(p);
        return {reinterpret_cast<const char*>(p + sizeof(ISC_USHORT)), qsizetype(size)};
    }
    const char* data = reinterpret_cast<const char*>(p);
    qsizetype size = field.length;
    // OCTETS CHAR keeps all field.length bytes. Other CHAR text loses every trailing blank, so
    // 'AB' in a one-byte-charset CHAR(4) yields two bytes.
    if (field.charset != kCharsetOctets)
        while (size > 0 && data[size - 1] == ' ')
            --size;
    return {data, size};
}

qint64 scaledInteger(const FieldLayout& field, const unsigned char* p)
{
    // Only SHORT and LONG are read at their own width; any other type is taken as a 64-bit
    // integer.
    switch (field.type) {
    case SQL_SHORT: return read<ISC_SHORT>(p);
    case SQL_LONG: return read<ISC_LONG>(p);
    default: return read<ISC_INT64>(p);
    }
}

double scaled(qint64 value, int scale)
{
    // These are exact powers of ten for up to 18 decimals. For example, 1234 with scale -2 is
    // divided by 1e2 and gives 12.34.
    static const double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9,
                                    1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    const int decimals = -scale;
    // Larger decimal counts fall back to std::pow. decodeField calls this only with a negative
    // scale, so decimals is at least 1.
    return decimals < int(std::size(powers)) ? double(value) / powers[decimals] : double(value) * std::pow(10.0, scale);
}

// Adding the epoch maps day 0 to Julian day kIscDateEpoch; day 10 is the Julian day ten later.
QDate toDate(ISC_DATE date) { return QDate::fromJulianDay(kIscDateEpoch + date); }
// ISC_TIME counts units of 1/10000 second from midnight.
QTime toTime(ISC_TIME time) { return QTime::fromMSecsSinceStartOfDay(int(time / 10)); }

} // namespace

std::vector<FieldLayout> describeLayout(Firebird::IMessageMetadata* metadata)
{
    api::Status status;
    const unsigned count = metadata->getCount(&status);
    status.check();
    std::vector<FieldLayout> fields(count);
    for (unsigned i = 0; i < count; ++i) {
        FieldLayout& f = fields[i];
        // Clearing bit 0 drops the nullable flag, so type compares equal to the plain SQL_*
        // constants.
        f.type = metadata->getType(&status, i) & ~1u;
        f.subType = metadata->getSubType(&status, i);
        f.length = metadata->getLength(&status, i);
        f.scale = metadata->getScale(&status, i);
        f.charset = metadata->getCharSet(&status, i);
        f.offset = metadata->getOffset(&status, i);
        f.nullOffset = metadata->getNullOffset(&status, i);
        // The status is checked once per field, after all seven reads.
        status.check();
    }
    return fields;
}

ColumnKind columnKind(unsigned type, int subType, int scale, unsigned charset)
{
    switch (type) {
    case SQL_TEXT:
    case SQL_VARYING: return ColumnKind::Text;
    // A negative scale marks a NUMERIC or DECIMAL stored in the integer, whatever its width.
    case SQL_SHORT: return scale < 0 ? ColumnKind::Numeric : ColumnKind::Smallint;
    case SQL_LONG: return scale < 0 ? ColumnKind::Numeric : ColumnKind::Integer;
    case SQL_INT64: return scale < 0 ? ColumnKind::Numeric : ColumnKind::Bigint;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return ColumnKind::Float;
    case SQL_TYPE_DATE: return ColumnKind::Date;
    case SQL_TYPE_TIME: return ColumnKind::Time;
    case SQL_TIMESTAMP: return ColumnKind::Timestamp;
    case SQL_BOOLEAN: return ColumnKind::Boolean;
    // A blob of text sub-type becomes TextBlob unless its charset is OCTETS, which stays binary.
    case SQL_BLOB: return subType == isc_blob_text && charset != kCharsetOctets ? ColumnKind::TextBlob : ColumnKind::BinaryBlob;
    default: return ColumnKind::Other;
    }
}

std::vector<Column> describeColumns(Firebird::IMessageMetadata* metadata)
{
    const std::vector<FieldLayout> layout = describeLayout(metadata);
    std::vector<Column> columns(layout.size());
    api::Status status;
    for (unsigned i = 0; i < layout.size(); ++i) {
        const FieldLayout& f = layout[i];
        Column& c = columns[i];
        c.name = QString::fromUtf8(metadata->getField(&status, i));
        c.alias = QString::fromUtf8(metadata->getAlias(&status, i));
        c.relation = QString::fromUtf8(metadata->getRelation(&status, i));
        c.nullable = metadata->isNullable(&status, i);
        status.check();
        // A column without an alias takes its field name.
        if (c.alias.isEmpty())
            c.alias = c.name;
        c.kind = columnKind(f.type, f.subType, f.scale, f.charset);
        c.sqlType = int(f.type);
        c.subType = f.subType;
        c.length = int(f.length);
        c.scale = f.scale;
        c.charset = int(f.charset);
        c.fixedLength = f.type == SQL_TEXT;
        if (c.kind == ColumnKind::Text) {
            // The declared length is in bytes: UTF8 reserves 4 per character and UNICODE_FSS 3. So
            // a UTF8 VARCHAR(10) reports length 40 and charLength 10, while other charsets count
            // one byte per character.
            const int bytesPerChar = f.charset == kCharsetUtf8 ? 4 : f.charset == kCharsetUnicodeFss ? 3 : 1;
            c.charLength = int(f.length) / bytesPerChar;
        }
    }
    return columns;
}

QVariant decodeField(const FieldLayout& field, const unsigned char* message, Transaction& transaction)
{
    const unsigned char* p = message + field.offset;
    switch (field.type) {
    case SQL_TEXT:
    case SQL_VARYING: {
        const QByteArrayView bytes = textBytes(field, p);
        // OCTETS text comes back as a raw QByteArray, not a QString.
        if (field.charset == kCharsetOctets)
            return QByteArray(bytes.data(), bytes.size());
        return decodeText(bytes.data(), bytes.size(), field.charset);
    }
    case SQL_SHORT:
        // Scaled integers come back as a double through scaled(); unscaled SMALLINT and INTEGER
        // come back as int, and BIGINT as qint64.
        return field.scale < 0 ? QVariant(scaled(read<ISC_SHORT>(p), field.scale)) : QVariant(int(read<ISC_SHORT>(p)));
    case SQL_LONG:
        return field.scale < 0 ? QVariant(scaled(read<ISC_LONG>(p), field.scale)) : QVariant(int(read<ISC_LONG>(p)));
    case SQL_INT64:
        return field.scale < 0 ? QVariant(scaled(read<ISC_INT64>(p), field.scale)) : QVariant(qint64(read<ISC_INT64>(p)));
    case SQL_FLOAT: return double(read<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return read<double>(p);
    case SQL_TYPE_DATE: return toDate(read<ISC_DATE>(p));
    case SQL_TYPE_TIME: return toTime(read<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = read<ISC_TIMESTAMP>(p);
        return QDateTime(toDate(ts.timestamp_date), toTime(ts.timestamp_time));
    }
    // Any non-zero byte counts as true.
    case SQL_BOOLEAN: return *p != 0;
    case SQL_BLOB: {
        const auto quad = read<ISC_QUAD>(p);
        // The high half of the quad is passed on as unsigned, and the whole blob is read on the
        // transaction before it is decoded.
        const QByteArray data = Blob::read(transaction, {std::uint32_t(quad.gds_quad_high), quad.gds_quad_low});
        // Text blobs decode like text columns; binary ones return their bytes.
        if (columnKind(field.type, field.subType, field.scale, field.charset) == ColumnKind::TextBlob)
            return decodeText(data.constData(), data.size(), field.charset);
        return data;
    }
    // Other types yield an invalid QVariant.
    default: return {};
    }
}

bool utf8Field(const FieldLayout& field, const unsigned char* message, QByteArrayView* text)
{
    // Only CHAR and VARCHAR in charsets other than NONE and OCTETS qualify. The view points into
    // message, so it is valid only while that buffer is.
    if ((field.type != SQL_TEXT && field.type != SQL_VARYING) || field.charset == kCharsetNone ||
        field.charset == kCharsetOctets)
        return false;
    *text = textBytes(field, message + field.offset);
    return true;
}

QString decimalField(const FieldLayout& field, const unsigned char* message)
{
    const qint64 value = scaledInteger(field, message + field.offset);
    const int decimals = -field.scale;
    // The magnitude as unsigned digits, so the most negative BIGINT has its digits too.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    // Padding to decimals + 1 digits keeps a leading zero: 5 at scale -2 becomes "005", then
    // "0.05".
    QString digits = QString::number(magnitude).rightJustified(decimals + 1, QLatin1Char('0'));
    if (decimals > 0)
        digits.insert(digits.size() - decimals, QLatin1Char('.'));
    // The sign goes on last: -1250 at scale -2 gives magnitude 1250, then "12.50", then "-12.50".
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace fb

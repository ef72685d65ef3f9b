/*
 * Builds the parameter message of a prepared statement from QVariant values. describe keeps the
 * server's declared parameter metadata, and set and clear fill m_values. build picks a wire layout
 * for each value and either reuses the last built metadata, when every layout matches, or makes
 * new metadata with the declared metadata's builder. It then writes each value into m_buffer,
 * creating a new blob on the given transaction for every non-NULL blob parameter.
 */
#include "InputMessage.h"

#include "Api.h"
#include "Blob.h"
#include "Error.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstring>

namespace fb {

namespace {

// A VARCHAR message field holds at most this many bytes.
constexpr qsizetype kMaxVarying = 32765;

bool sameWire(const FieldLayout& a, const FieldLayout& b)
{
    // Offsets are left out because they come from the built metadata.
    return a.type == b.type && a.subType == b.subType && a.length == b.length && a.scale == b.scale && a.charset == b.charset;
}

template <typename T>
void put(unsigned char* p, T value)
{
    std::memcpy(p, &value, sizeof value);
}

ISC_DATE toIscDate(const QDate& date) { return ISC_DATE(date.toJulianDay() - kIscDateEpoch); }
// Milliseconds times 10 gives units of 1/10000 second, so 1500 ms becomes 15000.
ISC_TIME toIscTime(const QTime& time) { return ISC_TIME(time.msecsSinceStartOfDay()) * 10; }

FieldLayout wire(unsigned type, unsigned length, unsigned charset = 0, int subType = 0)
{
    FieldLayout f;
    f.type = type;
    f.length = length;
    f.charset = charset;
    f.subType = subType;
    return f;
}

} // namespace

InputMessage::~InputMessage()
{
    // m_described is released only here, since it outlives every build.
    releaseMetadata();
    if (m_described)
        m_described->release();
}

void InputMessage::releaseMetadata()
{
    if (m_metadata)
        m_metadata->release();
    m_metadata = nullptr;
    // Emptying m_wire keeps it paired with m_metadata.
    m_wire.clear();
}

void InputMessage::describe(Firebird::IStatement* statement)
{
    api::Status status;
    m_described = statement->getInputMetadata(&status);
    status.check();
    m_declared = describeLayout(m_described);
    // There is one null value per declared parameter; set() throws std::out_of_range for an index
    // beyond them.
    m_values.assign(m_declared.size(), QVariant());
}

void InputMessage::clear()
{
    std::fill(m_values.begin(), m_values.end(), QVariant());
}

// How the value at index travels; text and bytes are converted into `bytes` once.
FieldLayout InputMessage::wireLayout(size_t index, QByteArray& bytes) const
{
    const FieldLayout& declared = m_declared[index];
    const QVariant& value = m_values[index];
    // A NULL keeps its declared type, and so does any blob, which is sent as a blob id.
    if (value.isNull() || declared.type == SQL_BLOB) {
        if (declared.type == SQL_BLOB && !value.isNull())
            bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        FieldLayout f = declared;
        f.offset = f.nullOffset = 0;
        return f;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        // A bool into a non-BOOLEAN parameter travels as a SMALLINT holding 0 or 1.
        return declared.type == SQL_BOOLEAN ? wire(SQL_BOOLEAN, 1) : wire(SQL_SHORT, sizeof(ISC_SHORT));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Every integer type travels as BIGINT, and the server converts it to the declared type.
        return wire(SQL_INT64, sizeof(ISC_INT64));
    case QMetaType::Double:
    case QMetaType::Float:
        return wire(SQL_DOUBLE, sizeof(double));
    case QMetaType::QDate: return wire(SQL_TYPE_DATE, sizeof(ISC_DATE));
    case QMetaType::QTime: return wire(SQL_TYPE_TIME, sizeof(ISC_TIME));
    case QMetaType::QDateTime: return wire(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
    case QMetaType::QByteArray: {
        bytes = value.toByteArray();
        const bool text = declared.type == SQL_TEXT || declared.type == SQL_VARYING;
        // Bytes keep the declared charset when the parameter is text, and otherwise go as OCTETS.
        // The length is at least 1 even when empty; the real size goes in the VARCHAR prefix.
        return wire(SQL_VARYING, unsigned(std::max<qsizetype>(bytes.size(), 1)), text ? declared.charset : kCharsetOctets);
    }
    default:
        // Any other value travels as UTF-8 text, so the string "12.345" into a NUMERIC is
        // converted by the server digit for digit.
        bytes = value.toString().toUtf8();
        return wire(SQL_VARYING, unsigned(std::max<qsizetype>(bytes.size(), 1)), kCharsetUtf8);
    }
}

void InputMessage::build(Transaction& transaction)
{
    std::vector<FieldLayout> layout(m_values.size());
    std::vector<QByteArray> bytes(m_values.size());
    for (size_t i = 0; i < m_values.size(); ++i) {
        layout[i] = wireLayout(i, bytes[i]);
        // For example, 40000 bytes at index 0 throws "Parameter 1 is too long (40000 bytes)"
        // before any metadata is built.
        if (layout[i].type == SQL_VARYING && bytes[i].size() > kMaxVarying)
            throw Error(QStringLiteral("Parameter %1 is too long (%2 bytes)").arg(i + 1).arg(bytes[i].size()));
    }

    // std::equal with four iterators also requires equal counts.
    const bool reuse = m_metadata && std::equal(layout.begin(), layout.end(), m_wire.begin(), m_wire.end(), sameWire);
    if (!reuse) {
        releaseMetadata();
        api::Status status;
        api::Ref<Firebird::IMetadataBuilder> builder(m_described->getBuilder(&status));
        status.check();
        for (unsigned i = 0; i < layout.size(); ++i) {
            // OR-ing 1 makes every field nullable, so write can always set the null indicator.
            builder->setType(&status, i, layout[i].type | 1u);
            builder->setSubType(&status, i, layout[i].subType);
            builder->setLength(&status, i, layout[i].length);
            builder->setScale(&status, i, layout[i].scale);
            builder->setCharSet(&status, i, layout[i].charset);
            status.check();
        }
        m_metadata = builder->getMetadata(&status);
        status.check();
        // Reading the built metadata back gives the offsets that write uses.
        m_wire = describeLayout(m_metadata);
        const unsigned length = m_metadata->getMessageLength(&status);
        status.check();
        // The buffer is zeroed only when rebuilt; on reuse, write overwrites each indicator and
        // each non-NULL value.
        m_buffer.assign(length, 0);
    }

    for (size_t i = 0; i < m_values.size(); ++i)
        write(m_wire[i], m_values[i], bytes[i], transaction);
}

void InputMessage::write(const FieldLayout& field, const QVariant& value, const QByteArray& bytes, Transaction& transaction)
{
    unsigned char* message = m_buffer.data();
    // The indicator is -1 for NULL and 0 otherwise; a NULL leaves the data bytes untouched.
    put<short>(message + field.nullOffset, value.isNull() ? -1 : 0);
    if (value.isNull())
        return;
    unsigned char* p = message + field.offset;
    switch (field.type) {
    case SQL_BLOB: {
        const BlobId id = Blob::create(transaction, bytes);
        ISC_QUAD quad;
        quad.gds_quad_high = ISC_LONG(id.high);
        quad.gds_quad_low = id.low;
        put(p, quad);
        break;
    }
    case SQL_BOOLEAN: *p = value.toBool() ? 1 : 0; break;
    // Only bools reach SQL_SHORT, stored as 1 or 0.
    case SQL_SHORT: put<ISC_SHORT>(p, value.toBool() ? 1 : 0); break;
    case SQL_INT64:
        put<ISC_INT64>(p, value.typeId() == QMetaType::ULongLong ? ISC_INT64(value.toULongLong()) : value.toLongLong());
        break;
    case SQL_DOUBLE: put(p, value.toDouble()); break;
    case SQL_TYPE_DATE: put(p, toIscDate(value.toDate())); break;
    case SQL_TYPE_TIME: put(p, toIscTime(value.toTime())); break;
    case SQL_TIMESTAMP: {
        const QDateTime dt = value.toDateTime();
        ISC_TIMESTAMP ts;
        ts.timestamp_date = toIscDate(dt.date());
        ts.timestamp_time = toIscTime(dt.time());
        put(p, ts);
        break;
    }
    case SQL_VARYING:
        // The 2-byte length fits because build rejected anything over kMaxVarying.
        put<ISC_USHORT>(p, ISC_USHORT(bytes.size()));
        std::memcpy(p + sizeof(ISC_USHORT), bytes.constData(), size_t(bytes.size()));
        break;
    default:
        throw Error(QStringLiteral("A parameter of SQL type %1 cannot be set").arg(field.type));
    }
}

} // namespace fb

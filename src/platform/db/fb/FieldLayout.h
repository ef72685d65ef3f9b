#pragma once

#include "Column.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <vector>

namespace Firebird { class IMessageMetadata; }

namespace fb {

class Transaction;

// The character sets and the date origin of the wire format.
constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUnicodeFss = 3;
constexpr unsigned kCharsetUtf8 = 4;
// ISC_DATE counts days from 1858-11-17, Julian day 2400001.
constexpr qint64 kIscDateEpoch = 2400001;

// Where and how one field sits in a message buffer.
struct FieldLayout {
    unsigned type = 0;     // SQL_* without the null flag
    int subType = 0;
    unsigned length = 0;   // data bytes (for VARCHAR without the 2-byte length)
    int scale = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;

    bool isNull(const unsigned char* message) const
    {
        return *reinterpret_cast<const short*>(message + nullOffset) != 0;
    }
};

// The fields of a message and their public descriptions.
std::vector<FieldLayout> describeLayout(Firebird::IMessageMetadata* metadata);
std::vector<Column> describeColumns(Firebird::IMessageMetadata* metadata);
ColumnKind columnKind(unsigned type, int subType, int scale, unsigned charset);

// The value of a non-NULL field; blobs are read whole on the transaction.
QVariant decodeField(const FieldLayout& field, const unsigned char* message, Transaction& transaction);
// The UTF-8 bytes of a non-NULL CHAR (without its padding) or VARCHAR field, where its character
// set is passed on as UTF-8 (all but NONE and OCTETS); false for every other field.
bool utf8Field(const FieldLayout& field, const unsigned char* message, QByteArrayView* text);
// Exact decimal text of a scaled integer field ("-12.50").
QString decimalField(const FieldLayout& field, const unsigned char* message);

} // namespace fb

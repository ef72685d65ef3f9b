#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace fb {

class Transaction;

// A blob's id as it travels in a message (ISC_QUAD).
struct BlobId {
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    bool operator==(const BlobId&) const = default;
};

// Reading and writing whole blobs in segments. Statement uses it for blob parameters and
// columns; callers rarely need it themselves.
class Blob {
public:
    // Writes data into a new blob on the transaction and answers its id (to bind as a parameter).
    static BlobId create(Transaction& transaction, const QByteArray& data);
    // Reads a whole blob.
    static QByteArray read(Transaction& transaction, const BlobId& id);
    // Text blobs: UTF-8 both ways (see Statement for the CHARACTER SET NONE fallback).
    static BlobId createText(Transaction& transaction, const QString& text);
};

} // namespace fb

/*
 * Moves whole blobs through the blob interface in segments of at most 65535 bytes. Both create and
 * read start the transaction and open a handle held by BlobHandle. They close the handle only
 * after every segment has succeeded; any exception on the way lets the handle's destructor cancel
 * the blob instead.
 */
#include "Blob.h"

#include "Api.h"
#include "Database.h"
#include "Error.h"
#include "Transaction.h"

#include <algorithm>

namespace fb {

namespace {

// The largest segment the API moves in one call.
constexpr qsizetype kSegment = 65535;

ISC_QUAD toQuad(const BlobId& id)
{
    ISC_QUAD quad;
    quad.gds_quad_high = ISC_LONG(id.high);
    quad.gds_quad_low = id.low;
    return quad;
}

// Closes (or, after a failure, cancels) the blob handle in every case.
class BlobHandle {
public:
    explicit BlobHandle(Firebird::IBlob* blob) : m_blob(blob) {}
    ~BlobHandle()
    {
        if (!m_blob)
            return;
        api::Status status;
        m_blob->cancel(&status);
        if (status.failed()) {
            status.logFailure("cancel of a blob failed:");
            m_blob->release();
        }
    }
    BlobHandle(const BlobHandle&) = delete;
    BlobHandle& operator=(const BlobHandle&) = delete;
    Firebird::IBlob* get() const { return m_blob; }
    Firebird::IBlob* operator->() const { return m_blob; }
    // m_blob is cleared only after a successful close, so a failed close still leaves the
    // destructor to cancel the blob.
    void close(api::Status& status)
    {
        m_blob->close(&status);
        status.check();
        m_blob = nullptr;
    }

private:
    Firebird::IBlob* m_blob;
};

qsizetype totalLength(Firebird::IBlob* blob, api::Status& status)
{
    const unsigned char item = isc_info_blob_total_length;
    unsigned char buffer[32];
    blob->getInfo(&status, 1, &item, sizeof buffer, buffer);
    status.check();
    // The reply is the item, a two-byte length, then the value. A different first byte answers 0,
    // and read then grows its buffer as it goes.
    if (buffer[0] != item)
        return 0;
    const short length = short(isc_portable_integer(buffer + 1, 2));
    return qsizetype(isc_portable_integer(buffer + 3, length));
}

} // namespace

BlobId Blob::create(Transaction& transaction, const QByteArray& data)
{
    transaction.ensureStarted();
    api::Status status;
    ISC_QUAD quad{};
    BlobHandle blob(transaction.database().handle()->createBlob(&status, transaction.handle(), &quad, 0, nullptr));
    status.check();
    // 150000 bytes go as 65535, 65535 and 18930. Empty data writes no segment and gives an empty
    // blob.
    for (qsizetype offset = 0; offset < data.size(); offset += kSegment) {
        const qsizetype n = std::min(kSegment, data.size() - offset);
        blob->putSegment(&status, unsigned(n), data.constData() + offset);
        status.check();
    }
    blob.close(status);
    return {std::uint32_t(quad.gds_quad_high), quad.gds_quad_low};
}

BlobId Blob::createText(Transaction& transaction, const QString& text)
{
    return create(transaction, text.toUtf8());
}

QByteArray Blob::read(Transaction& transaction, const BlobId& id)
{
    transaction.ensureStarted();
    api::Status status;
    ISC_QUAD quad = toQuad(id);
    BlobHandle blob(transaction.database().handle()->openBlob(&status, transaction.handle(), &quad, 0, nullptr));
    status.check();

    // Sized to the announced length so most blobs need no growth. A full buffer grows by one
    // segment, which also gives an empty or unannounced blob room for its first call.
    QByteArray data(totalLength(blob.get(), status), Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == data.size())
            data.resize(data.size() + kSegment);
        unsigned got = 0;
        const unsigned room = unsigned(std::min(kSegment, data.size() - used));
        const int result = blob->getSegment(&status, room, data.data() + used, &got);
        status.check();
        used += got;
        // got is counted before the end test, and truncate then drops the unused tail.
        if (result == Firebird::IStatus::RESULT_NO_DATA)
            break;
    }
    data.truncate(used);
    blob.close(status);
    return data;
}

} // namespace fb

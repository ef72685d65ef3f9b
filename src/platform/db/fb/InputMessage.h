#pragma once

#include "FieldLayout.h"

#include <QVariant>

#include <vector>

namespace Firebird { class IMessageMetadata; class IStatement; }

namespace fb {

class Transaction;

// The parameter values of a statement and the message that carries them. Each value travels in the
// type it has (text as UTF-8 VARCHAR, integers as BIGINT, ...) and the server converts it to the
// parameter's declared type, so a text into a NUMERIC keeps every digit; blobs are created here.
class InputMessage {
public:
    InputMessage() = default;
    ~InputMessage();
    InputMessage(const InputMessage&) = delete;
    InputMessage& operator=(const InputMessage&) = delete;

    // Takes the parameters the server described at prepare.
    void describe(Firebird::IStatement* statement);
    int count() const { return int(m_values.size()); }
    void set(int index, const QVariant& value) { m_values.at(size_t(index)) = value; }
    void clear();

    // Lays out the message for the current values; valid until the next build.
    void build(Transaction& transaction);
    Firebird::IMessageMetadata* metadata() const { return m_metadata; }
    unsigned char* buffer() { return m_buffer.data(); }

private:
    FieldLayout wireLayout(size_t index, QByteArray& bytes) const;
    void write(const FieldLayout& field, const QVariant& value, const QByteArray& bytes, Transaction& transaction);
    void releaseMetadata();

    Firebird::IMessageMetadata* m_described = nullptr;
    Firebird::IMessageMetadata* m_metadata = nullptr;
    std::vector<FieldLayout> m_declared;
    std::vector<FieldLayout> m_wire;   // the layout m_metadata was built for
    std::vector<QVariant> m_values;
    std::vector<unsigned char> m_buffer;
};

} // namespace fb

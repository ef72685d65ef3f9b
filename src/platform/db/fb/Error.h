#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace fb {

// A failed call of the Firebird client, or a misuse of this wrapper (codes() is then empty).
// Carries every ISC code of the status vector in order, the SQLCODE and the formatted message
// lines; forms turn these into their own messages, data code only throws and catches.
class Error : public std::runtime_error {
public:
    // ISC codes the forms map to messages.
    static constexpr long UniqueKeyViolation = 335544349;  // attempt to store duplicate value in a unique index
    static constexpr long PrimaryKeyViolation = 335544665; // violation of PRIMARY or UNIQUE KEY constraint
    static constexpr long ForeignKeyViolation = 335544466; // violation of FOREIGN KEY constraint
    static constexpr long ForeignKeyTargetMissing = 335544838; // the referenced record does not exist
    static constexpr long RaisedException = 335544517;     // exception raised by a trigger or procedure
    static constexpr long ConnectionLost = 335544741;      // connection lost to database
    static constexpr long DatabaseShutdown = 335544528;    // database shutdown: the attach is refused
    static constexpr long ShutdownRefused = 335544557;     // database shutdown unsuccessful: others stay attached
    static constexpr long ShutdownModeUnchanged = 335544835; // the database is in that mode already

    // message: the whole text (what()); lines: the same text as lines. exceptionText: for a raised
    // PSQL exception, the exception's own message.
    Error(const QString& message, std::vector<long> codes = {}, int sqlCode = 0, QStringList lines = {},
          QString exceptionText = {});
    // An empty error, for the meta-type system (queued signals copy their arguments).
    Error() : Error(QString()) {}

    // The ISC codes (isc_arg_gds entries) of the status vector, first to last.
    const std::vector<long>& codes() const { return m_codes; }
    bool hasCode(long code) const;
    // The first code, or 0 for a wrapper error.
    long code() const { return m_codes.empty() ? 0 : m_codes.front(); }
    int sqlCode() const { return m_sqlCode; }
    // The server's message, one entry per line as formatted by the client library.
    const QStringList& messageLines() const { return m_lines; }
    QString message() const { return m_lines.join(QLatin1Char('\n')); }

    bool isDuplicateKey() const { return hasCode(UniqueKeyViolation) || hasCode(PrimaryKeyViolation); }
    bool isForeignKey() const { return hasCode(ForeignKeyViolation); }
    // A stored value refers to a record that does not exist (an insert or update, never a delete).
    bool isMissingReference() const { return isForeignKey() && hasCode(ForeignKeyTargetMissing); }
    bool isRaisedException() const { return hasCode(RaisedException); }
    // Another transaction holds the row: an update conflict, a deadlock, a lock wait that timed out.
    bool isLockConflict() const;
    // A computation went beyond what its type can hold (an amount times a quantity too large).
    bool isArithmeticOverflow() const;
    // The attachment is gone: the network failed or the server shut the database down.
    bool isConnectionLost() const;
    // The message of a raised exception (the text given in CREATE EXCEPTION or EXCEPTION ... 'text'),
    // empty when this is not a raised exception.
    const QString& exceptionText() const { return m_exceptionText; }

private:
    bool hasAnyCode(std::initializer_list<long> codes) const;

    std::vector<long> m_codes;
    int m_sqlCode;
    QStringList m_lines;
    QString m_exceptionText;
};

} // namespace fb

// The Error event travels through queued connections too, which copy it as a meta-type.
Q_DECLARE_METATYPE(fb::Error)

namespace fb {
// Registers the meta-type by name, once; every object whose signals carry an Error calls it.
void registerErrorMetaType();
}

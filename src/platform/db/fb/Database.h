#pragma once

#include "ConnectionParams.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Firebird { class IAttachment; }

namespace fb {

// A user attached to a database, as MON$ATTACHMENTS lists it.
struct AttachedUser {
    qint64 attachmentId = 0;
    QString user;
    QString remoteAddress;   // empty for an embedded attachment
    QString remoteProcess;
    QDateTime since;
    bool isCurrent = false;  // this very attachment
};

// How a new database file is made.
struct CreateOptions {
    int pageSize = 8192;
    QString defaultCharset = QStringLiteral("UTF8");
    // Off only for scratch files: each page write then returns before it reaches the disk.
    bool forcedWrites = true;
};

// One attachment to an archive. Transactions and statements made on it must be destroyed before it
// is detached or destroyed. Not copyable; one thread at a time.
class Database {
public:
    Database();
    ~Database(); // detaches; an error is logged, never thrown
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Attaches with user, password, lc_ctype and SQL dialect 3. Throws fb::Error with the server's
    // message (missing file, corrupt file, wrong password, ...). Attaching while attached throws.
    void attach(const ConnectionParams& params);
    // Creates the database file and stays attached to it.
    void create(const ConnectionParams& params, const CreateOptions& options = {});
    // Attaches and, in the same step, shuts the database down for single use: new attachments are
    // refused at once, and those there have `waitSeconds` to end, else the attach fails with
    // Error::ShutdownRefused. This attachment is then the one the database lets in; after it ends
    // the database stays shut down, letting in one attachment at a time, until a service opens it
    // again (Service::online).
    void attachAlone(const ConnectionParams& params, int waitSeconds);
    // Detaches; does nothing when not attached. Throws fb::Error when the server reports a failure
    // (for instance a transaction still active, whose work is then lost); detached in every case.
    void detach();
    // Drops the database file and detaches (used for scratch archives).
    void drop();
    bool isAttached() const { return m_attachment != nullptr; }
    // One round trip to the server: throws fb::Error when the attachment is gone (the server
    // stopped or dropped it).
    void ping();

    // The parameters of the current (or last) attach, without the password.
    const ConnectionParams& params() const { return m_params; }
    const DatabaseLocation& location() const { return m_location; }
    // The database file as the server names it (isc_info_db_id), for instance the full local path.
    QString fileName() const;
    int pageSize() const;
    // The number the next transaction started on the database will take: it moves only when
    // someone starts one.
    qint64 nextTransaction() const;
    // Every attachment to this database, this one included (isCurrent).
    std::vector<AttachedUser> attachedUsers();

    // The names of the COMPUTED BY columns of a table, read once per attachment.
    const QSet<QString>& computedColumns(const QString& relation);

    Firebird::IAttachment* handle() const { return m_attachment; }

private:
    void open(const ConnectionParams& params, const CreateOptions* create, int aloneWaitSeconds = -1);
    // The attachment; throws when there is none.
    Firebird::IAttachment* attached() const;

    ConnectionParams m_params;
    DatabaseLocation m_location;
    Firebird::IAttachment* m_attachment = nullptr;
    QHash<QString, QSet<QString>> m_computed;
};

} // namespace fb

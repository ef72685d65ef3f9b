#pragma once

#include <QString>

#include <functional>

namespace fb {

struct BackupOptions {
    bool metadataOnly = false;
    bool garbageCollect = true;  // collect old record versions while reading
    bool transportable = true;   // portable (XDR) format
};

struct RestoreOptions {
    bool replace = false;        // overwrite an existing database file (else the file must not exist)
    int pageSize = 0;            // 0 = the page size stored in the backup
    bool useAllSpace = false;    // fill data pages completely (no reserve for updates)
    bool noShadow = true;        // drop shadow definitions
    bool deactivateIndexes = false;
};

// What a database's header page says.
struct DatabaseHeader {
    bool fullShutdown = false;   // closed to everyone
    qint64 nextTransaction = -1; // the number the next transaction takes; -1 when not told
};

struct ServiceParams {
    QString server;              // empty: the embedded engine of this process (local archive)
    QString user = QStringLiteral("SYSDBA");
    QString password;            // only ever in the service parameter block
};

// Backup and restore through the Services API, in this process for a local archive (the embedded
// engine holds the file exclusively, so a separate gbak could not open it) or on a server.
// Each call attaches to the service manager, runs the task to its end and detaches. Success is what
// the service reports: a failure throws fb::Error with the service's message even when an output
// file was left behind; so does a task that asks for input, and a restore that does not bring its
// database online (a backup cut short). Blocking: callers run it on a worker thread.
class Service {
public:
    using Progress = std::function<void(const QString& line)>;

    explicit Service(ServiceParams params);

    // database: a path on the service's machine; backupFile likewise.
    void backup(const QString& database, const QString& backupFile, const BackupOptions& options = {},
                const Progress& progress = {}) const;
    void restore(const QString& backupFile, const QString& database, const RestoreOptions& options = {},
                 const Progress& progress = {}) const;
    // The database closed to everyone at once: their attachments end. From single use it is closed
    // only while nobody holds the one attachment it lets in (header tells).
    void shutdownFull(const QString& database) const;
    DatabaseHeader header(const QString& database) const;
    // Opens a database that is shut down to all again; one that is not fails with
    // Error::ShutdownModeUnchanged.
    void online(const QString& database) const;

private:
    ServiceParams m_params;
};

} // namespace fb

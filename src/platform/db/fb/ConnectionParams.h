#pragma once

#include <QString>

#include <optional>

namespace fb {

// Where and how to attach. The password is a secret: it goes only into the parameter block and is
// never logged, shown or put into an error message.
struct ConnectionParams {
    // "path" or "server:path". A path without a server, or with "localhost:" / "127.0.0.1:", is a
    // local archive opened by the embedded engine inside this process (which then holds the file
    // exclusively); any other server is reached through the remote provider. A single letter before
    // the colon ("C:\\...") is a drive, not a server.
    QString database;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString role;
    // Connection character set; the program always talks UTF8.
    QString charset = QStringLiteral("UTF8");
    // Set: whether the archive's page writes wait for the disk from this attachment on, kept in its
    // header (the administrator's to change); unset leaves them as they are.
    std::optional<bool> forcedWrites;
};

// The database name split into its server and path parts.
struct DatabaseLocation {
    QString server; // empty for a local archive
    QString path;
    bool isLocal() const { return server.isEmpty(); }
    // The name as the client library expects it: the path alone, or server + ":" + path.
    QString connectionString() const;

    static DatabaseLocation parse(const QString& database);
    // From the settings' SERVER and PATH: an empty server, "127.0.0.1" or "localhost" is this
    // machine, whose archive the embedded engine opens; any other name is a server.
    static DatabaseLocation fromSettings(const QString& server, const QString& path);
    static bool isLocalServer(const QString& server);
};

} // namespace fb

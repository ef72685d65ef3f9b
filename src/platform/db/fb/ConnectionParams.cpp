#include "ConnectionParams.h"

namespace fb {

QString DatabaseLocation::connectionString() const
{
    return server.isEmpty() ? path : server + QLatin1Char(':') + path;
}

DatabaseLocation DatabaseLocation::parse(const QString& database)
{
    const QString name = database.trimmed();
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    // "C:\..." is a drive letter, not a server called "C".
    if (colon <= 1)
        return {QString(), name};
    const QString server = name.left(colon);
    const QString path = name.mid(colon + 1);
    return fromSettings(server, path);
}

DatabaseLocation DatabaseLocation::fromSettings(const QString& server, const QString& path)
{
    // The local machine by name is still the local archive, opened by the embedded engine.
    if (isLocalServer(server))
        return {QString(), path};
    return {server.trimmed(), path};
}

bool DatabaseLocation::isLocalServer(const QString& server)
{
    const QString name = server.trimmed();
    return name.isEmpty() || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || name == QLatin1String("127.0.0.1");
}

} // namespace fb

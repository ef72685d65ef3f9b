/*
 * Wraps the process-wide Firebird client: shutting its engine down, finding the embedded engine
 * plugin, and naming the client library in use.
 */
#include "Engine.h"

#include "Api.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>

namespace fb {

void shutdownEngine() noexcept
{
    api::Status status;
    api::Ref<Firebird::IProvider> provider(api::master()->getDispatcher());
    provider->shutdown(&status, 0, fb_shutrsn_app_stopped);
    // A failure is only logged, never thrown, which keeps the function noexcept.
    status.logFailure("shutdown of the database engine failed:");
}

bool embeddedEngineAvailable()
{
    Firebird::IConfigManager* config = api::master()->getConfigManager();
    const char* plugins = config->getDirectory(Firebird::IConfigManager::DIR_PLUGINS);
    if (!plugins)
        return false;
    return QFileInfo::exists(QDir(QString::fromLocal8Bit(plugins)).filePath(QStringLiteral("libEngine12.so")));
}

ClientLibrary clientLibrary()
{
    Dl_info info{};
    // dladdr names the shared object that holds fb_get_master_interface, which is the client
    // library this process actually loaded.
    if (!dladdr(reinterpret_cast<void*>(&Firebird::fb_get_master_interface), &info) || !info.dli_fname)
        return {};
    const QString file = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
    if (file.isEmpty())
        return {};
    const QString name = QFileInfo(file).fileName();
    const qsizetype so = name.indexOf(QLatin1String(".so."));
    // A name like libx.so.3.0.11 yields everything after ".so.", here "3.0.11".
    if (so >= 0)
        return {file, name.mid(so + 4)};
    const unsigned version = api::util()->getClientVersion();
    // The major version is in the high byte and the minor in the low one, so 0x0300 gives "3.0".
    return {file, QStringLiteral("%1.%2").arg(version >> 8).arg(version & 0xFF)};
}

} // namespace fb

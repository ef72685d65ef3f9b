#include "Engine.h"

#include "Api.h"

#include <QDir>
#include <QFileInfo>

namespace fb {

void shutdownEngine() noexcept
{
    api::Status status;
    api::Ref<Firebird::IProvider> provider(api::master()->getDispatcher());
    provider->shutdown(&status, 0, fb_shutrsn_app_stopped);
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

} // namespace fb

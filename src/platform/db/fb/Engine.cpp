#include "Engine.h"

#include "Api.h"

namespace fb {

void shutdownEngine() noexcept
{
    api::Status status;
    api::Ref<Firebird::IProvider> provider(api::master()->getDispatcher());
    provider->shutdown(&status, 0, fb_shutrsn_app_stopped);
    status.logFailure("shutdown of the database engine failed:");
}

} // namespace fb

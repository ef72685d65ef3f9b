#include "QuitOnSignal.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>

#include <csignal>
#include <pthread.h>
#include <thread>

namespace {

std::atomic<bool> richiesta{false};

} // namespace

bool UscitaRichiesta()
{
    return richiesta;
}

void InstallaUscitaSuSegnale()
{
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGTERM);
    if (pthread_sigmask(SIG_BLOCK, &mask, nullptr) != 0)
        return;
    std::thread([mask] {
        for (;;) {
            int received = 0;
            if (sigwait(&mask, &received) != 0)
                return;
            richiesta = true;
            // Queued: carried out by whichever event loop runs next. quit() would be ignored by a
            // modal loop before the main one; exit() ends every loop that runs.
            if (auto* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
    }).detach();
}

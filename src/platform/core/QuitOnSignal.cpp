#include "QuitOnSignal.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <csignal>
#include <pthread.h>
#include <thread>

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
            // Queued: the quit is carried out by the event loop, even when it has not started yet.
            if (auto* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
        }
    }).detach();
}

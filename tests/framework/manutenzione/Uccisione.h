#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

// A maintenance cut short by SIGKILL: this test program runs the test `figlio` (a disabled test of
// its own, which does the work on the program folder QV_UCCISIONE_CARTELLA) in a process apart and
// kills it `dopoMs` milliseconds after the work has begun, which the note of what it may leave
// (TEMP/residui-*.txt) tells. False when the work never began.
// The child keeps the embedded engine's shared memory to itself: killed while it holds one of the
// engine's mutexes there, it would leave every other process on the machine waiting for it.
inline bool UccidiDurante(const char* figlio, const QString& cartella, int dopoMs)
{
    const QTemporaryDir lock;
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QV_UCCISIONE_CARTELLA"), cartella);
    ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), lock.path());
    ambiente.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    processo.setProcessEnvironment(ambiente);
    processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + QString::fromLatin1(figlio)});
    if (!processo.waitForStarted(-1))
        return false;
    const QDir temp(QDir(cartella).filePath(QStringLiteral("TEMP")));
    QElapsedTimer tempo;
    tempo.start();
    bool iniziato = false;
    while (processo.state() == QProcess::Running && tempo.elapsed() < 120000) {
        if (!temp.entryList({QStringLiteral("residui-*.txt")}, QDir::Files).isEmpty()) {
            iniziato = true;
            QThread::msleep(dopoMs);
            break;
        }
        QThread::msleep(5);
    }
    if (processo.state() == QProcess::Running)
        ::kill(pid_t(processo.processId()), SIGKILL);
    processo.waitForFinished(-1);
    return iniziato;
}

// Start-up of the real program against isql-fb, side by side, on an archive of 200,000 workers.
//
// Makes a program folder with files/NEW.GBK and its ARCHIVIO.GDB (restored, plus the benchmarks'
// workers table, QV_BENCH_ROWS to change its size), then reports the best of a few runs of:
// the program from process start to its main window connected (the line it logs with the archive
// version for its status bar), offscreen; and isql-fb attaching to the same archive and reading
// VERSIONE. Arguments: [program [isql]]; by default build/bin/quorvata and isql-fb. With
// QV_BENCH_CARTELLA, on that generated program folder instead.
#include "Cartella.h"
#include "Lavoratori.h"
#include "Misura.h"
#include "db/fb/Database.h"
#include "db/fb/Engine.h"
#include "db/fb/Service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

// Milliseconds from start until the line appears in the output (or the process ends, for an
// empty line); -1 on failure.
double tempo(const QString& program, const QStringList& args, const QByteArray& input, const QByteArray& line)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted())
        return -1;
    if (!input.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    QByteArray out;
    double ms = -1;
    while (t.elapsed() < 60000) {
        p.waitForReadyRead(5);
        out += p.readAll();
        if (!line.isEmpty() && out.contains(line)) {
            ms = t.nsecsElapsed() / 1e6;
            break;
        }
        if (p.state() == QProcess::NotRunning) {
            if (line.isEmpty() && p.exitCode() == 0)
                ms = t.nsecsElapsed() / 1e6;
            break;
        }
    }
    if (p.state() != QProcess::NotRunning) {
        ::kill(pid_t(p.processId()), SIGTERM);
        if (!p.waitForFinished(30000))
            p.kill();
    }
    if (ms < 0)
        std::fprintf(stderr, "%s failed:\n%s\n", qPrintable(program), out.constData());
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString bin = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin"));
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1]) : bin + QStringLiteral("/quorvata");
    const QString isql = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("isql-fb");
    const int rows = qEnvironmentVariableIsSet("QV_BENCH_ROWS") ? qEnvironmentVariableIntValue("QV_BENCH_ROWS") : 200000;

    CartellaProgramma folder;
    if (!folder.generata) {
        fb::Database db;
        db.attach({folder.archivio});
        CreaLavoratori(db, rows);
    }
    const QString archive = folder.archivio;
    // The program and isql attach from other processes.
    fb::shutdownEngine();

    const int runs = 3;
    double programma = 1e300, riferimento = 1e300;
    for (int r = 0; r < runs; ++r) {
        programma = std::min(programma, tempo(program, {QStringLiteral("--dir"), folder.cartella.path()}, {}, "Versione archivio: "));
        riferimento = std::min(riferimento, tempo(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), archive},
                                                  "SELECT * FROM VERSIONE;\n", {}));
    }
    if (!folder.generata)
        std::printf("workers: %d\n", rows);
    std::printf("program start to main window connected: %.0f ms (limit 1500 ms)\n", programma);
    report("start-up vs isql-fb attach and VERSIONE", programma, riferimento, 3.0);
    return 0;
}

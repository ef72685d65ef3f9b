// Start-up of the real program against isql-fb, side by side, on an archive of 200,000 workers.
//
// Makes a program folder with files/NEW.GBK and its ARCHIVIO.GDB (restored, plus the benchmarks'
// workers table, QV_BENCH_ROWS to change its size), then reports the best of a few runs of:
// the program from process start to its main window connected (the line it logs with the archive
// version for its status bar), offscreen; and isql-fb attaching to the same archive and reading
// VERSIONE. The splash waits on its timers by design (its fade-in before the start-up work, its
// hold and fade-out after it) and logs how long: the program's start-up work is its time without
// those waits, measured against the limit; the whole time is an information row.
// Arguments: [program [isql]]; by default build/bin/quorvata and isql-fb. With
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
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

struct Esecuzione {
    double ms = -1; // from start until the line appeared (or the process ended, for an empty line)
    QByteArray uscita; // the output until then
};

// A run of the program until the line appears in its output; -1 ms on failure.
Esecuzione tempo(const QString& program, const QStringList& args, const QByteArray& input, const QByteArray& line)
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
        return {};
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
    return {ms, out};
}

// The milliseconds the splash logged as waited on its timers; -1 when it logged none.
double attese(const QByteArray& uscita)
{
    static const QRegularExpression riga(QStringLiteral("Attese della schermata iniziale: (\\d+) ms"));
    const QRegularExpressionMatch m = riga.match(QString::fromUtf8(uscita));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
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
    double programma = 1e300, lavoro = 1e300, attesa = 0, riferimento = 1e300;
    for (int r = 0; r < runs; ++r) {
        const Esecuzione avvio = tempo(program, {QStringLiteral("--dir"), folder.cartella.path()}, {}, "Versione archivio: ");
        const double splash = attese(avvio.uscita);
        if (avvio.ms < 0 || splash < 0) {
            std::fprintf(stderr, "the program logged no start-up or no splash waits\n");
            return 1;
        }
        programma = std::min(programma, avvio.ms);
        if (avvio.ms - splash < lavoro) {
            lavoro = avvio.ms - splash;
            attesa = splash;
        }
        riferimento = std::min(riferimento, tempo(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), archive},
                                                  "SELECT * FROM VERSIONE;\n", {}).ms);
    }
    if (!folder.generata)
        std::printf("workers: %d\n", rows);
    std::printf("program start to main window connected: %.0f ms, of which the splash's timed waits %.0f ms and the "
                "start-up work %.0f ms (limit 1500 ms)\n", lavoro + attesa, attesa, lavoro);
    report("start-up work vs isql-fb attach+VERSIONE", lavoro, riferimento, 3.0);
    report("start-up with the splash's waits", programma, riferimento, 0);
    return 0;
}

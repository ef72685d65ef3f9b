// Archive maintenance against its bare baselines, on a throw-away archive of 200,000 workers
// (QV_BENCH_ROWS to change the size):
// - backup: the program's tool (on its worker thread, the event loop waiting) against the same tool
//   bare. For a local archive the program backs up through the engine's Services API in its own
//   process (the gbak process is for a server's archive), so the bare baseline with the limit is
//   fb::Service; a gbak process of the same files with the program's switches is an information
//   row. The backup command also restores each backup once to prove it: the command's whole work
//   (backup and test restore) is an information row against the bare backup and restore;
// - restore: likewise, into a new file;
// - pump: the data pump copying the whole archive into a fresh copy of its structure, against a
//   restore of the full backup (what gbak needs for the same rows);
// - compaction: its three steps as the program runs them (structure backup, structure restore,
//   pump), against a bare backup and restore of the whole archive.
// One backup runs untimed first, so that no side pays alone for a cold file cache or for collecting
// the archive's garbage, and each run measures the program and its baselines in an order that
// turns at each run. With QV_BENCH_CARTELLA, on that
// generated archive instead (only read; the copies go into a temporary folder); QV_BENCH_GIRI for
// the runs.
#include "DataModulePumperBase.h"
#include "Cartella.h"
#include "Lavoratori.h"
#include "ManutenzioneArchivio.h"
#include "Misura.h"
#include "db/fb/Database.h"
#include "db/fb/Engine.h"
#include "db/fb/Service.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Manutenzione;

namespace {

// A bare gbak process.
void processoGbak(const QStringList& argomenti)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QStringLiteral("gbak"), argomenti);
    if (!processo.waitForFinished(-1) || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        std::printf("gbak %s failed: %s\n", qPrintable(argomenti.join(QLatin1Char(' '))), processo.readAll().constData());
}

// The best times of the works, each run once in each of the runs, in an order that turns at each
// run so that no work always follows the same one; `prima` runs untimed before each.
std::vector<double> alternati(int runs, const std::function<void()>& prima, const std::vector<std::function<void()>>& lavori)
{
    std::vector<double> migliori(lavori.size(), 1e300);
    for (int r = 0; r < runs; ++r)
        for (size_t i = 0; i < lavori.size(); ++i) {
            const size_t l = (i + size_t(r)) % lavori.size();
            prima();
            migliori[l] = std::min(migliori[l], bestMs(1, lavori[l]));
        }
    return migliori;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = qEnvironmentVariableIsSet("QV_BENCH_ROWS") ? qEnvironmentVariableIntValue("QV_BENCH_ROWS") : 200000;
    QTemporaryDir dir;
    const QString generata = CartellaGenerata();
    const QString archivio = generata.isEmpty() ? dir.filePath(QStringLiteral("BENCH.GDB")) : QDir(generata).filePath(QStringLiteral("ARCHIVIO.GDB"));
    const QString copia = dir.filePath(QStringLiteral("BENCH.GBK"));
    const QString struttura = dir.filePath(QStringLiteral("STRUTTURA.GBK"));
    const QString ripristinato = dir.filePath(QStringLiteral("RIPRISTINO.GDB"));
    if (generata.isEmpty()) {
        fb::Database db;
        db.create({archivio});
        CreaLavoratori(db, rows);
        db.detach();
        std::printf("archive of %d workers x 40 columns\n", rows);
    }
    const TCredenziali credenziali{QStringLiteral("SYSDBA"), QString()};
    const TGBak gbak(credenziali);
    const fb::Service bare({});
    const TArchivio locale{QString(), archivio};
    const int runs = Giri(3);

    // Untimed: the first backup reads the archive into the file cache and collects its garbage,
    // which would fall on whichever side ran first.
    bare.backup(archivio, copia);
    const QStringList utente{QStringLiteral("-user"), QStringLiteral("SYSDBA")};
    const std::vector<double> backup = alternati(runs, [&] { QFile::remove(copia); }, {
        [&] { EseguiInAttesa([&] { gbak.Backup(locale, copia); }); },
        [&] { bare.backup(archivio, copia); },
        [&] { processoGbak(QStringList{QStringLiteral("-b")} + utente + QStringList{QStringLiteral("-gar"), QStringLiteral("-tra"), archivio, copia}); },
    });
    const double backupNostro = backup[0], backupNudo = backup[1];
    report("backup", backupNostro, backupNudo, 1.1);
    report("backup vs a bare gbak process", backupNostro, backup[2], 0);

    fb::RestoreOptions opzioni;
    opzioni.pageSize = 8192;
    opzioni.useAllSpace = true;
    const std::vector<double> ripristino = alternati(runs, [&] { QFile::remove(ripristinato); }, {
        [&] { EseguiInAttesa([&] { gbak.Ripristina(copia, TArchivio{QString(), ripristinato}); }); },
        [&] { bare.restore(copia, ripristinato, opzioni); },
        [&] {
            processoGbak(QStringList{QStringLiteral("-c")} + utente
                         + QStringList{QStringLiteral("-kill"), QStringLiteral("-page"), QStringLiteral("8192"), QStringLiteral("-use_all"), copia, ripristinato});
        },
    });
    const double ripristinoNostro = ripristino[0], ripristinoNudo = ripristino[1];
    report("restore", ripristinoNostro, ripristinoNudo, 1.1);
    report("restore vs a bare gbak process", ripristinoNostro, ripristino[2], 0);
    report("backup with its test restore", backupNostro + ripristinoNostro, backupNudo + ripristinoNudo, 0);

    double compattazione = 1e300;
    double pump = 1e300;
    for (int r = 0; r < runs; ++r) {
        QFile::remove(ripristinato);
        QFile::remove(struttura);
        const double preparazione = bestMs(1, [&] {
            EseguiInAttesa([&] {
                gbak.Backup(locale, struttura, true);
                gbak.Ripristina(struttura, TArchivio{QString(), ripristinato});
            });
        });
        TDMPumperBase pumper;
        pumper.FromDB = archivio;
        pumper.ToDB = ripristinato;
        const double copia = bestMs(1, [&] {
            if (!pumper.Esegui(true))
                std::printf("the pump failed\n");
        });
        pump = std::min(pump, copia);
        compattazione = std::min(compattazione, preparazione + copia);
    }
    report("pump", pump, ripristinoNudo, 1.5);
    report("compaction", compattazione, backupNudo + ripristinoNudo, 0);
    fb::shutdownEngine();
    return 0;
}

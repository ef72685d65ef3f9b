// Archive maintenance against the bare Services API, on a throw-away archive of 200,000 workers
// (QV_BENCH_ROWS to change the size):
// - backup: the program's tool (on its worker thread, the event loop waiting) against a bare
//   fb::Service backup of the same file;
// - restore: likewise, into a new file;
// - pump: the data pump copying the whole archive into a fresh copy of its structure, against a
//   restore of the full backup (what gbak needs for the same rows);
// - compaction: its three steps as the program runs them (structure backup, structure restore,
//   pump), against a bare backup and restore of the whole archive.
// With QV_BENCH_CARTELLA, on that generated archive instead (only read; the copies go into a
// temporary folder); QV_BENCH_GIRI for the runs.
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
#include <QTemporaryDir>

using namespace Manutenzione;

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

    const double backupNostro = bestMs(runs, [&] { EseguiInAttesa([&] { gbak.Backup(locale, copia); }); });
    const double backupNudo = bestMs(runs, [&] { bare.backup(archivio, copia); });
    report("backup", backupNostro, backupNudo, 1.1);

    fb::RestoreOptions opzioni;
    opzioni.pageSize = 8192;
    opzioni.useAllSpace = true;
    const double ripristinoNostro = bestMs(runs, [&] {
        QFile::remove(ripristinato);
        EseguiInAttesa([&] { gbak.Ripristina(copia, TArchivio{QString(), ripristinato}); });
    });
    const double ripristinoNudo = bestMs(runs, [&] {
        QFile::remove(ripristinato);
        bare.restore(copia, ripristinato, opzioni);
    });
    report("restore", ripristinoNostro, ripristinoNudo, 1.1);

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

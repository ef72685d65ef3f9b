// Writes a practice's archive at full scale into a program folder, ready for the program and the
// end-to-end benches: files/NEW.GBK restored as ARCHIVIO.GDB, then filled by GeneraArchivio.
//
// Usage: bench_genera_archivio <program folder> [scale, default 1] [seed] [reference date yyyy-MM-dd]
// Prints each step's rows and seconds; the same seed and date give the same archive.
#include "ArchivioGrande.h"
#include "db/fb/Engine.h"
#include "db/fb/Service.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

// Forced writes off while filling (each page would reach the disk before the next), on again after.
bool ScritturaForzata(const QString& archivio, bool forzata)
{
    return QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("gfix")),
                             {QStringLiteral("-write"), forzata ? QStringLiteral("sync") : QStringLiteral("async"), archivio}) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s <program folder> [scale] [seed] [yyyy-MM-dd]\n", argv[0]);
        return 2;
    }
    const QDir cartella(args[1]);
    DimensioniArchivio d = DimensioniArchivio().inScala(args.size() > 2 ? args[2].toDouble() : 1.0);
    if (args.size() > 3)
        d.seme = args[3].toULongLong();
    if (args.size() > 4)
        d.oggi = QDate::fromString(args[4], Qt::ISODate);
    const QString bin = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin"));
    const QString archivio = cartella.filePath(QStringLiteral("ARCHIVIO.GDB"));
    if (!d.oggi.isValid() || QFile::exists(archivio) || !cartella.mkpath(QStringLiteral("files"))) {
        std::fprintf(stderr, "a valid date and a folder without ARCHIVIO.GDB are needed\n");
        return 2;
    }
    QFile::copy(bin + QStringLiteral("/files/NEW.GBK"), cartella.filePath(QStringLiteral("files/NEW.GBK")));
    fb::Service(fb::ServiceParams{}).restore(cartella.filePath(QStringLiteral("files/NEW.GBK")), archivio);
    if (!ScritturaForzata(archivio, false))
        return 1;

    std::printf("seed %llu, reference date %s: %d companies, %d workers, %d visits, %d company deadlines, %d invoices\n",
                static_cast<unsigned long long>(d.seme), qPrintable(d.oggi.toString(Qt::ISODate)), d.aziende, d.lavoratori,
                d.visite, d.scadenze, d.fatture);
    double totale = 0;
    fb::Database db;
    db.attach({archivio});
    GeneraArchivio(db, d, [&](const FaseGenerazione& f) {
        totale += f.secondi;
        std::printf("%-32s %10lld rows %9.1f s\n", qPrintable(f.nome), static_cast<long long>(f.righe), f.secondi);
        std::fflush(stdout);
    });
    std::printf("%-32s %21.1f s\n", "total", totale);

    fb::Transaction t(db);
    for (const char* tabella : {"AZIENDE", "AZIENDE_LAVORATORI", "AZIENDE_LAVORATORI_RISCHI", "AZIENDE_LAVOR_RISCHI_ESAMI",
                                "AZIENDE_LAVOR_VACCINI", "AZIENDE_LAVORATORI_VISITE", "AZIENDE_LAVOR_VISITE_ESAMI", "EVENTI",
                                "FATTURE", "FATTURE_DETT"}) {
        fb::Statement st(t, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabella)));
        st.execute();
        st.fetch();
        std::printf("%-32s %10lld\n", tabella, st.value(0).toLongLong());
    }
    t.commit();
    db.detach();
    fb::shutdownEngine();
    return ScritturaForzata(archivio, true) ? 0 : 1;
}

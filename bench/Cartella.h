#pragma once

// A program folder for a benchmark: files/NEW.GBK of the built program (build/bin) and its archive
// ARCHIVIO.GDB restored from it, in a temporary folder; or, when QV_BENCH_CARTELLA names one, the
// folder bench_genera_archivio filled, used as it is (the end-to-end table, bench/tabella.sh).
#include "Master.h"
#include "core/Paths.h"
#include "db/fb/Service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

// The generated program folder the benchmarks run on; empty when none is named.
inline QString CartellaGenerata()
{
    return qEnvironmentVariable("QV_BENCH_CARTELLA");
}

// The runs a measurement takes: Predefiniti, or QV_BENCH_GIRI when set (the table keeps the slow
// ones on a large archive short).
inline int Giri(int predefiniti)
{
    return qEnvironmentVariableIsSet("QV_BENCH_GIRI") ? std::max(1, qEnvironmentVariableIntValue("QV_BENCH_GIRI")) : predefiniti;
}

struct CartellaProgramma {
    QTemporaryDir temporanea;
    const bool generata = !CartellaGenerata().isEmpty();
    QDir cartella{generata ? CartellaGenerata() : temporanea.path()};
    QString archivio = cartella.filePath(QStringLiteral("ARCHIVIO.GDB"));

    CartellaProgramma()
    {
        if (generata) {
            if (!QFile::exists(archivio)) {
                std::fprintf(stderr, "%s: no archive; make it with bench_genera_archivio\n", qPrintable(archivio));
                std::exit(2);
            }
            return;
        }
        const QString bin = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin"));
        cartella.mkdir(QStringLiteral("files"));
        const QString gbk = cartella.filePath(QStringLiteral("files/NEW.GBK"));
        QFile::copy(bin + QStringLiteral("/files/NEW.GBK"), gbk);
        fb::Service(fb::ServiceParams{}).restore(gbk, archivio);
    }

    QString filePath(const QString& nome) const { return cartella.filePath(nome); }

    // Opzioni.INI on the archive, with the other sections' lines, and the folder made the program's.
    bool Usa(const QString& righe = {})
    {
        QFile opzioni(cartella.filePath(QStringLiteral("Opzioni.INI")));
        if (!opzioni.open(QIODevice::WriteOnly))
            return false;
        opzioni.write(QStringLiteral("[DATABASE]\nPATH=%1\n%2").arg(archivio, righe).toUtf8());
        opzioni.close();
        Paths::setProgramDir(cartella.path());
        return true;
    }
};

// The product's main window on the folder Usa made the program's: created, connected and shown.
inline std::unique_ptr<TfrmMaster> AvviaMaster()
{
    auto master = std::make_unique<TfrmMaster>();
    master->FormCreate();
    master->show();
    QCoreApplication::processEvents();
    return master;
}

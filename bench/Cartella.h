#pragma once

// A program folder for a benchmark: files/NEW.GBK of the built program (build/bin) and its archive
// ARCHIVIO.GDB restored from it, in a temporary folder.
#include "core/Paths.h"
#include "db/fb/Service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct CartellaProgramma {
    QTemporaryDir cartella;
    QString archivio = cartella.filePath(QStringLiteral("ARCHIVIO.GDB"));

    CartellaProgramma()
    {
        const QString bin = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin"));
        QDir(cartella.path()).mkdir(QStringLiteral("files"));
        const QString gbk = cartella.filePath(QStringLiteral("files/NEW.GBK"));
        QFile::copy(bin + QStringLiteral("/files/NEW.GBK"), gbk);
        fb::Service(fb::ServiceParams{}).restore(gbk, archivio);
    }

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

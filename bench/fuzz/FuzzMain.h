#pragma once

// What every fuzz target shares: an offscreen QApplication for the widgets and print code, a
// private folder for the files the target writes, and a check that stops the run on a broken rule.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

namespace fuzz {

inline const QString& folder()
{
    static const QString dir = [] {
        const QString d = QDir::tempPath() + QStringLiteral("/qv-fuzz-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(d);
        return d;
    }();
    return dir;
}

// Writes the bytes to a file of the private folder and answers its path.
inline QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = folder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        abort();
    return path;
}

inline void check(bool ok, const char* rule)
{
    if (!ok) {
        fprintf(stderr, "broken rule: %s\n", rule);
        abort();
    }
}

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace fuzz

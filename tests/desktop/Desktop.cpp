/*
 * Reads the X server's screen from its framebuffer file and drives the server through xdotool.
 * screen() parses the XWD header with word() and wraps the pixel rows in a QImage. count() and
 * runsDown() then measure colours on it, comparing only the RGB bits. windows() reads xdotool's
 * output as one window id per line.
 */
#include "Desktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>

namespace {

// An XWD header field: big-endian 32-bit words.
quint32 word(const QByteArray& data, int index)
{
    // The index counts 32-bit words, so index 19 reads bytes 76 to 79; screen() checks for 100
    // bytes before reading any.
    return qFromBigEndian<quint32>(data.constData() + 4 * index);
}

} // namespace

namespace Desktop {

bool available()
{
    return !qEnvironmentVariableIsEmpty("QV_DESKTOP_SCREEN") && !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Xvfb keeps its screen as an XWD file: a header, a colour map, then the rows of 32-bit pixels.
QImage screen()
{
    QFile file(qEnvironmentVariable("QV_DESKTOP_SCREEN"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    if (data.size() < 100)
        return {};
    const quint32 headerSize = word(data, 0);
    const int width = int(word(data, 4));
    const int height = int(word(data, 5));
    // Only least-significant-byte-first data with 32 bits per pixel is read; any other layout
    // gives a null image.
    const bool lsbFirst = word(data, 7) == 0;
    const int bitsPerPixel = int(word(data, 11));
    const int bytesPerLine = int(word(data, 12));
    const quint32 colours = word(data, 19);
    // Pixels follow the header and a colour map of 12-byte entries: a 100-byte header with 256
    // colours puts them at 100 + 3072 = 3172.
    const qsizetype pixels = qsizetype(headerSize) + 12 * qsizetype(colours);
    if (!lsbFirst || bitsPerPixel != 32 || data.size() < pixels + qsizetype(bytesPerLine) * height)
        return {};
    // The image only points into the local buffer, so it is copied before that buffer goes.
    return QImage(reinterpret_cast<const uchar*>(data.constData() + pixels), width, height, bytesPerLine,
                  QImage::Format_RGB32)
        .copy();
}

QString saveScreen(const QString& name)
{
    const QString path = QDir::current().absoluteFilePath(name + QStringLiteral(".png"));
    // A null screen fails to save, so the message says so instead of naming a file.
    return screen().save(path) ? path : QStringLiteral("(no picture of the screen)");
}

int count(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            n += (row[x] & RGB_MASK) == (colour & RGB_MASK);
    }
    return n;
}

QList<QPair<int, int>> runsDown(const QImage& image, int x, QRgb colour)
{
    QList<QPair<int, int>> runs;
    for (int y = 0; y < image.height(); ++y) {
        if ((image.pixel(x, y) & RGB_MASK) != (colour & RGB_MASK))
            continue;
        // A matching row right after the last run extends it: rows 3, 4, 5 and 9 give {3,5} and
        // {9,9}.
        if (!runs.isEmpty() && runs.constLast().second == y - 1)
            runs.last().second = y;
        else
            runs.append({y, y});
    }
    return runs;
}

bool xdotool(const QStringList& arguments, QString* output)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // A timeout, a crash or a nonzero exit code all count as failure.
    const bool done = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
                      && process.exitCode() == 0;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return done;
}

QStringList windows(const QString& pattern)
{
    QString found;
    xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern}, &found);
    // A search that finds nothing leaves the output empty, which gives an empty list.
    return found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace Desktop

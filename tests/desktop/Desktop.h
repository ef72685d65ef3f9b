#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The throw-away X server of scripts/desktop-session.sh, seen and driven as a user would: the
// screen read from the server's framebuffer, keys and clicks sent through xdotool.
namespace Desktop {

// Whether the tests run in that session: QV_DESKTOP_SCREEN names the framebuffer file.
bool available();
QImage screen();
// Where a picture of the screen was saved, for a failure message.
QString saveScreen(const QString& name);

// Pixels of exactly that colour.
int count(const QImage& image, QRgb colour);
// The runs of that colour down column X: first and last row of each, from the top.
QList<QPair<int, int>> runsDown(const QImage& image, int x, QRgb colour);

// Runs xdotool; false when it failed (a search that finds nothing fails too).
bool xdotool(const QStringList& arguments, QString* output = nullptr);
// The shown windows whose name matches the pattern.
QStringList windows(const QString& pattern);

} // namespace Desktop

#pragma once

#include <QString>
#include <QStringList>

// The cause of an error of the operating system (errno) in Italian ("spazio su disco esaurito"),
// as every message of the program tells it.
QString SystemErrorCause(int errnum);

// The error whose system text one of the lines holds, as a tool or the engine formats it ("No space
// left on device"; the program runs in the C locale); 0 when none of those the program tells is there.
int SystemErrorIn(const QStringList& lines);

#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Readable GoogleTest failure output for Qt strings.
inline void PrintTo(const QString& value, std::ostream* os)
{
    *os << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QStringList& value, std::ostream* os)
{
    *os << '(' << value.join(QStringLiteral(" | ")).toStdString() << ')';
}

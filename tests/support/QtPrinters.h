/*
 * GoogleTest printers for QString, QStringList and QVariant, so failed expectations show their
 * text.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

// Readable GoogleTest failure output for Qt strings.
inline void PrintTo(const QString& value, std::ostream* os)
{
    *os << '"' << value.toStdString() << '"';
}

// A list of "a" and "b" prints as (a | b).
inline void PrintTo(const QStringList& value, std::ostream* os)
{
    *os << '(' << value.join(QStringLiteral(" | ")).toStdString() << ')';
}

// An invalid variant prints its type as "invalid"; its value part is whatever toString gives.
inline void PrintTo(const QVariant& value, std::ostream* os)
{
    *os << "QVariant(" << (value.isValid() ? value.typeName() : "invalid") << ", " << value.toString().toStdString() << ')';
}

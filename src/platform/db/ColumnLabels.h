#pragma once

#include <QString>

#include <functional>

// The labels the users know the archive's columns by: a data set's field of its own table starts
// with its column's as its caption (which its form may replace), so the messages name it so. The
// program installs its table once, before any form opens.
namespace ColumnLabels {

using Source = std::function<QString(const QString& table, const QString& column)>;

void install(Source source);
// The label of the table's column; empty when none is known.
QString of(const QString& table, const QString& column);

} // namespace ColumnLabels

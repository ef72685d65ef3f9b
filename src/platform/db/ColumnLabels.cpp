/*
 * Keeps one process-wide lookup from table and column to a label; before any install, every lookup
 * gives an empty text.
 */
#include "ColumnLabels.h"

namespace {

ColumnLabels::Source& source()
{
    static ColumnLabels::Source installed;
    return installed;
}

} // namespace

void ColumnLabels::install(Source labels)
{
    // A later install replaces the earlier lookup.
    source() = std::move(labels);
}

QString ColumnLabels::of(const QString& table, const QString& column)
{
    return source() ? source()(table, column) : QString();
}

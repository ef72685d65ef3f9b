#pragma once

#include <QString>

namespace fb {

// An identifier (table, column, generator, trigger, savepoint name) as a dialect-3 quoted name:
// "NAME" with embedded quotes doubled. The one way names read from system tables or given by
// callers enter SQL text.
QString quoteIdentifier(const QString& name);

} // namespace fb

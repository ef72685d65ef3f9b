/*
 * Doubles each embedded quote, then wraps the name: a"b becomes "a""b".
 */
#include "Identifier.h"

namespace fb {

QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace fb

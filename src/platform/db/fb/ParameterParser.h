#pragma once

#include <QString>
#include <QStringList>

namespace fb {

// SQL text with ":NAME" parameters turned into the "?" markers the server takes.
struct ParsedSql {
    QString sql;       // the text for the server
    QStringList names; // one entry per "?", in order: the upper-case name, or "" for a "?" as written
};

// Replaces each :NAME outside strings, quoted identifiers and comments with "?". Statements that
// carry PSQL (CREATE/ALTER/RECREATE ..., EXECUTE BLOCK) keep their :NAME references, which are the
// body's own variables; only their "?" markers are parameters.
ParsedSql parseParameters(const QString& sql);

} // namespace fb

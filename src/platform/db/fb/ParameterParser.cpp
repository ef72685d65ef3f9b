/*
 * Turns SQL text into the server's form in a single left-to-right scan. Quoted runs and comments
 * are copied unchanged. Each "?" is kept and recorded with an empty name. Each :NAME outside them
 * becomes "?" and its upper-cased name is recorded, so names lines up one to one with the markers.
 * Text that starts like PSQL keeps its colons as written.
 */
#include "ParameterParser.h"

#include <QRegularExpression>

namespace fb {

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

bool carriesPsql(const QString& sql)
{
    // Anchored after leading whitespace, so only a statement that begins with one of these words
    // keeps its colons; \b stops a word such as CREATED from matching.
    static const QRegularExpression psql(
        QStringLiteral("^\\s*(CREATE|ALTER|RECREATE|EXECUTE\\s+BLOCK)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return psql.match(sql).hasMatch();
}

// Index just past a quoted run starting at i (quote doubled inside = escaped), or the end.
qsizetype skipQuoted(const QString& sql, qsizetype i)
{
    const QChar quote = sql.at(i);
    for (++i; i < sql.size(); ++i) {
        if (sql.at(i) == quote) {
            if (i + 1 < sql.size() && sql.at(i + 1) == quote)
                ++i;
            else
                return i + 1;
        }
    }
    // An unclosed quote runs to the end of the text, which is then copied unchanged.
    return i;
}

} // namespace

ParsedSql parseParameters(const QString& sql)
{
    ParsedSql parsed;
    const bool namedParameters = !carriesPsql(sql);
    parsed.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        qsizetype end = i + 1;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            end = skipQuoted(sql, i);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            end = sql.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? sql.size() : end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? sql.size() : end + 2;
        } else if (c == QLatin1Char('?')) {
            parsed.names << QString();
        } else if (c == QLatin1Char(':') && namedParameters && isNameStart(next)) {
            // The character after the colon already passed isNameStart, so the scan resumes at i +
            // 2; ":cust_id," records CUST_ID and leaves end on the comma, which the next pass
            // copies.
            end = i + 2;
            while (end < sql.size() && isNamePart(sql.at(end)))
                ++end;
            parsed.names << sql.mid(i + 1, end - i - 1).toUpper();
            parsed.sql += QLatin1Char('?');
            i = end;
            continue;
        }
        parsed.sql += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return parsed;
}

} // namespace fb

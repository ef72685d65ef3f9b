/*
 * Splits a SELECT statement into tokens, finds where each top-level clause starts and ends, and
 * rewrites the text by splicing strings in at those positions. tokenize() records each word,
 * parameter, string, quoted identifier and symbol with its offsets and bracket depth, and skips
 * whitespace and comments. parse() walks those tokens to fill one Range per Section. Every edit
 * goes through replace(), which changes m_sql and runs parse() again, so ranges read after an edit
 * describe the new text. countSql() and aggregateSql() work on a copy and leave this object
 * unchanged.
 */
#include "SqlText.h"

namespace {

// Characters of unquoted words and parameter names. Digits count, so 1.5 becomes the word 1, the
// symbol '.' and the word 5.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

SqlText::SqlText(const QString& sql) : m_sql(sql)
{
    parse();
}

void SqlText::tokenize()
{
    // Rebuilt from scratch on each parse, so token offsets always refer to the current m_sql.
    m_tokens.clear();
    const QString& s = m_sql;
    const int n = int(s.size());
    // depth counts the brackets open before a token; isKeyword accepts only depth-0 tokens.
    int depth = 0;
    int i = 0;
    // Leaves i just past the closing quote, or at n when the quote never closes, so an
    // unterminated string takes the rest of the text.
    auto skipQuoted = [&](QChar quote) {
        // A doubled quote is the quote itself: 'it''s', "A""B".
        ++i;
        while (i < n) {
            if (s.at(i) == quote) {
                if (i + 1 < n && s.at(i + 1) == quote) {
                    i += 2;
                    continue;
                }
                ++i;
                return;
            }
            ++i;
        }
    };
    while (i < n) {
        const QChar c = s.at(i);
        const int start = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            // A line comment yields no token and stops before its newline, which the next pass
            // skips as space.
            while (i < n && s.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            // An unclosed block comment swallows the rest of the text.
            const int close = int(s.indexOf(QLatin1String("*/"), i + 2));
            i = close < 0 ? n : close + 2;
        } else if (c == QLatin1Char('\'')) {
            skipQuoted(c);
            m_tokens.push_back({Token::String, start, i, depth});
        } else if (c == QLatin1Char('"')) {
            skipQuoted(c);
            // A double-quoted name is one Identifier token, so a keyword written inside it never
            // matches isKeyword.
            m_tokens.push_back({Token::Identifier, start, i, depth});
        } else if (c == QLatin1Char(':') && i + 1 < n && (s.at(i + 1).isLetter() || s.at(i + 1) == QLatin1Char('_'))) {
            // A colon followed by a letter or underscore starts a parameter such as :CODE; any
            // other colon falls through to a one-character Symbol.
            ++i;
            while (i < n && isWordChar(s.at(i)))
                ++i;
            m_tokens.push_back({Token::Parameter, start, i, depth});
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(s.at(i)))
                ++i;
            m_tokens.push_back({Token::Word, start, i, depth});
        } else {
            // A closing bracket takes the depth of its opening one, so both carry the outer depth:
            // in COUNT(x) the name, '(' and ')' are at 0 and x is at 1. The clamp keeps a stray
            // ')' from making depth negative.
            if (c == QLatin1Char(')'))
                depth = std::max(0, depth - 1);
            m_tokens.push_back({Token::Symbol, start, i + 1, depth});
            if (c == QLatin1Char('('))
                ++depth;
            ++i;
        }
    }
}

QString SqlText::tokenText(size_t index) const
{
    const Token& t = m_tokens[index];
    return m_sql.mid(t.start, t.end - t.start);
}

bool SqlText::isKeyword(size_t index, const char* word) const
{
    // Out-of-range indexes answer false instead of reading outside m_tokens. This includes the
    // wrap-around of i - 1 at i = 0 and i + 1 past the end, both of which parse() passes.
    if (index >= m_tokens.size())
        return false;
    const Token& t = m_tokens[index];
    if (t.kind != Token::Word || t.depth != 0)
        return false;
    // T.ORDER is a column, not a keyword.
    if (index > 0 && m_tokens[index - 1].kind == Token::Symbol && m_sql.at(m_tokens[index - 1].start) == QLatin1Char('.'))
        return false;
    // Case-insensitive, so select and SELECT both match.
    return tokenText(index).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

void SqlText::parse()
{
    tokenize();
    // Every section starts absent (keyword -1), so a section missing from the new text keeps no
    // stale offsets.
    m_ranges.fill(Range());
    // current is the latest section seen. It is -1 before the first keyword, when tokens belong to
    // no section.
    int current = -1;
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        int section = -1;
        // words is how many tokens the keyword takes: 1, 2 for GROUP BY and ORDER BY, or 0 when
        // the keyword stays part of the body (UNION, ROWS, OFFSET, FETCH, FOR UPDATE, WITH LOCK).
        size_t words = 1;
        // A FROM right after DISTINCT belongs to IS DISTINCT FROM, a comparison, not to the FROM
        // clause.
        if (isKeyword(i, "SELECT"))
            section = int(Section::Select);
        else if (isKeyword(i, "FROM") && !isKeyword(i - 1, "DISTINCT"))
            section = int(Section::From);
        else if (isKeyword(i, "WHERE"))
            section = int(Section::Where);
        else if (isKeyword(i, "GROUP") && isKeyword(i + 1, "BY"))
            section = int(Section::GroupBy), words = 2;
        else if (isKeyword(i, "HAVING"))
            section = int(Section::Having);
        else if (isKeyword(i, "PLAN"))
            section = int(Section::Plan);
        else if (isKeyword(i, "UNION"))
            section = int(Section::Union), words = 0;
        else if (isKeyword(i, "ORDER") && isKeyword(i + 1, "BY"))
            section = int(Section::OrderBy), words = 2;
        else if (isKeyword(i, "ROWS") || isKeyword(i, "OFFSET") || isKeyword(i, "FETCH"))
            section = int(Section::Rows), words = 0;
        else if ((isKeyword(i, "FOR") && isKeyword(i + 1, "UPDATE")) || (isKeyword(i, "WITH") && isKeyword(i + 1, "LOCK")))
            section = int(Section::ForUpdate), words = 0;

        // Sections only follow one another: a keyword of an earlier or the same section is part of
        // the current one (the selects after a UNION, OFFSET ... ROWS, FOR UPDATE ... WITH LOCK).
        if (section > current) {
            // Trace for SELECT a FROM t ORDER BY a: SELECT gets keyword 0, start 7 and end 6, and
            // the a then moves end to 8. ORDER BY has words 2, so start is where the last a
            // begins, the loop skips BY, and that a then extends end.
            current = section;
            Range& r = m_ranges[size_t(section)];
            r.keyword = m_tokens[i].start;
            const size_t bodyToken = i + words;
            // With no body token yet, start and end both sit after the keyword, or at its start
            // when words is 0, so a bare trailing WHERE gives an empty body.
            r.start = r.end = words == 0 ? m_tokens[i].start : m_tokens[i + words - 1].end;
            if (bodyToken < m_tokens.size())
                r.start = words == 0 ? r.keyword : m_tokens[bodyToken].start;
            // Skips the second word of GROUP BY or ORDER BY. With words 0 the keyword token itself
            // is the first token of the body.
            i += words > 0 ? words - 1 : 0;
            if (words == 0)
                r.end = m_tokens[i].end;
            continue;
        }
        // Any other token, at any depth, extends the current section's end; tokens before the
        // first keyword belong to no section.
        if (current >= 0)
            m_ranges[size_t(current)].end = m_tokens[i].end;
    }
    // A keyword followed at once by the next section's keyword gets start at that next keyword but
    // end after itself. Clamping start to end turns this into an empty body in the right place.
    for (Range& r : m_ranges) {
        if (r.keyword >= 0 && r.start > r.end)
            r.start = r.end;
    }
}

QString SqlText::section(Section s) const
{
    const Range& r = range(s);
    // An absent section answers an empty string rather than a slice at -1.
    if (r.keyword < 0)
        return QString();
    return m_sql.mid(r.start, r.end - r.start).trimmed();
}

int SqlText::insertionPoint(Section s) const
{
    // Example: for WHERE in SELECT a FROM t ORDER BY a, only SELECT and FROM count, so the point
    // is FROM's end, right after t. The point is 0 when no earlier section is present.
    int point = 0;
    for (int i = 0; i < int(s); ++i) {
        if (m_ranges[size_t(i)].keyword >= 0)
            point = m_ranges[size_t(i)].end;
    }
    return point;
}

void SqlText::replace(int start, int end, const QString& text)
{
    // Reparsing at once refreshes every range, so callers must read positions again after each
    // call instead of keeping offsets from before it.
    m_sql.replace(start, end - start, text);
    parse();
}

void SqlText::removeSection(Section s)
{
    const Range& r = range(s);
    if (r.keyword < 0)
        return;
    // Starts at the keyword and walks back over the whitespace before it, so removing ORDER BY a
    // from ... t ORDER BY a leaves no trailing space. Comments after the body remain.
    int start = r.keyword;
    while (start > 0 && m_sql.at(start - 1).isSpace())
        --start;
    replace(start, r.end, QString());
}

void SqlText::addCondition(const QString& condition)
{
    const QString c = condition.trimmed();
    if (c.isEmpty())
        return;
    // The wrap spans from the first SELECT to the end of the UNION section, leaving any prefix and
    // a later ORDER BY, ROWS or FOR UPDATE outside. SELECT a FROM t UNION SELECT a FROM u ORDER BY
    // 1 becomes SELECT * FROM (SELECT a FROM t UNION SELECT a FROM u) QV_UNION WHERE (c) ORDER BY
    // 1.
    if (has(Section::Union)) {
        const Range& select = range(Section::Select);
        const int end = range(Section::Union).end;
        replace(select.keyword, end,
                QStringLiteral("SELECT * FROM (") + m_sql.mid(select.keyword, end - select.keyword)
                    + QStringLiteral(") QV_UNION WHERE (") + c + QLatin1Char(')'));
        return;
    }
    const Range& where = range(Section::Where);
    // Example: the body x = 1 OR y = 2 becomes (x = 1 OR y = 2) AND (c).
    if (where.keyword >= 0 && where.end > where.start) {
        replace(where.start, where.end,
                QLatin1Char('(') + m_sql.mid(where.start, where.end - where.start) + QStringLiteral(") AND (") + c + QLatin1Char(')'));
    } else if (where.keyword >= 0) {
        // A WHERE with an empty body gets the condition as its body, right after the keyword.
        replace(where.start, where.end, QStringLiteral(" (") + c + QLatin1Char(')'));
    } else {
        const int at = insertionPoint(Section::Where);
        replace(at, at, QStringLiteral(" WHERE (") + c + QLatin1Char(')'));
    }
}

void SqlText::setOrderBy(const QString& orderBy)
{
    const QString order = orderBy.trimmed();
    if (order.isEmpty()) {
        removeSection(Section::OrderBy);
        return;
    }
    const Range& r = range(Section::OrderBy);
    if (r.keyword >= 0) {
        // The whole section, keyword included, is rewritten, so the new text always reads ORDER BY
        // followed by the trimmed ordering.
        replace(r.keyword, r.end, QStringLiteral("ORDER BY ") + order);
    } else {
        const int at = insertionPoint(Section::OrderBy);
        // The leading space separates the clause from the body before the insertion point.
        replace(at, at, QStringLiteral(" ORDER BY ") + order);
    }
}

void SqlText::removeForUpdate()
{
    removeSection(Section::ForUpdate);
}

void SqlText::setSelectList(const QString& selectList)
{
    const Range& list = range(Section::Select);
    // The body covers everything up to FROM, a leading DISTINCT, FIRST or SKIP included, so those
    // words are replaced too. Nothing happens without a SELECT.
    if (list.keyword >= 0)
        replace(list.start, list.end, selectList);
}

QString SqlText::aggregateSql(const QString& selectList) const
{
    // Works on a copy, so this object keeps its text. The FOR UPDATE is removed first, so the
    // ranges used below no longer include it.
    SqlText copy(*this);
    copy.removeForUpdate();
    const Range& select = copy.range(Section::Select);
    if (select.keyword < 0)
        return QString();
    // These clauses decide which rows come out, so the select list cannot simply be swapped;
    // setSelectList would also drop a leading qualifier.
    const bool derived = copy.selectStartsWithQualifier() || copy.has(Section::GroupBy) || copy.has(Section::Having)
                         || copy.has(Section::Rows) || copy.has(Section::Union);
    if (!derived) {
        // An aggregate has no ordering of its rows.
        copy.setOrderBy(QString());
        copy.setSelectList(selectList);
        return copy.text();
    }
    // Text before the first SELECT stays in front of the outer query, and the inner statement
    // keeps its ORDER BY. The newline before the closing bracket keeps a trailing line comment of
    // the inner text from hiding it.
    const QString prefix = copy.m_sql.left(select.keyword);
    const QString inner = copy.m_sql.mid(select.keyword);
    return prefix + QStringLiteral("SELECT ") + selectList + QStringLiteral(" FROM (") + inner + QStringLiteral("\n) QV_AGGREGATO");
}

QStringList SqlText::selectItems() const
{
    const Range& r = range(Section::Select);
    QStringList items;
    if (r.keyword < 0)
        return items;
    // Commas at depth 0 split the list, so COUNT(a, b) stays one item. The text between commas is
    // trimmed, and a qualifier stays in the first item, as in DISTINCT a.
    int itemStart = r.start;
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        const Token& t = m_tokens[i];
        // Only tokens inside the select body count; tokens of the prefix and of later sections are
        // skipped.
        if (t.start < r.start || t.end > r.end)
            continue;
        if (t.kind == Token::Symbol && t.depth == 0 && m_sql.at(t.start) == QLatin1Char(',')) {
            items.append(m_sql.mid(itemStart, t.start - itemStart).trimmed());
            itemStart = t.end;
        }
    }
    // The last item runs to the end of the body; an empty body yields one empty item.
    items.append(m_sql.mid(itemStart, r.end - itemStart).trimmed());
    return items;
}

bool SqlText::selectStartsWithQualifier() const
{
    // The first token of the select body decides. When SELECT is absent, start is -1, no token
    // matches and the answer is false.
    const int start = range(Section::Select).start;
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        if (m_tokens[i].start == start)
            return isKeyword(i, "DISTINCT") || isKeyword(i, "FIRST") || isKeyword(i, "SKIP");
    }
    return false;
}

QString SqlText::countSql() const
{
    SqlText copy(*this);
    copy.removeForUpdate();
    const Range& select = copy.range(Section::Select);
    if (select.keyword < 0)
        return QString();
    // qualified means the rows depend on a DISTINCT, FIRST or SKIP at the head of the list.
    const bool qualified = copy.selectStartsWithQualifier();
    const bool derived = qualified || copy.has(Section::GroupBy) || copy.has(Section::Having) || copy.has(Section::Rows)
                         || copy.has(Section::Union);
    // The ordering only matters when it picks the rows.
    if (!qualified && !copy.has(Section::Rows))
        copy.setOrderBy(QString());
    // Plain case: SELECT a, b FROM t WHERE x = 1 ORDER BY a becomes SELECT COUNT(*) FROM t WHERE x
    // = 1.
    if (!derived) {
        copy.setSelectList(QStringLiteral("COUNT(*)"));
        return copy.text();
    }

    // Read after the edits above, which reparse the copy; the prefix before SELECT goes in front
    // of the outer COUNT.
    const QString prefix = copy.m_sql.left(copy.range(Section::Select).keyword);
    // Every column of a derived table needs a name of its own: a constant where the select list does
    // not decide the rows, else names for the listed columns (a * keeps the table's own names).
    QString columns;
    if (!qualified && !copy.has(Section::Union)) {
        const Range& list = copy.range(Section::Select);
        // With only GROUP BY, HAVING or ROWS, each output row counts once whatever its columns, so
        // one named constant column is enough.
        copy.replace(list.start, list.end, QStringLiteral("1 AS QV_N"));
    } else {
        // With a union only the first select's list is split; its item count is the number of
        // columns the derived table needs.
        const QStringList items = copy.selectItems();
        const bool star = std::any_of(items.begin(), items.end(), [](const QString& item) {
            // The endings also catch a star behind a qualifier or a table name, as in DISTINCT *
            // or t.*.
            return item == QLatin1String("*") || item.endsWith(QLatin1String(".*")) || item.endsWith(QLatin1String(" *"));
        });
        if (!star) {
            QStringList names;
            // Three items give the column list (C1,C2,C3).
            for (int i = 1; i <= items.size(); ++i)
                names.append(QStringLiteral("C%1").arg(i));
            columns = QStringLiteral(" (") + names.join(QLatin1Char(',')) + QLatin1Char(')');
        }
    }
    const QString inner = copy.m_sql.mid(copy.range(Section::Select).keyword);
    // The newline keeps a trailing line comment of the inner text from hiding the closing bracket.
    return prefix + QStringLiteral("SELECT COUNT(*) FROM (") + inner + QStringLiteral("\n) QV_COUNT") + columns;
}

QStringList SqlText::parameters() const
{
    QStringList names;
    // Each occurrence is listed, duplicates included, with the leading colon dropped: :CODE gives
    // CODE.
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        if (m_tokens[i].kind == Token::Parameter)
            names.append(tokenText(i).mid(1));
    }
    return names;
}

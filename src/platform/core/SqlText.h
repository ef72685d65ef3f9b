#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The top-level sections of a SELECT (select list, FROM, WHERE, GROUP BY, HAVING, PLAN, UNION,
// ORDER BY, ROWS / OFFSET / FETCH, FOR UPDATE / WITH LOCK) and the changes a query makes to its own
// text: an added condition, a new ordering, no FOR UPDATE, a count. Brackets, strings ('it''s'),
// quoted identifiers, comments and :NAME parameters are understood, so keywords inside them never
// split sections. Text the changes do not touch, comments included, is kept as written.
class SqlText {
public:
    enum class Section { Select, From, Where, GroupBy, Having, Plan, Union, OrderBy, Rows, ForUpdate };

    explicit SqlText(const QString& sql = QString());

    const QString& text() const { return m_sql; }
    bool has(Section section) const { return range(section).keyword >= 0; }
    // The section's text without its keyword, trimmed; empty when absent. For Union: everything
    // from the first UNION keyword on, keyword included.
    QString section(Section section) const;

    // Adds "(condition)": ANDed with an existing WHERE, whose own text is put in parentheses so that
    // an OR in it keeps its meaning, else as a new WHERE before GROUP BY / ORDER BY. A UNION is
    // wrapped in a derived table first, so the condition applies to all of it.
    void addCondition(const QString& condition);
    // Replaces the ordering (without the ORDER BY words); empty removes it.
    void setOrderBy(const QString& orderBy);
    void removeForUpdate();
    // Replaces the select list (without the SELECT word).
    void setSelectList(const QString& selectList);
    // A statement that counts the rows this one returns: the select list swapped for COUNT(*), or a
    // derived table where GROUP BY, HAVING, DISTINCT, FIRST / SKIP, ROWS or UNION would change the count.
    QString countSql() const;
    // A statement that computes the aggregate select list (without the SELECT word) over the rows
    // this one returns, with the same parameters.
    QString aggregateSql(const QString& selectList) const;

    // The :NAME parameters, every occurrence in order of appearance (the names as written).
    QStringList parameters() const;

private:
    struct Token {
        enum Kind { Word, Parameter, String, Identifier, Symbol } kind;
        int start;
        int end;
        int depth;
    };
    struct Range {
        int keyword = -1; // where the keyword starts; -1 when the section is absent
        int start = -1;   // where the body starts
        int end = -1;     // after the body's last token (comments after it are not part of it)
    };

    void parse();
    void tokenize();
    QString tokenText(size_t index) const;
    bool isKeyword(size_t index, const char* word) const;
    const Range& range(Section section) const { return m_ranges[size_t(section)]; }
    // Where a section that is absent would go: after the body of the last present section before it.
    int insertionPoint(Section section) const;
    void replace(int start, int end, const QString& text);
    void removeSection(Section section);
    QStringList selectItems() const;
    bool selectStartsWithQualifier() const;

    QString m_sql;
    std::vector<Token> m_tokens;
    std::array<Range, 10> m_ranges;
};

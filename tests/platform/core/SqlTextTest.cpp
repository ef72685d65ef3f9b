/*
 * Tests SqlText, which splits a SELECT statement into its clauses and rewrites them. Clause
 * keywords count only at the top level. Inside quoted strings, quoted identifiers, comments or
 * parentheses, and after a dot or a colon, they are ordinary text. The tables check section
 * extraction, adding WHERE conditions, replacing ORDER BY, removing FOR UPDATE, building a
 * row-count query and listing parameters in order.
 */
#include "core/SqlText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using S = SqlText::Section;

TEST(SqlText, SectionsIgnoreKeywordsInsideStringsCommentsBracketsAndNames)
{
    // One row: the statement, the section asked for and its expected text, trimmed and without its
    // keyword. The Rows, ForUpdate and Union sections keep their keywords.
    struct Case {
        const char* sql;
        S section;
        const char* expected;
    };
    // The subquery, EXTRACT(YEAR FROM D) and IS DISTINCT FROM B each contain FROM without starting
    // a FROM section. In a UNION, Where is the first SELECT's WHERE, the Union section runs up to
    // the final ORDER BY, and OrderBy is that final one. A missing section gives an empty string.
    const Case cases[] = {
        {"SELECT A, B FROM T WHERE X = 1 ORDER BY A", S::Select, "A, B"},
        {"SELECT A, B FROM T WHERE X = 1 ORDER BY A", S::From, "T"},
        {"SELECT A, B FROM T WHERE X = 1 ORDER BY A", S::Where, "X = 1"},
        {"SELECT A, B FROM T WHERE X = 1 ORDER BY A", S::OrderBy, "A"},
        {"select * from T where N = 'it''s WHERE ORDER BY' order by N", S::Where, "N = 'it''s WHERE ORDER BY'"},
        {"SELECT \"FROM\", \"ORDER\" FROM \"WHERE\" W", S::From, "\"WHERE\" W"},
        {"SELECT A FROM T -- WHERE commented\nWHERE B = 2", S::Where, "B = 2"},
        {"SELECT A FROM T /* ORDER BY X */ WHERE B = 2", S::Where, "B = 2"},
        {"SELECT A, (SELECT MAX(D) FROM U WHERE U.K = T.K) FROM T WHERE C = :FROM", S::Where, "C = :FROM"},
        {"SELECT A, (SELECT MAX(D) FROM U WHERE U.K = T.K) FROM T WHERE C = :FROM", S::From, "T"},
        {"SELECT EXTRACT(YEAR FROM D), SUBSTRING(N FROM 1 FOR 2) FROM T", S::From, "T"},
        {"SELECT T.ORDER, T.FROM FROM T", S::From, "T"},
        {"SELECT A, COUNT(*) FROM T GROUP BY A HAVING COUNT(*) > 1 ORDER BY 2 DESC", S::GroupBy, "A"},
        {"SELECT A, COUNT(*) FROM T GROUP BY A HAVING COUNT(*) > 1 ORDER BY 2 DESC", S::Having, "COUNT(*) > 1"},
        {"SELECT * FROM T WHERE A = 1 PLAN (T INDEX (PK_T)) ORDER BY A", S::Plan, "(T INDEX (PK_T))"},
        {"SELECT * FROM T ORDER BY A ROWS 1 TO 10", S::Rows, "ROWS 1 TO 10"},
        {"SELECT * FROM T ORDER BY A OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY", S::Rows, "OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY"},
        {"SELECT * FROM T WHERE A = 1 FOR UPDATE OF B WITH LOCK", S::ForUpdate, "FOR UPDATE OF B WITH LOCK"},
        {"SELECT A FROM T WHERE X = 1 UNION ALL SELECT A FROM U WHERE Y = 2 ORDER BY 1", S::Where, "X = 1"},
        {"SELECT A FROM T WHERE X = 1 UNION ALL SELECT A FROM U WHERE Y = 2 ORDER BY 1", S::Union,
         "UNION ALL SELECT A FROM U WHERE Y = 2"},
        {"SELECT A FROM T WHERE X = 1 UNION ALL SELECT A FROM U WHERE Y = 2 ORDER BY 1", S::OrderBy, "1"},
        {"SELECT A FROM T WHERE A IS DISTINCT FROM B", S::From, "T"},
        {"SELECT A FROM T", S::Where, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlText(c.sql).section(c.section), c.expected) << c.sql << " / section " << int(c.section);
    EXPECT_FALSE(SqlText("SELECT A FROM T").has(S::Where));
    EXPECT_TRUE(SqlText("SELECT A FROM T WHERE 1=1").has(S::Where));
}

TEST(SqlText, AddConditionTable)
{
    // The new condition is parenthesised and ANDed after the existing one, which is also
    // parenthesised so that its OR keeps its meaning. A missing WHERE is inserted before GROUP BY,
    // ORDER BY, FOR UPDATE or a trailing comment. A UNION is wrapped in the derived table QV_UNION
    // so the condition filters the combined rows, with ORDER BY kept outside. After WITH, only the
    // main SELECT gets the condition.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT * FROM T", "SELECT * FROM T WHERE (C = 1)"},
        {"SELECT * FROM T WHERE A = 1 OR B = 2", "SELECT * FROM T WHERE (A = 1 OR B = 2) AND (C = 1)"},
        {"SELECT * FROM T ORDER BY A", "SELECT * FROM T WHERE (C = 1) ORDER BY A"},
        {"SELECT A, COUNT(*) FROM T GROUP BY A ORDER BY A", "SELECT A, COUNT(*) FROM T WHERE (C = 1) GROUP BY A ORDER BY A"},
        {"SELECT * FROM T WHERE A = 1 -- nota\nORDER BY A", "SELECT * FROM T WHERE (A = 1) AND (C = 1) -- nota\nORDER BY A"},
        {"SELECT * FROM T -- nota", "SELECT * FROM T WHERE (C = 1) -- nota"},
        {"SELECT * FROM T WHERE N = 'x ORDER BY y' FOR UPDATE",
         "SELECT * FROM T WHERE (N = 'x ORDER BY y') AND (C = 1) FOR UPDATE"},
        {"SELECT A FROM T UNION SELECT A FROM U ORDER BY 1",
         "SELECT * FROM (SELECT A FROM T UNION SELECT A FROM U) QV_UNION WHERE (C = 1) ORDER BY 1"},
        {"WITH X AS (SELECT A FROM T WHERE B = 1) SELECT A FROM X", "WITH X AS (SELECT A FROM T WHERE B = 1) SELECT A FROM X WHERE (C = 1)"},
    };
    for (const auto& [sql, expected] : cases) {
        SqlText text(sql);
        text.addCondition("C = 1");
        EXPECT_EQ(text.text(), expected) << sql;
    }

    // The second call parenthesises the whole first WHERE again, so the first condition ends up as
    // ((A = 1 OR A = 2)).
    SqlText twice("SELECT * FROM T");
    twice.addCondition("A = 1 OR A = 2");
    twice.addCondition("B = :B");
    EXPECT_EQ(twice.text(), "SELECT * FROM T WHERE ((A = 1 OR A = 2)) AND (B = :B)");
}

TEST(SqlText, OrderByAndForUpdate)
{
    // setOrderBy replaces an existing ORDER BY, or adds one before FOR UPDATE or at the end. With
    // an empty list it removes the clause and keeps ROWS.
    const struct {
        const char* sql;
        const char* order;
        const char* expected;
    } cases[] = {
        {"SELECT * FROM T ORDER BY A", "B DESC", "SELECT * FROM T ORDER BY B DESC"},
        {"SELECT * FROM T WHERE X = 1", "B", "SELECT * FROM T WHERE X = 1 ORDER BY B"},
        {"SELECT * FROM T ORDER BY A FOR UPDATE", "B", "SELECT * FROM T ORDER BY B FOR UPDATE"},
        {"SELECT * FROM T WHERE X = 1 FOR UPDATE", "B", "SELECT * FROM T WHERE X = 1 ORDER BY B FOR UPDATE"},
        {"SELECT * FROM T ORDER BY A ROWS 5", "", "SELECT * FROM T ROWS 5"},
    };
    for (const auto& c : cases) {
        SqlText text(c.sql);
        text.setOrderBy(c.order);
        EXPECT_EQ(text.text(), c.expected) << c.sql;
    }

    SqlText forUpdate("SELECT * FROM VALORIDEFAULT FOR UPDATE");
    forUpdate.removeForUpdate();
    EXPECT_EQ(forUpdate.text(), "SELECT * FROM VALORIDEFAULT");
    // FOR UPDATE inside a string literal is not a clause, so the text is unchanged.
    SqlText untouched("SELECT 'FOR UPDATE' FROM T");
    untouched.removeForUpdate();
    EXPECT_EQ(untouched.text(), "SELECT 'FOR UPDATE' FROM T");
}

TEST(SqlText, CountTable)
{
    // In a plain query, COUNT(*) replaces the select list, ORDER BY and FOR UPDATE are dropped and
    // a trailing comment is kept. GROUP BY, DISTINCT, UNION, FIRST and ROWS wrap the query in
    // QV_COUNT, with one name C1, C2 and so on per listed column except for *. GROUP BY and ROWS
    // use 1 AS QV_N as the select list instead. The newline before the closing parenthesis keeps
    // it out of any -- comment ending the inner query.
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT A, B FROM T WHERE X = 1 ORDER BY A", "SELECT COUNT(*) FROM T WHERE X = 1"},
        {"SELECT * FROM VALORIDEFAULT FOR UPDATE", "SELECT COUNT(*) FROM VALORIDEFAULT"},
        {"SELECT A, COUNT(*) FROM T GROUP BY A ORDER BY A",
         "SELECT COUNT(*) FROM (SELECT 1 AS QV_N FROM T GROUP BY A\n) QV_COUNT"},
        {"SELECT DISTINCT A, B FROM T", "SELECT COUNT(*) FROM (SELECT DISTINCT A, B FROM T\n) QV_COUNT (C1,C2)"},
        {"SELECT DISTINCT * FROM T", "SELECT COUNT(*) FROM (SELECT DISTINCT * FROM T\n) QV_COUNT"},
        {"SELECT A FROM T UNION SELECT A FROM U ORDER BY 1",
         "SELECT COUNT(*) FROM (SELECT A FROM T UNION SELECT A FROM U\n) QV_COUNT (C1)"},
        {"SELECT FIRST 10 A FROM T ORDER BY A", "SELECT COUNT(*) FROM (SELECT FIRST 10 A FROM T ORDER BY A\n) QV_COUNT (C1)"},
        {"SELECT A FROM T ORDER BY A ROWS 5", "SELECT COUNT(*) FROM (SELECT 1 AS QV_N FROM T ORDER BY A ROWS 5\n) QV_COUNT"},
        {"SELECT A FROM T -- nota", "SELECT COUNT(*) FROM T -- nota"},
        {"WITH X AS (SELECT A FROM T ORDER BY A) SELECT A FROM X ORDER BY A", "WITH X AS (SELECT A FROM T ORDER BY A) SELECT COUNT(*) FROM X"},
    };
    for (const auto& [sql, expected] : cases)
        EXPECT_EQ(SqlText(sql).countSql(), expected) << sql;
}

TEST(SqlText, ParametersInOrderOutsideStringsAndComments)
{
    // Expected: SIGLA, Anno and SIGLA again. The colons in quoted text, in comments and in 12:30
    // are skipped. A name used twice is listed twice, and its case is kept.
    const SqlText text("SELECT * FROM T WHERE A = :SIGLA AND B = ':NO' /* :NEPPURE */ AND C IN (SELECT X FROM U "
                       "WHERE Y = :Anno) -- :NO\nAND D = :SIGLA AND E = '12:30'");
    EXPECT_EQ(text.parameters(), QStringList({"SIGLA", "Anno", "SIGLA"}));
}

} // namespace

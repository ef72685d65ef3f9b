/*
 * Table-driven tests for SQL helpers that need no database. parseParameters turns :name markers
 * into ? and lists one name per marker. DatabaseLocation splits a connection string into server
 * and path, or builds one from settings. quoteIdentifier quotes an identifier.
 */
#include "db/fb/ConnectionParams.h"
#include "db/fb/Identifier.h"
#include "db/fb/ParameterParser.h"

#include <gtest/gtest.h>

namespace {

// names holds one entry per ? in the rewritten SQL, in order; a plain ? already in the input gets
// an empty name.
struct ParameterCase {
    const char* sql;
    const char* serverSql;
    QStringList names;
};

// Names come back uppercased (:a gives A, :Nome gives NOME) and a repeated name is listed twice.
// Markers inside quoted strings, doubled quotes, double-quoted identifiers, line comments and
// block comments are left alone. A string left unterminated at the end does not hide the parameter
// before it.
const ParameterCase kParameterCases[] = {
    {"SELECT * FROM T WHERE A = :A OR B = :a", "SELECT * FROM T WHERE A = ? OR B = ?", {"A", "A"}},
    {"SELECT ':A' FROM T WHERE X = :X", "SELECT ':A' FROM T WHERE X = ?", {"X"}},
    {"SELECT 'it''s :A' FROM T WHERE X = :X", "SELECT 'it''s :A' FROM T WHERE X = ?", {"X"}},
    {"SELECT A -- :A comment\nFROM T WHERE B = :B", "SELECT A -- :A comment\nFROM T WHERE B = ?", {"B"}},
    {"SELECT A /* :A */ FROM T WHERE B = :B_2$", "SELECT A /* :A */ FROM T WHERE B = ?", {"B_2$"}},
    {"SELECT \":A\" FROM T WHERE X = ? AND Y = :Y", "SELECT \":A\" FROM T WHERE X = ? AND Y = ?", {"", "Y"}},
    {"SELECT '?' FROM T", "SELECT '?' FROM T", {}},
    {"SELECT A FROM T WHERE B = :Nome AND C = 'x", "SELECT A FROM T WHERE B = ? AND C = 'x", {"NOME"}},
    // PSQL bodies keep their variables; only the "?" markers are parameters.
    {"EXECUTE BLOCK (P INTEGER = ?) AS DECLARE X INTEGER; BEGIN X = :P; END",
     "EXECUTE BLOCK (P INTEGER = ?) AS DECLARE X INTEGER; BEGIN X = :P; END", {""}},
    {"create procedure P as begin :x = 1; end", "create procedure P as begin :x = 1; end", {}},
};

class ParameterMapping : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterMapping, ReplacesOnlyRealParameters)
{
    const ParameterCase& c = GetParam();
    // The whole statement is parsed at once, and the result carries both the rewritten SQL and the
    // name list.
    const fb::ParsedSql parsed = fb::parseParameters(QString::fromUtf8(c.sql));
    EXPECT_EQ(parsed.sql, QString::fromUtf8(c.serverSql));
    EXPECT_EQ(parsed.names, c.names);
}

// Each table entry becomes its own test instance.
INSTANTIATE_TEST_SUITE_P(Fb, ParameterMapping, ::testing::ValuesIn(kParameterCases));

struct LocationCase {
    const char* database;
    const char* server;
    const char* path;
};

const LocationCase kLocationCases[] = {
    {"/data/ARCHIVIO.GDB", "", "/data/ARCHIVIO.GDB"},
    {"C:\\Quorvata\\ARCHIVIO.GDB", "", "C:\\Quorvata\\ARCHIVIO.GDB"},
    {"localhost:/data/A.GDB", "", "/data/A.GDB"},
    {"LocalHost:/data/A.GDB", "", "/data/A.GDB"},
    {"127.0.0.1:C:\\A.GDB", "", "C:\\A.GDB"},
    {"server1:/data/A.GDB", "server1", "/data/A.GDB"},
    {"10.0.0.5:C:\\A.GDB", "10.0.0.5", "C:\\A.GDB"},
};

TEST(FbLocation, SplitsServerAndPath)
{
    for (const LocationCase& c : kLocationCases) {
        const fb::DatabaseLocation location = fb::DatabaseLocation::parse(QString::fromUtf8(c.database));
        EXPECT_EQ(location.server, QString::fromUtf8(c.server)) << c.database;
        EXPECT_EQ(location.path, QString::fromUtf8(c.path)) << c.database;
        // A location is local exactly when its server part is empty.
        EXPECT_EQ(location.isLocal(), *c.server == '\0') << c.database;
    }
    // connectionString joins server and path with a colon, and gives just the path for a local
    // server.
    EXPECT_EQ(fb::DatabaseLocation::parse("srv:/a.gdb").connectionString(), "srv:/a.gdb");
    EXPECT_EQ(fb::DatabaseLocation::parse("localhost:/a.gdb").connectionString(), "/a.gdb");
}

TEST(FbLocation, FromTheSettingsServerAndPath)
{
    // Setting values are trimmed, and local names such as " LOCALHOST " become an empty server.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"127.0.0.1", ""}, {" LOCALHOST ", ""}, {"server1", "server1"}, {" 10.0.0.5", "10.0.0.5"},
    };
    for (const auto& [server, expected] : cases) {
        const fb::DatabaseLocation location = fb::DatabaseLocation::fromSettings(QString::fromUtf8(server), "/data/A.GDB");
        EXPECT_EQ(location.server, QString::fromUtf8(expected)) << server;
        EXPECT_EQ(location.path, "/data/A.GDB") << server;
        // isLocalServer applied to the raw setting must agree with isLocal on the built location.
        EXPECT_EQ(fb::DatabaseLocation::isLocalServer(QString::fromUtf8(server)), location.isLocal()) << server;
    }
}

TEST(FbIdentifier, QuotesAndDoublesQuotes)
{
    EXPECT_EQ(fb::quoteIdentifier("AZIENDE"), "\"AZIENDE\"");
    // An embedded double quote is doubled inside the surrounding quotes.
    EXPECT_EQ(fb::quoteIdentifier("A\"B"), "\"A\"\"B\"");
}

} // namespace

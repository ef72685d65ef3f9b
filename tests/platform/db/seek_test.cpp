/*
 * Tests locating rows in a large database set ordered by surname, where locate may leave the set
 * "windowed": read from near the match instead of from its start. The tests check that a located
 * row is reached without reading the rows before it, and that moves, refresh, descending order, a
 * change of ordering and bookmarks still see the whole set. The last test drives the same path
 * through a DbGrid and IncSearch.
 */
#include "DatasetFixture.h"

#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"
#include "db/ui/IncSearch.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

// A set larger than a few pages, ordered by surname: 3,000 surnames A00001..A03000, then a few
// special ones. Ascending, the two NULL surnames come first and "zeta" (lower case) last.
class LargeSet : public DatasetFixture {
protected:
    static constexpr int Bulk = 3000;

    // Bulk rows get COGNOME 'A' plus the code padded to five digits, NOME "nome" plus the code
    // under a collation that ignores case and accents, and ETA equal to the code mod 90. Ordering
    // item 1 breaks ties by CODICE and gives an explicit descending form, so the order among NULL
    // surnames is fixed.
    void SetUp() override
    {
        DatasetFixture::SetUp();
        archive->run(QStringList{
            "CREATE TABLE PERSONE (CODICE INTEGER NOT NULL PRIMARY KEY, COGNOME VARCHAR(40),"
            " NOME VARCHAR(40) COLLATE UNICODE_CI_AI, ETA INTEGER)",
            "CREATE INDEX IX_PERSONE_COGNOME ON PERSONE (COGNOME)",
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN"
                           " INSERT INTO PERSONE VALUES (:I, 'A' || LPAD(:I, 5, '0'), 'nome' || :I, MOD(:I, 90));"
                           " I = I + 1; END END")
                .arg(Bulk),
            "INSERT INTO PERSONE VALUES (5001, 'O''BRIEN', 'Sean', 40)",
            "INSERT INTO PERSONE VALUES (5002, 'Rossi', 'Mario', 41)",
            "INSERT INTO PERSONE VALUES (5003, 'ROSSO', 'Maria', 42)",
            "INSERT INTO PERSONE VALUES (5004, NULL, 'Senza', 43)",
            "INSERT INTO PERSONE VALUES (5005, NULL, 'Nessuno', 44)",
            "INSERT INTO PERSONE VALUES (5006, 'zeta', 'Ultima', 45)",
        });
        ds.setObjectName("Persone");
        ds.setTransaction(tran.get());
        ds.setSql("SELECT * FROM PERSONE");
        ds.setOrderingItems({"COGNOME=COGNOME, CODICE;COGNOME DESC, CODICE DESC", "CODICE=CODICE"});
        ds.setOrderingItemNo(1);
        ds.open();
    }

    QString surname() { return ds.fieldByName("COGNOME")->asString(); }
    qint64 code() { return ds.fieldByName("CODICE")->asInteger(); }

    Dataset ds;
};

// Worked cases: "ross" finds 5003 because "ROSSO" sorts before "Rossi". For "a02" with ETA 10, the
// first code from 2000 on with code mod 90 equal to 10 is 2080. ETA 44 finds 5005 rather than code
// 44, because the NULL surnames come first. Text that is not a number gives a miss, not an error.
TEST_F(LargeSet, LocateFindsFarRowsWithoutReadingTheSet)
{
    struct Case {
        const char* fields;
        QVariantList values;
        bool partial;
        qint64 code; // expected current row, 0 for a miss
    };
    const Case cases[] = {
        {"COGNOME", {"a029"}, true, 2900},          // typed lower case, the archive's upper case
        {"COGNOME", {"o'b"}, true, 5001},           // a quote travels as a parameter
        {"COGNOME", {"ross"}, true, 5003},          // "ROSSO" sorts before "Rossi"
        {"COGNOME", {"rossi"}, false, 5002},        // a mixed-case value, whole
        {"COGNOME", {"ZETA"}, false, 5006},
        {"NOME", {"NOME2999"}, false, 2999},        // a case-blind collation
        {"COGNOME;ETA", {"a02", 10}, true, 2080},   // the first A02... whose ETA is 10
        {"ETA", {44}, false, 5005},
        {"COGNOME", {"b"}, true, 0},
        {"ETA", {"not a number"}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 = %2").arg(c.fields, c.values.value(0).toString()).toStdString());
        ds.first();
        ASSERT_FALSE(ds.isWindowed());
        EXPECT_EQ(ds.locate(c.fields, c.values, c.partial), c.code != 0);
        if (c.code == 0) {
            EXPECT_EQ(ds.recNo(), 0) << "a miss leaves the position alone";
            EXPECT_FALSE(ds.isWindowed());
            continue;
        }
        EXPECT_EQ(code(), c.code);
        // Fewer than 1200 rows fetched shows that the match was found without reading the roughly
        // 2900 rows before it.
        EXPECT_LT(ds.fetchedCount(), 1200) << "the rows before the match are not all read";
    }
}

// locate can move back to a match before the window, since A02000 and A00001 precede A02990.
// gotoBookmark finds a row by its key, and recordCount still counts the whole set.
TEST_F(LargeSet, AWindowIsLeftForTheFirstMatchBeforeIt)
{
    ASSERT_TRUE(ds.locate("COGNOME", {"A0299"}, true));
    EXPECT_TRUE(ds.isWindowed());
    EXPECT_EQ(surname(), QStringLiteral("A02990"));
    // Typing back: the first match is before the window; the window's own rows also match.
    ASSERT_TRUE(ds.locate("COGNOME", {"A02"}, true));
    EXPECT_EQ(surname(), QStringLiteral("A02000"));
    ASSERT_TRUE(ds.locate("COGNOME", {"A"}, true));
    EXPECT_EQ(surname(), QStringLiteral("A00001"));

    ASSERT_TRUE(ds.gotoBookmark({2500}));
    EXPECT_EQ(surname(), QStringLiteral("A02500"));
    EXPECT_EQ(ds.recordCount(), Bulk + 6) << "the whole set is counted, not the window";
}

// A02000 opens the window at recNo 0, yet prior reaches A01999 just before it. first leaves the
// window and lands on the first NULL surname, 5004, which comes first among the NULLs by CODICE.
TEST_F(LargeSet, MovesFromAWindowReachTheRowsBeforeIt)
{
    ASSERT_TRUE(ds.locate("COGNOME", {"A02000"}));
    ASSERT_TRUE(ds.isWindowed());
    ASSERT_EQ(ds.recNo(), 0);
    ds.prior();
    EXPECT_EQ(surname(), QStringLiteral("A01999"));
    ds.next();
    EXPECT_EQ(surname(), QStringLiteral("A02000"));

    ds.refresh();
    EXPECT_EQ(surname(), QStringLiteral("A02000")) << "a refresh keeps the row";

    ds.first();
    EXPECT_FALSE(ds.isWindowed());
    EXPECT_TRUE(ds.fieldByName("COGNOME")->isNull()) << "the NULL surnames come first";
    EXPECT_EQ(code(), 5004);
}

// A near row (700) is refreshed by fetching up to it again, so the set stays whole. A far row
// (2800) is found by the server, which leaves a window.
TEST_F(LargeSet, ARefreshReturnsToTheRow)
{
    ds.setRecNo(700); // scrolled to: fetched up to again, the set stays whole
    const qint64 near = code();
    ds.refresh();
    EXPECT_EQ(code(), near);
    EXPECT_EQ(ds.recNo(), 700);
    EXPECT_FALSE(ds.isWindowed());

    ds.setRecNo(2800); // far on: the server finds it
    const qint64 far = code();
    ds.refresh();
    EXPECT_EQ(code(), far);
    EXPECT_TRUE(ds.isWindowed());
}

// Descending, the NULLs come last and are ordered by code descending, 5005 then 5004, so two
// priors from the last row pass 5005 and reach A00001.
TEST_F(LargeSet, ADescendingWindowKeepsTheNullsAtItsEnd)
{
    ds.setOrderingItemNo(-1);
    ASSERT_TRUE(ds.locate("COGNOME", {"A00002"}));
    EXPECT_TRUE(ds.isWindowed());
    ds.last();
    EXPECT_TRUE(ds.fieldByName("COGNOME")->isNull());
    EXPECT_EQ(code(), 5004) << "descending by code among the NULLs";
    ds.prior();
    ds.prior();
    EXPECT_EQ(surname(), QStringLiteral("A00001"));
}

// Changing the ordering drops the window and keeps the current row, 2500; first then gives code 1.
TEST_F(LargeSet, AnotherOrderingShowsTheWholeSetAndKeepsTheRow)
{
    ASSERT_TRUE(ds.locate("COGNOME", {"A02500"}));
    ds.setOrderingItemNo(2);
    EXPECT_EQ(code(), 2500);
    ds.first();
    EXPECT_EQ(code(), 1);
}

// Typing into IncSearch locates A02980. The grid's row count matches the fetched rows, and its
// current index follows recNo.
TEST_F(LargeSet, TheGridFollowsAWindowAndIncrementalSearch)
{
    QWidget window;
    DataSource source(&ds);
    auto* grid = new DbGrid(&window);
    grid->setDataSource(&source);
    IncSearch search(&source, &window);
    window.show();

    QTest::keyClicks(&search, "a0298");
    EXPECT_EQ(surname(), QStringLiteral("A02980"));
    EXPECT_TRUE(ds.isWindowed());
    EXPECT_EQ(grid->model()->rowCount(), ds.fetchedCount());
    EXPECT_EQ(grid->currentIndex().row(), ds.recNo());
    const int column = grid->datasetModel()->columnOf(ds.fieldByName("COGNOME"));
    EXPECT_EQ(grid->model()->data(grid->currentIndex().siblingAtColumn(column)).toString(), QStringLiteral("A02980"));

    // The tester asks the model for every row it can fetch: a set it watches is read whole.
    QAbstractItemModelTester tester(grid->datasetModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    search.clear();
    QTest::keyClicks(&search, "o'");
    EXPECT_EQ(code(), 5001);
    EXPECT_EQ(grid->currentIndex().row(), ds.recNo());
    // Deleted here because the grid is a child of window, which is destroyed after source;
    // deleting it now keeps it from outliving the DataSource it was given.
    delete grid;
}

} // namespace

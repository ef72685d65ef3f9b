/*
 * Tests DatasetModel, the Qt item model a grid uses over a data set reached through a DataSource.
 * Over an in-memory set it checks rows, headers, alignment, the vertical-header marks for the
 * current, edited and inserted rows, and columns chosen with setColumns. Over a database set from
 * DatasetFixture it checks paging and how a record being inserted gets its own row.
 * QAbstractItemModelTester in Fatal mode checks each change signal the model sends against Qt's
 * model rules.
 */
#include "DatasetFixture.h"

#include "db/MemDataset.h"
#include "db/ui/DatasetModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

// The model is built before open and follows open, appends, edits, delete and close with no calls
// from the test.
TEST(DatasetModel, FollowsAnInMemoryDataSet)
{
    MemDataset ds;
    ds.defineField(QStringLiteral("CODICE"), FieldType::Integer);
    ds.defineField(QStringLiteral("NOME"), FieldType::String, 20)->displayLabel = QStringLiteral("Nome");
    DataSource source(&ds);
    DatasetModel model(&source);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    ds.open();
    ds.appendRecord({1, QStringLiteral("ANNA")});
    ds.appendRecord({2, QStringLiteral("BRUNO")});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("BRUNO"));
    // The integer column is right-aligned.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    // "▶" marks the current record, here BRUNO, which was appended last.
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("▶"));

    ds.setRecNo(0);
    ds.edit();
    ds.fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("ANNALISA"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("ANNALISA")) << "the typed value shows";
    // "✎" marks the row being edited; the cell already shows the unposted value.
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("✎"));
    ds.cancel();
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("ANNA"));

    ds.deleteRecord();
    ds.post();
    EXPECT_EQ(model.rowCount(), 1);
    // setColumns chooses columns by field name, ignoring case.
    model.setColumns({QStringLiteral("nome")});
    EXPECT_EQ(model.columnCount(), 1);
    ds.close();
    EXPECT_EQ(model.rowCount(), 0);
}

using DatasetModelDb = DatasetFixture;

// The 120 rows added here plus the fixture's five make 125, more than a page. open delivers
// PageSize rows in one reset, fetchMore reads the rest, and refresh drops back to one page.
TEST_F(DatasetModelDb, FetchesPagesAsTheViewAsks)
{
    QStringList seed;
    for (int i = 10; i < 130; ++i)
        seed << QStringLiteral("INSERT INTO LAVORATORI (CODICE, C_REPARTO, COGNOME) VALUES (%1, 1, 'L%1')").arg(i);
    archive->run(seed);
    auto ds = workers();
    DataSource source(ds.get());
    DatasetModel model(&source);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    ds->open();
    EXPECT_EQ(model.rowCount(), DatasetModel::PageSize) << "the first screen comes with the open";
    EXPECT_EQ(inserted.count(), 0) << "in the one reset, not as rows added to it";
    EXPECT_EQ(reset.count(), 1);
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 125) << "a later page is larger and reads the rest";
    ds->refresh();
    EXPECT_EQ(model.rowCount(), DatasetModel::PageSize);
    // The tester fetches whatever it can, so it joins after the paging was seen.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // last makes the data set read every row, and the model grows to 125 with nothing left to
    // fetch.
    ds->last(); // the data set reads the rest itself; the model follows
    EXPECT_EQ(model.rowCount(), 125);
    EXPECT_FALSE(model.canFetchMore({}));
    const int nominativo = model.columnOf(ds->fieldByName("NOMINATIVO"));
    // NOMINATIVO is filled by the archive from the surname and name, so a blank name leaves "L129
    // ".
    EXPECT_EQ(model.data(model.index(124, nominativo)).toString(), QStringLiteral("L129 "));

    archive->run(QStringLiteral("UPDATE LAVORATORI SET NOME = 'X' WHERE CODICE = 129"));
    // invalidateRows makes the cached rows re-read, so the updated name shows without a refresh.
    ds->invalidateRows();
    EXPECT_EQ(model.data(model.index(124, nominativo)).toString(), QStringLiteral("L129 X"));
    ds->refresh();
    EXPECT_EQ(model.rowCount(), ds->fetchedCount());
}


// The grid of a form that inserts: the new record has a row where it will stand, marked as being
// inserted; cancel takes the row away, a post leaves the posted record there as the archive has it.
TEST_F(DatasetModelDb, TheRecordBeingInsertedHasARow)
{
    auto ds = workers();
    DataSource source(ds.get());
    DatasetModel model(&source);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ds->open();
    const int surname = model.columnOf(ds->fieldByName("COGNOME"));
    const int fullName = model.columnOf(ds->fieldByName("NOMINATIVO"));
    const auto cell = [&](int row, int column) { return model.data(model.index(row, column)).toString(); };
    ASSERT_EQ(model.rowCount(), 5);

    struct Case {
        const char* what;
        bool append;
        int at;         // current record before the insert
        bool post;
        int newRow;     // where the new record shows
    };
    const Case cases[] = {
        {"insert before the third, cancelled", false, 2, false, 2},
        {"append, cancelled", true, 0, false, 5},
        {"insert before the second, posted", false, 1, true, 1},
        {"append, posted", true, 0, true, 6},
    };
    // Cases run on the same set, so posted rows accumulate. After the first posted insert there
    // are 6 rows, so the posted append lands at row 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int rows = model.rowCount();
        ds->setRecNo(c.at);
        // Records the surname at the row the new record will take (row 0 when appending at the
        // end), to check that it moves down one and returns after cancel.
        const QString shifted = cell(c.newRow < rows ? c.newRow : 0, surname);
        c.append ? ds->append() : ds->insert();
        ASSERT_EQ(model.rowCount(), rows + 1);
        EXPECT_EQ(model.currentRow(), c.newRow);
        EXPECT_EQ(model.headerData(c.newRow, Qt::Vertical).toString(), QStringLiteral("✱"));
        // Joins the marks of rows at and at+1: only the new row may carry "✱", and the old current
        // row must show no mark while the insert is open.
        EXPECT_EQ(model.headerData(c.at, Qt::Vertical).toString() + model.headerData(c.at + 1, Qt::Vertical).toString(),
                  c.newRow == c.at ? QStringLiteral("✱") : QString()) << "no other row is marked";
        if (c.newRow < rows) {
            EXPECT_EQ(cell(c.newRow + 1, surname), shifted) << "the rows below move down one";
        }
        // The new row has no stored record yet, so recordOf gives -1.
        EXPECT_EQ(model.recordOf(c.newRow), -1);
        ds->fieldByName("C_REPARTO")->setValue(1);
        ds->fieldByName("COGNOME")->setValue(QStringLiteral("NUOVO"));
        EXPECT_EQ(cell(c.newRow, surname), QStringLiteral("NUOVO")) << "the typed value shows";
        EXPECT_EQ(cell(c.newRow, fullName), QString()) << "the trigger has not run yet";
        if (c.post) {
            ds->post();
            ASSERT_EQ(model.rowCount(), rows + 1);
            EXPECT_EQ(cell(c.newRow, fullName), QStringLiteral("NUOVO ")) << "the posted record, re-read";
            EXPECT_EQ(model.headerData(c.newRow, Qt::Vertical).toString(), QStringLiteral("▶"));
            // After the post the record keeps its row, and recNo points at it.
            EXPECT_EQ(ds->recNo(), c.newRow);
        } else {
            ds->cancel();
            ASSERT_EQ(model.rowCount(), rows);
            EXPECT_EQ(cell(c.newRow < rows ? c.newRow : 0, surname), shifted);
            EXPECT_EQ(model.headerData(c.at, Qt::Vertical).toString(), QStringLiteral("▶"));
        }
    }
}

// A post refused for an empty required field keeps the new row and its "✱" mark. Once the name is
// filled, the post keeps exactly one row.
TEST(DatasetModel, AFailedPostKeepsTheNewRow)
{
    MemDataset ds;
    ds.defineField(QStringLiteral("NOME"), FieldType::String, 20)->required = true;
    DataSource source(&ds);
    DatasetModel model(&source);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ds.open();
    ds.insert(); // an empty set: the new record is its only row
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_THROW(ds.post(), DatasetError);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("✱"));
    ds.fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("ANNA"));
    ds.post();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("ANNA"));
}

} // namespace

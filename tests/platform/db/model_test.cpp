#include "DatasetFixture.h"

#include "db/MemDataset.h"
#include "db/ui/DatasetModel.h"

#include <QAbstractItemModelTester>

namespace {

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
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("▶"));

    ds.setRecNo(0);
    ds.edit();
    ds.fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("ANNALISA"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("ANNALISA")) << "the typed value shows";
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("✎"));
    ds.cancel();
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("ANNA"));

    ds.deleteRecord();
    ds.post();
    EXPECT_EQ(model.rowCount(), 1);
    model.setColumns({QStringLiteral("nome")});
    EXPECT_EQ(model.columnCount(), 1);
    ds.close();
    EXPECT_EQ(model.rowCount(), 0);
}

using DatasetModelDb = DatasetFixture;

TEST_F(DatasetModelDb, FetchesPagesAsTheViewAsks)
{
    QStringList seed;
    for (int i = 10; i < 130; ++i)
        seed << QStringLiteral("INSERT INTO LAVORATORI (CODICE, C_REPARTO, COGNOME) VALUES (%1, 1, 'L%1')").arg(i);
    archive->run(seed);
    auto ds = workers();
    DataSource source(ds.get());
    DatasetModel model(&source);
    ds->open();
    EXPECT_EQ(model.rowCount(), DatasetModel::PageSize) << "the first screen comes with the open";
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 125) << "a later page is larger and reads the rest";
    ds->refresh();
    EXPECT_EQ(model.rowCount(), DatasetModel::PageSize);
    // The tester fetches whatever it can, so it joins after the paging was seen.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ds->last(); // the data set reads the rest itself; the model follows
    EXPECT_EQ(model.rowCount(), 125);
    EXPECT_FALSE(model.canFetchMore({}));
    const int nominativo = model.columnOf(ds->fieldByName("NOMINATIVO"));
    EXPECT_EQ(model.data(model.index(124, nominativo)).toString(), QStringLiteral("L129 "));

    archive->run(QStringLiteral("UPDATE LAVORATORI SET NOME = 'X' WHERE CODICE = 129"));
    ds->invalidateRows();
    EXPECT_EQ(model.data(model.index(124, nominativo)).toString(), QStringLiteral("L129 X"));
    ds->refresh();
    EXPECT_EQ(model.rowCount(), ds->fetchedCount());
}

} // namespace

/*
 * Runs Dataset against a live archive through DatasetFixture, which provides workers() (an owned
 * Dataset over LAVORATORI, or over the SQL given), archiveRows() and column() to read results,
 * plus the archive and the shared transaction tran. Most tests open a data set, drive edit,
 * insert, delete, post or cancel through it, and then compare its state and fields with what a
 * separate query reads from the archive. The parameter tables cover state transitions and
 * concurrent saves by another user. The single tests cover trigger and generator read-back, error
 * reporting, paged fetching, search, refresh, in-place re-reads, locating, ordering, master-detail
 * links, explicit transactions and a lost connection. The archive's own triggers, generator and
 * defaults fill NOMINATIVO, CODICE, DES_REPARTO, FLAG_ATTIVO and SIGLA, and the expected strings
 * depend on them.
 */
#include "DatasetFixture.h"

#include "db/DbConnection.h"
#include "db/fb/Error.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <functional>

namespace {

// One step sequence run on a freshly opened data set, with the state and the full archive content
// expected afterwards.
struct TransitionCase {
    const char* label;
    std::function<void(Dataset&)> action;
    DatasetState state;        // after the action
    const char* archive;       // "CODICE|NOMINATIVO|DES_REPARTO" of every row afterwards
    long errorCode;            // fb::Error expected from the action's last step, 0 for none
};

void PrintTo(const TransitionCase& c, std::ostream* os)
{
    *os << c.label;
}

// The fixture is a class, so the parameter interface is mixed in rather than deriving from
// TestWithParam.
class DatasetTransitions : public DatasetFixture, public ::testing::WithParamInterface<TransitionCase> {};

// The five seeded workers in CODICE order, joined by ';' the same way the test joins archiveRows.
// A failed or cancelled change must leave exactly this.
const char* const kUntouched = "1|ROSSI MARIO|UFFICIO;2|O'BRIEN SEAN|UFFICIO;3|100% SANO ANNA|UFFICIO;"
                               "4|100X SANO LUCA|MAGAZZINO;5|BIANCHI ROSSA|MAGAZZINO";

TEST_P(DatasetTransitions, LeaveTheStateAndTheArchiveAsExpected)
{
    const TransitionCase& c = GetParam();
    auto ds = workers();
    ds->open();
    // With an error code set, the action must throw an fb::Error carrying that code. FAIL returns
    // from the test, so the state checks run only when something was thrown.
    if (c.errorCode) {
        try {
            c.action(*ds);
            FAIL() << "no error";
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.hasCode(c.errorCode)) << e.what();
        }
    } else {
        c.action(*ds);
    }
    // The failing cases expect the data set to stay in Insert or Edit, so that the user can
    // correct the values and post again.
    EXPECT_EQ(ds->state(), c.state);
    EXPECT_EQ(archiveRows("SELECT CODICE, NOMINATIVO, DES_REPARTO FROM LAVORATORI ORDER BY CODICE").join(';'),
              QString::fromUtf8(c.archive));
}

// Shorthand the tests use to write a field by column name.
void set(Dataset& ds, const char* name, const QVariant& v)
{
    ds.fieldByName(QString::fromLatin1(name))->setValue(v);
}

// In edit_post only NOME and C_REPARTO are written, yet the archive shows "ROSSI LUIGI" and
// "MAGAZZINO". In insert_post the new row gets CODICE 101, and NOMINATIVO holds "VERDI " with NOME
// left empty. Both values are filled by the archive. Each error case leaves kUntouched.
const TransitionCase kTransitions[] = {
    {"edit_post",
     [](Dataset& ds) { ds.edit(); set(ds, "NOME", "LUIGI"); set(ds, "C_REPARTO", 2); ds.post(); },
     DatasetState::Browse,
     "1|ROSSI LUIGI|MAGAZZINO;2|O'BRIEN SEAN|UFFICIO;3|100% SANO ANNA|UFFICIO;4|100X SANO LUCA|MAGAZZINO;5|BIANCHI ROSSA|MAGAZZINO",
     0},
    {"edit_cancel", [](Dataset& ds) { ds.edit(); set(ds, "NOME", "LUIGI"); ds.cancel(); }, DatasetState::Browse, kUntouched, 0},
    {"insert_post",
     [](Dataset& ds) { ds.append(); set(ds, "C_REPARTO", 2); set(ds, "COGNOME", "VERDI"); ds.post(); },
     DatasetState::Browse,
     "1|ROSSI MARIO|UFFICIO;2|O'BRIEN SEAN|UFFICIO;3|100% SANO ANNA|UFFICIO;4|100X SANO LUCA|MAGAZZINO;5|BIANCHI ROSSA|MAGAZZINO;101|VERDI |MAGAZZINO",
     0},
    {"insert_cancel", [](Dataset& ds) { ds.insert(); set(ds, "COGNOME", "VERDI"); ds.cancel(); }, DatasetState::Browse, kUntouched, 0},
    {"delete_waits_for_post", [](Dataset& ds) { ds.deleteRecord(); }, DatasetState::Delete, kUntouched, 0},
    {"delete_post",
     [](Dataset& ds) { ds.setRecNo(1); ds.deleteRecord(); ds.post(); },
     DatasetState::Browse,
     "1|ROSSI MARIO|UFFICIO;3|100% SANO ANNA|UFFICIO;4|100X SANO LUCA|MAGAZZINO;5|BIANCHI ROSSA|MAGAZZINO",
     0},
    {"delete_cancel", [](Dataset& ds) { ds.deleteRecord(); ds.cancel(); }, DatasetState::Browse, kUntouched, 0},
    {"trigger_exception_keeps_insert",
     [](Dataset& ds) { ds.append(); set(ds, "C_REPARTO", 1); set(ds, "COGNOME", "VIETATO"); ds.post(); },
     DatasetState::Insert, kUntouched, fb::Error::RaisedException},
    {"duplicate_key_keeps_insert",
     [](Dataset& ds) { ds.append(); set(ds, "CODICE", 1); set(ds, "C_REPARTO", 1); set(ds, "COGNOME", "DOPPIO"); ds.post(); },
     DatasetState::Insert, kUntouched, fb::Error::PrimaryKeyViolation},
    {"foreign_key_keeps_edit",
     [](Dataset& ds) { ds.edit(); set(ds, "C_REPARTO", 99); ds.post(); },
     DatasetState::Edit, kUntouched, fb::Error::ForeignKeyViolation},
};

// Instances are named after their labels, which must therefore be valid test names.
INSTANTIATE_TEST_SUITE_P(States, DatasetTransitions, ::testing::ValuesIn(kTransitions),
                         [](const auto& info) { return std::string(info.param.label); });

using DatasetTest = DatasetFixture;

// Pins each DatasetState to its integer value, so any reordering of the enum fails here.
TEST_F(DatasetTest, StateNumbersAreFixed)
{
    const std::pair<DatasetState, int> numbers[] = {
        {DatasetState::Inactive, 0}, {DatasetState::Prepared, 1}, {DatasetState::Search, 2}, {DatasetState::Browse, 3},
        {DatasetState::Edit, 4},     {DatasetState::Insert, 5},   {DatasetState::Delete, 6}};
    for (auto [state, number] : numbers)
        EXPECT_EQ(int(state), number);
}

// A refused post does two things: it emits errorOccurred once and it throws. The values typed in
// survive the refusal.
TEST_F(DatasetTest, FailedPostKeepsTheTypedValuesAndASecondTrySucceeds)
{
    auto ds = workers();
    ds->open();
    int errors = 0;
    QObject::connect(ds.get(), &Dataset::errorOccurred, [&errors](const fb::Error&) { ++errors; });
    ds->append();
    set(*ds, "C_REPARTO", 1);
    set(*ds, "COGNOME", "VIETATO");
    set(*ds, "NOME", "PIERO");
    EXPECT_THROW(ds->post(), fb::Error);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ds->fieldByName("COGNOME")->asString(), QStringLiteral("VIETATO"));
    EXPECT_EQ(ds->fieldByName("NOME")->asString(), QStringLiteral("PIERO"));
    set(*ds, "COGNOME", "PERMESSO");
    ds->post();
    EXPECT_EQ(ds->fieldByName("NOMINATIVO")->asString(), QStringLiteral("PERMESSO PIERO"));
    EXPECT_EQ(archiveRows("SELECT COUNT(*) FROM LAVORATORI WHERE COGNOME = 'VIETATO'"), QStringList{"0"});
}

// The write succeeds but the re-read of the row fails (a column of the query cannot be computed for
// the new values): the write is undone, so neither the next post nor a commit keeps it, and the post
// can be tried again with the values kept.
TEST_F(DatasetTest, APostWhoseReReadFailsLeavesNothingPending)
{
    // QUOTA divides by IMPORTO, so an IMPORTO of 0 lets the write succeed while the re-read of the
    // row fails.
    auto ds = workers(QStringLiteral("SELECT LAVORATORI.*, 100 / IMPORTO AS QUOTA FROM LAVORATORI ORDER BY CODICE"));
    ds->open();
    const auto verdi = [this] {
        return archiveRows("SELECT CODICE, IMPORTO FROM LAVORATORI WHERE COGNOME = 'VERDI'");
    };

    ds->append();
    set(*ds, "C_REPARTO", 1);
    set(*ds, "COGNOME", "VERDI");
    set(*ds, "IMPORTO", 0);
    EXPECT_THROW(ds->post(), fb::Error);
    EXPECT_EQ(ds->state(), DatasetState::Insert);
    EXPECT_EQ(ds->fieldByName("COGNOME")->asString(), QStringLiteral("VERDI"));
    // The failed insert adds no row to the fetched rows.
    EXPECT_EQ(ds->fetchedCount(), 5);
    set(*ds, "IMPORTO", 4);
    ds->post();
    // After the corrected retry the archive holds one VERDI row, numbered 101 with IMPORTO 4.
    EXPECT_EQ(verdi(), QStringList{"101|4"});

    ds->first();
    ds->edit();
    set(*ds, "IMPORTO", 0);
    EXPECT_THROW(ds->post(), fb::Error);
    EXPECT_EQ(ds->state(), DatasetState::Edit);
    ds->cancel();
    // Cancel restores 10.5, the value the row had before the edit.
    EXPECT_EQ(ds->fieldByName("IMPORTO")->value().toDouble(), 10.5);
    ds->next();
    ds->edit();
    set(*ds, "NOME", "PATRICK");
    ds->post();
    // The write of 0 to row 1 was undone: a post on another row does not commit it.
    EXPECT_EQ(archiveRows("SELECT IMPORTO FROM LAVORATORI WHERE CODICE = 1"), QStringList{"10.5"});

    // Inside an explicit transaction the failed write is undone alone: the later commit keeps the rest.
    tran->startTransaction();
    ds->first();
    ds->edit();
    set(*ds, "IMPORTO", 0);
    EXPECT_THROW(ds->post(), fb::Error);
    ds->cancel();
    ds->next();
    ds->edit();
    set(*ds, "NOME", "SEAN");
    ds->post();
    tran->commit();
    EXPECT_EQ(archiveRows("SELECT CODICE, NOME, IMPORTO FROM LAVORATORI WHERE CODICE <= 2 ORDER BY CODICE"),
              QStringList({"1|MARIO|10.5", "2|SEAN|<null>"}));
}

// A form may take the Error event on a queued connection (after the failing call has returned):
// the error arrives whole, with its codes and the raised exception's text.
TEST_F(DatasetTest, ErrorEventTravelsThroughAQueuedConnection)
{
    auto ds = workers();
    ds->open();
    QObject receiver;
    std::vector<fb::Error> received;
    QObject::connect(ds.get(), &Dataset::errorOccurred, &receiver,
                     [&received](const fb::Error& e) { received.push_back(e); }, Qt::QueuedConnection);
    ds->append();
    set(*ds, "C_REPARTO", 1);
    set(*ds, "COGNOME", "VIETATO");
    EXPECT_THROW(ds->post(), fb::Error);
    // Nothing is delivered yet: the queued call waits for the event loop even though post has
    // already thrown.
    EXPECT_TRUE(received.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].isRaisedException());
    EXPECT_EQ(received[0].exceptionText(), QStringLiteral("Cognome non ammesso"));
    // A queued connection must copy its argument, so fb::Error must be registered as a metatype
    // under exactly this name.
    EXPECT_EQ(QMetaType::fromName("fb::Error"), QMetaType::fromType<fb::Error>());
}

// One post reads back every column the archive set: CODICE from the generator, NOMINATIVO and
// DES_REPARTO from triggers or joins, and FLAG_ATTIVO from the column default.
TEST_F(DatasetTest, PostReadsBackWhatTriggersAndGeneratorsSet)
{
    auto ds = workers();
    ds->open();
    ds->append();
    set(*ds, "C_REPARTO", 2);
    set(*ds, "COGNOME", "VERDI");
    set(*ds, "NOME", "GINO");
    ds->post();
    EXPECT_EQ(ds->fieldByName("CODICE")->asInteger(), 101);
    EXPECT_EQ(ds->fieldByName("NOMINATIVO")->asString(), QStringLiteral("VERDI GINO"));
    EXPECT_EQ(ds->fieldByName("DES_REPARTO")->asString(), QStringLiteral("MAGAZZINO"));
    EXPECT_EQ(ds->fieldByName("FLAG_ATTIVO")->asString(), QStringLiteral("S")); // column default
    EXPECT_EQ(ds->fieldByName("SIGLA")->asString(), QStringLiteral("VER"));    // computed, never written
    // The appended row is the sixth, at record number 5, after the five seeded rows.
    EXPECT_EQ(ds->recNo(), 5);
}

// Posts of the same columns run the same statements again: each must write and read back its own
// row, with its own generated number (a refused insert used one up) and trigger values, also after
// the data set's statement changed.
TEST_F(DatasetTest, PostsOfTheSameColumnsEachWriteAndReadBackTheirOwnRow)
{
    auto ds = workers();
    ds->open();
    struct Caso {
        const char* cognome;
        int reparto;
        const char* nominativo;
        const char* desReparto;
    };
    // VIETATO is refused and then cancelled. It still uses up generator number 102, so NERI gets
    // 103 and GIALLI 104. The archive check below shows this.
    for (const Caso& c : {Caso{"VERDI", 2, "VERDI GINO", "MAGAZZINO"}, Caso{"VIETATO", 1, nullptr, nullptr},
                          Caso{"NERI", 1, "NERI GINO", "UFFICIO"}, Caso{"GIALLI", 3, "GIALLI GINO", "VUOTO"}}) {
        SCOPED_TRACE(c.cognome);
        ds->append();
        set(*ds, "C_REPARTO", c.reparto);
        set(*ds, "COGNOME", c.cognome);
        set(*ds, "NOME", "GINO");
        // A refused case cancels so the next append starts from Browse.
        if (!c.nominativo) {
            EXPECT_THROW(ds->post(), fb::Error);
            ds->cancel();
            continue;
        }
        ds->post();
        EXPECT_EQ(ds->fieldByName("NOMINATIVO")->asString(), QString::fromLatin1(c.nominativo));
        EXPECT_EQ(ds->fieldByName("DES_REPARTO")->asString(), QString::fromLatin1(c.desReparto));
    }
    // Edits of three existing rows reuse the update statement: each must keep its own CODICE and
    // read back department 3's description.
    for (int codice : {1, 2, 5}) {
        ASSERT_TRUE(ds->locate(QStringLiteral("CODICE"), {codice}));
        ds->edit();
        set(*ds, "C_REPARTO", 3);
        ds->post();
        EXPECT_EQ(ds->fieldByName("CODICE")->asInteger(), codice);
        EXPECT_EQ(ds->fieldByName("DES_REPARTO")->asString(), QStringLiteral("VUOTO"));
    }
    EXPECT_EQ(archiveRows("SELECT CODICE, NOMINATIVO, C_REPARTO FROM LAVORATORI WHERE CODICE IN (1, 2, 5) OR CODICE > 100 ORDER BY CODICE"),
              QStringList({"1|ROSSI MARIO|3", "2|O'BRIEN SEAN|3", "5|BIANCHI ROSSA|3", "101|VERDI GINO|2", "103|NERI GINO|1",
                           "104|GIALLI GINO|3"}));

    // Another statement over the table: its posts read back through its own columns.
    ds->setSql(QStringLiteral("SELECT CODICE, COGNOME, C_REPARTO, DES_REPARTO FROM LAVORATORI ORDER BY CODICE"));
    // A new statement with four columns: the post must read back through these columns only, and
    // DES_REPARTO follows the new C_REPARTO 2.
    ds->open();
    ds->edit();
    set(*ds, "C_REPARTO", 2);
    ds->post();
    EXPECT_EQ(ds->fieldCount(), 4);
    EXPECT_EQ(ds->fieldByName("DES_REPARTO")->asString(), QStringLiteral("MAGAZZINO"));
}

TEST_F(DatasetTest, RefusesARequiredFieldEmptyWithItsName)
{
    auto ds = workers();
    ds->open();
    Field* surname = ds->fieldByName("COGNOME");
    // COGNOME must be given by the user. The other three columns are filled by the archive and are
    // therefore not required.
    EXPECT_TRUE(surname->required);
    EXPECT_FALSE(ds->fieldByName("NOMINATIVO")->required); // the trigger fills it
    EXPECT_FALSE(ds->fieldByName("CODICE")->required);     // the generator fills it
    EXPECT_FALSE(ds->fieldByName("FLAG_ATTIVO")->required); // it has a default
    EXPECT_TRUE(ds->fieldByName("SIGLA")->computed);
    // The refusal message names the field by displayLabel rather than by column name.
    surname->displayLabel = QStringLiteral("Cognome");
    ds->append();
    set(*ds, "C_REPARTO", 1);
    // The required-field check raises DatasetError and leaves the data set in Insert. The archive
    // still holds its five rows.
    try {
        ds->post();
        FAIL() << "posted";
    } catch (const DatasetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Il campo \"Cognome\" è obbligatorio: inserire un valore."));
    }
    EXPECT_EQ(ds->state(), DatasetState::Insert);
    EXPECT_EQ(archiveRows("SELECT COUNT(*) FROM LAVORATORI"), QStringList{"5"});
}

TEST_F(DatasetTest, FieldsStayTheSameObjectsAcrossCloseAndReopen)
{
    auto ds = workers();
    ds->open();
    // fieldByName ignores case here: "nome" finds the same Field as "NOME".
    Field* name = ds->fieldByName("nome");
    ds->close();
    ds->setSql(QStringLiteral("SELECT * FROM LAVORATORI ORDER BY COGNOME"));
    ds->open();
    // The same Field object survives close, setSql and open, and it now reads the first row of the
    // new order.
    EXPECT_EQ(ds->fieldByName("NOME"), name);
    EXPECT_EQ(name->asString(), QStringLiteral("ANNA")) << "first by surname is 100% SANO ANNA";
}

TEST_F(DatasetTest, FetchesInPagesAsAskedFor)
{
    auto ds = workers();
    ds->open();
    // Opening fetches a single row; fetchMore(2) returns how many rows it fetched.
    EXPECT_EQ(ds->fetchedCount(), 1);
    EXPECT_TRUE(ds->canFetchMore());
    EXPECT_EQ(ds->fetchMore(2), 2);
    EXPECT_EQ(ds->fetchedCount(), 3);
    // Once recordCount has reported all five rows, canFetchMore is expected to be false.
    EXPECT_EQ(ds->recordCount(), 5);
    EXPECT_FALSE(ds->canFetchMore());
}

// Fetched rows are kept packed, their texts copied as the archive sends them: every kind of column
// must read back as the statement itself reads it (CHAR padding dropped, VARCHAR blanks kept,
// legacy and binary texts decoded, NULL apart from an empty text).
TEST_F(DatasetTest, FetchedRowsReadBackAsTheStatementReadsThem)
{
    // One column per kind of type. Row 1 fills them all, row 2 has only ID so the rest are NULL,
    // and row 3 holds empty texts.
    archive->run(QStringList{
        "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(20), C CHAR(6), U CHAR(3) CHARACTER SET UTF8,"
        " L VARCHAR(10) CHARACTER SET NONE, O CHAR(4) CHARACTER SET OCTETS, SI SMALLINT, BI BIGINT,"
        " NU NUMERIC(15,2), DP DOUBLE PRECISION, D DATE, TS TIMESTAMP, B BOOLEAN,"
        " M BLOB SUB_TYPE TEXT, BIN BLOB SUB_TYPE BINARY)",
        "INSERT INTO T VALUES (1, ' àè  ', 'ab', '王小', NULL, x'00412000', -3, 1099511627776, 12.5, 0.25,"
        " '2024-02-29', '1999-12-31 08:00:01.5', TRUE, 'nota' || ASCII_CHAR(10) || 'due', x'000102')",
        "INSERT INTO T (ID) VALUES (2)",
        "INSERT INTO T (ID, S, C, U, L, M) VALUES (3, '', '', '', '', '')",
    });
    {
        fb::Transaction t(archive->database());
        fb::Statement legacy(t, "UPDATE T SET L = :L WHERE ID = 1");
        legacy.setParam("L", QByteArray("\xE0\xE8\x80", 3)); // Windows-1252 àè€
        legacy.execute();
        t.commit();
    }
    // The data set is built from the same query that the direct statement below runs, so the two
    // can be compared cell by cell.
    auto ds = workers("SELECT * FROM T ORDER BY ID");
    ds->open();
    ds->fetchAll();
    fb::Transaction t(archive->database());
    fb::Statement st(t, "SELECT * FROM T ORDER BY ID");
    st.execute();
    int row = 0;
    // Every cell the data set kept must equal what a plain fb::Statement reads for the same row
    // and column. This covers all three rows.
    for (; st.fetch(); ++row) {
        ASSERT_LT(row, ds->fetchedCount());
        for (int c = 0; c < st.columnCount(); ++c)
            EXPECT_EQ(ds->valueAt(row, c), st.value(c)) << "row " << row << ", column " << st.columns()[size_t(c)].name.toStdString();
    }
    EXPECT_EQ(row, 3);
    EXPECT_EQ(ds->fetchedCount(), 3);
    // Column 3 is U and column 4 is L, the CHARACTER SET NONE column written with legacy bytes
    // above.
    EXPECT_EQ(ds->valueAt(0, 3).toString(), QStringLiteral("王小"));
    EXPECT_EQ(ds->valueAt(0, 4).toString(), QStringLiteral("àè€"));
    // Row 2's S is NULL while row 3's S is an empty string; the two must stay apart.
    EXPECT_TRUE(ds->valueAt(1, 1).isNull());
    EXPECT_EQ(ds->valueAt(2, 1), QVariant(QString("")));
}

TEST_F(DatasetTest, ARowInsertedBeforeTheCursorReachesItShowsOnce)
{
    auto ds = workers();
    ds->open();
    // The new row is posted before the cursor has fetched rows 2 to 5. It then comes back from the
    // archive by CODICE order at the end and must not be listed a second time.
    ds->insert(); // at the first row, with four rows still to fetch
    set(*ds, "C_REPARTO", 1);
    set(*ds, "COGNOME", "ULTIMO");
    ds->post();
    EXPECT_EQ(ds->recNo(), 0);
    // Record number 0 is kept for the posted row, and 101 appears once ahead of the fetched rows.
    EXPECT_EQ(column(*ds, "CODICE"), (QStringList{"101", "1", "2", "3", "4", "5"}));
}

TEST_F(DatasetTest, MasterMovesRequeryTheDetailAndNewRowsTakeTheLink)
{
    Dataset departments;
    departments.setTransaction(tran.get());
    departments.setSql(QStringLiteral("SELECT * FROM REPARTI ORDER BY CODICE"));
    DataSource master(&departments);
    auto ds = workers();
    // Each worker's C_REPARTO is linked to the master's CODICE, so the detail lists only the
    // current department's workers.
    ds->setMasterSource(&master);
    ds->setMasterLinks({QStringLiteral("C_REPARTO=REPARTI.CODICE")});
    ds->open();
    EXPECT_TRUE(departments.isOpen()); // the master opens first
    EXPECT_EQ(column(*ds, "CODICE"), (QStringList{"1", "2", "3"}));
    // Moving the master re-runs the detail: department 2 has workers 4 and 5, and department 3 has
    // none.
    departments.next();
    EXPECT_EQ(column(*ds, "CODICE"), (QStringList{"4", "5"}));
    departments.next();
    EXPECT_TRUE(ds->isEmpty());

    ds->append();
    // An appended detail row takes the link value from the master's current row, here 3.
    EXPECT_EQ(ds->fieldByName("C_REPARTO")->asInteger(), 3);
    set(*ds, "COGNOME", "NUOVO");
    ds->post();
    EXPECT_EQ(archiveRows("SELECT C_REPARTO, DES_REPARTO FROM LAVORATORI WHERE COGNOME = 'NUOVO'"), QStringList{"3|VUOTO"});

    const DatasetSnapshot snap = ds->snapshot();
    // The link goes to the server as a named parameter, built from the field name and an index,
    // rather than as a literal.
    EXPECT_TRUE(snap.sql.contains(QStringLiteral(":MLNK_C_REPARTO_0"))) << snap.sql.toStdString();
    ASSERT_EQ(snap.paramNames, QStringList{"MLNK_C_REPARTO_0"});
    EXPECT_EQ(snap.paramValues.value(0).toInt(), 3);
}

TEST_F(DatasetTest, SearchCriteriaTravelAsParameters)
{
    // Typed search texts and the codes expected. A bare term finds surnames that start with it, so
    // "o'b" finds O'BRIEN. "100%" matches a literal percent sign, so 100X is left out. "=" asks
    // for equality and ">=R" leaves only ROSSI. "%" alone matches no surname.
    struct Case {
        const char* typed;
        QStringList codes;
    } cases[] = {
        {"100%", {"3"}},
        {"o'b", {"2"}},
        {"=rossi", {"1"}},
        {">=R", {"1"}},
        {"%", {}},
    };
    auto ds = workers();
    ds->open();
    for (const Case& c : cases) {
        ds->enterSearch();
        EXPECT_EQ(ds->state(), DatasetState::Search);
        // Criteria from the previous loop pass are cleared before typing the next one.
        ds->clearSearch();
        set(*ds, "COGNOME", QString::fromUtf8(c.typed));
        ds->post();
        EXPECT_EQ(column(*ds, "CODICE"), c.codes) << c.typed;
        EXPECT_EQ(ds->countRows(), c.codes.size()) << c.typed;
        const DatasetSnapshot snap = ds->snapshot();
        // Quotes and percent signs typed by the user must not appear in the SQL text, which shows
        // the criteria are bound as parameters.
        EXPECT_FALSE(snap.sql.contains(QLatin1Char('\'')) || snap.sql.contains(QLatin1Char('%'))) << snap.sql.toStdString();
    }
}

TEST_F(DatasetTest, SearchOnNumbersDatesAndSeveralFields)
{
    auto ds = workers();
    ds->open();
    ds->enterSearch();
    set(*ds, "C_REPARTO", "1");
    set(*ds, "NOME", "AN");
    EXPECT_EQ(ds->searchCount(), 1);
    ds->saveSearch();
    ds->post();
    EXPECT_EQ(column(*ds, "CODICE"), QStringList{"3"});
    ds->fieldByName("C_REPARTO")->displayLabel = QStringLiteral("Reparto");
    // The criteria are described with each field's current displayLabel, even one set after the
    // search ran. Numbers are compared for equality and texts by prefix.
    EXPECT_EQ(ds->searchCriteria(), (QStringList{"Reparto uguale a «1»", "NOME inizia per «AN»"}));
    EXPECT_TRUE(ds->hasSearchCriteria());

    // Clearing the criteria re-runs the query unfiltered, giving five rows.
    ds->clearSearch();
    EXPECT_FALSE(ds->hasSearchCriteria());
    EXPECT_EQ(ds->recordCount(), 5);

    // recallSearch puts the criteria kept by saveSearch back into the fields; posting them gives
    // the same result.
    ds->recallSearch();
    EXPECT_EQ(ds->fieldByName("NOME")->value().toString(), QStringLiteral("AN"));
    ds->post();
    EXPECT_EQ(column(*ds, "CODICE"), QStringList{"3"});

    ds->enterSearch();
    set(*ds, "C_REPARTO", "uno");
    // "uno" cannot be read as a number for C_REPARTO, so the post throws DatasetError.
    EXPECT_THROW(ds->post(), DatasetError);
    ds->cancel(); // drops every criterion
    EXPECT_FALSE(ds->hasSearchCriteria());
    EXPECT_EQ(ds->recordCount(), 5);
}

TEST_F(DatasetTest, RefreshKeepsTheCurrentRowOrFallsBackToTheFirst)
{
    auto ds = workers();
    ds->open();
    // Record number 3 is CODICE 4. The row with CODICE 0 inserted ahead of it moves it to record
    // number 4, and refresh follows the row by key rather than by position.
    ds->setRecNo(3);
    archive->run(QStringLiteral("INSERT INTO LAVORATORI (CODICE, C_REPARTO, COGNOME) VALUES (0, 1, 'PRIMO')"));
    ds->refresh();
    EXPECT_EQ(ds->fieldByName("CODICE")->asInteger(), 4);
    EXPECT_EQ(ds->recNo(), 4);
    EXPECT_EQ(ds->recordCount(), 6);

    // Once the current row is gone, refresh falls back to the first row, which is now CODICE 0.
    archive->run(QStringLiteral("DELETE FROM LAVORATORI WHERE CODICE = 4"));
    ds->refresh();
    EXPECT_EQ(ds->recNo(), 0);
    EXPECT_EQ(ds->fieldByName("CODICE")->asInteger(), 0);
}

TEST_F(DatasetTest, RereadsRowsInPlaceWithoutRunningTheQueryAgain)
{
    auto ds = workers();
    ds->open();
    ds->fetchAll();
    ds->setRecNo(1);
    archive->run(QStringList{"UPDATE LAVORATORI SET NOME = 'PATRICK' WHERE CODICE = 2",
                             "UPDATE LAVORATORI SET NOME = 'GIULIA' WHERE CODICE = 5",
                             "INSERT INTO LAVORATORI (CODICE, C_REPARTO, COGNOME) VALUES (50, 1, 'ALTRO')"});
    // Until invalidateRows, the buffered values are still the ones read before the archive
    // changed.
    EXPECT_EQ(ds->fieldByName("NOME")->asString(), QStringLiteral("SEAN"));
    // invalidateRows reads the fetched rows again without re-running the query. The current record
    // number stays put and the new row 50 is not added.
    ds->invalidateRows();
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_EQ(ds->fieldByName("NOMINATIVO")->asString(), QStringLiteral("O'BRIEN PATRICK"));
    EXPECT_EQ(ds->valueAt(4, ds->fieldByName("NOME")->index()).toString(), QStringLiteral("GIULIA"));
    EXPECT_EQ(ds->fetchedCount(), 5); // the new row would be there after a re-run
}

TEST_F(DatasetTest, StaleRowsAreReadAgainByKeyInBatchesAndAGoneRowKeepsItsValues)
{
    // Adds codes 100 to 249, which is 150 rows, so the data set fetches 155.
    archive->run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 100; BEGIN WHILE (I < 250) DO BEGIN "
                                "INSERT INTO LAVORATORI (CODICE, C_REPARTO, COGNOME, NOME) VALUES (:I, 1, 'RIGA', 'PRIMA'); "
                                "I = I + 1; END END"));
    auto ds = workers();
    ds->open();
    ds->fetchAll();
    ASSERT_EQ(ds->fetchedCount(), 155);
    archive->run(QStringList{"UPDATE LAVORATORI SET NOME = 'DOPO' WHERE CODICE IN (2, 140, 249)",
                             "DELETE FROM LAVORATORI WHERE CODICE = 180"});
    // The three updated rows must come back as DOPO wherever they sit in the 155 rows.
    ds->invalidateRows();
    const int codice = ds->fieldByName("CODICE")->index();
    const int nome = ds->fieldByName("NOME")->index();
    QStringList dopo;
    for (int r = 0; r < ds->fetchedCount(); ++r)
        if (ds->valueAt(r, nome).toString() == QLatin1String("DOPO"))
            dopo << ds->valueAt(r, codice).toString();
    EXPECT_EQ(dopo, (QStringList{"2", "140", "249"}));
    // Row 180 was deleted from the archive but stays in the data set with the values it had, and
    // the row count is unchanged.
    ASSERT_TRUE(ds->locate(QStringLiteral("CODICE"), {180}));
    EXPECT_EQ(ds->fieldByName("NOME")->asString(), QStringLiteral("PRIMA"));
    EXPECT_EQ(ds->fetchedCount(), 155);
}

// The re-read carries the statement's own parameters and follows a change of statement.
TEST_F(DatasetTest, StaleRowsOfAParametrisedStatementAreReadAgainWithItsParameters)
{
    auto ds = workers(QStringLiteral("SELECT * FROM LAVORATORI WHERE C_REPARTO = :REP ORDER BY CODICE"));
    // The re-read after invalidateRows must bind REP again to select the same rows.
    ds->setParam(QStringLiteral("REP"), 1);
    ds->open();
    ds->fetchAll();
    ASSERT_GT(ds->fetchedCount(), 0);
    archive->run(QStringLiteral("UPDATE LAVORATORI SET NOME = 'DOPO' WHERE C_REPARTO = 1"));
    ds->invalidateRows();
    EXPECT_EQ(ds->valueAt(0, ds->fieldByName("NOME")->index()).toString(), QStringLiteral("DOPO"));

    ds->close();
    // With a different statement, the re-read uses that statement's columns and no parameters.
    ds->setSql(QStringLiteral("SELECT CODICE, COGNOME FROM LAVORATORI ORDER BY CODICE"));
    ds->open();
    archive->run(QStringLiteral("UPDATE LAVORATORI SET COGNOME = 'NUOVO' WHERE CODICE = 2"));
    ds->invalidateRows();
    ASSERT_TRUE(ds->locate(QStringLiteral("CODICE"), {2}));
    EXPECT_EQ(ds->fieldByName("COGNOME")->asString(), QStringLiteral("NUOVO"));
}

TEST_F(DatasetTest, LocatesAndBookmarksByKey)
{
    auto ds = workers();
    ds->open();
    // Key fields are separated by ';' and values are given in the same order. Here "bianchi" finds
    // BIANCHI in department 2.
    EXPECT_TRUE(ds->locate(QStringLiteral("c_reparto;cognome"), {2, QStringLiteral("bianchi")}));
    EXPECT_EQ(ds->fieldByName("CODICE")->asInteger(), 5);
    // The bookmark is the list of key values of the current row, here CODICE 5.
    const QVariantList mark = ds->bookmark();
    EXPECT_EQ(mark, QVariantList{5});
    // With the third argument true, a beginning of the surname such as "o'b" is enough to find the
    // row.
    EXPECT_TRUE(ds->locate(QStringLiteral("COGNOME"), {QStringLiteral("o'b")}, true));
    EXPECT_EQ(ds->fieldByName("CODICE")->asInteger(), 2);
    // A locate that finds nothing returns false and leaves the cursor on CODICE 2.
    EXPECT_FALSE(ds->locate(QStringLiteral("COGNOME"), {QStringLiteral("NESSUNO")}));
    EXPECT_EQ(ds->fieldByName("CODICE")->asInteger(), 2);
    // Going to the bookmark returns to CODICE 5 at record number 4.
    EXPECT_TRUE(ds->gotoBookmark(mark));
    EXPECT_EQ(ds->recNo(), 4);
    EXPECT_EQ(ds->keyFields(), QStringList{"CODICE"});
}

TEST_F(DatasetTest, OrderingItemsWithASignedCurrentItem)
{
    auto ds = workers(QStringLiteral("SELECT * FROM LAVORATORI"));
    // Each item is a label, '=', the ascending form, and optionally ';' followed by the descending
    // form.
    ds->setOrderingItems({QStringLiteral("CODICE=CODICE;CODICE DESC"), QStringLiteral("COGNOME=COGNOME")});
    // A negative item number selects that item in its descending form, so -1 gives CODICE DESC and
    // lists 5 down to 1.
    ds->setOrderingItemNo(-1);
    ds->open();
    EXPECT_EQ(column(*ds, "CODICE"), (QStringList{"5", "4", "3", "2", "1"}));
    ds->setRecNo(1);
    // Item 2 has no descending form of its own, so "COGNOME DESC" is built from its ascending
    // form. The row at record number 1 (CODICE 4) stays current across the re-order.
    ds->setOrderingItemNo(-2);
    EXPECT_EQ(column(*ds, "COGNOME"), (QStringList{"ROSSI", "O'BRIEN", "BIANCHI", "100X SANO", "100% SANO"}));
    EXPECT_EQ(ds->fieldByName("CODICE")->asInteger(), 4) << "the current row stays";
    // Items are numbered from 1, and the field name is matched without regard to case.
    EXPECT_EQ(ds->orderingItemForField(QStringLiteral("cognome")), 2);
    EXPECT_EQ(ds->currentOrderBy(), QStringLiteral("COGNOME DESC"));
}

// A post tells whether its row left the place the set's order gives it: every insert, and an edit
// that changed a value the order sorts by (named as a column, a qualified column, a position, or
// inside an expression; by the text's own order or the current ordering item), not another.
TEST_F(DatasetTest, APostTellsWhetherItsRowLeftItsPlaceInTheOrder)
{
    // item 0 keeps the statement's own ORDER BY, while item 2 orders by NOME. campo nullptr means
    // an insert. fuori is the expected postedOutOfOrder.
    const struct {
        const char* caso;
        const char* sql;
        int item;
        const char* campo;
        QVariant valore;
        bool fuori;
    } cases[] = {
        {"insert", "SELECT * FROM LAVORATORI ORDER BY COGNOME", 0, nullptr, {}, true},
        {"the order's column", "SELECT * FROM LAVORATORI ORDER BY COGNOME", 0, "COGNOME", "ZETA", true},
        {"another column", "SELECT * FROM LAVORATORI ORDER BY COGNOME", 0, "NOME", "ZETA", false},
        {"a column written again as it was", "SELECT * FROM LAVORATORI ORDER BY COGNOME", 0, "COGNOME", "BIANCHI", false},
        {"a column set by a trigger", "SELECT L.* FROM LAVORATORI L ORDER BY L.NOMINATIVO DESC, 1", 0, "NOME", "ZETA", true},
        {"a position", "SELECT * FROM LAVORATORI ORDER BY 3", 0, "COGNOME", "ZETA", true},
        {"inside an expression", "SELECT * FROM LAVORATORI ORDER BY UPPER(NOME) DESC", 0, "NOME", "ZETA", true},
        {"the ordering item", "SELECT * FROM LAVORATORI ORDER BY CODICE", 2, "NOME", "ZETA", true},
        {"no order", "SELECT * FROM LAVORATORI", 0, "COGNOME", "ZETA", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        // Each case runs in its own transaction and rolls it back, so every case starts from the
        // seeded rows.
        tran->startTransaction();
        auto ds = workers(QLatin1String(c.sql));
        ds->setOrderingItems({QStringLiteral("COGNOME=COGNOME"), QStringLiteral("NOME=NOME")});
        ds->setOrderingItemNo(c.item);
        ds->open();
        ASSERT_TRUE(ds->locate(QStringLiteral("CODICE"), {5}));
        if (c.campo) {
            ds->edit();
            ds->fieldByName(QLatin1String(c.campo))->setValue(c.valore);
        } else {
            ds->insert();
            ds->fieldByName("C_REPARTO")->setValue(1);
            ds->fieldByName("COGNOME")->setValue("ZETA");
        }
        ds->post();
        EXPECT_EQ(ds->postedOutOfOrder(), c.fuori);
        // Deleting the row just posted must clear the out-of-order flag that the post set.
        ds->deleteRecord();
        ds->post();
        EXPECT_FALSE(ds->postedOutOfOrder()) << "a delete leaves no row out of place";
        tran->rollback();
    }
}

TEST_F(DatasetTest, SelectableProcedureAnswersItsRows)
{
    Dataset info;
    info.setTransaction(tran.get());
    info.setSql(QStringLiteral("SELECT ESITO, INFORMAZIONI FROM LAVORATORI_INFO(:C_IN)"));
    // The parameter name is matched without regard to case: "c_in" binds :C_IN.
    info.setParam(QStringLiteral("c_in"), 2);
    info.open();
    // The procedure's rows for department 2 come back as an ordinary result set, with ESITO on the
    // current row.
    EXPECT_EQ(column(info, "INFORMAZIONI"), (QStringList{"100X SANO LUCA", "BIANCHI ROSSA"}));
    EXPECT_EQ(info.fieldByName("ESITO")->asString(), QStringLiteral("OK"));
    // Binding NULL and refreshing must give an empty set.
    info.setParam(QStringLiteral("C_IN"), QVariant());
    info.refresh();
    EXPECT_TRUE(info.isEmpty());
}

TEST_F(DatasetTest, AnExplicitTransactionHoldsThePostsUntilRollback)
{
    auto ds = workers();
    ds->open();
    // Inside an explicit transaction, posts are kept until the transaction ends.
    tran->startTransaction();
    ds->edit();
    set(*ds, "NOME", "PROVVISORIO");
    ds->post();
    // Rollback undoes the post in the archive, and the data set shows MARIO again.
    tran->rollback();
    EXPECT_EQ(archiveRows("SELECT NOME FROM LAVORATORI WHERE CODICE = 1"), QStringList{"MARIO"});
    EXPECT_EQ(ds->fieldByName("NOME")->asString(), QStringLiteral("MARIO"));

    ds->edit();
    set(*ds, "NOME", "SUBITO");
    ds->post(); // committed at once again
    EXPECT_EQ(archiveRows("SELECT NOME FROM LAVORATORI WHERE CODICE = 1"), QStringList{"SUBITO"});
}

// A statement over a missing table throws from open, and the data set stays closed.
TEST_F(DatasetTest, DatabaseErrorsOfTheStatementReachTheCaller)
{
    auto ds = workers(QStringLiteral("SELECT * FROM NON_ESISTE"));
    EXPECT_THROW(ds->open(), fb::Error);
    EXPECT_FALSE(ds->isOpen());
}

} // namespace

// Another user saves the row (a transaction of its own, committed) between this user's edit and
// post: a column both changed refuses the post, whatever its type, NULL included; a column only
// the other changed, or one the other saved again unchanged, lets it through. A row the other
// deleted refuses it saying so.
struct ConcurrentSaveCase {
    // The label names the instance. archive is an empty string for a deleted row because
    // archiveRows then returns nothing to join.
    const char* label;
    const char* before;  // run before the row is read, or nullptr
    const char* other;   // the other user's save of row 1
    const char* column;  // what this user changes on row 1
    QVariant typed;
    const char* refusal; // how the refusal begins; nullptr: saved
    const char* archive; // "COGNOME|NOME|IMPORTO|DATANASCITA|NOTE" of row 1 afterwards (absent: deleted)
};

// The start of the refusal message for a row another user changed.
const char* const Changed = "La registrazione è stata modificata da un altro utente";

void PrintTo(const ConcurrentSaveCase& c, std::ostream* os)
{
    *os << c.label;
}

class ConcurrentSave : public DatasetFixture, public ::testing::WithParamInterface<ConcurrentSaveCase> {};

TEST_P(ConcurrentSave, RefusesOnlyWhatWouldOverwriteTheOtherUsersSave)
{
    const ConcurrentSaveCase& c = GetParam();
    // Runs before the row is read, so its value is what this user's edit starts from.
    if (c.before)
        archive->run(QString::fromUtf8(c.before));
    auto ds = workers();
    ds->open();
    ds->edit();
    set(*ds, c.column, c.typed);
    // The other user's save lands between this user's edit and post.
    archive->run(QString::fromUtf8(c.other));
    if (c.refusal) {
        try {
            ds->post();
            ADD_FAILURE() << "the post overwrote the other user's save";
        } catch (const DatasetError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.refusal))) << e.what();
        }
        // After a refusal the data set stays in Edit and keeps the typed value, so the user can
        // cancel and read the row again.
        EXPECT_EQ(ds->state(), DatasetState::Edit);
        EXPECT_EQ(ds->fieldByName(QString::fromLatin1(c.column))->value(), c.typed) << "the typed value stays";
    } else {
        ds->post();
        EXPECT_EQ(ds->state(), DatasetState::Browse);
    }
    // After a refusal, the archive keeps the other user's save untouched.
    EXPECT_EQ(archiveRows("SELECT COGNOME, NOME, IMPORTO, DATANASCITA, NOTE FROM LAVORATORI WHERE CODICE = 1").join(';'),
              QString::fromUtf8(c.archive));
}

// number_saved_again_unchanged rewrites IMPORTO with the 10.5 already stored, and
// blob_saved_again_unchanged rewrites NOTE with "prima". The comparison is by value, so neither
// conflicts.
const ConcurrentSaveCase kConcurrentSaves[] = {
    {"same_text", nullptr, "UPDATE LAVORATORI SET COGNOME = 'NERI' WHERE CODICE = 1", "COGNOME", "VERDI", Changed,
     "NERI|MARIO|10.5|<null>|<null>"},
    {"other_column", nullptr, "UPDATE LAVORATORI SET COGNOME = 'NERI' WHERE CODICE = 1", "NOME", "LUIGI", nullptr,
     "NERI|LUIGI|10.5|<null>|<null>"},
    {"from_null", nullptr, "UPDATE LAVORATORI SET DATANASCITA = '1970-01-01' WHERE CODICE = 1", "DATANASCITA",
     QDate(1980, 5, 6), Changed, "ROSSI|MARIO|10.5|1970-01-01|<null>"},
    {"to_null", nullptr, "UPDATE LAVORATORI SET IMPORTO = NULL WHERE CODICE = 1", "IMPORTO", 11, Changed,
     "ROSSI|MARIO|<null>|<null>|<null>"},
    {"number_saved_again_unchanged", nullptr, "UPDATE LAVORATORI SET IMPORTO = 10.5 WHERE CODICE = 1", "IMPORTO", 12,
     nullptr, "ROSSI|MARIO|12|<null>|<null>"},
    {"blob", "UPDATE LAVORATORI SET NOTE = 'prima' WHERE CODICE = 1",
     "UPDATE LAVORATORI SET NOTE = 'altra' WHERE CODICE = 1", "NOTE", "mia", Changed, "ROSSI|MARIO|10.5|<null>|altra"},
    {"blob_saved_again_unchanged", "UPDATE LAVORATORI SET NOTE = 'prima' WHERE CODICE = 1",
     "UPDATE LAVORATORI SET NOTE = 'prima' WHERE CODICE = 1", "NOTE", "mia", nullptr, "ROSSI|MARIO|10.5|<null>|mia"},
    {"deleted", nullptr, "DELETE FROM LAVORATORI WHERE CODICE = 1", "NOME", "LUIGI",
     "La registrazione è stata cancellata da un altro utente", ""},
};

INSTANTIATE_TEST_SUITE_P(OtherUser, ConcurrentSave, ::testing::ValuesIn(kConcurrentSaves),
                         [](const auto& info) { return std::string(info.param.label); });

// After a refusal the other user's save shows once the edit is given up and the row read again, and
// the next edit saves; a column the archive rewrites on every save (NOMINATIVO, by trigger) is
// compared with what the post read back, not with what was typed.
TEST_F(DatasetTest, AfterARefusedSaveTheRowReadAgainSavesAndOwnSavesNeverConflict)
{
    auto ds = workers();
    ds->open();
    ds->edit();
    set(*ds, "COGNOME", "VERDI");
    archive->run(QStringLiteral("UPDATE LAVORATORI SET COGNOME = 'NERI' WHERE CODICE = 1"));
    // The other user's NERI conflicts with the typed VERDI.
    EXPECT_THROW(ds->post(), DatasetError);
    // Cancel then refresh reads NERI, and the next edit starts from it, so the same change now
    // saves.
    ds->cancel();
    ds->refresh();
    EXPECT_EQ(ds->fieldByName("COGNOME")->asString(), QStringLiteral("NERI"));
    ds->edit();
    set(*ds, "COGNOME", "VERDI");
    ds->post();

    // NOMINATIVO is typed but rewritten by the trigger to "VERDI riscritto". The second pass
    // compares against the value the first post read back, so this user's own save never
    // conflicts.
    for (const char* typed : {"SCRITTO", "RISCRITTO"}) {
        ds->edit();
        set(*ds, "NOMINATIVO", typed);
        set(*ds, "NOME", QString::fromLatin1(typed).toLower());
        ds->post();
    }
    EXPECT_EQ(archiveRows("SELECT COGNOME, NOME, NOMINATIVO FROM LAVORATORI WHERE CODICE = 1"),
              QStringList{"VERDI|riscritto|VERDI riscritto"});
}

// A form going while its archive is unreachable: the close of its data sets runs their handlers,
// which may fail; the transaction still ends whole, the failure never leaving its destructor, and
// the data sets keep nothing of it.
TEST_F(DatasetTest, ATransactionEndsItsDataSetsEvenWhenAHandlerOfTheirCloseFails)
{
    // A transaction of its own, whose destruction the test controls.
    auto propria = std::make_unique<DbTransaction>(archive->database());
    auto ds = workers();
    ds->setTransaction(propria.get());
    ds->open();
    ds->edit();
    // From this point every state change raises an exception in the handler, including the one
    // caused by the transaction closing the data set.
    QObject::connect(ds.get(), &AbstractDataset::stateChanged, [](DatasetState) { throw SilentAbort(); });
    // Destroying the transaction must not let the handler's exception escape, and must detach the
    // data set.
    propria.reset();
    EXPECT_EQ(ds->transaction(), nullptr);
    // The data set is destroyed after the transaction it was detached from.
    ds.reset();
}

// A re-query whose first fetch fails (a lost connection fails there) leaves no rows and no current
// row; the next one, once the server answers, goes back to the row the user was on.
TEST_F(DatasetTest, ARequeryWhoseFirstFetchFailsLeavesNoCurrentRow)
{
    auto ds = workers();
    // K divides by the length of NOME, so an empty NOME on CODICE 1 makes the fetch of the first
    // row fail.
    ds->setSql(QStringLiteral("SELECT CODICE, NOME, 1 / CHAR_LENGTH(NOME) AS K FROM LAVORATORI ORDER BY CODICE"));
    ds->open();
    ds->next();
    ASSERT_GT(ds->recNo(), 0);
    // Told of the rows gone, a listener may read the data set again at once (a row count that
    // attaches anew re-runs every data set), and may fail on the same connection.
    QObject::connect(ds.get(), &AbstractDataset::recordsReset, [&ds] {
        if (ds->bookmark().isEmpty() && ds->recNo() >= 0)
            ADD_FAILURE() << "a current row without its row";
        if (ds->fetchedCount() == 0)
            throw fb::Error(QStringLiteral("connessione persa"));
    });
    // CODICE 1 comes first in the order, so the refresh fails on its first fetch.
    archive->run(QStringLiteral("UPDATE LAVORATORI SET NOME = '' WHERE CODICE = 1"));
    try {
        ds->refresh();
        ADD_FAILURE() << "the refresh read a row it cannot compute";
    } catch (const fb::Error& e) {
        // The exception caught must be the data set's own fetch error, not the listener's, which
        // runs during that failing refresh.
        EXPECT_NE(e.message(), QStringLiteral("connessione persa")) << "a listener's failure hid the data set's own";
    }
    // After the failed first fetch there is no current row and no fetched row.
    EXPECT_EQ(ds->recNo(), -1);
    EXPECT_EQ(ds->fetchedCount(), 0);
    archive->run(QStringLiteral("UPDATE LAVORATORI SET NOME = 'MARIO' WHERE CODICE = 1"));
    ds->refresh();
    // With NOME restored, refresh returns to record number 1, CODICE 2, which was the row before
    // the failure.
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_EQ(ds->fieldByName(QStringLiteral("CODICE"))->asInteger(), 2);
    ds->first();
    EXPECT_EQ(ds->fieldByName(QStringLiteral("NOME"))->asString(), "MARIO");
}

// A connection marked lost: a detail whose master moves waits instead of asking the server, and the
// next command of a data set attaches again, which runs the open data sets again where they are; a
// change being typed is kept and saved on the new attachment.
TEST_F(DatasetTest, OnALostConnectionTheDataSetsWaitAndTheNextCommandAttachesAgain)
{
    // A separate connection, so marking it lost affects only the data sets built here.
    DbConnection connessione;
    connessione.attach(archive->params());
    DbTransaction propria(connessione);
    Dataset departments;
    departments.setTransaction(&propria);
    departments.setSql(QStringLiteral("SELECT * FROM REPARTI ORDER BY CODICE"));
    DataSource master(&departments);
    auto ds = workers();
    ds->setTransaction(&propria);
    ds->setMasterSource(&master);
    ds->setMasterLinks({QStringLiteral("C_REPARTO=REPARTI.CODICE")});
    ds->open();
    auto editing = workers();
    editing->setTransaction(&propria);
    editing->open();
    editing->edit();
    set(*editing, "NOME", "LUIGI");

    QSignalSpy resets(ds.get(), &AbstractDataset::recordsReset);
    // Once the connection is marked lost, moving the master must not re-query the detail.
    connessione.setLost();
    departments.next();
    EXPECT_EQ(resets.count(), 0) << "no re-query on a lost connection";
    // The post is the next command. It attaches again, re-runs the open data sets for their
    // master's current row, and saves the kept edit.
    editing->post();
    EXPECT_FALSE(connessione.isLost());
    EXPECT_EQ(column(*ds, "CODICE"), (QStringList{"4", "5"})) << "the detail ran again for its master's row";
    EXPECT_EQ(archiveRows("SELECT NOME FROM LAVORATORI WHERE CODICE = 1"), QStringList{"LUIGI"});
}

/*
 * Exercises MemDataset, an in-memory data set, through its fields. Two parameterised tables check
 * how each field type displays a stored value and how setValue converts typed input. The plain
 * tests cover navigation, the edit, insert and delete states that end in post or cancel, required
 * and read-only checks, close and reopen, orderings and search mode. Most tests build their data
 * with makeWorkers or the MemPeople fixture, which define fields before open and then add rows
 * with appendRecord. QSignalSpy checks pin down the state carried by each afterPost and
 * stateChanged signal.
 */
#include "db/MemDataset.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// One row of the display table: the field type, the stored value, the field's displayFormat (empty
// for the default) and the text that displayText must give.
struct DisplayCase {
    const char* label;
    FieldType type;
    QVariant value;
    const char* displayFormat;
    const char* expected;
};

// Lets gtest name a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const DisplayCase& c, std::ostream* os)
{
    *os << c.label;
}

class FieldDisplay : public ::testing::TestWithParam<DisplayCase> {};

// Each case defines one field of width 20 and scale 2 before open, because defineField throws on
// an open set (see KeepsFieldsAndRecordsAcrossCloseAndReopen). appendRecord then makes that value
// the current record, so displayText reads it.
TEST_P(FieldDisplay, ShowsTheItalianText)
{
    const DisplayCase& c = GetParam();
    MemDataset ds;
    Field* f = ds.defineField(QStringLiteral("F"), c.type, 20, 2);
    f->displayFormat = QString::fromUtf8(c.displayFormat);
    ds.open();
    ds.appendRecord({c.value});
    EXPECT_EQ(f->displayText(), QString::fromUtf8(c.expected));
    // isNull must follow the stored value: every null case expects empty display text, and its
    // value still reads as null rather than as an empty or zero value.
    EXPECT_EQ(f->isNull(), c.value.isNull());
}

// Expected texts follow Italian conventions. A point groups thousands and a comma separates
// decimals, so 1234.5 with "#,##0.00" shows "1.234,50". A boolean shows "S" by default and, with
// "Sì;No", the part after the semicolon for false. Dates read day/month/year, and a datetime at
// midnight shows the date alone. A null value shows empty text even with a format, and a non-null
// blob shows only "(BLOB)".
const DisplayCase kDisplayCases[] = {
    {"string", FieldType::String, QStringLiteral("Rossi"), "", "Rossi"},
    {"string_null", FieldType::String, QVariant(), "", ""},
    {"smallint", FieldType::Smallint, 12, "", "12"},
    {"integer_negative", FieldType::Integer, -40000, "", "-40000"},
    {"integer_formatted", FieldType::Integer, 1234, "#,##0", "1.234"},
    {"largeint", FieldType::Largeint, qint64(9000000000LL), "", "9000000000"},
    {"float_general", FieldType::Float, 12.5, "", "12,5"},
    {"float_formatted", FieldType::Float, 1234.5, "#,##0.00", "1.234,50"},
    {"float_null", FieldType::Float, QVariant(), "#,##0.00", ""},
    {"bcd_general", FieldType::Bcd, 0.25, "", "0,25"},
    {"bcd_formatted", FieldType::Bcd, 7.0, "0.00", "7,00"},
    {"boolean_true", FieldType::Boolean, true, "", "S"},
    {"boolean_named", FieldType::Boolean, false, "Sì;No", "No"},
    {"date", FieldType::Date, QDate(2024, 3, 5), "", "05/03/2024"},
    {"date_formatted", FieldType::Date, QDate(2024, 3, 5), "dd/mm/yy", "05/03/24"},
    {"date_null", FieldType::Date, QVariant(), "", ""},
    {"time", FieldType::Time, QTime(8, 5, 9), "", "08:05:09"},
    {"datetime_midnight", FieldType::DateTime, QDateTime(QDate(2024, 12, 31), QTime(0, 0)), "", "31/12/2024"},
    {"datetime", FieldType::DateTime, QDateTime(QDate(2024, 12, 31), QTime(17, 30, 0)), "", "31/12/2024 17:30:00"},
    {"datetime_formatted", FieldType::DateTime, QDateTime(QDate(2024, 1, 2), QTime(9, 7, 0)), "hh:nn", "09:07"},
    {"memo", FieldType::Memo, QStringLiteral("riga 1\nriga 2"), "", "riga 1\nriga 2"},
    {"blob", FieldType::Blob, QByteArray("\x01\x02", 2), "", "(BLOB)"},
    {"blob_null", FieldType::Blob, QVariant(), "", ""},
};

// Each label becomes the test's name, so labels must stay unique and use only characters that
// gtest accepts in names.
INSTANTIATE_TEST_SUITE_P(AllTypes, FieldDisplay, ::testing::ValuesIn(kDisplayCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Builds an open three-record set owned by parent, which deletes it. COGNOME is required and the
// BIANCHI record has a null IMPORTO. After the last appendRecord, VERDI (recNo 2) is the current
// record, which RefusesWritesOutsideEditingAndToReadOnlyFields relies on.
MemDataset* makeWorkers(QObject* parent)
{
    auto* ds = new MemDataset(parent);
    ds->setObjectName(QStringLiteral("Lavoratori"));
    ds->defineField(QStringLiteral("CODICE"), FieldType::Integer);
    ds->defineField(QStringLiteral("COGNOME"), FieldType::String, 40)->required = true;
    ds->defineField(QStringLiteral("IMPORTO"), FieldType::Bcd, 15, 2);
    ds->open();
    ds->appendRecord({1, QStringLiteral("ROSSI"), 10.5});
    ds->appendRecord({2, QStringLiteral("BIANCHI"), QVariant()});
    ds->appendRecord({3, QStringLiteral("VERDI"), 3});
    return ds;
}

// Walks from first to eof collecting surnames; the lower-case name shows that fieldByName ignores
// case. It leaves the set positioned at its end, so callers must reposition before reading a
// field.
QStringList surnames(MemDataset& ds)
{
    QStringList names;
    for (ds.first(); !ds.eof(); ds.next())
        names << ds.fieldByName(QStringLiteral("cognome"))->asString();
    return names;
}

// An empty open set is bof and eof at once with recNo -1, and its fields read as null. On three
// records, prior on the first stays at 0 with bof set, and next on the last stays at 2: moves
// clamp at both ends and only raise the flags.
TEST(MemDataset, NavigatesWithBofAndEof)
{
    MemDataset empty;
    empty.defineField(QStringLiteral("A"), FieldType::String);
    empty.open();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_EQ(empty.recNo(), -1);
    EXPECT_TRUE(empty.field(0)->isNull());

    QObject owner;
    MemDataset& ds = *makeWorkers(&owner);
    ds.first();
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    ds.prior();
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 0);
    ds.next();
    EXPECT_FALSE(ds.bof());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("CODICE"))->asInteger(), 2);
    ds.last();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 2);
    ds.next();
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(surnames(ds), (QStringList{"ROSSI", "BIANCHI", "VERDI"}));
}

// Each post returns the set to Browse and emits afterPost carrying the state that was posted. The
// NERI edit is checked before the insert reuses recNo 1.
TEST(MemDataset, EditsInsertsAndDeletesThroughPost)
{
    QObject owner;
    MemDataset& ds = *makeWorkers(&owner);
    Field* surname = ds.fieldByName(QStringLiteral("COGNOME"));
    QSignalSpy posted(&ds, &AbstractDataset::afterPost);

    ds.setRecNo(1);
    ds.edit();
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    surname->setValue(QStringLiteral("NERI"));
    ds.post();
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_EQ(surname->asString(), QStringLiteral("NERI"));

    ds.setRecNo(1);
    // insert places the new record before the current one, so inserting at recNo 1 puts GIALLI
    // between ROSSI and NERI, and it stays current at recNo 1 after the post.
    ds.insert();
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    EXPECT_TRUE(surname->isNull());
    ds.fieldByName(QStringLiteral("CODICE"))->setValue(4);
    surname->setValue(QStringLiteral("GIALLI"));
    ds.post();
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(surnames(ds), (QStringList{"ROSSI", "GIALLI", "NERI", "VERDI"}));

    ds.setRecNo(0);
    ds.deleteRecord();
    EXPECT_EQ(ds.state(), DatasetState::Delete);
    EXPECT_EQ(ds.recordCount(), 4); // nothing removed until the post
    ds.post();
    EXPECT_EQ(surnames(ds), (QStringList{"GIALLI", "NERI", "VERDI"}));

    // Three posts give three signals, in the order Edit, Insert, Delete.
    ASSERT_EQ(posted.size(), 3);
    EXPECT_EQ(posted.at(0).at(0).value<DatasetState>(), DatasetState::Edit);
    EXPECT_EQ(posted.at(1).at(0).value<DatasetState>(), DatasetState::Insert);
    EXPECT_EQ(posted.at(2).at(0).value<DatasetState>(), DatasetState::Delete);
}

// cancel is checked in each editing state: in Edit it restores the stored values, the record
// opened by append is dropped, and a pending delete keeps its row. The count stays 3 throughout
// and the set ends in Browse.
TEST(MemDataset, CancelRestoresTheStoredRecord)
{
    QObject owner;
    MemDataset& ds = *makeWorkers(&owner);
    Field* surname = ds.fieldByName(QStringLiteral("COGNOME"));
    ds.first();
    ds.edit();
    surname->setValue(QStringLiteral("ALTRO"));
    ds.cancel();
    EXPECT_EQ(surname->asString(), QStringLiteral("ROSSI"));

    ds.append();
    surname->setValue(QStringLiteral("NUOVO"));
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 3);

    ds.deleteRecord();
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.state(), DatasetState::Browse);
}

// A text of blanks counts as empty for a required field. post throws DatasetError naming the field
// by its displayLabel in the message and by its field name in fieldName(). The set stays in Insert
// with the typed CODICE kept, so the user can correct it and post again.
TEST(MemDataset, RefusesAPostWithARequiredFieldEmptyAndKeepsTheTypedValues)
{
    QObject owner;
    MemDataset& ds = *makeWorkers(&owner);
    ds.fieldByName(QStringLiteral("COGNOME"))->displayLabel = QStringLiteral("Cognome");
    ds.append();
    ds.fieldByName(QStringLiteral("CODICE"))->setValue(9);
    ds.fieldByName(QStringLiteral("COGNOME"))->setValue(QStringLiteral("   "));
    try {
        ds.post();
        FAIL() << "post accepted an empty required field";
    } catch (const DatasetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Il campo \"Cognome\" è obbligatorio: inserire un valore."));
        EXPECT_EQ(e.fieldName(), QStringLiteral("COGNOME"));
    }
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("CODICE"))->asInteger(), 9);
    EXPECT_EQ(ds.recordCount(), 3);
}

// setValue throws while browsing, and it also throws on a readOnly field even in Edit. After both
// refusals the field still reads 3, VERDI's stored code.
TEST(MemDataset, RefusesWritesOutsideEditingAndToReadOnlyFields)
{
    QObject owner;
    MemDataset& ds = *makeWorkers(&owner);
    Field* code = ds.fieldByName(QStringLiteral("CODICE"));
    EXPECT_THROW(code->setValue(5), DatasetError);
    code->readOnly = true;
    ds.edit();
    EXPECT_THROW(code->setValue(5), DatasetError);
    EXPECT_EQ(code->asInteger(), 3); // the last appended record is current
}

// One conversion row: the upperCase and blankAsNull flags, the input passed to setValue, and the
// value and QVariant type it must be stored as.
struct ConversionCase {
    const char* label;
    FieldType type;
    bool upperCase;
    bool blankAsNull;
    QVariant input;
    QVariant stored;
};

void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << c.label;
}

class FieldConversion : public ::testing::TestWithParam<ConversionCase> {};

// append enters Insert so setValue is allowed. Comparing typeId as well as value makes the test
// require a real conversion, for example 42 stored as a number rather than as the text " 42 ".
TEST_P(FieldConversion, StoresTheFieldsType)
{
    const ConversionCase& c = GetParam();
    MemDataset ds;
    Field* f = ds.defineField(QStringLiteral("F"), c.type, 20);
    f->upperCase = c.upperCase;
    f->blankAsNull = c.blankAsNull;
    ds.open();
    ds.append();
    f->setValue(c.input);
    EXPECT_EQ(f->value(), c.stored);
    EXPECT_EQ(f->value().typeId(), c.stored.typeId());
}

// Text is parsed by the field type. Numbers have surrounding blanks trimmed, and empty text
// becomes null for an integer. A decimal accepts either a comma or a point, and a date is read as
// day/month/year. A timestamp given to a date keeps only the date, and a date given to a datetime
// gets midnight. "s" gives a true boolean. blank_kept shows that empty text stays empty unless
// blankAsNull is set.
const ConversionCase kConversions[] = {
    {"upper_case", FieldType::String, true, false, QStringLiteral("rossi mario"), QStringLiteral("ROSSI MARIO")},
    {"blank_as_null", FieldType::String, false, true, QStringLiteral("  "), QVariant()},
    {"blank_kept", FieldType::String, false, false, QStringLiteral(""), QStringLiteral("")},
    {"integer_from_text", FieldType::Integer, false, false, QStringLiteral(" 42 "), 42},
    {"integer_blank_text", FieldType::Integer, false, false, QStringLiteral(""), QVariant()},
    {"decimal_comma", FieldType::Bcd, false, false, QStringLiteral("12,75"), 12.75},
    {"decimal_point", FieldType::Float, false, false, QStringLiteral("12.75"), 12.75},
    {"date_typed", FieldType::Date, false, false, QStringLiteral("05/03/2024"), QDate(2024, 3, 5)},
    {"date_from_timestamp", FieldType::Date, false, false, QDateTime(QDate(2024, 3, 5), QTime(10, 0)), QDate(2024, 3, 5)},
    {"timestamp_from_date", FieldType::DateTime, false, false, QDate(2024, 3, 5), QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
    {"boolean_letter", FieldType::Boolean, false, false, QStringLiteral("s"), true},
};

INSTANTIATE_TEST_SUITE_P(Values, FieldConversion, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.label); });

// Unparseable text throws DatasetError and leaves the field null, without storing a partial value.
TEST(MemDataset, RefusesTextThatIsNotANumber)
{
    MemDataset ds;
    Field* f = ds.defineField(QStringLiteral("ETA"), FieldType::Integer);
    ds.open();
    ds.append();
    EXPECT_THROW(f->setValue(QStringLiteral("dieci")), DatasetError);
    EXPECT_TRUE(f->isNull());
}

// close makes field values read as null and navigation throw. open restores the same Field objects
// and the stored records. defineField throws while the set is open, and after close it throws for
// a name that already exists in another case. fieldByName throws std::runtime_error for an unknown
// name.
TEST(MemDataset, KeepsFieldsAndRecordsAcrossCloseAndReopen)
{
    QObject owner;
    MemDataset& ds = *makeWorkers(&owner);
    Field* before = ds.fieldByName(QStringLiteral("COGNOME"));
    ds.close();
    EXPECT_FALSE(ds.isOpen());
    EXPECT_TRUE(before->isNull());
    EXPECT_THROW(ds.next(), DatasetError);
    ds.open();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("cognome")), before);
    EXPECT_EQ(before->asString(), QStringLiteral("ROSSI"));
    EXPECT_THROW(ds.defineField(QStringLiteral("ALTRO"), FieldType::String), DatasetError);
    ds.close();
    EXPECT_THROW(ds.defineField(QStringLiteral("codice"), FieldType::String), DatasetError);
    EXPECT_THROW(ds.fieldByName(QStringLiteral("MANCANTE")), std::runtime_error);
}

// next while in Edit posts the change before moving, so exactly two stateChanged signals arrive:
// Edit, then Browse.
TEST(MemDataset, MovingAwayPostsAChangedRecord)
{
    QObject owner;
    MemDataset& ds = *makeWorkers(&owner);
    QSignalSpy states(&ds, &AbstractDataset::stateChanged);
    ds.first();
    ds.edit();
    ds.fieldByName(QStringLiteral("COGNOME"))->setValue(QStringLiteral("ROSSINI"));
    ds.next();
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    ds.first();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("COGNOME"))->asString(), QStringLiteral("ROSSINI"));
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states.at(0).at(0).value<DatasetState>(), DatasetState::Edit);
    EXPECT_EQ(states.at(1).at(0).value<DatasetState>(), DatasetState::Browse);
}


// A list of people as a document or a selection list holds it.
class MemPeople : public ::testing::Test {
protected:
    // Five records in this order, the third with a null surname and "Rossi" in mixed case. Each
    // ordering item is "name=columns", with an optional descending form after ";". Items are
    // numbered from 1, a negative number picks the descending form, and 0 keeps the records' own
    // order.
    void SetUp() override
    {
        ds.defineField(QStringLiteral("COGNOME"), FieldType::String, 20)->displayLabel = QStringLiteral("Cognome");
        ds.defineField(QStringLiteral("ETA"), FieldType::Integer)->displayLabel = QStringLiteral("Età");
        ds.open();
        ds.appendRecord({QStringLiteral("Rossi"), 40});
        ds.appendRecord({QStringLiteral("BIANCHI"), 31});
        ds.appendRecord({QVariant(), 55});
        ds.appendRecord({QStringLiteral("ROSSINI"), 31});
        ds.appendRecord({QStringLiteral("VERDI"), 19});
        ds.setOrderingItems({QStringLiteral("COGNOME=COGNOME"), QStringLiteral("ETA=ETA, COGNOME;ETA DESC, COGNOME DESC")});
    }

    // Reads the fetched rows in display order with valueAt instead of navigating, so the current
    // record stays where it is. "-" stands for a null surname.
    QStringList surnames()
    {
        QStringList names;
        for (int r = 0; r < ds.fetchedCount(); ++r)
            names << (ds.valueAt(r, 0).isNull() ? QStringLiteral("-") : ds.valueAt(r, 0).toString());
        return names;
    }

    MemDataset ds;
};

// Ordering is case-sensitive: "ROSSINI" sorts before "Rossi" because 'O' precedes 'o'. Item 2
// sorts by age and breaks the tie at 31 by surname: VERDI 19, BIANCHI and ROSSINI 31, Rossi 40,
// null 55. Item -1 has no explicit descending form, yet it gives the exact reverse of item 1.
// Every ordering keeps ROSSINI as the current record.
TEST_F(MemPeople, OrderingItemsOrderTheRecordsAndKeepTheCurrentOne)
{
    ds.setRecNo(3); // ROSSINI
    struct Case {
        int item;
        const char* order;
    };
    const Case cases[] = {
        {1, "-|BIANCHI|ROSSINI|Rossi|VERDI"},   // NULL first, as the database orders
        {-1, "VERDI|Rossi|ROSSINI|BIANCHI|-"},
        {2, "VERDI|BIANCHI|ROSSINI|Rossi|-"},   // ties by the second column
        {-2, "-|Rossi|ROSSINI|BIANCHI|VERDI"},
        {0, "Rossi|BIANCHI|-|ROSSINI|VERDI"},   // the records' own order
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ds.setOrderingItemNo(c.item);
        EXPECT_EQ(surnames().join(QLatin1Char('|')), QString::fromLatin1(c.order));
        EXPECT_EQ(ds.fieldByName(QStringLiteral("COGNOME"))->asString(), QStringLiteral("ROSSINI"));
    }
    // orderingItemForField matches the field name without regard to case and gives 2, the item
    // whose columns start with ETA.
    EXPECT_EQ(ds.orderingItemForField(QStringLiteral("eta")), 2);
    ds.setOrderingItemNo(1);
    ds.first();
    ds.insert(); // a new record stands where it was inserted until the next ordering
    ds.fieldByName(QStringLiteral("COGNOME"))->setValue(QStringLiteral("ZANON"));
    // ZANON would sort last under item 1, yet it stays in first place where it was inserted. The
    // descending reorder then puts it first on its own merits.
    ds.post();
    EXPECT_EQ(surnames().join(QLatin1Char('|')), QStringLiteral("ZANON|-|BIANCHI|ROSSINI|Rossi|VERDI"));
    ds.setOrderingItemNo(-1);
    EXPECT_EQ(surnames().first(), QStringLiteral("ZANON"));
}

// In Search, values typed into fields become criteria. Plain text means "starts with", ignoring
// case, so "ross" matches Rossi and ROSSINI. "=" means equal, also ignoring case, while ">=" and
// "<>" compare, and a bare number means equal. Criteria on two fields must both hold, so "r" with
// 31 leaves only ROSSINI. Each criterion line uses the field's displayLabel.
TEST_F(MemPeople, SearchShowsTheRecordsThatMeetTheCriteria)
{
    struct Case {
        const char* surname;
        const char* age;
        const char* shown;
        const char* lines;
    };
    const Case cases[] = {
        {"ross", nullptr, "Rossi|ROSSINI", "Cognome inizia per «ross»"},
        {"=rossi", nullptr, "Rossi", "Cognome uguale a «rossi»"},
        {nullptr, ">=31", "Rossi|BIANCHI|-|ROSSINI", "Età maggiore o uguale a «31»"},
        {"r", "31", "ROSSINI", "Cognome inizia per «r»|Età uguale a «31»"},
        {"<>VERDI", nullptr, "Rossi|BIANCHI|ROSSINI", "Cognome diverso da «VERDI»"}, // NULL meets nothing
        {"x", nullptr, "", "Cognome inizia per «x»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ds.enterSearch();
        EXPECT_EQ(ds.state(), DatasetState::Search);
        ds.clearSearch();
        if (c.surname)
            ds.fieldByName(QStringLiteral("COGNOME"))->setValue(QString::fromUtf8(c.surname));
        if (c.age)
            ds.fieldByName(QStringLiteral("ETA"))->setValue(QString::fromUtf8(c.age));
        // searchCount is read before post and must equal the rows shown afterwards, so it counts
        // what the typed criteria would show.
        const int typed = ds.searchCount();
        ds.post();
        EXPECT_EQ(ds.state(), DatasetState::Browse);
        EXPECT_EQ(surnames().join(QLatin1Char('|')), QString::fromUtf8(c.shown));
        EXPECT_EQ(typed, ds.fetchedCount()) << "the count of the typed criteria is what is shown";
        EXPECT_EQ(ds.searchCriteria().join(QLatin1Char('|')), QString::fromUtf8(c.lines));
        EXPECT_TRUE(ds.hasSearchCriteria());
    }
    // saveSearch keeps the last criteria ("x"), and clearSearch shows all five rows again.
    // recallSearch brings "x" back into the field. cancel then leaves no criteria and the whole
    // set.
    ds.saveSearch();
    ds.clearSearch();
    EXPECT_EQ(ds.fetchedCount(), 5);
    ds.recallSearch();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("COGNOME"))->asString(), QStringLiteral("x"));
    ds.cancel();
    EXPECT_FALSE(ds.hasSearchCriteria());
    EXPECT_EQ(ds.fetchedCount(), 5);

    // A criterion the field cannot convert makes post throw and keeps the set in Search, so the
    // user can correct it.
    ds.enterSearch();
    ds.fieldByName(QStringLiteral("ETA"))->setValue(QStringLiteral("trenta"));
    EXPECT_THROW(ds.post(), DatasetError) << "a value the field cannot hold refuses the search";
    EXPECT_EQ(ds.state(), DatasetState::Search);
}

} // namespace

/*
 * Drives TDbFreeReporter through templates written to a temporary file and compares the rendered
 * file byte for byte, or the error text when a run fails. The fixture registers in-memory datasets
 * with the engine, then render writes a template, runs RenderToFile and reads back "out". The
 * tests cover cycles over records and groups, aggregates, errors, escaping and the OnTag,
 * OnCondition and OnFunction callbacks.
 */
#include "ReporterFiles.h"

#include "uDbFreeReporter.h"

#include "db/MemDataset.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct FieldDef {
    const char* name;
    FieldType type;
};

class DbFreeReporterTest : public ::testing::Test {
protected:
    struct Run {
        bool ok;
        QByteArray output;
        QString error;
    };

    MemDataset* addDataset(const QString& name, std::initializer_list<FieldDef> fields,
                           std::initializer_list<QVariantList> rows)
    {
        // Datasets are children of owner, and every field is defined with size 40.
        auto* ds = new MemDataset(&owner);
        ds->setObjectName(name);
        for (const FieldDef& f : fields)
            ds->defineField(QString::fromLatin1(f.name), f.type, 40);
        ds->open();
        for (const QVariantList& row : rows)
            ds->appendRecord(row);
        // The engine finds datasets by their object name, which the tests write in any letter
        // case.
        engine.AddDataSet(ds);
        return ds;
    }

    // Documents are RTF; ".txt" shows values without escapes.
    Run render(const QByteArray& templateText, const QString& templateName = QStringLiteral("t.rtf"))
    {
        Run run{false, {}, {}};
        // Every run writes the same template file and the same output file "out", so each run's
        // result replaces the previous one.
        run.ok = engine.RenderToFile(files.write(templateName, templateText), files.path("out"), run.error);
        run.output = files.read("out");
        return run;
    }

    // Members are destroyed in reverse order, so engine goes first and the datasets it was given,
    // owned by owner, outlive it.
    QObject owner;
    ReporterFiles files;
    TDbFreeReporter engine;
};

TEST_F(DbFreeReporterTest, GroupCycleWithNestedRecordCycleAndTotals)
{
    addDataset("Reparti", {{"REPARTO", FieldType::String}, {"NOME", FieldType::String}, {"ORE", FieldType::Integer}},
               {{"A", "Rossi", 1}, {"A", "Bianchi", 2}, {"B", "Verdi", 4}});
    // The outer cycle groups by REPARTO, and the inner one walks that group's records. A gives
    // Rossi Bianchi with sum 1+2 = 3 over 2 rows, and B gives Verdi with 4 over 1 row.
    const Run run = render("\\{for Reparti.REPARTO\\}[\\{Reparti.REPARTO\\}:\\{for Reparti\\} \\{Reparti.NOME\\}\\{end\\}"
                           " sum=\\{sum(Reparti.ORE)\\} n=\\{count(Reparti.*)\\}]\\{end\\}"
                           " total=\\{sum(Reparti.ORE)\\} n=\\{count(Reparti.*)\\} last=\\{Reparti.NOME\\}\\par");
    ASSERT_TRUE(run.ok) << run.error.toStdString();
    // After the outer end, the aggregates cover all 3 rows, 7 hours in total. The field shows the
    // last record, Verdi.
    EXPECT_EQ(run.output, "[A: Rossi Bianchi sum=3 n=2][B: Verdi sum=4 n=1] total=7 n=3 last=Verdi\\par");
}

TEST_F(DbFreeReporterTest, GroupsAreRunsOfEqualValuesNullsIncluded)
{
    addDataset("D", {{"G", FieldType::String}, {"N", FieldType::Integer}},
               {{"A", 1}, {QVariant(), 2}, {QVariant(), 3}, {"A", 4}, {"B", 5}});
    const Run run = render("\\{for D.G\\}<\\{D.G\\}\\{for D\\}\\{D.N\\}\\{end\\}>\\{end\\}", QStringLiteral("t.txt"));
    ASSERT_TRUE(run.ok) << run.error.toStdString();
    // Only adjacent equal values form a group. The two nulls make one group, printed empty, and
    // the two A rows print as separate groups.
    EXPECT_EQ(run.output, "<A1><23><A4><B5>");
}

TEST_F(DbFreeReporterTest, NestedCycleOnAnotherDatasetRestartsEachPass)
{
    addDataset("Aziende", {{"SIGLA", FieldType::String}}, {{"X"}, {"Y"}});
    // "for anni" and "ANNI.*" find dataset Anni regardless of case.
    addDataset("Anni", {{"ANNO", FieldType::Integer}}, {{2023}, {2024}});
    // The inner cycle's count is read inside the outer block; the outer end tag drops the inner cycle.
    const Run run = render("\\{for Aziende\\}\\{Aziende.SIGLA\\}(\\{for anni\\} \\{Anni.ANNO\\}\\{end\\} "
                           "\\{count(ANNI.*)\\})\\{end\\} \\{count(Aziende.*)\\}",
                           QStringLiteral("t.txt"));
    ASSERT_TRUE(run.ok) << run.error.toStdString();
    // Each pass of the outer cycle runs the inner one over both years again. The inner count, read
    // before the outer end, is 2 each time.
    EXPECT_EQ(run.output, "X( 2023 2024 2)Y( 2023 2024 2) 2");
}

TEST_F(DbFreeReporterTest, RecordCountRunsInsideTheCycle)
{
    addDataset("V", {{"NOME", FieldType::String}}, {{"a"}, {"b"}, {"c"}});
    const Run run = render("\\{for V\\}\\{count(V.*)\\},\\{end\\}=\\{COUNT(v.*)\\}", QStringLiteral("t.txt"));
    // Inside the cycle, count is the number of records so far, 1, 2 and 3. After the cycle it is
    // the total, 3.
    EXPECT_EQ(run.output, "1,2,3,=3");
}

TEST_F(DbFreeReporterTest, AggregatesByFieldType)
{
    MemDataset* ds = addDataset("V",
                                {{"I", FieldType::Integer},
                                 {"F", FieldType::Float},
                                 {"FF", FieldType::Float},
                                 {"S", FieldType::String},
                                 {"D", FieldType::Date},
                                 {"NI", FieldType::Integer},
                                 {"NF", FieldType::Float},
                                 {"M", FieldType::Memo}},
                                {{1, 1.0, 1000.5, "b", QDate(2024, 3, 5), {}, {}, "x"},
                                 {2, 2.0, 2000.1, "a", QDate(2023, 12, 1), {}, {}, "y"}});
    // This display format applies to FF's aggregates, as in "3.000,60".
    ds->findField("FF")->displayFormat = QStringLiteral("#,##0.00");
    const struct {
        const char* tag;
        const char* expected;
    } cases[] = {
        {"sum(V.I)", "3"},         {"avg(V.I)", "1"},         {"count(V.I)", "2"},       {"min(V.I)", "1"},
        {"max(V.I)", "2"},         {"SUM(v.i)", "3"},         {"sum(V.F)", "3"},         {"avg(V.F)", "1,5"},
        {"min(V.F)", "1"},         {"sum(V.FF)", "3.000,60"}, {"avg(V.FF)", "1.500,30"}, {"max(V.FF)", "2.000,10"},
        {"sum(V.S)", ""},          {"avg(V.S)", ""},          {"count(V.S)", "2"},       {"min(V.S)", "a"},
        {"max(V.S)", "b"},         {"min(V.D)", "01/12/2023"}, {"max(V.D)", "05/03/2024"},
        {"sum(V.NI)", "0"},        {"avg(V.NI)", ""},         {"count(V.NI)", "0"},      {"min(V.NI)", ""},
        {"max(V.NI)", ""},         {"sum(V.NF)", "0"},        {"count(V.*)", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each case runs the cycle first, because aggregates need one (see the error at 597).
        const Run run = render(QByteArray("\\{for V\\}\\{end\\}\\{") + c.tag + "\\}", QStringLiteral("t.txt"));
        ASSERT_TRUE(run.ok) << run.error.toStdString();
        // The integer average of 1 and 2 prints as 1. Strings have no sum or average but compare
        // for min and max. Null fields sum to 0 and count 0, and have no average, min or max.
        EXPECT_EQ(run.output, c.expected);
    }
    // Memos are not aggregated.
    const Run memo = render("\\{for V\\}\\{end\\}\\{sum(V.M)\\}");
    EXPECT_FALSE(memo.ok);
    EXPECT_EQ(memo.error, "Can't evaluate aggregate field tag \"sum(V.M)\"\rCheck template!");
}

TEST_F(DbFreeReporterTest, EmptyDatasetSkipsItsBlockAndHasNoAggregates)
{
    addDataset("E", {{"I", FieldType::Integer}}, {});
    // With no rows, the block is skipped and the text around it remains.
    EXPECT_EQ(render("a\\{for E\\}b\\{end\\}c").output, "ac");

    Run run = render("\\{for E\\}\\{end\\}\\{count(E.*)\\}");
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.error, "Aggregate \"count(E.*)\" can't be evaluated because\rthere is not any cycle for dataset "
                         "\"E\".\rCheck template!");
    run = render("\\{for E\\}\\{end\\}\\{sum(E.I)\\}");
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.error, "Can't evaluate aggregate field tag \"sum(E.I)\"\rCheck template!");
}

TEST_F(DbFreeReporterTest, DataErrorsStopTheRunWithTheirMessage)
{
    addDataset("V", {{"NOME", FieldType::String}}, {{"Rossi"}});
    addDataset("Chiuso", {{"NOME", FieldType::String}}, {})->close();
    // These handlers accept only "noto", "nota" and "NOTA", so "noto" is a known tag but fails as
    // an if condition, and IGNOTA is refused as a function.
    engine.OnTag = [](const QString& tag, TagValue&) { return tag == "noto"; };
    engine.OnCondition = [](const QString& c, bool&) { return c == "nota"; };
    engine.OnFunction = [](const QString& name, const QString&, TagValue&) { return name == "NOTA"; };
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"\\{Nessuno.NOME\\}", "Can't find dataset \"Nessuno\".\rCheck template!"},
        {"\\{for Nessuno\\}\\{end\\}", "Can't find dataset \"Nessuno\".\rCheck template!"},
        {"\\{chiuso.NOME\\}", "Can't retrieve data from closed dataset \"Chiuso\""},
        {"\\{for chiuso\\}\\{end\\}", "Can't retrieve data from closed dataset \"Chiuso\""},
        {"\\{ignoto\\}", "Can't evaluate tag \"ignoto\".\rCheck template!"},
        {"\\{if ignota\\}\\{endif\\}", "Can't evaluate tag \"ignota\".\rCheck template!"},
        {"\\{if noto\\}\\{endif\\}", "Can't evaluate tag \"noto\".\rCheck template!"},
        {"\\{for V.ASSENTE\\}\\{end\\}", "Can't find dataset field \"V.ASSENTE\".\rCheck template!"},
        {"\\{func IGNOTA noto\\}", "Impossibile trovare la funzione \"IGNOTA\".\rControllare template!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Run run = render(c.text);
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.error, c.message);
    }
}

TEST_F(DbFreeReporterTest, InconsistentEndThrowsInsteadOfAborting)
{
    try {
        // With no open cycle, the end tag throws a logic_error that the test can catch.
        engine.OnEndTag();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "FreeReporter: Internal error #02");
    }
}

TEST_F(DbFreeReporterTest, FieldValuesReadAsDocumentsShowThem)
{
    MemDataset* ds = addDataset("V",
                                {{"F", FieldType::Float},
                                 {"FN", FieldType::Float},
                                 {"FT", FieldType::Float},
                                 {"M", FieldType::Memo},
                                 {"S", FieldType::String},
                                 {"D", FieldType::Date}},
                                {{3.0, {}, 1234.5, "riga 1\r\nriga 2", "Rossi \\par {S.p.A.}", QDate(2024, 3, 5)}});
    // The expected "1234,50" shows that this format is not applied to a single field value, while
    // floats still print two decimals.
    ds->findField("FT")->displayFormat = QStringLiteral("#,##0.00 €");
    engine.OnTag = [](const QString& tag, TagValue& value) {
        value.text = "[" + tag + "]";
        return true;
    };
    const Run run = render("\\{v.f\\}|\\{V.FN\\}|\\{V.FT\\}|\\{V.M\\}|\\{V.S\\}|\\{V.D\\}|\\{V.ASSENTE\\}");
    ASSERT_TRUE(run.ok) << run.error.toStdString();
    // A null prints empty, CR LF becomes \line, backslashes and braces are escaped, and an unknown
    // field of a known dataset goes to OnTag.
    EXPECT_EQ(run.output, "3,00||1234,50|riga 1\\line riga 2|Rossi \\\\par \\{S.p.A.\\}|05/03/2024|[V.ASSENTE]");
}

TEST_F(DbFreeReporterTest, BuiltInValuesNeedADataset)
{
    engine.Now = [] { return QDateTime(QDate(2024, 3, 5), QTime(8, 5, 9)); };
    engine.OnTag = [](const QString& tag, TagValue& value) {
        value.text = "<" + tag + ">";
        return true;
    };
    const QByteArray text = "\\{Version\\} \\{DATE\\} \\{time\\} \\{Now\\}";
    EXPECT_EQ(render(text).output, "<Version> <DATE> <time> <Now>");
    addDataset("V", {{"X", FieldType::Integer}}, {});
    // Before a dataset exists, the built-in names go to OnTag. Once one is registered, they print
    // the engine's version, date and time.
    EXPECT_EQ(render(text).output, "2.0 05/03/2024 08:05:09 05/03/2024 08:05:09");
}

TEST_F(DbFreeReporterTest, ConditionsAndFunctionsGetTheirArgumentsEvaluated)
{
    addDataset("V", {{"NOME", FieldType::String}}, {{"Rossi"}});
    QStringList seen;
    engine.OnTag = [](const QString& tag, TagValue& value) {
        value = tag == "Tabella" ? TagValue{"{\\b x}", true} : TagValue{};
        return true;
    };
    engine.OnCondition = [&seen](const QString& condition, bool& value) {
        seen << "if:" + condition;
        value = condition == "Rossi" || condition == "Vero";
        return true;
    };
    engine.OnFunction = [&seen](const QString& name, const QString& args, TagValue& value) {
        seen << name + ":" + args;
        value = name == "T" ? TagValue{"\\par", true} : TagValue{"{" + args + "}"};
        return true;
    };
    const Run run = render("\\{if V.NOME\\}1\\{endif\\}\\{if Vero\\}2\\{endif\\}\\{if Falso\\}3\\{endif\\}"
                           "\\{func F V.NOME\\}\\{func SOLO\\}\\{func T x\\}\\{Tabella\\}");
    ASSERT_TRUE(run.ok) << run.error.toStdString();
    // Conditions and function arguments receive evaluated values, so V.NOME arrives as "Rossi". A
    // func with one word passes an empty name and that word as its arguments. Results flagged true
    // are inserted as they are, and others are escaped.
    EXPECT_EQ(run.output, "12\\{Rossi\\}\\{SOLO\\}\\par{\\b x}");
    EXPECT_EQ(seen, QStringList({"if:Rossi", "if:Vero", "if:Falso", "F:Rossi", ":SOLO", "T:x"}));
}

TEST_F(DbFreeReporterTest, UnsetEventsMakeFalseConditionsAndEmptyFunctions)
{
    addDataset("V", {{"NOME", FieldType::String}}, {{"Rossi"}});
    // With no handlers, the condition is false and the function prints nothing.
    EXPECT_EQ(render("a\\{if V.NOME\\}b\\{endif\\}c\\{func F x\\}d").output, "acd");
}

TEST_F(DbFreeReporterTest, RunAfterAFailedOneStartsWithoutCycles)
{
    addDataset("V", {{"NOME", FieldType::String}}, {{"Rossi"}, {"Bianchi"}, {"Verdi"}});
    engine.OnTag = [](const QString& tag, TagValue&) { return tag != "stop"; };
    engine.OnCondition = [](const QString& c, bool& value) {
        value = c == "Bianchi";
        return true;
    };
    // The run stops at Bianchi, where OnTag refuses "stop", leaving the cycle open.
    EXPECT_FALSE(render("\\{for V\\}\\{V.NOME\\}\\{if V.NOME\\}\\{stop\\}\\{endif\\}\\{end\\}").ok);
    const Run run = render("\\{for V\\}\\{V.NOME\\}\\{end\\}");
    ASSERT_TRUE(run.ok) << run.error.toStdString();
    // The next run starts with no cycle left over and prints all three names.
    EXPECT_EQ(run.output, "RossiBianchiVerdi");
}

} // namespace

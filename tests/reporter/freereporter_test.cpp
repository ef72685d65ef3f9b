/*
 * These tests drive TFreeReporter through TableReporter, which takes tag values from a map and
 * throws on a tag it does not know. The fixture either renders template bytes, written with
 * ReporterFiles, to a file named "out", or parses them and returns the engine's pieces. Tests set
 * the OnForTag, OnEndTag, OnIfTag and OnFuncTag hooks as lambdas. repeatBlocks makes each for
 * block run a fixed number of passes through a countdown that the hooks share. One engine serves
 * every call in a test, so its hooks and its chosen mode carry from one render to the next.
 */
#include "FileSizeLimit.h"
#include "ReporterFiles.h"

#include "uFreeReporter.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Values from a table; an unknown tag fails the run with a message naming it.
class TableReporter : public TFreeReporter {
public:
    QMap<QString, TagValue> values;

protected:
    // The runtime_error thrown here is what makes a render fail with this text as its error, as in
    // "no value for b".
    TagValue GetTagValue(const QString& tag) override
    {
        if (!values.contains(tag))
            throw std::runtime_error(("no value for " + tag).toStdString());
        return values.value(tag);
    }
    // Here a condition is always false and a call gives an empty value; the tests that need either
    // behaviour set hooks instead.
    bool EvaluateCondition(const QString&) override { return false; }
    TagValue CallFunction(const QString&, const QString&) override { return {}; }
};

// A for block that runs `times` passes: the end hook counts them down.
void repeatBlocks(TFreeReporter& engine, int times)
{
    // The counter sits in a shared_ptr so that both lambdas, each copied into the engine, count
    // the same value.
    auto left = std::make_shared<int>(0);
    engine.OnForTag = [left, times](const QString&) {
        *left = times;
        // A negative or zero count makes the for hook answer false.
        return times > 0;
    };
    // With times 2, the for hook sets left to 2. The first end makes it 1 and answers false, so
    // the block repeats; the second end makes it 0 and answers true, so the block ends.
    engine.OnEndTag = [left] { return --*left <= 0; };
}

class FreeReporterTest : public ::testing::Test {
protected:
    // The error starts as "untouched" so a test can tell whether the engine wrote to it.
    struct Run {
        bool ok;
        QByteArray output;
        QString error;
    };

    // The template's name sets the mode on an engine's first render: a .rtf or .DOC name gives
    // RTF, a .txt name gives plain. The output is read back even when the render fails.
    Run render(const QByteArray& templateText, const QString& templateName = QStringLiteral("t.rtf"))
    {
        Run run{false, {}, QStringLiteral("untouched")};
        run.ok = engine.RenderToFile(files.write(templateName, templateText), files.path("out"), run.error);
        run.output = files.read("out");
        return run;
    }

    // The mode is set here and not taken from the file's name. Plain mode, the default, reads the
    // tag text as UTF-8 and does not split it as RTF.
    std::vector<TPiece> parse(const QByteArray& templateText, TFreeReporter::TMode mode = TFreeReporter::TMode::Plain)
    {
        engine.SetMode(mode);
        engine.ParseTemplate(files.write("p.txt", templateText));
        return engine.Pieces();
    }

    ReporterFiles files;
    TableReporter engine;
};

struct TagCase {
    const char* text;
    TPieceKind kind;
    const char* arg;
};

// Keywords match in any case. "for" takes any whitespace after it and trims its argument. "if" and
// "func" need a blank, so a tab turns the tag into a value. "end" and "endif" must stand alone, so
// "end " is a value. A value keeps its text untrimmed.
TEST_F(FreeReporterTest, TagTextDecidesKindAndArgument)
{
    const TagCase cases[] = {
        {"for Aziende", TPieceKind::pkFor, "Aziende"},
        {"For x", TPieceKind::pkFor, "x"},
        {"FOR x", TPieceKind::pkFor, "x"},
        {"for\tx", TPieceKind::pkFor, "x"},
        {"for \r\n Aziende.REPARTO  ", TPieceKind::pkFor, "Aziende.REPARTO"},
        {"for", TPieceKind::pkValue, "for"},
        {"forx", TPieceKind::pkValue, "forx"},
        {"end", TPieceKind::pkEnd, ""},
        {"End", TPieceKind::pkEnd, ""},
        {"end ", TPieceKind::pkValue, "end "},
        {"if Prescrizioni", TPieceKind::pkIf, "Prescrizioni"},
        {"IF  Prescrizioni ", TPieceKind::pkIf, "Prescrizioni"},
        {"if\tPrescrizioni", TPieceKind::pkValue, "if\tPrescrizioni"},
        {"endif", TPieceKind::pkEndIf, ""},
        {"EndIf", TPieceKind::pkEndIf, ""},
        {"func SETREPARTO x", TPieceKind::pkFunc, "SETREPARTO x"},
        {"FUNC  SETRIEPILOGO ", TPieceKind::pkFunc, "SETRIEPILOGO"},
        {"func\tx", TPieceKind::pkValue, "func\tx"},
        {"Aziende.RAGIONESOCIALE", TPieceKind::pkValue, "Aziende.RAGIONESOCIALE"},
        {" sum(Aziende.X) ", TPieceKind::pkValue, " sum(Aziende.X) "},
        {"Società.NOME", TPieceKind::pkValue, "Società.NOME"}, // plain templates are UTF-8
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Block tags need their partners to parse.
        QByteArray before, after;
        // A for or if block without its closing tag, or a closing tag without its opener, makes
        // the parse throw, so each tag gets its partner.
        if (c.kind == TPieceKind::pkFor)
            after = "\\{end\\}";
        if (c.kind == TPieceKind::pkIf)
            after = "\\{endif\\}";
        if (c.kind == TPieceKind::pkEnd)
            before = "\\{for a\\}";
        if (c.kind == TPieceKind::pkEndIf)
            before = "\\{if a\\}";
        const auto pieces = parse(before + "\\{" + c.text + "\\}" + after);
        // Pieces alternate text and tag, starting with a text piece that may be empty. A lone tag
        // is therefore piece 1. After a partner, the order is text, partner, empty text, tag, so
        // the tag is piece 3.
        const TPiece& tag = pieces[before.isEmpty() ? 1 : 3];
        EXPECT_EQ(tag.Kind, c.kind);
        EXPECT_EQ(tag.Arg, QString::fromUtf8(c.arg));
    }
}

// Positions and lengths count bytes. "\{for a\}" is 9 bytes at 0, "\{if b\}" is 8 bytes at 9, "x"
// is 1 byte at 17, "\{endif\}" is 9 bytes at 18 and "\{end\}" is 7 bytes at 27.
TEST_F(FreeReporterTest, PiecesCoverTheTemplateAndBlocksPointAtEachOther)
{
    // A leading tag leaves an empty first text piece, adjacent tags an empty one between them, and a
    // closing tag at the end no text piece after it.
    const auto pieces = parse("\\{for a\\}\\{if b\\}x\\{endif\\}\\{end\\}");
    struct Expected {
        qsizetype position, length;
        TPieceKind kind;
        int match;
    };
    const Expected expected[] = {
        {0, 0, TPieceKind::pkText, -1},   {0, 9, TPieceKind::pkFor, 8},  {9, 0, TPieceKind::pkText, -1},
        {9, 8, TPieceKind::pkIf, 6},      {17, 1, TPieceKind::pkText, -1}, {18, 9, TPieceKind::pkEndIf, 3},
        {27, 0, TPieceKind::pkText, -1},  {27, 7, TPieceKind::pkEnd, 1},
    };
    ASSERT_EQ(pieces.size(), std::size(expected));
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].Position, expected[i].position);
        EXPECT_EQ(pieces[i].Length, expected[i].length);
        EXPECT_EQ(pieces[i].Kind, expected[i].kind);
    }
    // Match holds the index of the partner tag, both from the opening tag and from the closing
    // one.
    EXPECT_EQ(pieces[1].Match, 7);
    EXPECT_EQ(pieces[7].Match, 1);
    EXPECT_EQ(pieces[3].Match, 5);
    EXPECT_EQ(pieces[5].Match, 3);
}

// The checks run in a fixed order. A missing closing bracket is reported first, even after an
// unmatched end. Then come an end without for, a for without end, an endif without if and an if
// without endif. Each failure throws TReporterException out of RenderToFile, not through its error
// string.
TEST_F(FreeReporterTest, BadTemplatesGiveTheirMessageInCheckOrder)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"a \\{Aziende.X", "Can't find a closing bracket \"}\". Check template!"},
        {"\\{end\\}\\{x", "Can't find a closing bracket \"}\". Check template!"},
        {"\\{end\\}", "There is not corresponding {for} tag for a founded {end} tag.\rCheck template!"},
        {"\\{end\\}\\{for a\\}", "There is not corresponding {for} tag for a founded {end} tag.\rCheck template!"},
        {"\\{if a\\}\\{end\\}", "There is not corresponding {for} tag for a founded {end} tag.\rCheck template!"},
        {"\\{for a\\}", "Can't find a closing {end} for a {for} tag.\rCheck template!"},
        {"\\{for a\\}\\{endif\\}", "Can't find a closing {end} for a {for} tag.\rCheck template!"},
        {"\\{endif\\}", "If non trovato\rCheck template :)"},
        {"\\{if a\\}\\{endif\\}\\{endif\\}", "If non trovato\rCheck template :)"},
        {"\\{if a\\}", "EndIf non trovato\rCheck template :)"},
        {"\\{for a\\}\\{end\\}\\{if x\\}", "EndIf non trovato\rCheck template :)"},
        // Crossed blocks: the inner one is reported as not closed.
        {"\\{for a\\}\\{if b\\}\\{end\\}\\{endif\\}", "EndIf non trovato\rCheck template :)"},
        {"\\{if b\\}\\{for a\\}\\{endif\\}\\{end\\}", "Can't find a closing {end} for a {for} tag.\rCheck template!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            render(c.text);
            ADD_FAILURE() << "no exception";
        } catch (const TReporterException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // A template that fails to parse leaves no output file.
        EXPECT_FALSE(files.exists("out"));
    }
}

// SplitRtfTag sends control words and group braces to control and their text to plain, and takes
// in the blank that ends a control word. Both \'hh escapes and raw 8-bit bytes are read as
// Windows-1252, so \'93 gives U+201C. CR and LF are dropped from plain and kept in control.
TEST_F(FreeReporterTest, RtfTagTextSplitsIntoTextAndFormatting)
{
    const struct {
        QByteArray tag;
        QString plain;
        QByteArray control;
    } cases[] = {
        {"for \\b Aziende_Reparti\\b0 ", "for Aziende_Reparti", "\\b \\b0 "},
        {"{\\i Aziende}.X", "Aziende.X", "{\\i }"},
        {"\\b0\\i Nome", "Nome", "\\b0\\i "},
        {"Aziende.\r\nNOME", "Aziende.NOME", "\r\n"},
        {"Citt\\'e0", u"Città"_s, ""},
        {"Citt\xe0", u"Città"_s, ""}, // an 8-bit byte is Windows-1252 too
        {"if\\'a0Prescrizioni", u"if\u00A0Prescrizioni"_s, ""},
        {"\\'93Nome\\'94", u"\u201CNome\u201D"_s, ""},
        // Broken escapes are dropped without reading past the tag.
        {"Nome\\'", "Nome", ""},
        {"Nome\\'4", "Nome", ""},
        {"Nome\\'zz", "Nome", ""},
        // A control word at the end gets a blank, so the text after the tag does not extend it.
        {"Nome\\b", "Nome", "\\b "},
        {"Nome\\b\\'e0", u"Nomeà"_s, "\\b "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        const auto parts = TFreeReporter::SplitRtfTag(c.tag);
        EXPECT_EQ(parts.plain, c.plain);
        EXPECT_EQ(parts.control, c.control);
    }
}

TEST_F(FreeReporterTest, RtfUnicodeCharacterInATagIsReadWithoutItsFallback)
{
    const struct {
        QByteArray tag;
        int unicodeSkip; // the \ucN in force before the tag
        QString plain;
        QByteArray control;
    } cases[] = {
        {"Citt\\u224\\'e0", 1, u"Città"_s, ""},
        {"Citt\\u224 \\'e0.NOME", 1, u"Città.NOME"_s, ""}, // the blank ends the number
        {"Ora\\u537?ul", 1, u"Orașul"_s, ""},
        {"Citt\\u224 .NOME", 0, u"Città.NOME"_s, ""},
        {"\\uc0 Citt\\u224.NOME", 1, u"Città.NOME"_s, "\\uc0 "},
        {"Citt\\u224\\'e0\\'e0.NOME", 2, u"Città.NOME"_s, ""},
        {"\\uc2\\u29579\\'cd\\'f5.NOME", 1, u"王.NOME"_s, "\\uc2 "},
        {"\\u-10179?\\u-8704?", 1, u"\U0001F600"_s, ""},
        {"for \\b Citt\\u224\\'e0\\b0 ", 1, u"for Città"_s, "\\b \\b0 "},
        {"{\\uc0 \\u224}\\u224\\'e0", 1, u"àà"_s, "{\\uc0 }"}, // a group keeps its count to itself
        {"x\\u224{\\b}", 1, u"xà"_s, "{\\b}"},                 // a brace ends the fallback
        {"Citt\\u224", 1, u"Città"_s, ""},
        {"\\u99999?x", 1, "x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        const auto parts = TFreeReporter::SplitRtfTag(c.tag, c.unicodeSkip);
        EXPECT_EQ(parts.plain, c.plain);
        EXPECT_EQ(parts.control, c.control);
    }
}

TEST_F(FreeReporterTest, RtfTagWrittenWithUnicodeEscapesGivesItsValueOnce)
{
    engine.values[u"Città.NOME"_s] = {"Roma"};
    engine.values[u"Orașul"_s] = {"Iasi"};
    engine.values[u"\U0001F600"_s] = {"smile"};
    engine.values["x"] = {"X"};
    engine.values["ro"] = {u"ș"_s};
    const struct {
        QByteArray text;
        QByteArray output;
    } cases[] = {
        {"<\\{Citt\\u224\\'e0.NOME\\}>", "<Roma>"},
        {"<\\{Ora\\u537?ul\\}>", "<Iasi>"},
        {"<\\{\\u-10179?\\u-8704?\\}>", "<smile>"},
        {"{\\uc0 <\\{Citt\\u224 .NOME\\}>}", "{\\uc0 <Roma>}"},
        {"{\\uc2 <\\{Citt\\u224\\'e0\\'e0.NOME\\}>}", "{\\uc2 <Roma>}"},
        {"{\\uc2 x}<\\{Citt\\u224\\'e0.NOME\\}>", "{\\uc2 x}<Roma>"},
        {"\\uc0 \\{Citt\\u224 .NOME\\}\\{Citt\\u224 .NOME\\}", "\\uc0 RomaRoma"},
        {"\\{\\uc0 x\\}\\{Citt\\u224 .NOME\\}", "X\\uc0 Roma"},
        // Real formatting is still moved out; text outside the tags is RTF and stays as it is.
        {"Citt\\u224\\'e0 <\\{\\b Citt\\u224\\'e0.NOME\\b0\\}>", "Citt\\u224\\'e0 <Roma\\b \\b0 >"},
        // A value's own characters beyond Windows-1252 get the fallback that the document expects.
        {"\\{ro\\}", "\\u537?"},
        {"{\\uc0 \\{ro\\}\\{x\\}}", "{\\uc0 \\uc1 \\u537?\\uc0 X}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const Run run = render(c.text);
        EXPECT_TRUE(run.ok) << run.error.toStdString();
        EXPECT_EQ(run.output, c.output);
    }
}

// Formatting from the for tag is written once where that tag stood, and the value tag's formatting
// is written after its value.
TEST_F(FreeReporterTest, RtfFormattingInsideATagIsWrittenAfterIt)
{
    repeatBlocks(engine, 1);
    engine.values["Aziende_Reparti.NOME"] = {"Reparto 1"};
    const Run run = render("<\\{for \\b Aziende_Reparti\\b0 \\}[\\{Aziende_Reparti.\\i NOME\\i0 \\}]\\{end\\}>");
    EXPECT_TRUE(run.ok) << run.error.toStdString();
    EXPECT_EQ(run.output, "<\\b \\b0 [Reparto 1\\i \\i0 ]>");
}

// Braces in a value are escaped so they do not open or close RTF groups.
TEST_F(FreeReporterTest, RtfValueIsEscapedInPlace)
{
    engine.values["Aziende.RAGIONESOCIALE"] = {"Rossi {S.r.l.}"};
    const Run run = render("Gentile \\{Aziende.RAGIONESOCIALE\\},\\par");
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.output, "Gentile Rossi \\{S.r.l.\\},\\par");
}

// "\\" is an escaped backslash, so the { after it opens an RTF group. "\\\{" is an escaped
// backslash followed by a tag opener. The engine has to count the backslashes in a run to tell the
// two apart.
TEST_F(FreeReporterTest, EscapedBackslashBeforeABraceIsNoTag)
{
    // "\\{" is a backslash followed by a group; "\\\{" is a backslash followed by a tag.
    engine.values["x"] = {"X"};
    const Run run = render("C:\\\\{\\b dir}\\\\\\{x\\}{\\\\}");
    EXPECT_TRUE(run.ok) << run.error.toStdString();
    EXPECT_EQ(run.output, "C:\\\\{\\b dir}\\\\X{\\\\}");
}

TEST_F(FreeReporterTest, EscapeRtfTable)
{
    const struct {
        QString value;
        QByteArray rtf;
    } cases[] = {
        {"a{b}", "a\\{b\\}"},
        {"c:\\temp", "c:\\\\temp"},
        {"\\pard pericolo", "\\\\pard pericolo"},
        {u"à"_s, "\\'E0"},
        {u"Società €"_s, "Societ\\'E0 \\'80"},
        {u"l’ùltimo"_s, "l\\'92\\'F9ltimo"},
        {u"Ştefan Ţ"_s, "\\u350?tefan \\u354?"},
        {u"王"_s, "\\u29579?"},
        {u"\U0001F600"_s, "\\u-10179?\\u-8704?"},
        {"riga 1\r\nriga 2\nriga 3\rfine", "riga 1\\line riga 2\\line riga 3\\line fine"},
        {"a\tb", "a\\tab b"},
        {QString(QChar(1)), "\\'01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(TFreeReporter::EscapeRtf(c.value), c.rtf);
    }
}

TEST_F(FreeReporterTest, ValueMarkedAsRtfIsWrittenAsItIs)
{
    // Marked true, the value keeps its RTF control words, braces and newline, yet à still comes
    // out as \'E0.
    engine.values["ElencoDati"] = {u"\\pard \\intbl {\\fs20\n Città}\\cell "_s, true};
    const Run run = render("\\{ElencoDati\\}");
    EXPECT_EQ(run.output, "\\pard \\intbl {\\fs20\n Citt\\'E0}\\cell ");
}

// In plain mode a value is written as UTF-8 with no escaping, so à becomes the two bytes C3 A0.
TEST_F(FreeReporterTest, PlainTemplateGetsUtf8ValuesUnescaped)
{
    engine.values["x"] = {u"a{b}\\ à"_s};
    const Run run = render("<\\{x\\}>", QStringLiteral("t.txt"));
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.output, QByteArray("<a{b}\\ \xc3\xa0>"));
}

TEST_F(FreeReporterTest, TemplateWithoutTagsIsCopiedByteForByte)
{
    const char raw[] = "{\\rtf1\\ansi \xe0\xff\r\n{\\b x}\\par \\\\}\0end";
    // sizeof raw - 1 drops only the terminating NUL and keeps the NUL inside the data.
    const QByteArray bytes(raw, sizeof raw - 1);
    EXPECT_EQ(render(bytes).output, bytes);

    // A new reporter whose first template is .txt checks the same bytes in plain mode.
    TableReporter plain;
    QString error;
    ASSERT_TRUE(plain.RenderToFile(files.write("t.txt", bytes), files.path("out"), error));
    EXPECT_EQ(files.read("out"), bytes);
}

TEST_F(FreeReporterTest, EmptyTemplateGivesEmptyFile)
{
    const Run run = render("");
    EXPECT_TRUE(run.ok);
    // An empty template still creates the output file, left empty.
    EXPECT_TRUE(files.exists("out"));
    EXPECT_TRUE(run.output.isEmpty());
}

TEST_F(FreeReporterTest, MissingTemplateLeavesErrorAndOutputAlone)
{
    QString error = QStringLiteral("untouched");
    // A template that cannot be read gives false without writing the error or the output.
    EXPECT_FALSE(engine.RenderToFile(files.path("missing.rtf"), files.path("out"), error));
    EXPECT_EQ(error, "untouched");
    EXPECT_FALSE(files.exists("out"));
}

TEST_F(FreeReporterTest, OutputThatCannotBeCreatedSaysCreateAndWhy)
{
    QString error;
    EXPECT_FALSE(engine.RenderToFile(files.write("t.rtf", "x"), files.path("no/such/folder/out.rtf"), error));
    // The message names the path and gives the reason the system reports.
    EXPECT_EQ(error, "Impossibile creare il file \"" + files.path("no/such/folder/out.rtf") + "\": il file o la cartella non esiste.");
}

// A render that fails halfway (the disk refuses the rest) keeps the earlier output of that name
// whole and says why.
TEST_F(FreeReporterTest, ARenderThatFailsHalfwayKeepsTheOldOutput)
{
    // The 600000-byte plain template cannot fit under the 8192-byte limit, while the 50000-byte
    // old output was written before the limit took effect.
    const QByteArray old(50000, 'o');
    files.write("out", old);
    const QString templateFile = files.write("t.txt", QByteArray(600000, 'n'));
    QString error;
    {
        // The limit is lifted at the end of this scope, before the output is read back.
        const FileSizeLimit limit(8192);
        EXPECT_FALSE(engine.RenderToFile(templateFile, files.path("out"), error));
    }
    EXPECT_EQ(error, "Impossibile scrivere il file \"" + files.path("out") + "\": il file supera la dimensione consentita.");
    // The earlier file is still there, byte for byte, after the failed render.
    EXPECT_EQ(files.read("out"), old);
}

TEST_F(FreeReporterTest, BlocksRepeatSkipAndNest)
{
    // Outer block twice, inner block three times each pass; if blocks by their hook.
    auto passes = std::make_shared<std::vector<int>>();
    // Each for tag pushes its pass count, 2 for outer and 3 for inner, so nested blocks keep
    // separate counts on a stack.
    engine.OnForTag = [passes](const QString& arg) {
        passes->push_back(arg == "outer" ? 2 : 3);
        return true;
    };
    // The end hook counts down the innermost block. It answers false to repeat and, at zero, pops
    // the block and answers true.
    engine.OnEndTag = [passes] {
        if (--passes->back() > 0)
            return false;
        passes->pop_back();
        return true;
    };
    engine.OnIfTag = [](const QString& arg) { return arg == "yes"; };
    engine.OnFuncTag = [](const QString& arg) { return TagValue{"f(" + arg + ")"}; };
    const Run run = render("\\{for outer\\}[\\{for inner\\}i\\{end\\}\\{if yes\\}Y\\{endif\\}\\{if no\\}N\\{endif\\}]\\{end\\}"
                           "\\{func a b\\}");
    EXPECT_TRUE(run.ok) << run.error.toStdString();
    EXPECT_EQ(run.output, "[iiiY][iiiY]f(a b)");
}

TEST_F(FreeReporterTest, UnsetHooksSkipBlocksAndFunctions)
{
    // With no hooks set, for and if blocks are left out along with their text, and a func tag
    // writes nothing.
    const Run run = render("a\\{for x\\}b\\{end\\}c\\{if y\\}d\\{endif\\}e\\{func f\\}g");
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.output, "aceg");
}

TEST_F(FreeReporterTest, DeeplyNestedBlocksRender)
{
    // 100000 nested blocks, each run once by repeatBlocks, must still render.
    const int depth = 100000;
    repeatBlocks(engine, 1);
    const Run run = render(QByteArray("\\{for a\\}").repeated(depth) + "x" + QByteArray("\\{end\\}").repeated(depth));
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.output, "x");
}

// Each failure is thrown from a different place: the value lookup, the func hook or the end hook.
// Each one must become a false result with its message and leave no output file.
TEST_F(FreeReporterTest, FailureMidwayLeavesNoHalfOutputAndGivesTheMessage)
{
    engine.values["a"] = {"A"};
    const struct {
        const char* name;
        std::function<void()> arm;
    } cases[] = {
        {"value", [] {}},
        {"func hook", [this] { engine.OnFuncTag = [](const QString&) -> TagValue { throw std::runtime_error("no value for b"); }; }},
        {"end hook", [this] {
             engine.OnForTag = [](const QString&) { return true; };
             engine.OnEndTag = []() -> bool { throw std::runtime_error("no value for b"); };
         }},
    };
    // The templates follow the cases by index. The arms add up on the same engine, so the func
    // hook set for the second case is still set in the third.
    const QByteArray templates[] = {"1\\{a\\}2\\{b\\}3", "1\\{a\\}2\\{func b\\}3", "1\\{a\\}2\\{for c\\}\\{end\\}3"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        cases[i].arm();
        const Run run = render(templates[i]);
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.error, "no value for b");
        EXPECT_FALSE(files.exists("out"));
    }
}

TEST_F(FreeReporterTest, RunAfterAFailedOneRendersOnlyTheNewTemplate)
{
    repeatBlocks(engine, 1);
    // An unclosed for throws while parsing; the next render fails at run time on an unknown tag.
    EXPECT_THROW(render("\\{for a\\}old"), TReporterException);
    EXPECT_FALSE(render("\\{for a\\}old\\{missing\\}\\{end\\}").ok);
    const Run run = render("new");
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.output, "new");
    // After a template with no tags, no pieces from the failed runs remain.
    EXPECT_TRUE(engine.Pieces().empty());
}

TEST_F(FreeReporterTest, FirstTemplateChoosesTheModeForGood)
{
    engine.values["x"] = {"{"};
    // The .DOC name sets RTF mode for this engine, whatever the case of the extension, so { is
    // escaped. The later .txt template is still escaped the same way.
    EXPECT_EQ(render("\\{x\\}", QStringLiteral("a.DOC")).output, "\\{");
    EXPECT_EQ(engine.Mode(), TFreeReporter::TMode::Rtf);
    EXPECT_EQ(render("\\{x\\}", QStringLiteral("b.txt")).output, "\\{");

    // A fresh reporter whose first template is .txt stays in plain mode, even for a later .rtf
    // template.
    TableReporter plain;
    plain.values["x"] = {"{"};
    QString error;
    ASSERT_TRUE(plain.RenderToFile(files.write("c.txt", "\\{x\\}"), files.path("out"), error));
    EXPECT_EQ(files.read("out"), "{");
    ASSERT_TRUE(plain.RenderToFile(files.write("d.rtf", "\\{x\\}"), files.path("out"), error));
    EXPECT_EQ(files.read("out"), "{");
}

} // namespace

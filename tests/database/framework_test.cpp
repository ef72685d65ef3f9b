// What the main window runs at every connection, and the framework's maintenance procedures.
#include "ArchiveTest.h"

#include <QDate>

namespace {

// Name under which the password-widening update is recorded in AGGIORNAMENTI; deleting that record
// makes AGGIORNA_DB treat the update as not yet applied.
const QString kAggiornamentoParolaChiave = QStringLiteral("0001-OPERATORI-PAROLACHIAVE");

// Fixture over ArchiveTest with helpers shared by the tests below: the current year as text, a
// committed run of AGGIORNA_DB and the invoice counters read back as text.
class Framework : public ArchiveTest {
protected:
    // Taken from the clock of the machine running the tests, and compared with the year
    // INIZIALIZZA_DB is expected to add to ANNI.
    QString annoCorrente() const { return QString::number(QDate::currentDate().year()); }

    // Runs the selectable AGGIORNA_DB, which answers the NOMEFILE of each update it applied, then
    // commits so the changes it made are kept; an empty list means the archive was already up to
    // date.
    QStringList aggiorna()
    {
        const QStringList names = column(QStringLiteral("SELECT NOMEFILE FROM AGGIORNA_DB"));
        archive->transaction().commit();
        return names;
    }

    // ANNO=INCREMENTALEFATTURE of every year, in order.
    QStringList contatori()
    {
        // For example, a row 2026 with counter 7 gives "2026=7", and a NULL counter gives "2026="
        // because a null QVariant reads as an empty string.
        QStringList result;
        for (const QVariantList& row : rows(QStringLiteral(
                 "SELECT ANNO, INCREMENTALEFATTURE FROM ANNI ORDER BY ANNO")))
            result << row[0].toString() + QLatin1Char('=') + row[1].toString();
        return result;
    }
};

// On an empty archive, the first INIZIALIZZA_DB answers two non-empty messages, creates the single
// options row and adds the current year; a second call answers nothing and adds no rows.
TEST_F(Framework, InitialisationFillsOptionsAndCurrentYearOnce)
{
    // Both tables start empty, so every row counted afterwards was added by the procedure.
    ASSERT_EQ(count(QStringLiteral("VALORIDEFAULT")), 0);
    ASSERT_EQ(count(QStringLiteral("ANNI")), 0);

    const QStringList first = column(QStringLiteral("SELECT RISULTATO FROM INIZIALIZZA_DB"));
    archive->transaction().commit();
    EXPECT_EQ(first.size(), 2);
    for (const QString& text : first)
        EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(count(QStringLiteral("VALORIDEFAULT")), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT ANNO FROM ANNI")), QStringList{annoCorrente()});

    // Nothing left to do: no rows, so the main window shows no balloon.
    EXPECT_TRUE(column(QStringLiteral("SELECT RISULTATO FROM INIZIALIZZA_DB")).isEmpty());
    // The counts after this second call match the first ones, so nothing was added twice.
    archive->transaction().commit();
    EXPECT_EQ(count(QStringLiteral("VALORIDEFAULT")), 1);
    EXPECT_EQ(count(QStringLiteral("ANNI")), 1);
}

TEST_F(Framework, InitialisationAddsTheCurrentYearBesideOlderOnes)
{
    // The options row and an older year already exist, so only the current year is missing; one
    // message is expected, and 2020 stays beside the new year.
    exec(QStringLiteral("INSERT INTO VALORIDEFAULT (CODICE) VALUES (1)"));
    exec(QStringLiteral("INSERT INTO ANNI (ANNO) VALUES (2020)"));

    EXPECT_EQ(column(QStringLiteral("SELECT RISULTATO FROM INIZIALIZZA_DB")).size(), 1);
    archive->transaction().commit();
    EXPECT_EQ(column(QStringLiteral("SELECT ANNO FROM ANNI ORDER BY ANNO")),
              (QStringList{QStringLiteral("2020"), annoCorrente()}));
}

TEST_F(Framework, OptionsAreOneRowWithTheInspectionPeriodicity)
{
    // Runs only to create the options row; its messages are not checked here.
    column(QStringLiteral("SELECT RISULTATO FROM INIZIALIZZA_DB"));
    archive->transaction().commit();

    // New companies copy these.
    const QList<QVariantList> options = rows(QStringLiteral(
        "SELECT SOPRALLUOGO_TIPOPERIOD, SOPRALLUOGO_FREQPERIOD FROM VALORIDEFAULT"));
    ASSERT_EQ(options.size(), 1);
    EXPECT_EQ(options[0][0].toString(), QStringLiteral("AA"));
    EXPECT_EQ(options[0][1].toInt(), 1);

    // With the options row above in place, the database refuses a second options row with
    // fb::Error.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO VALORIDEFAULT (CODICE) VALUES (2)")), fb::Error);
}

// A freshly built archive answers no pending update and already lists the password update as
// applied.
TEST_F(Framework, NewArchiveHasEveryUpdateRecorded)
{
    EXPECT_TRUE(aggiorna().isEmpty());
    EXPECT_TRUE(column(QStringLiteral("SELECT NOMEFILE FROM AGGIORNAMENTI")).contains(kAggiornamentoParolaChiave));
    // The build ran no update statement: the schema scripts already hold every change.
    EXPECT_EQ(count(QStringLiteral("AGGIORNAMENTI_DETT")), 0);
}

// One way an older archive can lack the password update; label also names the test instance.
struct MissingUpdateCase {
    const char* label;
    QStringList olderSchema; // how an older archive differs from this build's
    // Rows AGGIORNAMENTI_DETT must hold for the update once it has run: 1 when a schema change was
    // needed, 0 when only the record was missing.
    int statementsRun;
};

// Makes gtest print a case by its label.
void PrintTo(const MissingUpdateCase& c, std::ostream* os)
{
    *os << c.label;
}

class MissingUpdate : public Framework, public ::testing::WithParamInterface<MissingUpdateCase> {};

// Makes the archive older and removes the update's record, then checks that AGGIORNA_DB applies
// exactly that update once: a second run answers nothing, and afterwards the column takes a
// 200-character value.
TEST_P(MissingUpdate, IsAppliedAndRecordedOnce)
{
    const MissingUpdateCase& c = GetParam();
    // Empty for OnlyTheRecordMissing, so the schema stays current and no statement should be
    // needed.
    archive->run(c.olderSchema);
    exec(QStringLiteral("DELETE FROM AGGIORNAMENTI WHERE NOMEFILE = ?"), {kAggiornamentoParolaChiave});

    EXPECT_EQ(aggiorna(), QStringList{kAggiornamentoParolaChiave});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AGGIORNAMENTI_DETT WHERE NOMEFILE = ?"),
                    {kAggiornamentoParolaChiave}).toInt(),
              c.statementsRun);
    EXPECT_TRUE(aggiorna().isEmpty());

    // A digest of 200 characters now fits.
    const QString digest(200, QLatin1Char('D'));
    exec(QStringLiteral("INSERT INTO OPERATORI (NOMINATIVO, PAROLACHIAVE) VALUES ('NUOVO', ?)"), {digest});
    EXPECT_EQ(value(QStringLiteral("SELECT PAROLACHIAVE FROM OPERATORI WHERE NOMINATIVO = 'NUOVO'")).toString(),
              digest);
}

// Instance names come from each label, e.g.
// OlderArchives/MissingUpdate.IsAppliedAndRecordedOnce/NarrowPassword.
INSTANTIATE_TEST_SUITE_P(
    OlderArchives, MissingUpdate,
    ::testing::Values(
        MissingUpdateCase{"NarrowPassword",
                          {QStringLiteral("ALTER TABLE OPERATORI DROP PAROLACHIAVE"),
                           QStringLiteral("ALTER TABLE OPERATORI ADD PAROLACHIAVE VARCHAR(20)")},
                          1},
        MissingUpdateCase{"NoPassword", {QStringLiteral("ALTER TABLE OPERATORI DROP PAROLACHIAVE")}, 1},
        MissingUpdateCase{"OnlyTheRecordMissing", {}, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// The value stored in the 20-character column before the update must read back unchanged after it.
TEST_F(Framework, WideningThePasswordKeepsStoredPasswords)
{
    archive->run({QStringLiteral("ALTER TABLE OPERATORI DROP PAROLACHIAVE"),
                  QStringLiteral("ALTER TABLE OPERATORI ADD PAROLACHIAVE VARCHAR(20)")});
    exec(QStringLiteral("INSERT INTO OPERATORI (NOMINATIVO, PAROLACHIAVE) VALUES ('ROSSI', 'SEGRETA')"));
    exec(QStringLiteral("DELETE FROM AGGIORNAMENTI WHERE NOMEFILE = ?"), {kAggiornamentoParolaChiave});

    // Its answer is not checked; only the stored password matters here.
    aggiorna();
    EXPECT_EQ(value(QStringLiteral("SELECT PAROLACHIAVE FROM OPERATORI WHERE NOMINATIVO = 'ROSSI'")).toString(),
              QStringLiteral("SEGRETA"));
}

// AGGIORNA_DB_CUSTOM must answer no rows both with two NULL inputs and with 1 and NULL.
TEST_F(Framework, CustomUpdatesAnswerNothing)
{
    const QString sql = QStringLiteral("SELECT NOMEFILE FROM AGGIORNA_DB_CUSTOM(?, ?)");
    EXPECT_TRUE(rows(sql, {QVariant(), QVariant()}).isEmpty());
    EXPECT_TRUE(rows(sql, {1, QVariant()}).isEmpty());
}

// One call of SETTA_GENERATORI; the three QVariant fields are its parameters in order, so a
// default QVariant passes NULL.
struct CounterCase {
    const char* label;
    QVariant anno;
    QVariant tipo;
    QVariant valore;
    QStringList expected; // ANNO=INCREMENTALEFATTURE after the call; 2026 starts at 7
};

void PrintTo(const CounterCase& c, std::ostream* os)
{
    *os << c.label;
}

class InvoiceCounter : public Framework, public ::testing::WithParamInterface<CounterCase> {};

// Trace: with 2026 at 7, the call (2026, 1, 3) sets it to 3 and (2027, 1, 5) adds 2027 at 5; kind
// 2 or any NULL parameter leaves "2026=7" and adds no year.
TEST_P(InvoiceCounter, SetsTheNextInvoiceNumberOfTheYear)
{
    const CounterCase& c = GetParam();
    exec(QStringLiteral("INSERT INTO ANNI (ANNO, INCREMENTALEFATTURE) VALUES (2026, 7)"));
    exec(QStringLiteral("EXECUTE PROCEDURE SETTA_GENERATORI (?, ?, ?)"), {c.anno, c.tipo, c.valore});
    EXPECT_EQ(contatori(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InvoiceCounter,
    ::testing::Values(
        CounterCase{"LowersTheCounter", 2026, 1, 3, {QStringLiteral("2026=3")}},
        CounterCase{"RaisesTheCounter", 2026, 1, 12, {QStringLiteral("2026=12")}},
        CounterCase{"AddsAMissingYear", 2027, 1, 5, {QStringLiteral("2026=7"), QStringLiteral("2027=5")}},
        CounterCase{"IgnoresOtherKinds", 2026, 2, 3, {QStringLiteral("2026=7")}},
        CounterCase{"NullYear", QVariant(), 1, 3, {QStringLiteral("2026=7")}},
        CounterCase{"NullKind", 2026, QVariant(), 3, {QStringLiteral("2026=7")}},
        CounterCase{"NullValue", 2026, 1, QVariant(), {QStringLiteral("2026=7")}}),
    [](const auto& info) { return std::string(info.param.label); });

// Stores rows with NULLs in fields that have defaults; CORREGGI_DB must fill those NULLs without
// touching values already set.
TEST_F(Framework, ConsistencyCheckGivesMissingDefaults)
{
    exec(QStringLiteral("INSERT INTO ANNI (ANNO, INCREMENTALEFATTURE) VALUES (2025, NULL)"));
    exec(QStringLiteral(
        "INSERT INTO OPERATORI (NOMINATIVO, ATTIVO, AMMINISTRATORE, GRUPPOARCHIVI, GRUPPOAMMINISTRAZIONE, "
        "GRUPPOSTRUMENTI, GRUPPOFUNZIONI, GRUPPOSTATISTICHE, GRUPPOAZIENDE, GRUPPOAGENDA) "
        "VALUES ('VECCHIO', NULL, 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    exec(QStringLiteral(
        "INSERT INTO AZIENDE (SIGLAUTENTE, FLAG_ATTIVO, FLAG_ESENZIONE_IVA, SOPRALLUOGO_TIPOPERIOD, "
        "SOPRALLUOGO_FREQPERIOD, LAVORATORI_TIPOPERIOD, LAVORATORI_FREQPERIOD) "
        "VALUES ('VECCHIA', NULL, NULL, NULL, NULL, 'MM', NULL)"));

    exec(QStringLiteral("EXECUTE PROCEDURE CORREGGI_DB"));

    // The NULL counter, which read as "2025=" before, becomes 1.
    EXPECT_EQ(contatori(), QStringList{QStringLiteral("2025=1")});
    const QVariantList operatore = rows(QStringLiteral(
        "SELECT ATTIVO, AMMINISTRATORE, GRUPPOARCHIVI, GRUPPOAMMINISTRAZIONE, GRUPPOSTRUMENTI, "
        "GRUPPOFUNZIONI, GRUPPOSTATISTICHE, GRUPPOAZIENDE, GRUPPOAGENDA FROM OPERATORI")).value(0);
    // NULL ATTIVO becomes S, every group becomes N, and the administrator flag S stays; value(0)
    // gives an empty list when no row is found, so a missing row fails the comparison instead of
    // crashing.
    EXPECT_EQ(operatore, (QVariantList{"S", "S", "N", "N", "N", "N", "N", "N", "N"}));
    const QVariantList azienda = rows(QStringLiteral(
        "SELECT FLAG_ATTIVO, FLAG_ESENZIONE_IVA, SOPRALLUOGO_TIPOPERIOD, SOPRALLUOGO_FREQPERIOD, "
        "LAVORATORI_TIPOPERIOD, LAVORATORI_FREQPERIOD FROM AZIENDE")).value(0);
    // NULL flags become S and N, NULL periodicities become AA and 1, and the stored MM is kept
    // while only its NULL frequency becomes 1.
    EXPECT_EQ(azienda, (QVariantList{"S", "N", "AA", 1, "MM", 1}));
}

} // namespace

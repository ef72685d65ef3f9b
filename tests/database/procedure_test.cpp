// The archive's procedures over a small practice: where records are used, deletions everywhere,
// pushes of risks, exams and duties, a worker's risks saved as a duty, and the visits found.
#include "SeededArchiveTest.h"

#include <QDate>

namespace {

// Fixture over the seeded practice. As these tests expect it, company A1 is ACME and B2 is BETA,
// risk 10 is RUMORE and 11 is POLVERI, exam 20 is AUDIOMETRIA and 21 is SPIROMETRIA, duty 30 is
// SALDATORE and 31 is MAGAZZINIERE, worker 50 ROSSI MARIO has visits 60 on 2026-03-01 and 61 on
// 2026-05-02, and worker 51 is BIANCHI ANNA.
class Procedure : public SeededArchiveTest {};

// Forms open every procedure before its parameters are known.
TEST_F(Procedure, NullInputsAnswerNoRows)
{
    // Lists each user selectable procedure (RDB$PROCEDURE_TYPE 1) with its count of input
    // parameters (RDB$PARAMETER_TYPE 0); the inner join leaves out procedures that take no input.
    const QList<QVariantList> selectable = rows(QStringLiteral(
        "SELECT TRIM(P.RDB$PROCEDURE_NAME), COUNT(*) FROM RDB$PROCEDURES P "
        "JOIN RDB$PROCEDURE_PARAMETERS A ON A.RDB$PROCEDURE_NAME = P.RDB$PROCEDURE_NAME "
        "AND A.RDB$PARAMETER_TYPE = 0 "
        "WHERE P.RDB$PROCEDURE_TYPE = 1 AND P.RDB$SYSTEM_FLAG = 0 GROUP BY 1"));
    // A lower bound keeps the loop from passing with nothing to check if the query stops matching.
    EXPECT_GE(selectable.size(), 15);
    for (const QVariantList& p : selectable) {
        QStringList nulls;
        // One NULL per input; a procedure with two inputs, such as AZIENDE_LAVOR_TROVA_ULT_VISITA,
        // gives "SELECT * FROM AZIENDE_LAVOR_TROVA_ULT_VISITA (NULL, NULL)".
        for (int i = 0; i < p[1].toInt(); ++i)
            nulls << QStringLiteral("NULL");
        const QString sql = QStringLiteral("SELECT * FROM %1 (%2)").arg(p[0].toString(), nulls.join(", "));
        // Streaming the statement names the procedure that answered rows.
        EXPECT_TRUE(rows(sql).isEmpty()) << sql.toStdString();
    }

    // MANSIONI_SALVA is executed rather than selected, so it is checked apart: all-NULL input must
    // add no duty.
    const int duties = count(QStringLiteral("MANSIONI"));
    exec(QStringLiteral("EXECUTE PROCEDURE MANSIONI_SALVA (NULL, NULL, NULL)"));
    EXPECT_EQ(count(QStringLiteral("MANSIONI")), duties);
}

// sql also serves as the printed name of the case.
struct InfoCase {
    const char* sql;
    QStringList expected; // DES_TABELLA|DESCRIZIONE, in any order
};

void PrintTo(const InfoCase& c, std::ostream* os)
{
    *os << c.sql;
}

// The seed with AUDIOMETRIA done at ROSSI MARIO's first visit.
class ConEsameVisita : public SeededArchiveTest {
protected:
    // The base seeding runs first; when it fails fatally the insert is skipped, so a failed seed
    // does not also produce an insert error.
    void SetUp() override
    {
        SeededArchiveTest::SetUp();
        if (!HasFatalFailure())
            exec(QStringLiteral("INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME) "
                                "VALUES ('A1', 50, 60, 20)"));
    }
};

// Runs on the fixture with AUDIOMETRIA at visit 60, so exam 20 has a visit use to report.
class Utilizzi : public ConEsameVisita, public ::testing::WithParamInterface<InfoCase> {};

// Each row comes back as its columns joined by '|', as the expected strings show; both lists are
// sorted because row order is not part of the check.
TEST_P(Utilizzi, ListWhereTheRecordIsUsed)
{
    QStringList found = texts(QString::fromLatin1(GetParam().sql));
    QStringList expected = GetParam().expected;
    found.sort();
    expected.sort();
    EXPECT_EQ(found, expected);
}

// RISCHI_INFO(11) answers nothing because POLVERI is used nowhere. ESAMI_INFO(20) lists a visit
// only because of the fixture's insert, and lists Opzioni because the options name that exam. The
// company-scoped procedures drop the company from each description, and B2 and exam 21 match
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Procedure, Utilizzi,
    ::testing::Values(
        InfoCase{"SELECT * FROM RISCHI_INFO (10)",
                 {"Rischi mansioni|SALDATORE", "Rischi mansioni aziendali|ACME - SALDATORE",
                  "Rischi lavoratori|ACME - ROSSI MARIO"}},
        InfoCase{"SELECT * FROM RISCHI_INFO (11)", {}},
        InfoCase{"SELECT * FROM ESAMI_INFO (20)",
                 {"Esami visite|ACME - ROSSI MARIO - 01/03/2026", "Esami rischi|RUMORE",
                  "Esami rischi mansioni|SALDATORE - RUMORE",
                  "Esami rischi mansioni aziendali|ACME - SALDATORE - RUMORE",
                  "Esami rischi lavoratori|ACME - ROSSI MARIO - RUMORE", "Opzioni|Esame dell'audiometria"}},
        InfoCase{"SELECT * FROM MANSIONI_INFO (30)",
                 {"Mansioni aziendali|ACME", "Lavoratori|ACME - ROSSI MARIO",
                  "Visite|ACME - ROSSI MARIO - 01/03/2026"}},
        InfoCase{"SELECT * FROM AZIENDE_MANSIONI_INFO ('A1', 30)",
                 {"Lavoratori|ROSSI MARIO", "Visite|ROSSI MARIO - 01/03/2026"}},
        InfoCase{"SELECT * FROM AZIENDE_MANSIONI_INFO ('B2', 30)", {}},
        InfoCase{"SELECT * FROM AZIENDE_MANS_RISCHI_INFO ('A1', 30, 10)", {"Rischi lavoratori|ROSSI MARIO"}},
        InfoCase{"SELECT * FROM AZIENDE_MANS_RISCHI_ESAMI_INFO ('A1', 30, 10, 20)",
                 {"Esami rischi lavoratori|ROSSI MARIO"}},
        InfoCase{"SELECT * FROM AZIENDE_MANS_RISCHI_ESAMI_INFO ('A1', 30, 10, 21)", {}}));

// One call of a delete procedure and what it must leave behind.
struct EliminaCase {
    const char* label;
    const char* sql;
    QStringList removed;     // DES_TABELLA of each row, in order
    QStringList leftToCount; // queries that must count 0 afterwards
    const char* survivor;    // a query that must still count 1
};

void PrintTo(const EliminaCase& c, std::ostream* os)
{
    *os << c.label;
}

// Uses the fixture with AUDIOMETRIA at visit 60, so deleting exam 20 also has a visit row to
// remove.
class Elimina : public ConEsameVisita, public ::testing::WithParamInterface<EliminaCase> {};

// Each answered row names a table and gives a non-empty description of what was removed there; the
// procedure is selected, so the transaction is committed before counting.
TEST_P(Elimina, RemovesTheRecordAndEveryUseOneRowEach)
{
    const EliminaCase& c = GetParam();
    QStringList tables;
    for (const QVariantList& row : rows(QString::fromLatin1(c.sql))) {
        tables << row.value(0).toString();
        EXPECT_FALSE(row.value(1).toString().isEmpty());
    }
    archive->transaction().commit();
    // The order is checked exactly: the uses of a record come before the record itself. For risk
    // 10, worker exams and worker risks come first and Rischi comes last.
    EXPECT_EQ(tables, c.removed);
    for (const QString& sql : c.leftToCount)
        EXPECT_EQ(value(sql).toInt(), 0) << sql.toStdString();
    // The survivor shows the deletion stops at the uses of the record: deleting risk 10 keeps exam
    // 20, deleting exam 20 keeps the worker's risk 10, and the missing code 99 answers nothing and
    // keeps exam 21.
    EXPECT_EQ(value(QString::fromLatin1(c.survivor)).toInt(), 1);
}

// For the exam case, no options row may still name an audiometry exam once exam 20 is gone.
INSTANTIATE_TEST_SUITE_P(
    Procedure, Elimina,
    ::testing::Values(
        EliminaCase{"Rischio", "SELECT * FROM RISCHI_ELIMINA (10)",
                    {"Esami rischi lavoratori", "Rischi lavoratori", "Esami rischi mansioni aziendali",
                     "Rischi mansioni aziendali", "Esami rischi mansioni", "Rischi mansioni", "Esami rischi",
                     "Rischi"},
                    {"SELECT COUNT(*) FROM RISCHI WHERE CODICE = 10",
                     "SELECT COUNT(*) FROM AZIENDE_LAVORATORI_RISCHI",
                     "SELECT COUNT(*) FROM AZIENDE_LAVOR_RISCHI_ESAMI",
                     "SELECT COUNT(*) FROM AZIENDE_MANSIONI_RISCHI",
                     "SELECT COUNT(*) FROM MANSIONI_RISCHI", "SELECT COUNT(*) FROM RISCHI_ESAMI"},
                    "SELECT COUNT(*) FROM ESAMI WHERE CODICE = 20"},
        EliminaCase{"Esame", "SELECT * FROM ESAMI_ELIMINA (20)",
                    {"Esami visite", "Esami rischi lavoratori", "Esami rischi mansioni aziendali",
                     "Esami rischi mansioni", "Esami rischi", "Opzioni", "Esami"},
                    {"SELECT COUNT(*) FROM ESAMI WHERE CODICE = 20",
                     "SELECT COUNT(*) FROM AZIENDE_LAVOR_VISITE_ESAMI",
                     "SELECT COUNT(*) FROM AZIENDE_LAVOR_RISCHI_ESAMI",
                     "SELECT COUNT(*) FROM AZIENDE_MANSIONI_RISCHI_ESAMI",
                     "SELECT COUNT(*) FROM MANSIONI_RISCHI_ESAMI", "SELECT COUNT(*) FROM RISCHI_ESAMI",
                     "SELECT COUNT(*) FROM VALORIDEFAULT WHERE C_ESAME_AUDIOMETRIA IS NOT NULL"},
                    "SELECT COUNT(*) FROM AZIENDE_LAVORATORI_RISCHI WHERE C_RISCHIO = 10"},
        EliminaCase{"Inesistente", "SELECT * FROM ESAMI_ELIMINA (99)", {}, {},
                    "SELECT COUNT(*) FROM ESAMI WHERE CODICE = 21"}),
    [](const auto& info) { return std::string(info.param.label); });

// Adding a record to the level above answers OK, then something else for a target that has it.
TEST_F(Procedure, AddingToTheLevelAboveAnswersOkThenExisting)
{
    // RISCHI_UPD_MANSIONI(risk, duty) adds risk 10 to duty 31 once. A repeat, and duty 30 that
    // already has the risk, answer something other than OK, and the unknown duty 99 answers no row
    // at all.
    const QStringList added = {"OK|MAGAZZINIERE"};
    EXPECT_EQ(texts(QStringLiteral("SELECT * FROM RISCHI_UPD_MANSIONI (10, 31)")), added);
    EXPECT_NE(texts(QStringLiteral("SELECT ESITO FROM RISCHI_UPD_MANSIONI (10, 31)")).value(0), "OK");
    EXPECT_NE(texts(QStringLiteral("SELECT ESITO FROM RISCHI_UPD_MANSIONI (10, 30)")).value(0), "OK");
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM RISCHI_UPD_MANSIONI (10, 99)")).isEmpty());
    // The duty gets the exams the risk calls for, with their periodicity.
    EXPECT_EQ(texts(QStringLiteral("SELECT C_ESAME, DES_ESAME, TIPOPERIODICITA, FREQUENZAPERIODICITA "
                                   "FROM MANSIONI_RISCHI_ESAMI WHERE C_MANSIONE = 31")),
              QStringList{"20|AUDIOMETRIA|MM|6"});

    // ESAMI_UPD_RISCHI(exam, risk) links exam 21 to risk 10 in the same way; the new link takes
    // AA, the catalogue periodicity of SPIROMETRIA.
    EXPECT_EQ(texts(QStringLiteral("SELECT * FROM ESAMI_UPD_RISCHI (21, 10)")), QStringList{"OK|RUMORE"});
    EXPECT_NE(texts(QStringLiteral("SELECT ESITO FROM ESAMI_UPD_RISCHI (21, 10)")).value(0), "OK");
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM ESAMI_UPD_RISCHI (99, 10)")).isEmpty());
    EXPECT_EQ(texts(QStringLiteral("SELECT DES_ESAME, TIPOPERIODICITA FROM RISCHI_ESAMI WHERE C_ESAME = 21")),
              QStringList{"SPIROMETRIA|AA"});
}

// first and second hold the rows of two identical calls: what the call adds, then what it finds
// already present.
struct PushCase {
    const char* label;
    const char* sql;
    QStringList first;  // ORDINE|who|DES_RISCHIO|DES_ESAME|ESITO of the first run
    QStringList second; // the same of a second run
};

void PrintTo(const PushCase& c, std::ostream* os)
{
    *os << c.label;
}

class Sincronizza : public SeededArchiveTest, public ::testing::WithParamInterface<PushCase> {};

// The second identical call shows that repetition is harmless: each OK becomes ESISTENTE or drops
// out, as the expected lists show.
TEST_P(Sincronizza, AddsWhatTheTargetLacksOneRowPerStep)
{
    const PushCase& c = GetParam();
    const QString sql = QString::fromLatin1(c.sql);
    EXPECT_EQ(texts(sql), c.first);
    EXPECT_EQ(texts(sql), c.second);
}

// ORDINE numbers one call's rows from 1. The B2 cases answer nothing because B2 has no duty 30 and
// worker 51 is not its worker. With 'S', MANSIONI_UPD_AZIENDE also copies exams, and with 'N' it
// stops at the risks. 'beta' and 'B2' both reach BETA, and on a second call the duty row itself is
// no longer listed.
INSTANTIATE_TEST_SUITE_P(
    Procedure, Sincronizza,
    ::testing::Values(
        PushCase{"MansioneAlLavoratore",
                 "SELECT ORDINE, DES_LAVORATORE, DES_RISCHIO, DES_ESAME, ESITO "
                 "FROM AZIENDE_MANSIONI_UPD_LAVORATORI ('A1', 30, 51) ORDER BY ORDINE",
                 {"1|BIANCHI ANNA|RUMORE||OK", "2|BIANCHI ANNA|RUMORE|AUDIOMETRIA|OK"},
                 {"1|BIANCHI ANNA|RUMORE||ESISTENTE", "2|BIANCHI ANNA|RUMORE|AUDIOMETRIA|ESISTENTE"}},
        PushCase{"RischioAlLavoratore",
                 "SELECT ORDINE, DES_LAVORATORE, DES_RISCHIO, DES_ESAME, ESITO "
                 "FROM AZIENDE_MANS_RIS_UPD_LAVORATORI ('A1', 30, 10, 51) ORDER BY ORDINE",
                 {"1|BIANCHI ANNA|RUMORE||OK", "2|BIANCHI ANNA|RUMORE|AUDIOMETRIA|OK"},
                 {"1|BIANCHI ANNA|RUMORE||ESISTENTE", "2|BIANCHI ANNA|RUMORE|AUDIOMETRIA|ESISTENTE"}},
        // The worker lacking the risk gets it first; once it has it only the exam is reported.
        PushCase{"EsameAlLavoratore",
                 "SELECT ORDINE, DES_LAVORATORE, DES_RISCHIO, DES_ESAME, ESITO "
                 "FROM AZIENDE_MANS_RIS_ESAMI_UPD_LAV ('A1', 30, 10, 20, 51) ORDER BY ORDINE",
                 {"1|BIANCHI ANNA|RUMORE||OK", "2|BIANCHI ANNA|RUMORE|AUDIOMETRIA|OK"},
                 {"1|BIANCHI ANNA|RUMORE|AUDIOMETRIA|ESISTENTE"}},
        PushCase{"LavoratoreDiAltraAzienda",
                 "SELECT ORDINE FROM AZIENDE_MANSIONI_UPD_LAVORATORI ('B2', 30, 51)", {}, {}},
        // The company picker gives SIGLAUTENTE; the rows show it too.
        PushCase{"MansioneAllAzienda",
                 "SELECT ORDINE, SIGLAAZIENDA, DES_RISCHIO, DES_ESAME, ESITO "
                 "FROM MANSIONI_UPD_AZIENDE (30, 'beta', 'S') ORDER BY ORDINE",
                 {"1|BETA|||OK", "2|BETA|RUMORE||OK", "3|BETA|RUMORE|AUDIOMETRIA|OK"},
                 {"1|BETA|RUMORE||ESISTENTE", "2|BETA|RUMORE|AUDIOMETRIA|ESISTENTE"}},
        PushCase{"RischioAllaMansioneAziendale",
                 "SELECT ORDINE, DES_MANSIONE, DES_RISCHIO, DES_ESAME, ESITO, INFORMAZIONI "
                 "FROM AZIENDE_MANSIONI_INS_RISCHIO ('A1', 30, 11, 'S') ORDER BY ORDINE",
                 {"1|SALDATORE|POLVERI||OK|Rischio aggiunto"}, {"1|SALDATORE|POLVERI||ESISTENTE|Rischio già presente"}},
        PushCase{"RischioConEsamiAllaMansioneAziendale",
                 "SELECT ORDINE, DES_RISCHIO, DES_ESAME, ESITO FROM AZIENDE_MANSIONI_INS_RISCHIO ('A1', 30, 10, 'S') "
                 "ORDER BY ORDINE",
                 {"1|RUMORE||ESISTENTE", "2|RUMORE|AUDIOMETRIA|ESISTENTE"},
                 {"1|RUMORE||ESISTENTE", "2|RUMORE|AUDIOMETRIA|ESISTENTE"}},
        PushCase{"RischioAMansioneDiAltraAzienda",
                 "SELECT ORDINE FROM AZIENDE_MANSIONI_INS_RISCHIO ('B2', 30, 10, 'S')", {}, {}},
        PushCase{"MansioneAllAziendaSenzaEsami",
                 "SELECT ORDINE, SIGLAAZIENDA, DES_RISCHIO, DES_ESAME, ESITO "
                 "FROM MANSIONI_UPD_AZIENDE (30, 'B2', 'N') ORDER BY ORDINE",
                 {"1|BETA|||OK", "2|BETA|RUMORE||OK"}, {"1|BETA|RUMORE||ESISTENTE"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Without a worker and a duty every worker gets its own duty's risks and exams; only what was added
// is answered, so a company in step answers nothing.
TEST_F(Procedure, PushingEveryDutyToEveryWorkerAnswersOnlyWhatItAdded)
{
    // A NULL worker and duty push each worker's own duty; ACME starts in step, so the first call
    // answers nothing.
    const QString tutti = QStringLiteral("SELECT ORDINE, DES_LAVORATORE, DES_RISCHIO, DES_ESAME, ESITO "
                                         "FROM AZIENDE_MANSIONI_UPD_LAVORATORI ('A1', NULL, NULL) ORDER BY ORDINE");
    EXPECT_TRUE(rows(tutti).isEmpty());
    // Giving BIANCHI ANNA duty 30 puts her out of step, so the next call adds RUMORE and
    // AUDIOMETRIA and the call after it finds nothing to do.
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI SET C_MANSIONE = 30 WHERE CODICE = 51"));
    EXPECT_EQ(texts(tutti), (QStringList{"1|BIANCHI ANNA|RUMORE||OK", "2|BIANCHI ANNA|RUMORE|AUDIOMETRIA|OK"}));
    EXPECT_TRUE(rows(tutti).isEmpty());
    // The duty's own workers only.
    exec(QStringLiteral("DELETE FROM AZIENDE_LAVORATORI_RISCHI"));
    EXPECT_EQ(texts(QStringLiteral("SELECT DISTINCT DES_LAVORATORE FROM AZIENDE_MANSIONI_UPD_LAVORATORI ('A1', 31, NULL)")),
              QStringList{});
    EXPECT_EQ(texts(QStringLiteral("SELECT DISTINCT DES_LAVORATORE FROM AZIENDE_MANSIONI_UPD_LAVORATORI ('A1', 30, NULL)")),
              (QStringList{"BIANCHI ANNA", "ROSSI MARIO"}));
    // The generic duty pushed to a company names itself in every row.
    EXPECT_EQ(texts(QStringLiteral("SELECT DISTINCT DES_MANSIONE FROM MANSIONI_UPD_AZIENDE (30, 'B2', 'S')")),
              QStringList{"SALDATORE"});
}

// A pushed risk brings the company duty's exams, not the catalogue's.
TEST_F(Procedure, PushedRiskTakesOnlyTheDutysExams)
{
    // A catalogue link from RUMORE to SPIROMETRIA is added, yet the push to worker 51 must still
    // bring only exam 20 from A1's duty 30, with FLAG_IMPORTAESAMI N.
    exec(QStringLiteral("INSERT INTO RISCHI_ESAMI (C_RISCHIO, C_ESAME) VALUES (10, 21)"));
    // Only the side effects of the push are checked.
    rows(QStringLiteral("SELECT * FROM AZIENDE_MANSIONI_UPD_LAVORATORI ('A1', 30, 51)"));
    EXPECT_EQ(texts(QStringLiteral("SELECT R.FLAG_IMPORTAESAMI, E.C_ESAME, E.TIPOPERIODICITA, E.DES_LAVORATORE "
                                   "FROM AZIENDE_LAVORATORI_RISCHI R JOIN AZIENDE_LAVOR_RISCHI_ESAMI E "
                                   "ON E.SIGLAAZIENDA = R.SIGLAAZIENDA AND E.C_LAVORATORE = R.C_LAVORATORE "
                                   "AND E.C_RISCHIO = R.C_RISCHIO WHERE R.C_LAVORATORE = 51")),
              QStringList{"N|20|AA|BIANCHI ANNA"});
}

TEST_F(Procedure, WorkersRisksAreSavedAsANewDutyOfTheCompany)
{
    // A 54-character name, saved as a new A1 duty built from worker 50's risks.
    const QString name = QStringLiteral("addetto alla manutenzione straordinaria degli impianti");
    exec(QStringLiteral("EXECUTE PROCEDURE MANSIONI_SALVA ('A1', 50, ?)"), {name});

    // Trace: left(50) keeps "addetto alla manutenzione straordinaria degli impi", which is then
    // upper-cased; trimmed() changes nothing here.
    const QString stored = name.left(50).toUpper().trimmed();
    const QVariant code = value(QStringLiteral("SELECT CODICE FROM MANSIONI WHERE DESCRIZIONE = ?"), {stored});
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(texts(QStringLiteral("SELECT DES_MANSIONE FROM AZIENDE_MANSIONI WHERE SIGLAAZIENDA = 'A1' "
                                   "AND C_MANSIONE = ?"), {code}),
              QStringList{stored});
    // The company duty takes risk 10 with exam 20 at MM 6, and the generic duty gets the same
    // pair.
    EXPECT_EQ(texts(QStringLiteral("SELECT C_RISCHIO, C_ESAME, DES_MANSIONE, TIPOPERIODICITA, FREQUENZAPERIODICITA "
                                   "FROM AZIENDE_MANSIONI_RISCHI_ESAMI WHERE C_MANSIONE = ?"), {code}),
              QStringList{QStringLiteral("10|20|%1|MM|6").arg(stored)});
    EXPECT_EQ(texts(QStringLiteral("SELECT C_RISCHIO, C_ESAME FROM MANSIONI_RISCHI_ESAMI WHERE C_MANSIONE = ?"),
                    {code}),
              QStringList{"10|20"});

    // Nothing is saved without a name or for a worker without risks.
    const int duties = count(QStringLiteral("MANSIONI"));
    // Neither call adds a duty: a blank name is refused, and BIANCHI ANNA has no risks in the
    // seed.
    exec(QStringLiteral("EXECUTE PROCEDURE MANSIONI_SALVA ('A1', 50, '  ')"));
    exec(QStringLiteral("EXECUTE PROCEDURE MANSIONI_SALVA ('A1', 51, 'VUOTA')"));
    EXPECT_EQ(count(QStringLiteral("MANSIONI")), duties);
}

TEST_F(Procedure, LastVisitOfEachWorker)
{
    // One row per worker: name, date of the last visit, that visit's code and the worker's code.
    // BIANCHI ANNA has no visit, so she gets an empty date and 0. A NULL worker means every worker
    // of the company.
    EXPECT_EQ(texts(QStringLiteral("SELECT * FROM AZIENDE_LAVOR_TROVA_ULT_VISITA ('A1', NULL)")),
              (QStringList{"BIANCHI ANNA||0|51", "ROSSI MARIO|2026-05-02|61|50"}));
    EXPECT_EQ(texts(QStringLiteral("SELECT * FROM AZIENDE_LAVOR_TROVA_ULT_VISITA ('A1', 50)")),
              QStringList{"ROSSI MARIO|2026-05-02|61|50"});
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM AZIENDE_LAVOR_TROVA_ULT_VISITA ('B2', NULL)")).isEmpty());
}

TEST_F(Procedure, VisitsOfAPeriod)
{
    // Both ends of the period count: 1 March to 2 May returns the visits on exactly those days,
    // and a period ending 31 March keeps only visit 60.
    const QString sql = QStringLiteral("SELECT * FROM AZIENDE_LAVOR_TROVA_VISITE ('A1', NULL, ?, ?)");
    EXPECT_EQ(texts(sql, {QDate(2026, 3, 1), QDate(2026, 5, 2)}),
              (QStringList{"ROSSI MARIO|2026-03-01|60|50", "ROSSI MARIO|2026-05-02|61|50"}));
    EXPECT_EQ(texts(sql, {QDate(2026, 1, 1), QDate(2026, 3, 31)}), QStringList{"ROSSI MARIO|2026-03-01|60|50"});
    EXPECT_TRUE(texts(sql, {QDate(2027, 1, 1), QDate(2027, 12, 31)}).isEmpty());
    // BIANCHI ANNA has no visits at all.
    EXPECT_TRUE(texts(QStringLiteral("SELECT * FROM AZIENDE_LAVOR_TROVA_VISITE ('A1', 51, ?, ?)"),
                      {QDate(2026, 1, 1), QDate(2026, 12, 31)})
                    .isEmpty());
}

// Where a worker stands with an exam on a day: ROSSI's RUMORE calls for AUDIOMETRIA every six
// months, done at visit 60 on 1 March and then never again.
TEST_F(Procedure, ExamDueDatesFollowTheLastTimeTheExamWasDone)
{
    // The inserted row gets the exam and worker names, the date of visit 60 and outcome N filled
    // in.
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME) "
                        "VALUES ('A1', 50, 60, 20)"));
    EXPECT_EQ(texts(QStringLiteral("SELECT DES_ESAME, DES_LAVORATORE, DATA, ESITO FROM AZIENDE_LAVOR_VISITE_ESAMI")),
              QStringList{"AUDIOMETRIA|ROSSI MARIO|2026-03-01|N"});
    // The two parameters are the exam and the day of the check.
    const QString sql = QStringLiteral("SELECT * FROM AZIENDE_LAVOR_VIS_ES_CTL_PARAM ('A1', 50, ?, ?, NULL)");
    // Trace: done on 1 March and due every 6 months, the exam falls due on 1 September. On 15
    // October that is 228 days since the exam and 44 past the due date; on 1 April it is 31 days
    // since and 0 late.
    EXPECT_EQ(texts(sql, {20, QDate(2026, 10, 15)}),
              QStringList{"MM|6|2026-03-01|228|44|2026-09-01|Esame scaduto il 01/09/2026"});
    EXPECT_EQ(texts(sql, {20, QDate(2026, 4, 1)}),
              QStringList{"MM|6|2026-03-01|31|0|2026-09-01|Esame in regola fino al 01/09/2026"});
    // SPIROMETRIA is no risk's: the catalogue's periodicity, never done.
    EXPECT_EQ(texts(sql, {21, QDate(2026, 4, 1)}), QStringList{"AA|1|||||Esame mai eseguito"});

    // The needed exams are the worker's risks' ones; adding them twice adds nothing more.
    EXPECT_EQ(texts(QStringLiteral("SELECT C_ESAME, DES_ESAME, ULTIMAVISITA FROM AZIENDE_LAV_VISITE_TROVA_ESAMI ('A1', 50)")),
              QStringList{"20|AUDIOMETRIA|2026-03-01"});
    // Runs twice to show that exam 20 is added to visit 61 only once; CREA_ESAME then adds exam 21
    // alone, and both take visit 61's date.
    for (int i = 0; i < 2; ++i)
        exec(QStringLiteral("EXECUTE PROCEDURE AZIENDE_LAV_VISITE_CREA_ESAMI ('A1', 50, 61)"));
    exec(QStringLiteral("EXECUTE PROCEDURE AZIENDE_LAV_VISITE_CREA_ESAME ('A1', 50, 61, 21)"));
    EXPECT_EQ(texts(QStringLiteral("SELECT C_ESAME, DATA FROM AZIENDE_LAVOR_VISITE_ESAMI WHERE C_VISITA = 61 ORDER BY 1")),
              (QStringList{"20|2026-05-02", "21|2026-05-02"}));
    // With an exam code, DEL_ESAMI removes only that exam; with NULL it empties the visit.
    exec(QStringLiteral("EXECUTE PROCEDURE AZIENDE_LAV_VISITE_DEL_ESAMI ('A1', 50, 61, 21)"));
    EXPECT_EQ(count(QStringLiteral("AZIENDE_LAVOR_VISITE_ESAMI WHERE C_VISITA = 61")), 1);
    exec(QStringLiteral("EXECUTE PROCEDURE AZIENDE_LAV_VISITE_DEL_ESAMI ('A1', 50, 61, NULL)"));
    EXPECT_EQ(count(QStringLiteral("AZIENDE_LAVOR_VISITE_ESAMI WHERE C_VISITA = 61")), 0);
    // An unknown visit takes nothing.
    exec(QStringLiteral("EXECUTE PROCEDURE AZIENDE_LAV_VISITE_CREA_ESAMI ('A1', 50, 999)"));
    // The one row left is exam 20 at visit 60, inserted at the start of the test.
    EXPECT_EQ(count(QStringLiteral("AZIENDE_LAVOR_VISITE_ESAMI")), 1);
}

// The stored visit type text follows the type, the reason and who asked, in the visits form's
// words, whatever the writer put there.
TEST_F(Procedure, TheVisitTypeTextFollowsTheTypeAndTheReason)
{
    // P gives preventiva whatever the reason, and E gives periodica. For A, the text comes from
    // the reason, and DES_RICHIESTA is appended as given, so " DEL DATORE" yields "su richiesta
    // DEL DATORE" and "SERT" runs straight on. A NULL type gives "-".
    const struct {
        QVariant tipo;
        QVariant motivo;
        QVariant richiesta;
        const char* atteso;
    } casi[] = {
        {"P", "C", QVariant(), "preventiva"},
        {"P", "S", "DATORE", "preventiva"},
        {"E", "V", QVariant(), "periodica"},
        {"A", "C", QVariant(), "per cambio mansione"},
        {"A", "I", QVariant(), "per idoneità a mansione specifica"},
        {"A", "S", " DEL DATORE", "su richiesta DEL DATORE"},
        {"A", "D", "SERT", "per assenza di sostanze stupefacenti e psicotropeSERT"},
        {"A", "A", QVariant(), "per assenza per malattia superiore a 60 gg"},
        {"A", "V", QVariant(), "per pre-assuntiva"},
        {QVariant(), "S", QVariant(), "-"},
    };
    // A new visit with the defaults, as the form saves one whose type was never clicked.
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE) VALUES ('A1', 62, 51)"));
    // Flags left to their defaults read as periodica.
    EXPECT_EQ(value(QStringLiteral("SELECT DES_TIPOVISITA FROM AZIENDE_LAVORATORI_VISITE WHERE CODICE = 62")).toString(),
              QStringLiteral("periodica"));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.atteso);
        // The same update writes 'ALTRO' into DES_TIPOVISITA, so the expected text shows the
        // stored value is recomputed over what the writer put.
        exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET FLAG_PREVENTIVA = ?, FLAG_MOTIVAZIONE = ?, DES_RICHIESTA = ?, "
                            "DES_TIPOVISITA = 'ALTRO' WHERE CODICE = 62"),
             {c.tipo, c.motivo, c.richiesta});
        EXPECT_EQ(value(QStringLiteral("SELECT DES_TIPOVISITA FROM AZIENDE_LAVORATORI_VISITE WHERE CODICE = 62")).toString(),
                  QString::fromUtf8(c.atteso));
    }
}

// A visit's lists take the catalogue's texts, follow the visit to another worker and go with it.
TEST_F(Procedure, VisitDetailsFollowTheirVisit)
{
    // Catalogue limitation 80 has a short and an extended text, and the visit's row must copy
    // both.
    exec(QStringLiteral("INSERT INTO VISITE_LIMITAZIONI (CODICE, DESCRIZIONE, DESCRIZIONE_ESTESA) VALUES (80, 'NO CARICHI', 'ESTESA')"));
    exec(QStringLiteral("INSERT INTO AZIENDE_LAV_VISITE_LIMITAZIONI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_LIMITAZIONE) "
                        "VALUES ('A1', 50, 60, 80)"));
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME) "
                        "VALUES ('A1', 50, 60, 20)"));
    EXPECT_EQ(texts(QStringLiteral("SELECT DES_LIMITAZIONE, DES_LIMITAZIONE_ESTESA FROM AZIENDE_LAV_VISITE_LIMITAZIONI")),
              QStringList{"NO CARICHI|ESTESA"});
    // Moving visit 60 to worker 51 carries its limitation along and refreshes the stored worker
    // name; the department reads empty.
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET C_LAVORATORE = 51 WHERE CODICE = 60"));
    EXPECT_EQ(texts(QStringLiteral("SELECT C_LAVORATORE FROM AZIENDE_LAV_VISITE_LIMITAZIONI")), QStringList{"51"});
    EXPECT_EQ(texts(QStringLiteral("SELECT DES_LAVORATORE, DES_REPARTO FROM AZIENDE_LAVORATORI_VISITE WHERE CODICE = 60")),
              QStringList{"BIANCHI ANNA|"});
    // Deleting the visit removes both its limitations and its exams.
    exec(QStringLiteral("DELETE FROM AZIENDE_LAVORATORI_VISITE WHERE CODICE = 60"));
    EXPECT_EQ(count(QStringLiteral("AZIENDE_LAV_VISITE_LIMITAZIONI")), 0);
    EXPECT_EQ(count(QStringLiteral("AZIENDE_LAVOR_VISITE_ESAMI")), 0);
}

} // namespace

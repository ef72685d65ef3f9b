// Catalogues, duties, workers and visits: codes from the generators, defaults of new rows, texts
// copied by the triggers, the risk's exams imported into a worker, and used rows that cannot go.
#include "SeededArchiveTest.h"

#include <QDate>

namespace {

// These tests all run on the seeded archive, each test on a fresh copy.
class Anagrafiche : public SeededArchiveTest {};

// Each catalogue gets a row with only a description. The trigger gives it a code, and GEN_ID with
// step 0 reads the generator's current value without advancing it. A difference of 0 means the row
// took the last generated code. This relies on each generator being named GEN_ plus its table.
TEST_F(Anagrafiche, CataloguesTakeTheirCodeFromTheirGenerator)
{
    const char* const catalogues[] = {
        "COMUNI", "CONDIZIONI_PAGAMENTO", "CODICI_IVA", "REPARTI", "MANSIONI", "DESCRIZIONI",
        "ATTIVITA", "VISITE_PRESCRIZIONI", "VISITE_LIMITAZIONI", "MALATTIE", "RISCHI", "DPI",
        "ESAMI_SPECIALISTICI", "SOSTANZE_CHIMICHE", "ESAMI", "VACCINI",
    };
    for (const char* table : catalogues) {
        const QString name = QString::fromLatin1(table);
        // exec commits each insert before it is read back.
        exec(QStringLiteral("INSERT INTO %1 (DESCRIZIONE) VALUES ('NUOVA')").arg(name));
        EXPECT_EQ(value(QStringLiteral("SELECT CODICE - GEN_ID(GEN_%1, 0) FROM %1 WHERE DESCRIZIONE = 'NUOVA'")
                            .arg(name)),
                  0)
            << table;
    }
}

TEST_F(Anagrafiche, WorkersFoldersAndVisitsTakeTheirCodeFromTheirGenerator)
{
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, COGNOME) VALUES ('A1', 'NERI')"));
    const QVariant worker = value(QStringLiteral("SELECT CODICE FROM AZIENDE_LAVORATORI WHERE COGNOME = 'NERI'"));
    // RDB$DATABASE has one row, so the generator's value comes back as a single value.
    EXPECT_EQ(worker, value(QStringLiteral("SELECT GEN_ID(GEN_AZIENDE_LAVORATORI, 0) FROM RDB$DATABASE")));

    // The folder and the visit are tied to the worker just created, passed as a parameter.
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVORATORI_CARTELLE (SIGLAAZIENDA, C_LAVORATORE) VALUES ('A1', ?)"),
         {worker});
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, C_LAVORATORE) VALUES ('A1', ?)"),
         {worker});
    // The generators for folders and visits are spelled out because their names do not all follow
    // the table's name. The visit query filters by worker because the seed already holds visits 60
    // and 61.
    EXPECT_EQ(value(QStringLiteral("SELECT CODICE - GEN_ID(GEN_AZIENDE_LAVORATORI_CART, 0) "
                                   "FROM AZIENDE_LAVORATORI_CARTELLE")),
              0);
    EXPECT_EQ(value(QStringLiteral("SELECT CODICE - GEN_ID(GEN_AZIENDE_LAVORATORI_VISITE, 0) "
                                   "FROM AZIENDE_LAVORATORI_VISITE WHERE C_LAVORATORE = ?"), {worker}),
              0);
}

TEST_F(Anagrafiche, InspectionsAndFindingsTakeTheirCodeFromTheirGenerator)
{
    // BETA has no inspection in the seed, so its company code alone finds the new row.
    exec(QStringLiteral("INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO) VALUES ('B2', 2026)"));
    const QVariant inspection = value(QStringLiteral("SELECT CODICE FROM AZIENDE_SOPRALLUOGHI WHERE SIGLAAZIENDA = 'B2'"));
    EXPECT_EQ(inspection, value(QStringLiteral("SELECT GEN_ID(GEN_AZIENDE_SOPRALLUOGHI, 0) FROM RDB$DATABASE")));

    // The finding refers to the new inspection and to description 90, so its code comes from its
    // own generator.
    exec(QStringLiteral("INSERT INTO AZIENDE_SOPRALLUOGHI_DETT (SIGLAAZIENDA, ANNO, C_SOPRALLUOGO, C_DESCRIZIONE) "
                        "VALUES ('B2', 2026, ?, 90)"),
         {inspection});
    EXPECT_EQ(value(QStringLiteral("SELECT CODICE - GEN_ID(GEN_AZIENDE_SOPRALLUOGHI_DETT, 0) "
                                   "FROM AZIENDE_SOPRALLUOGHI_DETT")),
              0);
}

// One new-row check: a statement run and committed, then the rows a select must return.
struct RowCase {
    const char* label;
    const char* statement; // run first
    const char* select;
    QStringList expected; // the rows of select, values joined by "|"
};

// Gives test output the case label instead of a byte dump of the struct.
void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.label;
}

class NuoveRighe : public SeededArchiveTest, public ::testing::WithParamInterface<RowCase> {};

// texts turns a null into an empty text. An expected "||" therefore means two null or empty values
// in a row.
TEST_P(NuoveRighe, GetTheirDefaultsAndCopiedTexts)
{
    const RowCase& c = GetParam();
    exec(QString::fromLatin1(c.statement));
    EXPECT_EQ(texts(QString::fromLatin1(c.select)), c.expected);
}

// Each label becomes the test name. The date checks compare DATA with CURRENT_DATE in SQL, so they
// yield true on any day. In the copied-worker case, BETA has no duty or department code, so
// C_MANSIONE stays empty while the sent texts are kept. An inspection inserted without a year gets
// ANNO 0.
INSTANTIATE_TEST_SUITE_P(
    Anagrafiche, NuoveRighe,
    ::testing::Values(
        // Defaults of new rows, the same the forms and the quick insert set.
        RowCase{"CondizionePagamento", "INSERT INTO CONDIZIONI_PAGAMENTO (DESCRIZIONE) VALUES ('RIMESSA')",
                "SELECT GG_RATA1, PERC_RATA1, FINEMESE_RATA1, GG_RATA4, PERC_RATA4, FINEMESE_RATA4 "
                "FROM CONDIZIONI_PAGAMENTO",
                {"0|100|N|0|0|N"}},
        RowCase{"CodiceIva", "INSERT INTO CODICI_IVA (DESCRIZIONE) VALUES ('ESENTE')",
                "SELECT VALORE FROM CODICI_IVA WHERE DESCRIZIONE = 'ESENTE'", {"0"}},
        RowCase{"Esame", "INSERT INTO ESAMI (CODICE, DESCRIZIONE) VALUES (22, 'ECG')",
                "SELECT TIPOPERIODICITA, FREQUENZAPERIODICITA, FLAG_NASCONDI_RELAZIONE FROM ESAMI "
                "WHERE CODICE = 22",
                {"AA|1|N"}},
        RowCase{"Vaccino", "INSERT INTO VACCINI (DESCRIZIONE) VALUES ('TETANO')",
                "SELECT TIPOPERIODICITA, FREQUENZAPERIODICITA FROM VACCINI", {"AA|1"}},
        RowCase{"Visita", "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, C_LAVORATORE) VALUES ('A1', 51)",
                "SELECT DATA = CURRENT_DATE, FLAG_PREVENTIVA, FLAG_MOTIVAZIONE, FLAG_PERIODICA, FLAG_ALLEGATO8AB, "
                "FLAG_ALLEGATO8AB_POSITIVO, FLAG_ALCOOL, FLAG_CONTEGGIA_RELAZIONE "
                "FROM AZIENDE_LAVORATORI_VISITE WHERE C_LAVORATORE = 51",
                {"true|E|S|N|N|N|N|S"}},
        RowCase{"Cartella",
                "INSERT INTO AZIENDE_LAVORATORI_CARTELLE (SIGLAAZIENDA, C_LAVORATORE) VALUES ('A1', 51)",
                "SELECT DATA = CURRENT_DATE, FLAG_MOTIVAZIONE FROM AZIENDE_LAVORATORI_CARTELLE", {"true|P"}},
        // Texts copied by the triggers.
        RowCase{"Lavoratore",
                "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, C_MANSIONE, C_REPARTO) "
                "VALUES ('A1', 52, 'VERDI', 'LUCA', 30, 40)",
                "SELECT NOMINATIVO, DES_MANSIONE, DES_REPARTO, SESSO, FLAG_ATTIVO, VISITA_TIPOPERIOD, "
                "VISITA_FREQPERIOD FROM AZIENDE_LAVORATORI WHERE CODICE = 52",
                {"VERDI LUCA|SALDATORE|OFFICINA|M|S|AA|1"}},
        RowCase{"LavoratoreRinominato", "UPDATE AZIENDE_LAVORATORI SET NOME = 'ANNA MARIA' WHERE CODICE = 51",
                "SELECT NOMINATIVO FROM AZIENDE_LAVORATORI WHERE CODICE = 51", {"BIANCHI ANNA MARIA"}},
        // A worker copied from another company keeps the texts of a duty and department it has no code of.
        RowCase{"LavoratoreCopiato",
                "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOMINATIVO, DES_MANSIONE, "
                "DES_REPARTO) VALUES ('B2', 53, 'GIALLI', 'GIALLI', 'SALDATORE', 'OFFICINA')",
                "SELECT NOMINATIVO, C_MANSIONE, DES_MANSIONE, DES_REPARTO FROM AZIENDE_LAVORATORI WHERE CODICE = 53",
                {"GIALLI||SALDATORE|OFFICINA"}},
        RowCase{"RepartoAziendale", "INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES ('B2', 40)",
                "SELECT DES_REPARTO FROM AZIENDE_REPARTI WHERE SIGLAAZIENDA = 'B2'", {"OFFICINA"}},
        RowCase{"EsameDelRischio", "INSERT INTO RISCHI_ESAMI (C_RISCHIO, C_ESAME) VALUES (11, 21)",
                "SELECT DES_RISCHIO, DES_ESAME FROM RISCHI_ESAMI WHERE C_RISCHIO = 11", {"POLVERI|SPIROMETRIA"}},
        RowCase{"RischioDellaMansioneAziendale",
                "INSERT INTO AZIENDE_MANSIONI_RISCHI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO) VALUES ('A1', 30, 11)",
                "SELECT DES_MANSIONE, DES_RISCHIO FROM AZIENDE_MANSIONI_RISCHI WHERE C_RISCHIO = 11",
                {"SALDATORE|POLVERI"}},
        RowCase{"Sopralluogo", "INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, CODICE) VALUES ('B2', 92)",
                "SELECT ANNO, DATA = CURRENT_DATE FROM AZIENDE_SOPRALLUOGHI WHERE CODICE = 92", {"0|true"}},
        // A finding takes both texts of its description; a long text of its own is kept.
        RowCase{"RilievoDelSopralluogo",
                "INSERT INTO AZIENDE_SOPRALLUOGHI_DETT (SIGLAAZIENDA, ANNO, C_SOPRALLUOGO, C_DESCRIZIONE) "
                "VALUES ('A1', 2026, 91, 90)",
                "SELECT DES_DESCRIZIONE, DES_DESCRIZIONE_ESTESA FROM AZIENDE_SOPRALLUOGHI_DETT",
                {"PERICOLO|SCALE SENZA PARAPETTO"}},
        RowCase{"RilievoConTestoProprio",
                "INSERT INTO AZIENDE_SOPRALLUOGHI_DETT (SIGLAAZIENDA, ANNO, C_SOPRALLUOGO, C_DESCRIZIONE, "
                "DES_DESCRIZIONE_ESTESA) VALUES ('A1', 2026, 91, 90, 'SCALA DEL MAGAZZINO')",
                "SELECT DES_DESCRIZIONE, DES_DESCRIZIONE_ESTESA FROM AZIENDE_SOPRALLUOGHI_DETT",
                {"PERICOLO|SCALA DEL MAGAZZINO"}},
        RowCase{"VisitaDelLavoratore",
                "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, C_MANSIONE) "
                "VALUES ('A1', 62, 50, 30)",
                "SELECT DES_LAVORATORE, DES_MANSIONE, C_REPARTO, DES_REPARTO FROM AZIENDE_LAVORATORI_VISITE "
                "WHERE CODICE = 62",
                {"ROSSI MARIO|SALDATORE|40|OFFICINA"}}),
    [](const auto& info) { return std::string(info.param.label); });

// A visit moved to another worker takes the new worker's department, whatever department the
// writer sends back with it (the old one, as a form that read the row does); its own department
// changed alone stays.
TEST_F(Anagrafiche, AVisitsDepartmentFollowsItsWorker)
{
    // A second department 41 (UFFICIO) is added, BIANCHI (51) is moved into it, and worker 53 is
    // created with no department.
    archive->run(QStringList{
        "INSERT INTO REPARTI (CODICE, DESCRIZIONE) VALUES (41, 'UFFICIO')",
        "INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES ('A1', 41)",
        "UPDATE AZIENDE_LAVORATORI SET C_REPARTO = 41 WHERE CODICE = 51",
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME) VALUES ('A1', 53, 'NERI')",
    });
    // Steps applied in order to the same visit 61, which the seed created for ROSSI with no
    // department. Each expectation is DES_LAVORATORE|C_REPARTO|DES_REPARTO after that step.
    const struct {
        const char* passo;
        const char* sql;
        const char* atteso;
    } passi[] = {
        {"moved to another worker", "UPDATE AZIENDE_LAVORATORI_VISITE SET C_LAVORATORE = 51 WHERE CODICE = 61",
         "BIANCHI ANNA|41|UFFICIO"},
        {"moved back with the department it had",
         "UPDATE AZIENDE_LAVORATORI_VISITE SET C_LAVORATORE = 50, C_REPARTO = 41, DES_REPARTO = 'UFFICIO' "
         "WHERE CODICE = 61",
         "ROSSI MARIO|40|OFFICINA"},
        {"its department changed alone", "UPDATE AZIENDE_LAVORATORI_VISITE SET C_REPARTO = 41 WHERE CODICE = 61",
         "ROSSI MARIO|41|UFFICIO"},
        {"another change keeps it", "UPDATE AZIENDE_LAVORATORI_VISITE SET NOTEBREVI = 'X' WHERE CODICE = 61",
         "ROSSI MARIO|41|UFFICIO"},
        {"moved to a worker of no department", "UPDATE AZIENDE_LAVORATORI_VISITE SET C_LAVORATORE = 53 WHERE CODICE = 61",
         "NERI||"},
    };
    // The trace names the failing step. Later steps depend on the state the earlier ones leave.
    for (const auto& p : passi) {
        SCOPED_TRACE(p.passo);
        // In the second step the statement sends back 41 and UFFICIO, yet the expected result is
        // ROSSI's 40 and OFFICINA. A change of worker outweighs the department written with it.
        exec(QString::fromLatin1(p.sql));
        EXPECT_EQ(texts(QStringLiteral("SELECT DES_LAVORATORE, C_REPARTO, DES_REPARTO FROM AZIENDE_LAVORATORI_VISITE "
                                       "WHERE CODICE = 61")),
                  QStringList{QString::fromLatin1(p.atteso)});
    }
}

TEST_F(Anagrafiche, WorkersVaccineCopiesTheNames)
{
    // The visit test below is independent of this one: each test starts from the seed, so code 70
    // is free here.
    exec(QStringLiteral("INSERT INTO VACCINI (CODICE, DESCRIZIONE) VALUES (70, 'TETANO')"));
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVOR_VACCINI (SIGLAAZIENDA, C_LAVORATORE, C_VACCINO) "
                        "VALUES ('A1', 50, 70)"));
    // The worker's name and the vaccine's description are copied into the row, with periodicity
    // type AA.
    EXPECT_EQ(texts(QStringLiteral("SELECT DES_LAVORATORE, DES_VACCINO, TIPOPERIODICITA FROM AZIENDE_LAVOR_VACCINI")),
              QStringList{"ROSSI MARIO|TETANO|AA"});
}

// The seed inserted ROSSI's risk without FLAG_IMPORTAESAMI, and exam 20 came along with RUMORE's
// periodicity, MM and 6.
TEST_F(Anagrafiche, NewRiskImportsTheCatalogueExamsOnlyWhenAsked)
{
    // The seed's worker risk was added with the default "S".
    EXPECT_EQ(texts(QStringLiteral("SELECT C_ESAME, DES_LAVORATORE, DES_RISCHIO, DES_ESAME, TIPOPERIODICITA, "
                                   "FREQUENZAPERIODICITA FROM AZIENDE_LAVOR_RISCHI_ESAMI WHERE C_LAVORATORE = 50")),
              QStringList{"20|ROSSI MARIO|RUMORE|AUDIOMETRIA|MM|6"});

    // With 'N', BIANCHI gets none of RUMORE's exams, even though the catalogue links exam 20 to
    // it.
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVORATORI_RISCHI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, "
                        "FLAG_IMPORTAESAMI) VALUES ('A1', 51, 10, 'N')"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AZIENDE_LAVOR_RISCHI_ESAMI WHERE C_LAVORATORE = 51")), 0);
}

// One deletion that must be refused because the row is still referenced.
struct UsedCase {
    const char* label;
    const char* del;
};

void PrintTo(const UsedCase& c, std::ostream* os)
{
    *os << c.label;
}

// Each case gets the seeded archive plus the extra references made in the test body.
class Utilizzato : public SeededArchiveTest, public ::testing::WithParamInterface<UsedCase> {};

// The program answers a foreign-key error with its "utilizzato" message.
TEST_P(Utilizzato, RowCannotBeDeleted)
{
    // References the seed lacks: ACME points at comune 80, activity 82's payment terms and
    // activity 81. The defaults row (code 1 from the seed) points at VAT code 83. BIANCHI gets
    // vaccine 84, and inspection 91 gets a finding on description 90.
    archive->run(QStringList{
        "INSERT INTO COMUNI (CODICE, DESCRIZIONE) VALUES (80, 'MILANO')",
        "INSERT INTO ATTIVITA (CODICE, DESCRIZIONE) VALUES (81, 'EDILIZIA')",
        "INSERT INTO CONDIZIONI_PAGAMENTO (CODICE, DESCRIZIONE) VALUES (82, 'RIMESSA')",
        "INSERT INTO CODICI_IVA (CODICE, DESCRIZIONE) VALUES (83, '22%')",
        "INSERT INTO VACCINI (CODICE, DESCRIZIONE) VALUES (84, 'TETANO')",
        "UPDATE AZIENDE SET C_COMUNE = 80, C_ATTIVITA = 81, C_CONDIZIONE_PAGAMENTO = 82 WHERE SIGLA = 'A1'",
        "UPDATE VALORIDEFAULT SET C_CODICE_IVA = 83",
        "INSERT INTO AZIENDE_LAVOR_VACCINI (SIGLAAZIENDA, C_LAVORATORE, C_VACCINO) VALUES ('A1', 51, 84)",
        "INSERT INTO AZIENDE_SOPRALLUOGHI_DETT (SIGLAAZIENDA, ANNO, C_SOPRALLUOGO, C_DESCRIZIONE) "
        "VALUES ('A1', 2026, 91, 90)",
    });
    // A deletion that succeeds fails the test. Any database error must be a foreign-key error,
    // since that is the one the program maps to its "utilizzato" message.
    try {
        exec(QString::fromLatin1(GetParam().del));
        FAIL() << "deleted";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isForeignKey()) << e.what();
    }
}

// Exam 20, risk 10, duty 30 and department 40 are referenced by the seed's links and by ROSSI.
// ACME's duty 30 is still used by ROSSI. ROSSI has two visits, and ACME holds all of the above.
INSTANTIATE_TEST_SUITE_P(
    Anagrafiche, Utilizzato,
    ::testing::Values(UsedCase{"Comune", "DELETE FROM COMUNI WHERE CODICE = 80"},
                      UsedCase{"Attivita", "DELETE FROM ATTIVITA WHERE CODICE = 81"},
                      UsedCase{"CondizionePagamento", "DELETE FROM CONDIZIONI_PAGAMENTO WHERE CODICE = 82"},
                      UsedCase{"CodiceIva", "DELETE FROM CODICI_IVA WHERE CODICE = 83"},
                      UsedCase{"Esame", "DELETE FROM ESAMI WHERE CODICE = 20"},
                      UsedCase{"Vaccino", "DELETE FROM VACCINI WHERE CODICE = 84"},
                      UsedCase{"Rischio", "DELETE FROM RISCHI WHERE CODICE = 10"},
                      UsedCase{"Mansione", "DELETE FROM MANSIONI WHERE CODICE = 30"},
                      UsedCase{"Reparto", "DELETE FROM REPARTI WHERE CODICE = 40"},
                      UsedCase{"Descrizione", "DELETE FROM DESCRIZIONI WHERE CODICE = 90"},
                      UsedCase{"MansioneAziendale", "DELETE FROM AZIENDE_MANSIONI WHERE C_MANSIONE = 30"},
                      UsedCase{"LavoratoreVisitato", "DELETE FROM AZIENDE_LAVORATORI WHERE CODICE = 50"},
                      UsedCase{"Azienda", "DELETE FROM AZIENDE WHERE SIGLA = 'A1'"}),
    [](const auto& info) { return std::string(info.param.label); });

// A finding whose long text the user cleared stays without it; the findings follow their
// inspection into another year and go with it.
TEST_F(Anagrafiche, FindingsFollowTheirInspection)
{
    // The finding gets its long text from description 90 on insert, has it cleared to NULL, and
    // then its inspection is moved to 2025.
    archive->run(QStringList{
        "INSERT INTO AZIENDE_SOPRALLUOGHI_DETT (SIGLAAZIENDA, ANNO, C_SOPRALLUOGO, CODICE, C_DESCRIZIONE) "
        "VALUES ('A1', 2026, 91, 1, 90)",
        "UPDATE AZIENDE_SOPRALLUOGHI_DETT SET DES_DESCRIZIONE_ESTESA = NULL",
        "UPDATE AZIENDE_SOPRALLUOGHI SET ANNO = 2025 WHERE CODICE = 91",
    });
    // The finding followed its inspection into 2025 and kept its short text. Its long text stayed
    // empty: the inspection's update did not refill it.
    EXPECT_EQ(texts(QStringLiteral("SELECT ANNO, C_SOPRALLUOGO, DES_DESCRIZIONE, DES_DESCRIZIONE_ESTESA "
                                   "FROM AZIENDE_SOPRALLUOGHI_DETT")),
              QStringList{"2025|91|PERICOLO|"});

    // Deleting the inspection takes its findings with it instead of being refused.
    exec(QStringLiteral("DELETE FROM AZIENDE_SOPRALLUOGHI WHERE CODICE = 91"));
    EXPECT_EQ(count(QStringLiteral("AZIENDE_SOPRALLUOGHI_DETT")), 0);
}

TEST_F(Anagrafiche, WorkersOwnRowsGoWithTheWorker)
{
    // Visits are removed first, because a worker who has visits cannot be deleted (see the
    // LavoratoreVisitato case).
    exec(QStringLiteral("DELETE FROM AZIENDE_LAVORATORI_VISITE"));
    exec(QStringLiteral("DELETE FROM AZIENDE_LAVORATORI WHERE CODICE = 50"));
    // The worker's risks and the exams imported with them go with the worker.
    EXPECT_EQ(count(QStringLiteral("AZIENDE_LAVORATORI_RISCHI")), 0);
    EXPECT_EQ(count(QStringLiteral("AZIENDE_LAVOR_RISCHI_ESAMI")), 0);
}

TEST_F(Anagrafiche, ConsistencyCheckGivesDefaultsToRowsThatLackThem)
{
    // Explicit NULLs stand where a new row would have its defaults. CORREGGI_DB is then expected
    // to supply AA|1 for the exam, S|AA for the worker and S for the visit, leaving the other
    // columns as they were.
    archive->run(QStringList{
        "INSERT INTO ESAMI (CODICE, DESCRIZIONE, TIPOPERIODICITA, FREQUENZAPERIODICITA) VALUES (23, 'RX', NULL, NULL)",
        "UPDATE AZIENDE_LAVORATORI SET FLAG_ATTIVO = NULL, VISITA_TIPOPERIOD = NULL WHERE CODICE = 51",
        "UPDATE AZIENDE_LAVORATORI_VISITE SET FLAG_CONTEGGIA_RELAZIONE = NULL WHERE CODICE = 60",
        "EXECUTE PROCEDURE CORREGGI_DB",
    });
    EXPECT_EQ(texts(QStringLiteral("SELECT TIPOPERIODICITA, FREQUENZAPERIODICITA FROM ESAMI WHERE CODICE = 23")),
              QStringList{"AA|1"});
    EXPECT_EQ(texts(QStringLiteral("SELECT FLAG_ATTIVO, VISITA_TIPOPERIOD FROM AZIENDE_LAVORATORI WHERE CODICE = 51")),
              QStringList{"S|AA"});
    EXPECT_EQ(texts(QStringLiteral("SELECT FLAG_CONTEGGIA_RELAZIONE FROM AZIENDE_LAVORATORI_VISITE "
                                   "WHERE CODICE = 60")),
              QStringList{"S"});
}

} // namespace

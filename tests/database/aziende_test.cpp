// Companies' keys and the defaults new rows of the framework tables start with.
#include "ArchiveTest.h"

namespace {

// Fixture over a fresh archive from ArchiveTest, with one lookup by the user's code; the tests
// need it because SIGLA is filled in by the database, not by them.
class Aziende : public ArchiveTest {
protected:
    QString siglaDi(const QString& siglaUtente)
    {
        // Reads the SIGLA of the row whose SIGLAUTENTE matches; the tests compare it as text, so
        // an empty string counts as no sigla supplied.
        return value(QStringLiteral("SELECT SIGLA FROM AZIENDE WHERE SIGLAUTENTE = ?"), {siglaUtente}).toString();
    }
};

TEST_F(Aziende, DatabaseSuppliesDistinctSiglas)
{
    exec(QStringLiteral("INSERT INTO AZIENDE (SIGLAUTENTE) VALUES ('ALFA')"));
    // An explicit empty SIGLA is expected to be treated like an omitted one and replaced.
    exec(QStringLiteral("INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE) VALUES ('', 'BETA')"));
    const QString alfa = siglaDi(QStringLiteral("ALFA"));
    const QString beta = siglaDi(QStringLiteral("BETA"));
    EXPECT_FALSE(alfa.isEmpty());
    EXPECT_FALSE(beta.isEmpty());
    EXPECT_NE(alfa, beta);
}

TEST_F(Aziende, GivenSiglaIsKeptAndSkippedByTheGenerator)
{
    // GEN_ID with step 0 reads the generator without advancing it, so adding 1 gives the value the
    // next automatic SIGLA would take; e.g. a generator at 5 gives next = 6, stored by hand for
    // COPIATA, and NUOVA must then get something other than 6.
    const QString next = value(QStringLiteral("SELECT GEN_ID(GEN_AZIENDE, 0) + 1 FROM RDB$DATABASE")).toString();
    exec(QStringLiteral("INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE) VALUES (?, 'COPIATA')"), {next});
    exec(QStringLiteral("INSERT INTO AZIENDE (SIGLAUTENTE) VALUES ('NUOVA')"));

    EXPECT_EQ(siglaDi(QStringLiteral("COPIATA")), next);
    EXPECT_FALSE(siglaDi(QStringLiteral("NUOVA")).isEmpty());
    EXPECT_NE(siglaDi(QStringLiteral("NUOVA")), next);
}

TEST_F(Aziende, SiglaUtenteIsStoredUpperCase)
{
    // Leading and trailing blanks are expected to be dropped and the text uppercased, so ' acme '
    // is stored as ACME.
    exec(QStringLiteral("INSERT INTO AZIENDE (SIGLAUTENTE) VALUES (' acme ')"));
    EXPECT_EQ(column(QStringLiteral("SELECT SIGLAUTENTE FROM AZIENDE")), QStringList{QStringLiteral("ACME")});
}

TEST_F(Aziende, DuplicateSiglaUtenteIsRefused)
{
    exec(QStringLiteral("INSERT INTO AZIENDE (SIGLAUTENTE) VALUES ('ACME')"));
    try {
        // Differs from the stored ACME only in case, so uppercasing makes it a duplicate; reaching
        // FAIL means the insert was accepted.
        exec(QStringLiteral("INSERT INTO AZIENDE (SIGLAUTENTE) VALUES ('Acme')"));
        FAIL() << "a second ACME was stored";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isDuplicateKey()) << e.what();
    }
}

TEST_F(Aziende, SiglaUtenteIsRequired)
{
    // Both a missing and an all-blank SIGLAUTENTE must be refused; the count then confirms neither
    // insert left a row.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO AZIENDE (RAGIONESOCIALE) VALUES ('SENZA SIGLA')")), fb::Error);
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO AZIENDE (SIGLAUTENTE) VALUES ('  ')")), fb::Error);
    EXPECT_EQ(count(QStringLiteral("AZIENDE")), 0);
}

// One parameter of NewRowDefaults: label names the instance, insert makes a row giving only its
// required column, select reads the defaulted columns, and expected holds their values in select
// order.
struct DefaultsCase {
    const char* label;
    const char* insert;
    const char* select;
    QVariantList expected;
};

// gtest prints a parameter through PrintTo in failure messages; only the label is shown.
void PrintTo(const DefaultsCase& c, std::ostream* os)
{
    *os << c.label;
}

class NewRowDefaults : public ArchiveTest, public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(NewRowDefaults, AreTheFormsDefaults)
{
    const DefaultsCase& c = GetParam();
    exec(QString::fromLatin1(c.insert));
    // QList::value gives an empty row when the select finds none, so a missing row fails the
    // comparison instead of indexing past the end.
    EXPECT_EQ(rows(QString::fromLatin1(c.select)).value(0), c.expected);
}

// The name generator turns each label into the instance name, so labels must stay unique and valid
// as test names.
INSTANTIATE_TEST_SUITE_P(
    Tables, NewRowDefaults,
    ::testing::Values(
        DefaultsCase{"Company", "INSERT INTO AZIENDE (SIGLAUTENTE) VALUES ('ACME')",
                     "SELECT FLAG_ATTIVO, FLAG_ESENZIONE_IVA, SOPRALLUOGO_TIPOPERIOD, SOPRALLUOGO_FREQPERIOD, "
                     "LAVORATORI_TIPOPERIOD, LAVORATORI_FREQPERIOD FROM AZIENDE",
                     {"S", "N", "AA", 1, "AA", 1}},
        // Active, not an administrator, no rights; the code comes from GEN_OPERATORI.
        DefaultsCase{"Operator", "INSERT INTO OPERATORI (NOMINATIVO) VALUES ('ROSSI')",
                     "SELECT ATTIVO, AMMINISTRATORE, GRUPPOARCHIVI, GRUPPOAMMINISTRAZIONE, GRUPPOSTRUMENTI, "
                     "GRUPPOFUNZIONI, GRUPPOSTATISTICHE, GRUPPOAZIENDE, GRUPPOAGENDA, "
                     "CODICE = GEN_ID(GEN_OPERATORI, 0) FROM OPERATORI",
                     {"S", "N", "N", "N", "N", "N", "N", "N", "N", true}},
        DefaultsCase{"Year", "INSERT INTO ANNI (ANNO) VALUES (2026)",
                     "SELECT INCREMENTALEFATTURE FROM ANNI", {1}}),
    [](const auto& info) { return std::string(info.param.label); });

class Operatori : public ArchiveTest {};

TEST_F(Operatori, UserNamesAreUnique)
{
    exec(QStringLiteral("INSERT INTO OPERATORI (NOMINATIVO, UTENTE) VALUES ('ROSSI', 'MARIO')"));
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO OPERATORI (NOMINATIVO, UTENTE) VALUES ('VERDI', 'MARIO')")),
                 fb::Error);
}

} // namespace

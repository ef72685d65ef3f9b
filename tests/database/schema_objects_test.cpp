// The objects that the program and the later scripts rely on by name exist in the built archive.
#include "ArchiveTest.h"

namespace {

// One table's expectation: its primary key columns in key order, then further columns that must
// exist, in any order and alongside any others the table may hold.
struct TableCase {
    const char* table;
    QStringList key;
    QStringList columns;
};

// Only the listed columns are required. A listed table that does not exist yields an empty key and
// no columns, so it fails both checks.
const TableCase kTables[] = {
    {"VERSIONE", {"CODICE"}, {"MAJOR", "MINOR", "DATA"}},
    {"VALORIDEFAULT",
     {"CODICE"},
     {"RAGIONESOCIALE", "RAGIONESOCIALE_ESTESA", "INDIRIZZO", "C_COMUNE", "COMUNE", "CAP",
      "SIGLAPROVINCIA", "PIVA", "CODICEFISCALE", "TELEFONO", "EMAIL", "PERCORSOLOGO",
      "BANCAAPPOGGIO", "CCBANCARIO", "C_CODICE_IVA", "DES_CODICE_IVA", "ALIQUOTAIVA",
      "PERC_RITENUTA", "PERCORSOFATTURE", "SOPRALLUOGO_TIPOPERIOD", "SOPRALLUOGO_FREQPERIOD",
      "C_ESAME_AUDIOMETRIA", "C_ESAME_SPIROMETRIA", "EVENTI_AVVIO", "FREQUENZAAVVISO",
      "PERIODICITAAVVISO", "BARRALATERALE", "BARRAAIUTO", "FINESTRE_MULTIPLE", "RIGHEDOCUMENTI",
      "CONTROLLOBACKUP", "GGCONTROLLOBACKUP", "NUMEROCOPIESICUREZZA"}},
    {"ANNI", {"ANNO"}, {"INCREMENTALEFATTURE", "NOTEBREVI", "NOTE"}},
    {"OPERATORI",
     {"CODICE"},
     {"NOMINATIVO", "ATTIVO", "UTENTE", "PAROLACHIAVE", "AMMINISTRATORE", "GRUPPOARCHIVI",
      "GRUPPOAMMINISTRAZIONE", "GRUPPOSTRUMENTI", "GRUPPOFUNZIONI", "GRUPPOSTATISTICHE",
      "GRUPPOAZIENDE", "GRUPPOAGENDA"}},
    {"AGGIORNAMENTI", {"NOMEFILE"}, {"DATA"}},
    {"AGGIORNAMENTI_DETT", {"NOMEFILE", "RIGA"}, {"ISTRUZIONE"}},
    {"AZIENDE",
     {"SIGLA"},
     {"SIGLAUTENTE", "RAGIONESOCIALE", "INDIRIZZO", "C_COMUNE", "DES_COMUNE", "CAP",
      "DES_SIGLAPROVINCIA", "DES_STATO", "NOTEBREVI", "NOTE", "FLAG_ATTIVO", "CODICEFISCALE",
      "PARTITAIVA", "PERCORSOLOGO", "TELEFONO1", "TELEFONO2", "TELEFONO3", "FAX", "EMAIL",
      "SITOWEB", "DATORELAVORO", "C_ATTIVITA", "DES_ATTIVITA", "DES_ATTIVITA_ESTESA",
      "C_COMUNE_LAVORO", "DES_COMUNE_LAVORO", "CAP_LAVORO", "DES_SIGLAPROVINCIA_LAVORO",
      "INDIRIZZO_LAVORO", "PERCORSODOCUMENTI", "RSPP", "RLS", "SOPRALLUOGO_TIPOPERIOD",
      "SOPRALLUOGO_FREQPERIOD", "LAVORATORI_TIPOPERIOD", "LAVORATORI_FREQPERIOD",
      "C_CONDIZIONE_PAGAMENTO", "DES_CONDIZIONE_PAGAMENTO", "C_CODICE_IVA", "DES_CODICE_IVA",
      "ALIQUOTAIVA", "FLAG_ESENZIONE_IVA"}},
};

struct ProcedureCase {
    const char* name;
    bool selectable; // the program SELECTs from it; otherwise it runs EXECUTE PROCEDURE
    QStringList inputs; // in order: the program binds them by position
    // Output names, compared in declared position order just like the inputs.
    QStringList outputs;
};

// The selectable procedures here declare outputs to be read with SELECT. The executable ones
// declare no outputs and take either no inputs or, for SETTA_GENERATORI, three.
const ProcedureCase kProcedures[] = {
    {"INIZIALIZZA_DB", true, {}, {"RISULTATO"}},
    {"AGGIORNA_DB", true, {}, {"NOMEFILE"}},
    {"AGGIORNA_DB_CUSTOM", true, {"PROGRAMMA", "CLIENTE"}, {"NOMEFILE"}},
    {"CORREGGI_DB", false, {}, {}},
    {"CORREGGI_DB_AZIENDE", false, {}, {}},
    {"SETTA_GENERATORI", false, {"ANNO", "TIPO", "VALORE"}, {}},
};

struct TriggerCase {
    const char* name;
    const char* table;
};

// Two triggers on AZIENDE and one on OPERATORI; each name must match exactly one row of the
// trigger catalogue.
const TriggerCase kTriggers[] = {
    {"AZIENDE_BI", "AZIENDE"},
    {"AZIENDE_BIU", "AZIENDE"},
    {"OPERATORI_BI", "OPERATORI"},
};

// Sequences that must exist as user-defined ones; their current values are not checked.
const char* const kGenerators[] = {"GEN_AZIENDE", "GEN_OPERATORI"};

// Domains the later scripts declare their columns with.
const char* const kDomains[] = {
    "D_FLAG_SN", "D_TIPOPERIODICITA", "D_FREQPERIODICITA", "D_SIGLA", "D_DESCRIZIONE",
    "D_DESCRIZIONE_ESTESA", "D_NOTEBREVI", "D_NOTE", "D_PERCORSO", "D_IMPORTO", "D_PERCENTUALE",
};

// ArchiveTest supplies the built archive and the column(), value(), rows() and exec() helpers used
// below; this fixture adds nothing.
class SchemaObjects : public ArchiveTest {};

TEST_F(SchemaObjects, TablesHaveTheirKeyAndColumns)
{
    for (const TableCase& c : kTables) {
        // Tags every failure in this iteration with the table name, since the same expectations
        // repeat for each table.
        SCOPED_TRACE(c.table);
        // The key's columns come from its index segments ordered by RDB$FIELD_POSITION, so
        // AGGIORNAMENTI_DETT must yield NOMEFILE then RIGA, not the reverse.
        const QStringList key = column(QStringLiteral(
            "SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
            "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
            "ORDER BY S.RDB$FIELD_POSITION"), {QString::fromLatin1(c.table)});
        EXPECT_EQ(key, c.key);

        const QStringList present = column(QStringLiteral(
            "SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?"),
            {QString::fromLatin1(c.table)});
        // Key and other columns are checked only for presence, not order, so extra columns in the
        // table never fail this.
        for (const QString& name : c.key + c.columns)
            EXPECT_TRUE(present.contains(name)) << name.toStdString();
    }
}

TEST_F(SchemaObjects, ProceduresHaveTheirKindAndParameters)
{
    for (const ProcedureCase& c : kProcedures) {
        SCOPED_TRACE(c.name);
        // A missing procedure yields no row, hence a null value.
        const QVariant type = value(QStringLiteral(
            "SELECT RDB$PROCEDURE_TYPE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ?"),
            {QString::fromLatin1(c.name)});
        // ASSERT ends the whole test, not only this iteration, so procedures listed after a
        // missing one go unchecked.
        ASSERT_FALSE(type.isNull()) << "missing";
        // Firebird stores 1 for a selectable procedure and 2 for an executable one.
        EXPECT_EQ(type.toInt(), c.selectable ? 1 : 2);

        // One query serves both directions: RDB$PARAMETER_TYPE is 0 for inputs and 1 for outputs,
        // and ORDER BY RDB$PARAMETER_NUMBER keeps the declared order the program binds by.
        const QString parameters = QStringLiteral(
            "SELECT RDB$PARAMETER_NAME FROM RDB$PROCEDURE_PARAMETERS "
            "WHERE RDB$PROCEDURE_NAME = ? AND RDB$PARAMETER_TYPE = ? ORDER BY RDB$PARAMETER_NUMBER");
        EXPECT_EQ(column(parameters, {QString::fromLatin1(c.name), 0}), c.inputs);
        EXPECT_EQ(column(parameters, {QString::fromLatin1(c.name), 1}), c.outputs);
    }
}

TEST_F(SchemaObjects, DueDateFunctionTakesDatePeriodicityAndCount)
{
    // Rows with no argument name are filtered out, so only the named arguments are compared, in
    // position order.
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT RDB$ARGUMENT_NAME FROM RDB$FUNCTION_ARGUMENTS "
                  "WHERE RDB$FUNCTION_NAME = 'DATA_SCADENZA' AND RDB$ARGUMENT_NAME IS NOT NULL "
                  "ORDER BY RDB$ARGUMENT_POSITION")),
              (QStringList{"DATA_IN", "TIPOPERIODICITA", "FREQUENZAPERIODICITA"}));
}

TEST_F(SchemaObjects, TriggersAreActiveOnTheirTable)
{
    for (const TriggerCase& c : kTriggers) {
        SCOPED_TRACE(c.name);
        const QList<QVariantList> found = rows(QStringLiteral(
            "SELECT RDB$RELATION_NAME, RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ?"),
            {QString::fromLatin1(c.name)});
        // Exactly one row: zero means the trigger is missing, and the assert keeps found[0] from
        // being read on an empty list.
        ASSERT_EQ(found.size(), 1);
        // Relation names come back blank-padded to the column's width, hence trimmed before
        // comparison.
        EXPECT_EQ(found[0][0].toString().trimmed(), QString::fromLatin1(c.table));
        // RDB$TRIGGER_INACTIVE is 0 for an active trigger.
        EXPECT_EQ(found[0][1].toInt(), 0);
    }
}

TEST_F(SchemaObjects, GeneratorsAndDomainsExist)
{
    // RDB$SYSTEM_FLAG = 0 keeps only user-defined generators.
    const QStringList generators = column(QStringLiteral(
        "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0"));
    for (const char* name : kGenerators)
        EXPECT_TRUE(generators.contains(QString::fromLatin1(name))) << name;

    // Domains are rows of RDB$FIELDS; the prefix filter only shortens the list searched.
    const QStringList domains = column(QStringLiteral(
        "SELECT RDB$FIELD_NAME FROM RDB$FIELDS WHERE RDB$FIELD_NAME STARTING WITH 'D_'"));
    for (const char* name : kDomains)
        EXPECT_TRUE(domains.contains(QString::fromLatin1(name))) << name;
}

TEST_F(SchemaObjects, VersionHoldsOneRow)
{
    // Exactly one row must exist, with MAJOR of at least 1 and a valid DATA; MINOR may hold
    // anything.
    const QList<QVariantList> version = rows(QStringLiteral("SELECT MAJOR, MINOR, DATA FROM VERSIONE"));
    ASSERT_EQ(version.size(), 1);
    EXPECT_GE(version[0][0].toInt(), 1);
    EXPECT_TRUE(version[0][2].toDate().isValid());
    // The archive must refuse a second row even with a fresh CODICE; any fb::Error from exec
    // satisfies the check, whatever raises it.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO VERSIONE (CODICE, MAJOR, MINOR, DATA) "
                                     "VALUES (2, 1, 0, CURRENT_DATE)")),
                 fb::Error);
}

} // namespace

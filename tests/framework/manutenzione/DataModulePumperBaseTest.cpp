/*
 * Tests TDMPumperBase, which copies every row of a source archive into a destination that has its
 * own, possibly newer, structure. The pompa helper detaches both test archives so the pump opens
 * them itself. It then runs Esegui, attaches them again and returns the result; the tests read the
 * destination through righe. The cases cover copy order along references (including a
 * self-reference and a cycle), default values for NOT NULL columns, triggers and plain indices
 * switched back on, the destination's own rows, a source held by someone else, rollback on a
 * refused row, and the forced-writes setting.
 */
#include "DataModulePumperBase.h"

#include "TestArchive.h"
#include "db/fb/Database.h"
#include "db/fb/Transaction.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The levels are named so that name order is the wrong copy order.
const QStringList Livelli{
    "CREATE TABLE D_RADICE (CODICE INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))",
    "CREATE TABLE C_TRONCO (CODICE INTEGER NOT NULL PRIMARY KEY, C_RADICE INTEGER REFERENCES D_RADICE)",
    "CREATE TABLE B_RAMO (CODICE INTEGER NOT NULL PRIMARY KEY, C_TRONCO INTEGER REFERENCES C_TRONCO)",
    "CREATE TABLE ALBERO (CODICE INTEGER NOT NULL PRIMARY KEY, PADRE INTEGER REFERENCES ALBERO)",
    "CREATE TABLE X_PRIMA (CODICE INTEGER NOT NULL PRIMARY KEY, C_SECONDA INTEGER)",
    "CREATE TABLE Y_SECONDA (CODICE INTEGER NOT NULL PRIMARY KEY, C_PRIMA INTEGER REFERENCES X_PRIMA)",
    "ALTER TABLE X_PRIMA ADD CONSTRAINT FK_X_Y FOREIGN KEY (C_SECONDA) REFERENCES Y_SECONDA",
    "CREATE SEQUENCE GEN_FOGLIA",
};

// The source rows are inserted parents first. Y_SECONDA row 1 has a NULL link so that X_PRIMA can
// point at it. The sequence is set to 50 so that its value can be checked after the copy.
const QStringList Righe{
    "INSERT INTO D_RADICE VALUES (1, 'RADICE')",
    "INSERT INTO C_TRONCO VALUES (10, 1)",
    "INSERT INTO B_RAMO VALUES (100, 10)",
    "INSERT INTO A_FOGLIA (CODICE, C_RAMO, NOTE) VALUES (1000, 100, NULL)",
    "INSERT INTO A_FOGLIA (CODICE, C_RAMO, NOTE) VALUES (1001, 100, 'NOTA')",
    "INSERT INTO ALBERO VALUES (1, NULL)",
    "INSERT INTO ALBERO VALUES (2, 1)",
    "INSERT INTO ALBERO VALUES (3, 2)",
    "INSERT INTO Y_SECONDA VALUES (1, NULL)",
    "INSERT INTO X_PRIMA VALUES (1, 1)",
    "ALTER SEQUENCE GEN_FOGLIA RESTART WITH 50",
};

// Each query runs in its own transaction, which ends when the function returns.
QStringList righe(TestArchive& archivio, const QString& sql)
{
    fb::Transaction t(archivio.database());
    return TestArchive::rows(t, sql);
}

// Lists the user triggers left inactive; an empty list means every one is active.
QStringList triggerSpenti(TestArchive& archivio)
{
    return righe(archivio, "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
                           "WHERE RDB$TRIGGER_INACTIVE <> 0 AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
}

// log may be null, in which case the log lines are dropped. sostituibili names the tables whose
// starting rows give way to the source's.
bool pompa(TestArchive& da, TestArchive& a, QStringList* log = nullptr, const QStringList& sostituibili = {})
{
    da.detach();
    a.detach();
    TDMPumperBase pump;
    pump.FromDB = da.path();
    pump.ToDB = a.path();
    pump.Sostituibili = sostituibili;
    pump.EventoLog = [log](QObject*, const QString& riga) {
        if (log)
            *log << riga;
    };
    const bool esito = pump.Esegui(true);
    // Both archives are attached again whatever the result, so the test can read them afterwards.
    da.attach();
    a.attach();
    return esito;
}

} // namespace

TEST(DataPump, CopiesAnOlderStructureIntoANewerOneInReferenceOrder)
{
    TestArchive vecchio;
    vecchio.run(Livelli);
    // The source has a column (SOLO_VECCHIO) and a table (SOLO_NEL_VECCHIO) that the destination
    // lacks.
    vecchio.run({"CREATE TABLE A_FOGLIA (CODICE INTEGER NOT NULL PRIMARY KEY, C_RAMO INTEGER REFERENCES B_RAMO, "
                 "NOTE VARCHAR(20), SOLO_VECCHIO INTEGER)",
                 "CREATE TABLE SOLO_NEL_VECCHIO (CODICE INTEGER)"});
    vecchio.run(Righe);

    TestArchive nuovo;
    nuovo.run(Livelli);
    // The destination adds a computed column, NOT NULL columns of each type, a nullable column, a
    // table of its own, and a trigger that would overwrite NOTE.
    nuovo.run({"CREATE TABLE A_FOGLIA (CODICE INTEGER NOT NULL PRIMARY KEY, C_RAMO INTEGER REFERENCES B_RAMO, "
               "NOTE VARCHAR(20) NOT NULL, DOPPIO COMPUTED BY (CODICE * 2), "
               "N_INTERO INTEGER NOT NULL, N_NUMERO NUMERIC(15,2) NOT NULL, N_TESTO VARCHAR(10) NOT NULL, "
               "N_DATA DATE NOT NULL, N_ORA TIME NOT NULL, N_ISTANTE TIMESTAMP NOT NULL, "
               "N_TESTO_LUNGO BLOB SUB_TYPE TEXT NOT NULL, N_FACOLTATIVO INTEGER)",
               "CREATE TABLE SOLO_NEL_NUOVO (CODICE INTEGER)",
               "CREATE TRIGGER A_FOGLIA_BI FOR A_FOGLIA BEFORE INSERT AS BEGIN NEW.NOTE = 'DAL TRIGGER'; END"});

    QStringList log;
    ASSERT_TRUE(pompa(vecchio, nuovo, &log)) << qPrintable(log.join('\n'));
    EXPECT_TRUE(log.contains("Aggiornamento effettuato con SUCCESSO."));
    EXPECT_EQ(righe(nuovo, "SELECT CODICE, C_RADICE FROM C_TRONCO"), QStringList{"10|1"});
    EXPECT_EQ(righe(nuovo, "SELECT CODICE, C_TRONCO FROM B_RAMO"), QStringList{"100|10"});
    // ALBERO's self-reference is copied in key order: row 2 points to 1 and row 3 points to 2.
    EXPECT_EQ(righe(nuovo, "SELECT CODICE, PADRE FROM ALBERO ORDER BY CODICE"), (QStringList{"1|", "2|1", "3|2"}));
    // X_PRIMA's foreign key closes a cycle with Y_SECONDA, and its row still arrives with the
    // link.
    EXPECT_EQ(righe(nuovo, "SELECT CODICE, C_SECONDA FROM X_PRIMA"), QStringList{"1|1"});
    // The trigger was off while the rows went in; NULLs of a column that became NOT NULL and the
    // new NOT NULL columns take their type's value.
    EXPECT_EQ(righe(nuovo, "SELECT CODICE, C_RAMO, NOTE, DOPPIO, N_INTERO, N_NUMERO, N_TESTO, N_DATA, N_ORA, N_ISTANTE, "
                           "N_TESTO_LUNGO, N_FACOLTATIVO FROM A_FOGLIA ORDER BY CODICE").join('\n').toStdString(),
              "1000|100|.|2000|0|0|.|1900-01-01|00:00:00.000|1900-01-01T00:00:00.000||\n"
              "1001|100|NOTA|2002|0|0|.|1900-01-01|00:00:00.000|1900-01-01T00:00:00.000||");
    EXPECT_TRUE(triggerSpenti(nuovo).isEmpty());
    // The sequence's value is carried over too.
    EXPECT_EQ(righe(nuovo, "SELECT GEN_ID(GEN_FOGLIA, 0) FROM RDB$DATABASE"), QStringList{"50"});
    // The source is only read.
    EXPECT_EQ(righe(vecchio, "SELECT CODICE, NOTE FROM A_FOGLIA ORDER BY CODICE"), (QStringList{"1000|", "1001|NOTA"}));
}

// Rows go either as the source's messages hold them or, where the program reads a value otherwise
// than the server would convert it (an older archive's CHARACTER SET NONE text, CHAR into what is no
// longer CHAR), through the program's values; both copy exactly. The plain indices, off during the
// copy, are on again after it.
TEST(DataPump, CopiesEveryValueExactlyAndSwitchesThePlainIndicesOnAgain)
{
    const QString comuni = "CODICE INTEGER NOT NULL PRIMARY KEY, TESTO VARCHAR(30), NOTE BLOB SUB_TYPE TEXT, "
                           "DATI BLOB SUB_TYPE BINARY, IMPORTO NUMERIC(15,2), GIORNO DATE, ORA TIMESTAMP, ";
    TestArchive vecchio;
    vecchio.run({"CREATE TABLE A_NUOVA (" + comuni + "FISSO CHAR(6))",
                 "CREATE TABLE B_VECCHIA (" + comuni + "FISSO CHAR(6), VECCHIO VARCHAR(10) CHARACTER SET NONE)"});
    for (const QString tabella : {"A_NUOVA", "B_VECCHIA"}) {
        vecchio.run({"INSERT INTO " + tabella + " (CODICE, TESTO, NOTE, DATI, IMPORTO, GIORNO, ORA, FISSO) VALUES (1, "
                     "'L''ATTIVITÀ di città', 'Prima riga\nè la seconda', x'00FF10', 1234567890123.45, '2024-02-29', "
                     "'2024-02-29 23:59:58.5', 'àb')",
                     "INSERT INTO " + tabella + " (CODICE) VALUES (2)"});
    }
    vecchio.run("UPDATE B_VECCHIA SET VECCHIO = x'43495454C0' WHERE CODICE = 1"); // "CITTÀ" in Windows-1252
    TestArchive nuovo;
    nuovo.run({"CREATE TABLE A_NUOVA (" + comuni + "FISSO CHAR(6))",
               "CREATE TABLE B_VECCHIA (" + comuni + "FISSO VARCHAR(6), VECCHIO VARCHAR(10))",
               "CREATE INDEX IX_A_TESTO ON A_NUOVA (TESTO)", "CREATE DESCENDING INDEX IX_B_GIORNO ON B_VECCHIA (GIORNO)",
               "CREATE UNIQUE INDEX UX_A_IMPORTO ON A_NUOVA (IMPORTO)"});

    QStringList log;
    ASSERT_TRUE(pompa(vecchio, nuovo, &log)) << qPrintable(log.join('\n'));
    // The binary value is compared in SQL, so the expected row never has to render bytes.
    const QString colonne = "CODICE, TESTO, NOTE, CAST(DATI AS VARCHAR(10) CHARACTER SET OCTETS) = x'00FF10', IMPORTO, GIORNO, ORA, "
                            "'[' || FISSO || ']'";
    const QString atteso = "1|L'ATTIVITÀ di città|Prima riga\nè la seconda|true|1234567890123.45|2024-02-29|"
                           "2024-02-29T23:59:58.500|";
    // Row 2 has only a code; each of its other columns is NULL and renders empty.
    const QString nulli = "2|||||||";
    // In A_NUOVA, FISSO stays CHAR(6): 'àb' comes back padded with four spaces to six characters.
    EXPECT_EQ(righe(nuovo, "SELECT " + colonne + " FROM A_NUOVA ORDER BY CODICE").join('\n').toStdString(),
              (atteso + "[àb    ]\n" + nulli).toStdString());
    // Where CHAR became VARCHAR, the padding is gone ('[àb]'), and the NONE text arrives readable.
    EXPECT_EQ(righe(nuovo, "SELECT " + colonne + ", VECCHIO FROM B_VECCHIA ORDER BY CODICE").join('\n').toStdString(),
              (atteso + "[àb]|CITTÀ\n" + nulli + "|").toStdString());
    // No index is left inactive after the copy.
    EXPECT_EQ(righe(nuovo, "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1"), QStringList());
    // A search on the indexed text column finds the copied row.
    EXPECT_EQ(righe(nuovo, "SELECT CODICE FROM A_NUOVA WHERE TESTO STARTING WITH 'L''ATT'"), QStringList{"1"});
}

// The rows a destination comes with stay (its version, fixed kinds); those of a starting catalogue
// give way to the source's own, which the source's other rows name by code, and stay where the
// source has none.
TEST(DataPump, ADestinationKeepsItsRowsUnlessTheSourceHasItsOwnOfAStartingCatalogue)
{
    const QStringList struttura{
        "CREATE TABLE FISSA (CODICE INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))",
        "CREATE TABLE CATALOGO (CODICE INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))",
        "CREATE TABLE VUOTO (CODICE INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))",
        "CREATE TABLE USO (CODICE INTEGER NOT NULL PRIMARY KEY, C_CATALOGO INTEGER REFERENCES CATALOGO)",
    };
    TestArchive vecchio;
    vecchio.run(struttura);
    vecchio.run({"INSERT INTO FISSA VALUES (1, 'VECCHIA')", "INSERT INTO CATALOGO VALUES (7, 'PROPRIO')",
                 "INSERT INTO USO VALUES (1, 7)"});
    TestArchive nuovo;
    nuovo.run(struttura);
    nuovo.run({"INSERT INTO FISSA VALUES (1, 'NUOVA')", "INSERT INTO CATALOGO VALUES (1001, 'INIZIALE')",
               "INSERT INTO CATALOGO VALUES (1002, 'INIZIALE 2')", "INSERT INTO VUOTO VALUES (1, 'INIZIALE')"});

    QStringList log;
    // CATALOGO and VUOTO are named as replaceable; FISSA and USO are not.
    ASSERT_TRUE(pompa(vecchio, nuovo, &log, {"CATALOGO", "vuoto"})) << qPrintable(log.join('\n'));
    const struct {
        const char* tabella;
        QStringList righe;
    } casi[] = {
        {"FISSA", {"1|NUOVA"}},
        {"CATALOGO", {"7|PROPRIO"}},
        {"VUOTO", {"1|INIZIALE"}},
        {"USO", {"1|7"}},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(righe(nuovo, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(caso.tabella)), caso.righe) << caso.tabella;
}

TEST(DataPump, RefusesASourceThatSomebodyElseHasOpen)
{
    TestArchive vecchio;
    vecchio.run(Livelli);
    vecchio.run(QStringLiteral("INSERT INTO D_RADICE VALUES (1, 'RADICE')"));
    TestArchive nuovo;
    nuovo.run(Livelli);
    nuovo.detach();

    QStringList log;
    TDMPumperBase pump;
    // The source is left attached here, so the pump finds another attachment on it and refuses
    // before writing anything.
    pump.FromDB = vecchio.path(); // still attached by the test
    pump.ToDB = nuovo.path();
    pump.EventoLog = [&log](QObject*, const QString& riga) { log << riga; };
    EXPECT_FALSE(pump.Esegui(true));
    EXPECT_TRUE(log.contains("Esistono utenti collegati all'archivio. Impossibile procedere."));
    nuovo.attach();
    // The destination is left empty, without the row the source holds.
    EXPECT_TRUE(righe(nuovo, "SELECT * FROM D_RADICE").isEmpty());
}

// A row the destination refuses: nothing is copied, the row is named by its key, and the triggers
// are on again, whether the pump reads the source through its own attachment or through one it is
// given (a server's archive held alone).
TEST(DataPump, ARowThatCannotBeCopiedRollsBackAndSwitchesTheTriggersOnAgain)
{
    // The run is repeated with the pump opening the source itself, and with the pump handed the
    // test's open attachment through SorgenteAperta.
    for (const bool presidio : {false, true}) {
        SCOPED_TRACE(presidio ? "attachment given" : "own attachment");
        TestArchive vecchio;
        vecchio.run({"CREATE TABLE A_PRIMA (CODICE INTEGER NOT NULL PRIMARY KEY)",
                     "CREATE TABLE B_VALORI (CODICE INTEGER NOT NULL PRIMARY KEY, VALORE INTEGER)",
                     "INSERT INTO A_PRIMA VALUES (1)", "INSERT INTO B_VALORI VALUES (1, 5)",
                     "INSERT INTO B_VALORI VALUES (2, 50)"});
        TestArchive nuovo;
        nuovo.run({"CREATE TABLE A_PRIMA (CODICE INTEGER NOT NULL PRIMARY KEY)",
                   "CREATE TABLE B_VALORI (CODICE INTEGER NOT NULL PRIMARY KEY, VALORE INTEGER CHECK (VALORE < 10))",
                   "CREATE TRIGGER A_PRIMA_BI FOR A_PRIMA BEFORE INSERT AS BEGIN END",
                   "CREATE TRIGGER B_VALORI_BI FOR B_VALORI BEFORE INSERT AS BEGIN END"});

        // B_VALORI row 1 (5) passes the CHECK, but row 2 (50) breaks VALORE < 10. Even A_PRIMA's
        // row is not kept, so the copy is undone as a whole.
        TDMPumperBase pump;
        if (presidio)
            pump.SorgenteAperta = &vecchio.database();
        else
            vecchio.detach();
        nuovo.detach();
        pump.FromDB = vecchio.path();
        pump.ToDB = nuovo.path();
        EXPECT_FALSE(pump.Esegui(true));
        EXPECT_TRUE(pump.ErroreTrasferimento());
        EXPECT_TRUE(pump.LogErrori().join('\n').contains("B_VALORI"));
        // The cause names the table and the refused row by its key column and value.
        EXPECT_TRUE(pump.CausaErrore().startsWith("Tabella B_VALORI, riga con CODICE = 2: ")) << qPrintable(pump.CausaErrore());
        nuovo.attach();
        EXPECT_TRUE(righe(nuovo, "SELECT * FROM A_PRIMA").isEmpty());
        EXPECT_TRUE(righe(nuovo, "SELECT * FROM B_VALORI").isEmpty());
        EXPECT_TRUE(triggerSpenti(nuovo).isEmpty());
        // Both user triggers still exist, and none is left inactive.
        EXPECT_EQ(righe(nuovo, "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"), QStringList{"2"});
    }
}

// A local copy is written without waiting for each page to reach the disk, as a restore writes,
// and gets its own setting back as the pump ends; one that never waited stays so.
TEST(DataPump, WritesALocalCopyWithoutWaitingForTheDiskAndGivesItsSettingBack)
{
    // Reads the destination's forced-writes flag through a separate attachment; "1" means every
    // page write waits for the disk.
    const auto sincrone = [](const TestArchive& archivio) {
        fb::Database db;
        db.attach(archivio.params());
        QStringList valore;
        {
            fb::Transaction t(db);
            valore = TestArchive::rows(t, "SELECT MON$FORCED_WRITES FROM MON$DATABASE");
        }
        db.detach();
        return valore == QStringList{"1"};
    };
    for (const bool prima : {true, false}) {
        SCOPED_TRACE(prima ? "waiting" : "not waiting");
        TestArchive vecchio;
        vecchio.run(Livelli);
        vecchio.run(QStringLiteral("INSERT INTO D_RADICE VALUES (1, 'RADICE')"));
        TestArchive nuovo;
        nuovo.run(Livelli);
        vecchio.detach();
        nuovo.detach();
        {
            // Attaching with forcedWrites set changes the setting stored in the destination file
            // before the pump runs.
            fb::ConnectionParams parametri = nuovo.params();
            parametri.forcedWrites = prima;
            fb::Database db;
            db.attach(parametri);
            db.detach();
        }
        ASSERT_EQ(sincrone(nuovo), prima);

        TDMPumperBase pump;
        pump.FromDB = vecchio.path();
        pump.ToDB = nuovo.path();
        std::optional<bool> durante;
        // The setting is sampled once, at the first table the pump reports.
        pump.EventoPumpTable = [&](QObject*, const QString&) {
            if (!durante)
                durante = sincrone(nuovo);
            return true;
        };
        EXPECT_TRUE(pump.Esegui(true));
        // The setting must be off while rows are being written, whatever it was before.
        EXPECT_EQ(durante, std::optional<bool>(false));
        // After the pump, the destination has its original setting back, and its row is there.
        EXPECT_EQ(sincrone(nuovo), prima);
        nuovo.attach();
        EXPECT_EQ(righe(nuovo, "SELECT NOME FROM D_RADICE"), QStringList{"RADICE"});
        vecchio.attach();
    }
}

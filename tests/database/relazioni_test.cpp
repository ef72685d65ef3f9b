// The figures of a yearly health report, computed by hand for a small company: every summary by
// kind of visit and by department, the visits linked by the update of the counters, and the
// plans' and reports' keys followed by what hangs on them.
#include "ArchiveTest.h"

#include <QDate>

namespace {

// Company R1, departments PRODUZIONE (70: workers 100-104) and UFFICI (71: workers 105-109).
// Report 500 of 2025 covers the whole of 2025; report 501 holds one visit of its own.
// Visits (number, worker, type P/E/A, reason, judgement, audiometry, spirometry, flags), each of
// one kind (a reason counts only for type A):
//  1001 w100 P V  I  00 NO  8AB negative          preventive
//  1002 w101 E S  L  01 DR                         periodic
//  1003 w102 A S  P  03 NO  medical report         on request
//  1004 w103 A C  U  -  DO                         change of duty
//  1005 w104 A D  T  00 --  8AB pos., alcohol pos. drugs
//  1006 w105 A F  I  02 NO  alcohol negative       end of employment
//  1007 w106 A I  S  -- DM  notification           specific duty
//  1008 w107 P S  I  07 NA                         preventive
//  1009 w108 E S  I  00 NO  not counted, 8AB
//  1010 w109 E S  L  of report 501, report
//  1011 w100 E S  I, dated 2024: outside the period.
// Limitations: 1002 NO CARICHI; 1004 NO CARICHI, NO TURNI; 1009 NO CARICHI; 1010 NO TURNI.
// Prescriptions: 1003 CUFFIE; 1004 OCCHIALI. Exams: 1001 AUDIOMETRIA N, SPIROMETRIA N;
// 1002 AUDIOMETRIA P; 1003 AUDIOMETRIA I, ECG O; 1006 ECG A; 1009 AUDIOMETRIA P.
// Substances: 1002 PIOMBO N; 1006 BENZENE N; 1007 PIOMBO A. Specialist: 1005 and 1008 OCULISTICA.
class Relazioni : public ArchiveTest {
protected:
    // Builds the same archive before every test: the base set-up runs first, then every statement
    // is gathered into one list and run in a single call. The update procedure for report 500 runs
    // last, so each test starts with visits already linked and counters already stored.
    void SetUp() override
    {
        ArchiveTest::SetUp();
        // HasFatalFailure reports a fatal assertion raised by the base set-up, and returning here
        // keeps the inserts from running on whatever it failed to prepare.
        if (HasFatalFailure())
            return;
        // Lookup rows come first so that workers, visits and detail rows can refer to them.
        // Company Z9 gets no workers or visits, which is why its CONT row in the table is all
        // zeros. Both reports of R1 share the same 2025 period.
        QStringList sql{
            "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE) VALUES ('R1', 'ROSSI SPA')",
            "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE) VALUES ('Z9', 'ZETA')",
            "INSERT INTO REPARTI (CODICE, DESCRIZIONE) VALUES (70, 'PRODUZIONE')",
            "INSERT INTO REPARTI (CODICE, DESCRIZIONE) VALUES (71, 'UFFICI')",
            "INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES ('R1', 70)",
            "INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES ('R1', 71)",
            "INSERT INTO ESAMI (CODICE, DESCRIZIONE) VALUES (20, 'AUDIOMETRIA')",
            "INSERT INTO ESAMI (CODICE, DESCRIZIONE) VALUES (21, 'SPIROMETRIA')",
            "INSERT INTO ESAMI (CODICE, DESCRIZIONE) VALUES (22, 'ECG')",
            "INSERT INTO SOSTANZE_CHIMICHE (CODICE, DESCRIZIONE) VALUES (30, 'PIOMBO')",
            "INSERT INTO SOSTANZE_CHIMICHE (CODICE, DESCRIZIONE) VALUES (31, 'BENZENE')",
            "INSERT INTO ESAMI_SPECIALISTICI (CODICE, DESCRIZIONE) VALUES (40, 'OCULISTICA')",
            "INSERT INTO VISITE_LIMITAZIONI (CODICE, DESCRIZIONE) VALUES (50, 'NO CARICHI')",
            "INSERT INTO VISITE_LIMITAZIONI (CODICE, DESCRIZIONE) VALUES (51, 'NO TURNI')",
            "INSERT INTO VISITE_PRESCRIZIONI (CODICE, DESCRIZIONE) VALUES (60, 'OCCHIALI')",
            "INSERT INTO VISITE_PRESCRIZIONI (CODICE, DESCRIZIONE) VALUES (61, 'CUFFIE')",
            "INSERT INTO AZIENDE_RELAZIONI (SIGLAAZIENDA, ANNO, CODICE, DATAVISITE_DAL, DATAVISITE_AL) "
            "VALUES ('R1', 2025, 500, DATE '2025-01-01', DATE '2025-12-31')",
            "INSERT INTO AZIENDE_RELAZIONI (SIGLAAZIENDA, ANNO, CODICE, DATAVISITE_DAL, DATAVISITE_AL) "
            "VALUES ('R1', 2025, 501, DATE '2025-01-01', DATE '2025-12-31')",
        };
        // Worker codes 100 to 109 use %1 for both the code and the name. The department follows
        // the code: 104 gives 70 and 105 gives 71, matching the split described in the class
        // comment.
        for (int w = 100; w <= 109; ++w)
            sql << QStringLiteral("INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, "
                                  "C_REPARTO) VALUES ('R1', %1, 'LAVORATORE', '%1', %2)")
                       .arg(w)
                       .arg(w < 105 ? 70 : 71);
        // Describes one visit. audio and spiro are spliced into the SQL as they are, so they are
        // either quoted literals or the bare word NULL. altro is a SET fragment that starts with a
        // comma and is empty when there is nothing extra.
        struct Visita {
            int codice, lavoratore;
            const char *tipo, *motivo, *idoneita, *audio, *spiro, *altro;
        };
        // Each row matches a line of the class comment. 1009 is marked as not counted, 1010 is
        // bound to report 501 beforehand so the update for 500 leaves it alone, and the DATA
        // fragment of 1011 moves it out of the period.
        const Visita visite[] = {
            {1001, 100, "P", "V", "I", "'00'", "'NO'", ", FLAG_ALLEGATO8AB = 'S'"},
            {1002, 101, "E", "S", "L", "'01'", "'DR'", ""},
            {1003, 102, "A", "S", "P", "'03'", "'NO'", ", FLAG_REFERTO = 'S'"},
            {1004, 103, "A", "C", "U", "'-'", "'DO'", ""},
            {1005, 104, "A", "D", "T", "'00'", "NULL",
             ", FLAG_ALLEGATO8AB = 'S', FLAG_ALLEGATO8AB_POSITIVO = 'P', FLAG_ALCOOL = 'S', "
             "FLAG_ESITO_ALCOOL = 'P'"},
            {1006, 105, "A", "F", "I", "'02'", "'NO'", ", FLAG_ALCOOL = 'S', FLAG_ESITO_ALCOOL = 'N'"},
            {1007, 106, "A", "I", "S", "NULL", "'DM'", ", FLAG_DENUNCIA = 'S'"},
            {1008, 107, "P", "S", "I", "'07'", "'NA'", ""},
            {1009, 108, "E", "S", "I", "'00'", "'NO'",
             ", FLAG_CONTEGGIA_RELAZIONE = 'N', FLAG_ALLEGATO8AB = 'S'"},
            {1010, 109, "E", "S", "L", "NULL", "NULL",
             ", ANNORELAZIONE = 2025, C_RELAZIONE = 501, FLAG_REFERTO = 'S'"},
            {1011, 100, "E", "S", "I", "NULL", "NULL", ", DATA = DATE '2024-12-15'"},
        };
        // The insert gives only the key, the worker and a date inside report 500's period. The
        // update that follows sets the remaining fields, and for 1011 its DATA fragment overrides
        // the 2025 date.
        for (const Visita& v : visite) {
            sql << QStringLiteral("INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, "
                                  "C_LAVORATORE, DATA) VALUES ('R1', %1, %2, DATE '2025-06-01')")
                       .arg(v.codice)
                       .arg(v.lavoratore);
            // arg(v.codice) fills %1, which appears in the WHERE clause, and the six-string arg
            // then fills %2 to %7 in order. A visit with audio "NULL" therefore gets
            // CLASSE_AUDIOMETRIA = NULL.
            sql << QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET FLAG_PREVENTIVA = '%2', "
                                  "FLAG_MOTIVAZIONE = '%3', FLAG_IDONEITA = '%4', CLASSE_AUDIOMETRIA = %5, "
                                  "CLASSE_SPIROMETRIA = %6%7 WHERE SIGLAAZIENDA = 'R1' AND CODICE = %1")
                       .arg(v.codice)
                       .arg(QLatin1String(v.tipo), QLatin1String(v.motivo), QLatin1String(v.idoneita),
                            QLatin1String(v.audio), QLatin1String(v.spiro), QLatin1String(v.altro));
        }
        // Appends one detail insert to sql, which is captured by reference. The first arg fills
        // the table, the column and the optional ", ESITO". For example, (lim, "C_LIMITAZIONE",
        // 101, 1002, 50, nullptr) yields "INSERT INTO AZIENDE_LAV_VISITE_LIMITAZIONI
        // (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_LIMITAZIONE) VALUES ('R1', 101, 1002, 50)", and
        // an esito of "N" adds the column and ", 'N'".
        const auto dettaglio = [&](const char* tabella, const char* colonna, int lavoratore, int visita,
                                   int codice, const char* esito) {
            sql << QStringLiteral("INSERT INTO %1 (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, %2%3) "
                                  "VALUES ('R1', %4, %5, %6%7)")
                       .arg(QLatin1String(tabella), QLatin1String(colonna),
                            esito ? QStringLiteral(", ESITO") : QString())
                       .arg(lavoratore)
                       .arg(visita)
                       .arg(codice)
                       .arg(esito ? QStringLiteral(", '%1'").arg(QLatin1String(esito)) : QString());
        };
        // Short names for the five detail tables keep each call below on one line.
        const char* lim = "AZIENDE_LAV_VISITE_LIMITAZIONI";
        const char* pre = "AZIENDE_LAV_VISITE_PRESCRIZIONI";
        const char* esa = "AZIENDE_LAVOR_VISITE_ESAMI";
        const char* sos = "AZIENDE_LAV_VISITE_SOST_CHIM";
        const char* spe = "AZIENDE_LAV_VISITE_ESAMI_SPEC";
        // Every detail row names the same worker as its visit in the table above; for example,
        // 1004 belongs to worker 103.
        dettaglio(lim, "C_LIMITAZIONE", 101, 1002, 50, nullptr);
        dettaglio(lim, "C_LIMITAZIONE", 103, 1004, 50, nullptr);
        dettaglio(lim, "C_LIMITAZIONE", 103, 1004, 51, nullptr);
        dettaglio(lim, "C_LIMITAZIONE", 108, 1009, 50, nullptr);
        dettaglio(lim, "C_LIMITAZIONE", 109, 1010, 51, nullptr);
        dettaglio(pre, "C_PRESCRIZIONE", 102, 1003, 61, nullptr);
        dettaglio(pre, "C_PRESCRIZIONE", 103, 1004, 60, nullptr);
        // The outcome letters are passed through unchanged, and the ESAMI and SPSOST expectations
        // below are counted from them.
        dettaglio(esa, "C_ESAME", 100, 1001, 20, "N");
        dettaglio(esa, "C_ESAME", 100, 1001, 21, "N");
        dettaglio(esa, "C_ESAME", 101, 1002, 20, "P");
        dettaglio(esa, "C_ESAME", 102, 1003, 20, "I");
        dettaglio(esa, "C_ESAME", 102, 1003, 22, "O");
        dettaglio(esa, "C_ESAME", 105, 1006, 22, "A");
        dettaglio(esa, "C_ESAME", 108, 1009, 20, "P");
        dettaglio(sos, "C_SOSTANZA_CHIMICA", 101, 1002, 30, "N");
        dettaglio(sos, "C_SOSTANZA_CHIMICA", 105, 1006, 31, "N");
        dettaglio(sos, "C_SOSTANZA_CHIMICA", 106, 1007, 30, "A");
        dettaglio(spe, "C_ESAME_SPECIALISTICO", 104, 1005, 40, "A");
        dettaglio(spe, "C_ESAME_SPECIALISTICO", 107, 1008, 40, "N");
        // The list runs in the order it was built: lookups, then workers, then each visit's insert
        // followed by its update, and finally the details that refer to the visits.
        archive->run(sql);
        // Runs after all the data exists. Tests that read links or stored counters depend on this
        // call and do not run it again themselves.
        exec(QStringLiteral("EXECUTE PROCEDURE AZIENDE_RELAZ_AGGIORNA_VISITE ('R1', 2025, 500)"));
    }

    // Every row of a query as its values joined by "|", a null as an empty text.
    QStringList texts(const QString& sql)
    {
        // Rows keep the order the query returns, because nothing here sorts them. Values are
        // trimmed, which removes surrounding blanks such as fixed-length padding. A null becomes
        // empty text, so a single NULL column reads as "".
        QStringList result;
        for (const QVariantList& row : rows(sql)) {
            QStringList values;
            for (const QVariant& v : row)
                values << (v.isNull() ? QString() : v.toString().trimmed());
            result << values.join(QLatin1Char('|'));
        }
        return result;
    }
};

// sql is a procedure call without the SELECT * FROM prefix. atteso must list the rows in the order
// the procedure returns them, since QStringList equality compares them in order.
struct Riepilogo {
    const char* sql;
    QStringList atteso;
};

// Worked counts from the class comment. The kind totals sum to 8, which is visits 1001 to 1008:
// 1009 is not counted, 1010 belongs to 501 and 1011 is outside the period. Preventive visits are 2
// (1001 and 1008), and Idonei is 3 (1001, 1006 and 1008). NO CARICHI is 2 (1002 and 1004), and the
// UFFICI limitation list is empty because only 1009 and 1010 carry limitations there. AUDIOMETRIA
// starts with 3 (1001, 1002 and 1003). SPIRO starts with 7 non-null classes, 3 of them NO (1001,
// 1003 and 1006).
const Riepilogo kRiepiloghi[] = {
    {"AZIENDE_RELAZ_RIEP_TIPO ('R1', 2025, 500, NULL)",
     {"Visite alla cessazione del rapporto di lavoro|1",
      "Visite dopo assenza per malattia superiore a 60 giorni|0", "Visite per cambio mansione|1",
      "Visite per idoneità a mansione specifica|1", "Visite per sostanze stupefacenti e psicotrope|1",
      "Visite periodiche|1", "Visite preassuntive|0", "Visite preventive|2",
      "Visite su richiesta del lavoratore|1"}},
    {"AZIENDE_RELAZ_RIEP_TIPO ('R1', 2025, 500, 'PREVENTIVE')", {"Visite preventive|2"}},
    {"AZIENDE_RELAZ_RIEP_ESITI ('R1', 2025, 500, NULL, NULL)",
     {"Idonei|3", "Idonei con limitazioni|1", "Idonei con limitazioni e prescrizioni|1",
      "Idonei con prescrizioni|1", "Non idonei permanentemente|1", "Non idonei temporaneamente|1"}},
    {"AZIENDE_RELAZ_RIEP_ESITI ('R1', 2025, 500, NULL, 70)",
     {"Idonei|1", "Idonei con limitazioni|1", "Idonei con limitazioni e prescrizioni|1",
      "Idonei con prescrizioni|1", "Non idonei temporaneamente|1"}},
    {"AZIENDE_RELAZ_RIEP_ESITI ('R1', 2025, 500, 'IDONEITA', 71)", {"Non idonei permanentemente|1"}},
    {"AZIENDE_RELAZ_RIEP_ESITI ('R1', 2025, 500, 'CESSAZIONE', NULL)", {"Idonei|1"}},
    {"AZIENDE_RELAZ_RIEP_LIMIT_PRESCR ('R1', 2025, 500, NULL, NULL, 'L')",
     {"NO CARICHI|2", "NO TURNI|1"}},
    {"AZIENDE_RELAZ_RIEP_LIMIT_PRESCR ('R1', 2025, 500, NULL, 71, 'L')", {}},
    {"AZIENDE_RELAZ_RIEP_LIMIT_PRESCR ('R1', 2025, 500, 'MANSIONE', NULL, 'L')",
     {"NO CARICHI|1", "NO TURNI|1"}},
    {"AZIENDE_RELAZ_RIEP_LIMIT_PRESCR ('R1', 2025, 500, NULL, NULL, 'P')",
     {"CUFFIE|1", "OCCHIALI|1"}},
    {"AZIENDE_RELAZ_RIEP_LIMIT_PRESCR ('R1', 2025, 500, 'RICHIESTA', NULL, 'P')", {"CUFFIE|1"}},
    {"AZIENDE_RELAZ_RIEP_ESAMI ('R1', 2025, 500, NULL, NULL)",
     {"AUDIOMETRIA|3|1|1|1|0|0", "ECG|2|0|0|0|1|1", "SPIROMETRIA|1|0|1|0|0|0"}},
    {"AZIENDE_RELAZ_RIEP_ESAMI ('R1', 2025, 500, NULL, 71)", {"ECG|1|0|0|0|0|1"}},
    {"AZIENDE_RELAZ_RIEP_ESAMI ('R1', 2025, 500, 'PREVENTIVE', NULL)",
     {"AUDIOMETRIA|1|0|1|0|0|0", "SPIROMETRIA|1|0|1|0|0|0"}},
    {"AZIENDE_RELAZ_RIEP_ESAMI ('R1', 2025, 500, 'RICHIESTA', NULL)",
     {"AUDIOMETRIA|1|0|0|1|0|0", "ECG|1|0|0|0|1|0"}},
    {"AZIENDE_RELAZ_RIEP_ESAMI_SPSOST ('R1', 2025, 500, NULL, NULL, 'S')",
     {"BENZENE|1|1|0", "PIOMBO|2|1|1"}},
    {"AZIENDE_RELAZ_RIEP_ESAMI_SPSOST ('R1', 2025, 500, 'PERIODICHE', 70, 'S')", {"PIOMBO|1|1|0"}},
    {"AZIENDE_RELAZ_RIEP_ESAMI_SPSOST ('R1', 2025, 500, NULL, NULL, 'E')", {"OCULISTICA|2|1|1"}},
    {"AZIENDE_RELAZ_RIEP_AUDIO ('R1', 2025, 500, NULL, NULL)", {"6|2|1|1|1|0|0|0|1"}},
    {"AZIENDE_RELAZ_RIEP_AUDIO ('R1', 2025, 500, NULL, 70)", {"4|2|1|0|1|0|0|0|0"}},
    {"AZIENDE_RELAZ_RIEP_AUDIO ('R1', 2025, 500, 'ASSENZA', NULL)", {"0|0|0|0|0|0|0|0|0"}},
    {"AZIENDE_RELAZ_RIEP_SPIRO ('R1', 2025, 500, NULL, NULL)", {"7|3|1|1|1|1"}},
    {"AZIENDE_RELAZ_RIEP_SPIRO ('R1', 2025, 500, 'PREVENTIVE', 71)", {"1|0|0|0|0|1"}},
    {"AZIENDE_RELAZ_RIEP_CONT ('R1', 2025, 500)", {"2|1|1|1|2|1"}},
    {"AZIENDE_RELAZ_RIEP_CONT ('R1', 2025, 501)", {"0|0|1|0|0|0"}},
    {"AZIENDE_RELAZ_RIEP_CONT ('Z9', 2025, 500)", {"0|0|0|0|0|0"}},
};

// One archive for the whole table: each summary's figures as counted by hand above.
TEST_F(Relazioni, SummariesMatchTheHandCount)
{
    // Streaming r.sql into the message names the failing call. EXPECT lets the remaining summaries
    // still be checked after one mismatch.
    for (const Riepilogo& r : kRiepiloghi)
        EXPECT_EQ(texts(QStringLiteral("SELECT * FROM ") + QLatin1String(r.sql)), r.atteso) << r.sql;
}

// Whatever its type and reason, given or not, a counted visit is of exactly one kind, so the kinds'
// totals are the counted visits.
TEST_F(Relazioni, EveryCountedVisitIsOfExactlyOneKind)
{
    // Tries every kind in TIPI_VISITE as the filter of AZIENDE_RELAZ_VISITE and keeps the kinds
    // under which visit 1002 appears. For a single kind, exactly one row must come back.
    const QString kinds = QStringLiteral("SELECT T.TIPO FROM TIPI_VISITE T WHERE EXISTS (SELECT 1 FROM "
                                         "AZIENDE_RELAZ_VISITE ('R1', 2025, 500, T.TIPO, NULL) V WHERE V.C_VISITA = 1002)");
    // Whatever flags 1002 is given, the total must stay at the 8 counted visits, so no combination
    // may drop a visit or count it twice.
    const QString totale = QStringLiteral("SELECT SUM(VALORE) FROM AZIENDE_RELAZ_RIEP_TIPO ('R1', 2025, 500, NULL)");
    QStringList seen;
    // Loops over 4 types and 8 reasons, 32 combinations in all, where "" means no value. Reasons
    // are tried on types P and E as well, where the class comment says they do not count.
    for (const char* tipo : {"P", "E", "A", ""}) {
        for (const char* motivo : {"I", "C", "S", "F", "A", "D", "V", ""}) {
            // Failures are labelled type/reason, for example "A/D", or "/" when both are null.
            SCOPED_TRACE(std::string(tipo) + "/" + motivo);
            // The CAST gives each parameter a type, and NULLIF turns "" into NULL. For example,
            // ("", "I") stores FLAG_PREVENTIVA NULL and FLAG_MOTIVAZIONE 'I'.
            exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET FLAG_PREVENTIVA = NULLIF(CAST(? AS CHAR(1)), ''), "
                                "FLAG_MOTIVAZIONE = NULLIF(CAST(? AS CHAR(1)), '') WHERE CODICE = 1002"),
                 {QString::fromLatin1(tipo), QString::fromLatin1(motivo)});
            const QStringList of = column(kinds);
            // ASSERT stops the test at the first combination with zero or several kinds, rather
            // than letting the remaining combinations add further failures.
            ASSERT_EQ(of.size(), 1);
            seen << of;
            EXPECT_EQ(value(totale).toInt(), 8);
        }
    }
    // The kinds seen across all combinations, without duplicates, must be exactly the kinds in
    // TIPI_VISITE, so every kind is reachable.
    seen.removeDuplicates();
    seen.sort();
    EXPECT_EQ(seen, column(QStringLiteral("SELECT TIPO FROM TIPI_VISITE ORDER BY TIPO")));
}

// A visit moved to a worker of another department is counted in the new worker's.
TEST_F(Relazioni, AMovedVisitIsCountedInItsNewWorkersDepartment)
{
    const QString esiti = QStringLiteral("SELECT * FROM AZIENDE_RELAZ_RIEP_ESITI ('R1', 2025, 500, NULL, %1)");
    // Moves 1007, which has judgement S, from worker 106 in department 71 to worker 101 in
    // department 70. Department 70 then gains "Non idonei permanentemente|1", and department 71
    // keeps only 1006 and 1008, giving Idonei 2.
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET C_LAVORATORE = 101 WHERE CODICE = 1007"));
    EXPECT_EQ(texts(esiti.arg(70)),
              (QStringList{"Idonei|1", "Idonei con limitazioni|1", "Idonei con limitazioni e prescrizioni|1",
                           "Idonei con prescrizioni|1", "Non idonei permanentemente|1", "Non idonei temporaneamente|1"}));
    EXPECT_EQ(texts(esiti.arg(71)), (QStringList{"Idonei|2"}));
}

// An archive of an earlier build, whose kinds left visits out, whose moved visits kept their
// department, whose agenda listed an exam once per risk and whose VAT rates took any number, is
// mended by the archive update.
TEST_F(Relazioni, TheArchiveUpdateBringsTheKindsDepartmentsAgendaAndRates)
{
    // Replaces the visit trigger with one that fills C_REPARTO only while it is null, so a moved
    // visit keeps its department. It also empties the body of AZIENDE_RELAZ_VISITE, drops the kind
    // function, deletes three kinds, and gives the event procedures empty bodies. Finally it
    // rebuilds the event index, drops the VAT constraint, and deletes the AGGIORNAMENTI row so
    // that update 0006 counts as pending again.
    archive->run(QStringList{
        "CREATE OR ALTER TRIGGER AZIENDE_LAVORATORI_VISITE_BIU FOR AZIENDE_LAVORATORI_VISITE "
        "ACTIVE BEFORE INSERT OR UPDATE POSITION 1 AS BEGIN "
        "IF (NEW.C_REPARTO IS NULL AND (INSERTING OR NEW.C_LAVORATORE IS DISTINCT FROM OLD.C_LAVORATORE)) THEN "
        "NEW.C_REPARTO = (SELECT C_REPARTO FROM AZIENDE_LAVORATORI WHERE SIGLAAZIENDA = NEW.SIGLAAZIENDA "
        "AND CODICE = NEW.C_LAVORATORE); END",
        "ALTER PROCEDURE AZIENDE_RELAZ_VISITE (SIGLAAZIENDA D_SIGLA, ANNO INTEGER, C_RELAZIONE INTEGER, "
        "TIPO VARCHAR(20), C_REPARTO INTEGER) RETURNS (C_LAVORATORE INTEGER, C_VISITA INTEGER, "
        "FLAG_IDONEITA CHAR(1), CLASSE_AUDIOMETRIA VARCHAR(2), CLASSE_SPIROMETRIA VARCHAR(2)) AS BEGIN END",
        "DROP FUNCTION TIPO_VISITA_RELAZIONE",
        "DELETE FROM TIPI_VISITE WHERE TIPO IN ('RICHIESTA', 'CESSAZIONE', 'IDONEITA')",
        "CREATE OR ALTER PROCEDURE EVENTI_ELIMINA (C_EVENTO INTEGER) AS BEGIN END",
        "CREATE OR ALTER PROCEDURE EVENTI_MODIFICA_DATA (C_EVENTO INTEGER, DATA DATE) AS BEGIN END",
        "DROP PROCEDURE EVENTI_GEMELLI",
        "CREATE OR ALTER PROCEDURE EVENTI_VISUALIZZA (SIGLAAZIENDA_IN D_SIGLA, FLAG_TUTTI CHAR(1), DATAMAX DATE, "
        "FLAG_ATTIVI CHAR(1)) RETURNS (C_EVENTO INTEGER) AS BEGIN END",
        "CREATE OR ALTER PROCEDURE VIS_EVENTI (SIGLAAZIENDA_IN D_SIGLA, DAL DATE, AL DATE, FLAG_ATTIVI CHAR(1)) "
        "RETURNS (C_EVENTO INTEGER) AS BEGIN END",
        "DROP INDEX IX_EVENTI_AZIENDA_DATA",
        "CREATE INDEX IX_EVENTI_AZIENDA_DATA ON EVENTI (SIGLAAZIENDA, DATA)",
        "ALTER TABLE CODICI_IVA DROP CONSTRAINT CK_CODICI_IVA_VALORE",
        "DELETE FROM AGGIORNAMENTI WHERE NOMEFILE = '0006-VISITE-REPARTO-TIPI-EVENTI-IVA'",
    });
    // Only the update whose AGGIORNAMENTI row was deleted is listed as pending. The checks after
    // the commit pass only if this query has also applied it.
    EXPECT_EQ(column(QStringLiteral("SELECT NOMEFILE FROM AGGIORNA_DB")),
              QStringList{"0006-VISITE-REPARTO-TIPI-EVENTI-IVA"});
    archive->transaction().commit();
    // The summaries match the hand count again, which confirms that the kinds and
    // AZIENDE_RELAZ_VISITE are back.
    for (const Riepilogo& r : kRiepiloghi)
        EXPECT_EQ(texts(QStringLiteral("SELECT * FROM ") + QLatin1String(r.sql)), r.atteso) << r.sql;
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET C_LAVORATORE = 101 WHERE CODICE = 1007"));
    // The trigger now recomputes the department when the worker changes. Worker 101 gives 70 even
    // though C_REPARTO already held 71.
    EXPECT_EQ(value(QStringLiteral("SELECT C_REPARTO FROM AZIENDE_LAVORATORI_VISITE WHERE CODICE = 1007")).toInt(), 70);
    // Inserts two events that are identical in company, worker, type, description and date.
    for (int i = 0; i < 2; ++i)
        exec(QStringLiteral("INSERT INTO EVENTI (SIGLAAZIENDA, C_LAVORATORE, FLAG_TIPO, DES_EVENTO, DATA) "
                            "VALUES ('R1', 100, 'E', 'ECG', DATE '2026-03-01')"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM VIS_EVENTI ('R1', NULL, NULL, 'N')")).toInt(), 2);
    const QVariant evento = value(QStringLiteral("SELECT C_EVENTO FROM EVENTI_VISUALIZZA ('R1', 'E', NULL, 'N')"));
    // Deletes the first event returned by EVENTI_VISUALIZZA. Both identical events end up with
    // FLAG_ELIMINATO 'S'.
    exec(QStringLiteral("EXECUTE PROCEDURE EVENTI_ELIMINA (?)"), {evento});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM EVENTI WHERE FLAG_ELIMINATO = 'S'")).toInt(), 2);
    // The value 12345 must now be rejected, which shows that the dropped VAT check is back.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO CODICI_IVA (DESCRIZIONE, VALORE) VALUES ('IVA', 12345)")), fb::Error);
}

// The update links the period's free visits, leaves another report's and stores the counters.
TEST_F(Relazioni, UpdateLinksThePeriodsFreeVisitsAndStoresTheCounters)
{
    // 1009 is linked even though it does not count in the summaries, so being linked and being
    // counted are separate.
    EXPECT_EQ(column(QStringLiteral("SELECT CODICE FROM AZIENDE_LAVORATORI_VISITE WHERE "
                                    "SIGLAAZIENDA = 'R1' AND ANNORELAZIONE = 2025 AND C_RELAZIONE = 500 "
                                    "ORDER BY CODICE")),
              (QStringList{"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008", "1009"}));
    // 1010 keeps report 501, and 1011 is outside the period and stays unlinked, so its null reads
    // as "".
    EXPECT_EQ(texts(QStringLiteral("SELECT C_RELAZIONE FROM AZIENDE_LAVORATORI_VISITE "
                                   "WHERE CODICE IN (1010, 1011) ORDER BY CODICE")),
              (QStringList{"501", ""}));
    // Traced from the flags: FLAG_ALLEGATO8AB is set on 1001 and 1005 (1009 is not counted),
    // giving 2, with 1 positive (1005). Alcohol checks are 2 (1005 and 1006), with 1 positive. The
    // non-fit total of 2 is the temporary 1 plus the permanent 1. Reports are 1 (1003, since 1010
    // belongs to 501), and notifications are 1 (1007).
    EXPECT_EQ(texts(QStringLiteral(
                  "SELECT NUMEROCONTROLLITOXO, NUMEROPOSITIVITOXO, NUMEROCONTROLLIALCOOL, "
                  "NUMEROPOSITIVIALCOOL, NUMEROLAVORATORIIDONEI, NUMEROLAVORATORINONIDONEI, "
                  "NUMEROLAVORATORINONIDOTEMP, NUMEROLAVORATORINONIDOPERM, NUMEROLAVORATORIIDOPRESCR, "
                  "NUMEROLAVORATORIIDOLIMIT, NUMEROLAVORATORIIDOPRESCRLIMIT, NUMEROREFERTIVIGILANZA, "
                  "NUMERODENUNCEVIGILANZA FROM AZIENDE_RELAZIONI WHERE CODICE = 500")),
              QStringList{"2|1|2|1|3|2|1|1|1|1|1|1|1"});
}

// The visits of a report follow its number and are freed when it goes.
TEST_F(Relazioni, VisitsFollowTheirReportAndAreFreedWithIt)
{
    // Changing both the year and the number of report 500 carries ANNORELAZIONE and C_RELAZIONE of
    // its 9 linked visits along with it.
    exec(QStringLiteral("UPDATE AZIENDE_RELAZIONI SET ANNO = 2026, CODICE = 502 WHERE CODICE = 500"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AZIENDE_LAVORATORI_VISITE WHERE "
                                   "ANNORELAZIONE = 2026 AND C_RELAZIONE = 502"))
                  .toInt(),
              9);
    // After the delete, 10 visits have no report: the 9 that were freed plus 1011, which was never
    // linked. 1010 stays with 501.
    exec(QStringLiteral("DELETE FROM AZIENDE_RELAZIONI WHERE CODICE = 502"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AZIENDE_LAVORATORI_VISITE WHERE "
                                   "C_RELAZIONE IS NULL"))
                  .toInt(),
              10);
}

// The year's inspection is its latest; a year without one answers no row.
TEST_F(Relazioni, InspectionOfTheYear)
{
    archive->run(QStringList{
        "INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO, DATA) VALUES ('R1', 2025, DATE '2025-03-10')",
        "INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO, DATA) VALUES ('R1', 2025, DATE '2025-09-20')",
        "INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO, DATA) VALUES ('R1', 2024, DATE '2024-11-02')",
    });
    // Of the two 2025 inspections, the later one is returned, and the 2024 inspection is ignored.
    EXPECT_EQ(value(QStringLiteral("SELECT DATA FROM AZIENDE_RELAZ_TROVA_SOPRALLUOGO ('R1', 2025)")).toDate(),
              QDate(2025, 9, 20));
    // A year with no inspection gives no row at all, not a row holding a null.
    EXPECT_TRUE(rows(QStringLiteral("SELECT DATA FROM AZIENDE_RELAZ_TROVA_SOPRALLUOGO ('R1', 2023)")).isEmpty());
}

// A plan's contents follow it when its year or number changes, and go with it.
TEST_F(Relazioni, PlanContentsFollowTheirPlan)
{
    // Plan 700 of 2024 gets one detail that points to description 90.
    archive->run(QStringList{
        "INSERT INTO DESCRIZIONI (CODICE, DESCRIZIONE, DESCRIZIONE_ESTESA) VALUES (90, 'RUMORE', 'AUDIOMETRIA ANNUALE')",
        "INSERT INTO AZIENDE_PIANISORVEGLIANZA (SIGLAAZIENDA, ANNO, CODICE) VALUES ('R1', 2024, 700)",
        "INSERT INTO AZIENDE_PIANISORVEGLIANZA_DETT (SIGLAAZIENDA, ANNO, C_PIANO, C_DESCRIZIONE) "
        "VALUES ('R1', 2024, 700, 90)",
    });
    exec(QStringLiteral("UPDATE AZIENDE_PIANISORVEGLIANZA SET ANNO = 2025, CODICE = 701 WHERE CODICE = 700"));
    // The detail now carries the plan's new year and number, along with both texts of description
    // 90.
    EXPECT_EQ(texts(QStringLiteral("SELECT ANNO, C_PIANO, DES_DESCRIZIONE, DES_DESCRIZIONE_ESTESA "
                                   "FROM AZIENDE_PIANISORVEGLIANZA_DETT")),
              QStringList{"2025|701|RUMORE|AUDIOMETRIA ANNUALE"});
    exec(QStringLiteral("DELETE FROM AZIENDE_PIANISORVEGLIANZA WHERE CODICE = 701"));
    // Deleting the plan also removes its detail rows.
    EXPECT_EQ(count(QStringLiteral("AZIENDE_PIANISORVEGLIANZA_DETT")), 0);
}

} // namespace

// The figures of a yearly health report, computed by hand for a small company: every summary by
// kind of visit and by department, the visits linked by the update of the counters, and the
// plans' and reports' keys followed by what hangs on them.
#include "ArchiveTest.h"

#include <QDate>

namespace {

// Company R1, departments PRODUZIONE (70: workers 100-104) and UFFICI (71: workers 105-109).
// Report 500 of 2025 covers the whole of 2025; report 501 holds one visit of its own.
// Visits (number, worker, type P/E, reason, judgement, audiometry, spirometry, flags):
//  1001 w100 P V  I  00 NO  8AB negative         1006 w105 E S  I  02 NO  alcohol negative
//  1002 w101 E S  L  01 DR                        1007 w106 E A  S  -- DM  notification
//  1003 w102 E S  P  03 NO  medical report        1008 w107 P S  I  07 NA
//  1004 w103 E C  U  -  DO                        1009 w108 E S  I  00 NO  not counted, 8AB
//  1005 w104 P D  T  00 --  8AB pos., alcohol pos. 1010 w109 E S  L  of report 501, report
//  1011 w100 E S  I, dated 2024: outside the period.
// Limitations: 1002 NO CARICHI; 1004 NO CARICHI, NO TURNI; 1009 NO CARICHI; 1010 NO TURNI.
// Prescriptions: 1003 CUFFIE; 1004 OCCHIALI. Exams: 1001 AUDIOMETRIA N, SPIROMETRIA N;
// 1002 AUDIOMETRIA P; 1003 AUDIOMETRIA I, ECG O; 1006 ECG A; 1009 AUDIOMETRIA P.
// Substances: 1002 PIOMBO N; 1006 BENZENE N; 1007 PIOMBO A. Specialist: 1005 and 1008 OCULISTICA.
class Relazioni : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        if (HasFatalFailure())
            return;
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
        for (int w = 100; w <= 109; ++w)
            sql << QStringLiteral("INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, "
                                  "C_REPARTO) VALUES ('R1', %1, 'LAVORATORE', '%1', %2)")
                       .arg(w)
                       .arg(w < 105 ? 70 : 71);
        struct Visita {
            int codice, lavoratore;
            const char *tipo, *motivo, *idoneita, *audio, *spiro, *altro;
        };
        const Visita visite[] = {
            {1001, 100, "P", "V", "I", "'00'", "'NO'", ", FLAG_ALLEGATO8AB = 'S'"},
            {1002, 101, "E", "S", "L", "'01'", "'DR'", ""},
            {1003, 102, "E", "S", "P", "'03'", "'NO'", ", FLAG_REFERTO = 'S'"},
            {1004, 103, "E", "C", "U", "'-'", "'DO'", ""},
            {1005, 104, "P", "D", "T", "'00'", "NULL",
             ", FLAG_ALLEGATO8AB = 'S', FLAG_ALLEGATO8AB_POSITIVO = 'P', FLAG_ALCOOL = 'S', "
             "FLAG_ESITO_ALCOOL = 'P'"},
            {1006, 105, "E", "S", "I", "'02'", "'NO'", ", FLAG_ALCOOL = 'S', FLAG_ESITO_ALCOOL = 'N'"},
            {1007, 106, "E", "A", "S", "NULL", "'DM'", ", FLAG_DENUNCIA = 'S'"},
            {1008, 107, "P", "S", "I", "'07'", "'NA'", ""},
            {1009, 108, "E", "S", "I", "'00'", "'NO'",
             ", FLAG_CONTEGGIA_RELAZIONE = 'N', FLAG_ALLEGATO8AB = 'S'"},
            {1010, 109, "E", "S", "L", "NULL", "NULL",
             ", ANNORELAZIONE = 2025, C_RELAZIONE = 501, FLAG_REFERTO = 'S'"},
            {1011, 100, "E", "S", "I", "NULL", "NULL", ", DATA = DATE '2024-12-15'"},
        };
        for (const Visita& v : visite) {
            sql << QStringLiteral("INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, "
                                  "C_LAVORATORE, DATA) VALUES ('R1', %1, %2, DATE '2025-06-01')")
                       .arg(v.codice)
                       .arg(v.lavoratore);
            sql << QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET FLAG_PREVENTIVA = '%2', "
                                  "FLAG_MOTIVAZIONE = '%3', FLAG_IDONEITA = '%4', CLASSE_AUDIOMETRIA = %5, "
                                  "CLASSE_SPIROMETRIA = %6%7 WHERE SIGLAAZIENDA = 'R1' AND CODICE = %1")
                       .arg(v.codice)
                       .arg(QLatin1String(v.tipo), QLatin1String(v.motivo), QLatin1String(v.idoneita),
                            QLatin1String(v.audio), QLatin1String(v.spiro), QLatin1String(v.altro));
        }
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
        const char* lim = "AZIENDE_LAV_VISITE_LIMITAZIONI";
        const char* pre = "AZIENDE_LAV_VISITE_PRESCRIZIONI";
        const char* esa = "AZIENDE_LAVOR_VISITE_ESAMI";
        const char* sos = "AZIENDE_LAV_VISITE_SOST_CHIM";
        const char* spe = "AZIENDE_LAV_VISITE_ESAMI_SPEC";
        dettaglio(lim, "C_LIMITAZIONE", 101, 1002, 50, nullptr);
        dettaglio(lim, "C_LIMITAZIONE", 103, 1004, 50, nullptr);
        dettaglio(lim, "C_LIMITAZIONE", 103, 1004, 51, nullptr);
        dettaglio(lim, "C_LIMITAZIONE", 108, 1009, 50, nullptr);
        dettaglio(lim, "C_LIMITAZIONE", 109, 1010, 51, nullptr);
        dettaglio(pre, "C_PRESCRIZIONE", 102, 1003, 61, nullptr);
        dettaglio(pre, "C_PRESCRIZIONE", 103, 1004, 60, nullptr);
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
        archive->run(sql);
        exec(QStringLiteral("EXECUTE PROCEDURE AZIENDE_RELAZ_AGGIORNA_VISITE ('R1', 2025, 500)"));
    }

    // Every row of a query as its values joined by "|", a null as an empty text.
    QStringList texts(const QString& sql)
    {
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

struct Riepilogo {
    const char* sql;
    QStringList atteso;
};

const Riepilogo kRiepiloghi[] = {
    {"AZIENDE_RELAZ_RIEP_TIPO ('R1', 2025, 500, NULL)",
     {"Visite dopo assenza per malattia superiore a 60 giorni|1", "Visite per cambio mansione|1",
      "Visite per sostanze stupefacenti e psicotrope|1", "Visite periodiche|5",
      "Visite preassuntive|1", "Visite preventive|3"}},
    {"AZIENDE_RELAZ_RIEP_TIPO ('R1', 2025, 500, 'PERIODICHE')", {"Visite periodiche|5"}},
    {"AZIENDE_RELAZ_RIEP_ESITI ('R1', 2025, 500, NULL, NULL)",
     {"Idonei|3", "Idonei con limitazioni|1", "Idonei con limitazioni e prescrizioni|1",
      "Idonei con prescrizioni|1", "Non idonei permanentemente|1", "Non idonei temporaneamente|1"}},
    {"AZIENDE_RELAZ_RIEP_ESITI ('R1', 2025, 500, NULL, 70)",
     {"Idonei|1", "Idonei con limitazioni|1", "Idonei con limitazioni e prescrizioni|1",
      "Idonei con prescrizioni|1", "Non idonei temporaneamente|1"}},
    {"AZIENDE_RELAZ_RIEP_ESITI ('R1', 2025, 500, 'PERIODICHE', 71)",
     {"Idonei|1", "Non idonei permanentemente|1"}},
    {"AZIENDE_RELAZ_RIEP_LIMIT_PRESCR ('R1', 2025, 500, NULL, NULL, 'L')",
     {"NO CARICHI|2", "NO TURNI|1"}},
    {"AZIENDE_RELAZ_RIEP_LIMIT_PRESCR ('R1', 2025, 500, NULL, 71, 'L')", {}},
    {"AZIENDE_RELAZ_RIEP_LIMIT_PRESCR ('R1', 2025, 500, 'MANSIONE', NULL, 'L')",
     {"NO CARICHI|1", "NO TURNI|1"}},
    {"AZIENDE_RELAZ_RIEP_LIMIT_PRESCR ('R1', 2025, 500, NULL, NULL, 'P')",
     {"CUFFIE|1", "OCCHIALI|1"}},
    {"AZIENDE_RELAZ_RIEP_ESAMI ('R1', 2025, 500, NULL, NULL)",
     {"AUDIOMETRIA|3|1|1|1|0|0", "ECG|2|0|0|0|1|1", "SPIROMETRIA|1|0|1|0|0|0"}},
    {"AZIENDE_RELAZ_RIEP_ESAMI ('R1', 2025, 500, NULL, 71)", {"ECG|1|0|0|0|0|1"}},
    {"AZIENDE_RELAZ_RIEP_ESAMI ('R1', 2025, 500, 'PREVENTIVE', NULL)",
     {"AUDIOMETRIA|1|0|1|0|0|0", "SPIROMETRIA|1|0|1|0|0|0"}},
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
    for (const Riepilogo& r : kRiepiloghi)
        EXPECT_EQ(texts(QStringLiteral("SELECT * FROM ") + QLatin1String(r.sql)), r.atteso) << r.sql;
}

// The update links the period's free visits, leaves another report's and stores the counters.
TEST_F(Relazioni, UpdateLinksThePeriodsFreeVisitsAndStoresTheCounters)
{
    EXPECT_EQ(column(QStringLiteral("SELECT CODICE FROM AZIENDE_LAVORATORI_VISITE WHERE "
                                    "SIGLAAZIENDA = 'R1' AND ANNORELAZIONE = 2025 AND C_RELAZIONE = 500 "
                                    "ORDER BY CODICE")),
              (QStringList{"1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008", "1009"}));
    EXPECT_EQ(texts(QStringLiteral("SELECT C_RELAZIONE FROM AZIENDE_LAVORATORI_VISITE "
                                   "WHERE CODICE IN (1010, 1011) ORDER BY CODICE")),
              (QStringList{"501", ""}));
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
    exec(QStringLiteral("UPDATE AZIENDE_RELAZIONI SET ANNO = 2026, CODICE = 502 WHERE CODICE = 500"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AZIENDE_LAVORATORI_VISITE WHERE "
                                   "ANNORELAZIONE = 2026 AND C_RELAZIONE = 502"))
                  .toInt(),
              9);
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
    EXPECT_EQ(value(QStringLiteral("SELECT DATA FROM AZIENDE_RELAZ_TROVA_SOPRALLUOGO ('R1', 2025)")).toDate(),
              QDate(2025, 9, 20));
    EXPECT_TRUE(rows(QStringLiteral("SELECT DATA FROM AZIENDE_RELAZ_TROVA_SOPRALLUOGO ('R1', 2023)")).isEmpty());
}

// A plan's contents follow it when its year or number changes, and go with it.
TEST_F(Relazioni, PlanContentsFollowTheirPlan)
{
    archive->run(QStringList{
        "INSERT INTO DESCRIZIONI (CODICE, DESCRIZIONE, DESCRIZIONE_ESTESA) VALUES (90, 'RUMORE', 'AUDIOMETRIA ANNUALE')",
        "INSERT INTO AZIENDE_PIANISORVEGLIANZA (SIGLAAZIENDA, ANNO, CODICE) VALUES ('R1', 2024, 700)",
        "INSERT INTO AZIENDE_PIANISORVEGLIANZA_DETT (SIGLAAZIENDA, ANNO, C_PIANO, C_DESCRIZIONE) "
        "VALUES ('R1', 2024, 700, 90)",
    });
    exec(QStringLiteral("UPDATE AZIENDE_PIANISORVEGLIANZA SET ANNO = 2025, CODICE = 701 WHERE CODICE = 700"));
    EXPECT_EQ(texts(QStringLiteral("SELECT ANNO, C_PIANO, DES_DESCRIZIONE, DES_DESCRIZIONE_ESTESA "
                                   "FROM AZIENDE_PIANISORVEGLIANZA_DETT")),
              QStringList{"2025|701|RUMORE|AUDIOMETRIA ANNUALE"});
    exec(QStringLiteral("DELETE FROM AZIENDE_PIANISORVEGLIANZA WHERE CODICE = 701"));
    EXPECT_EQ(count(QStringLiteral("AZIENDE_PIANISORVEGLIANZA_DETT")), 0);
}

} // namespace

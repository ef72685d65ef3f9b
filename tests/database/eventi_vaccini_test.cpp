// The agenda's events kept by the visits, exams and vaccinations, the agenda's procedures, and the
// vaccines' procedures.
#include "SeededArchiveTest.h"

#include <QDate>

namespace {

// The seeded practice plus vaccine TETANO (70, every 10 years) given to ROSSI, and VERDI LUCA (52)
// of BETA.
class Eventi : public SeededArchiveTest {
protected:
    // Runs the seeded set-up first and stops if it failed fatally, since the inserts below rely on
    // its companies and workers.
    void SetUp() override
    {
        SeededArchiveTest::SetUp();
        if (HasFatalFailure())
            return;
        // Adds the TETANO catalogue entry, due every 10 years, and worker 52 of BETA, whom later
        // tests give a visit and a vaccination.
        archive->run(QStringList{
            "INSERT INTO VACCINI (CODICE, DESCRIZIONE, TIPOPERIODICITA, FREQUENZAPERIODICITA) "
            "VALUES (70, 'TETANO', 'AA', 10)",
            "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, DATANASCITA) "
            "VALUES ('B2', 52, 'VERDI', 'LUCA', DATE '1980-02-03')",
        });
        // Selected from rather than executed because the procedure returns rows; it puts TETANO on
        // worker 50's vaccine list of A1.
        rows(QStringLiteral("SELECT * FROM VACCINI_UPD_LAVORATORI ('A1', 70, 50)"));
        // Committing makes this state the base that a later rollback returns to.
        archive->transaction().commit();
    }

    // Every event as kind|description|due date (ISO), ordered by kind and date.
    QStringList events()
    {
        // Each event as kind|description|ISO date|company|worker; sorting by the kind letter first
        // puts vaccinations (C) before exams (E) and visits (V), then by date. An event with no
        // worker ends with an empty field.
        QStringList result;
        for (const QVariantList& row : rows(QStringLiteral(
                 "SELECT FLAG_TIPO, DES_EVENTO, DATA, SIGLAAZIENDA, C_LAVORATORE FROM EVENTI "
                 "ORDER BY FLAG_TIPO, DATA")))
            result << QStringList{row[0].toString(), row[1].toString(),
                                  row[2].toDate().toString(Qt::ISODate), row[3].toString(),
                                  row[4].toString()}
                          .join(QLatin1Char('|'));
        return result;
    }
};

TEST_F(Eventi, AVisitsNextDateIsOneEventMovedAndRemovedWithIt)
{
    // The seeded visits give no next date, so the agenda starts empty.
    ASSERT_EQ(events(), QStringList{});
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET DATAPROSSIMAVISITA = DATE '2027-05-02' "
                        "WHERE CODICE = 61"));
    // Giving visit 61 a next date creates one visit event for its worker, at that date.
    EXPECT_EQ(events(), QStringList{"V|VISITA MEDICA|2027-05-02|A1|50"});
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET DATAPROSSIMAVISITA = DATE '2027-06-01' "
                        "WHERE CODICE = 61"));
    EXPECT_EQ(events(), QStringList{"V|VISITA MEDICA|2027-06-01|A1|50"});
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, "
                        "DATAPROSSIMAVISITA) VALUES ('B2', 62, 52, DATE '2026-06-01', DATE '2027-01-10')"));
    // Events of one kind sort by date, so BETA's January event comes before ACME's June one.
    EXPECT_EQ(events(), (QStringList{"V|VISITA MEDICA|2027-01-10|B2|52", "V|VISITA MEDICA|2027-06-01|A1|50"}));
    // Clearing the next date of worker 50's only visit that gave one removes his event.
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET DATAPROSSIMAVISITA = NULL WHERE CODICE = 61"));
    EXPECT_EQ(events(), QStringList{"V|VISITA MEDICA|2027-01-10|B2|52"});
    // Deleting the visit removes the event it gave.
    exec(QStringLiteral("DELETE FROM AZIENDE_LAVORATORI_VISITE WHERE CODICE = 62"));
    EXPECT_EQ(events(), QStringList{});
}

// ROSSI's visit event comes from his latest visit to give a next date (latest date, then highest
// number), whichever visit is added, re-dated, moved to another worker or deleted, and the one
// event keeps its code throughout.
TEST_F(Eventi, AWorkersVisitEventComesFromTheLatestVisitAlone)
{
    // Placeholders are visit code, worker, visit date and next date; each arg call fills the
    // lowest remaining placeholder, and the two-string arg fills %3 and %4 together.
    const QString nuova = QStringLiteral("INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, "
                                         "DATAPROSSIMAVISITA) VALUES ('A1', %1, %2, DATE '%3', DATE '%4')");
    // Each step acts on what the earlier ones left, so its expectation holds only in this order.
    const struct {
        const char* passo;
        QString sql;
        QStringList atteso;
    } passi[] = {
        {"an older visit's next date, the latest giving none",
         "UPDATE AZIENDE_LAVORATORI_VISITE SET DATAPROSSIMAVISITA = DATE '2027-03-01' WHERE CODICE = 60",
         {"V|VISITA MEDICA|2027-03-01|A1|50"}},
        {"the latest visit's is", "UPDATE AZIENDE_LAVORATORI_VISITE SET DATAPROSSIMAVISITA = DATE '2027-05-02' WHERE CODICE = 61",
         {"V|VISITA MEDICA|2027-05-02|A1|50"}},
        {"an older visit added out of order", nuova.arg(62).arg(50).arg("2026-01-10", "2026-07-10"),
         {"V|VISITA MEDICA|2027-05-02|A1|50"}},
        {"a visit of the same day with a higher number takes over", nuova.arg(63).arg(50).arg("2026-05-02", "2027-11-02"),
         {"V|VISITA MEDICA|2027-11-02|A1|50"}},
        {"deleting it brings the previous one back", "DELETE FROM AZIENDE_LAVORATORI_VISITE WHERE CODICE = 63",
         {"V|VISITA MEDICA|2027-05-02|A1|50"}},
        {"re-dating the latest before the others", "UPDATE AZIENDE_LAVORATORI_VISITE SET DATA = DATE '2025-01-01' WHERE CODICE = 61",
         {"V|VISITA MEDICA|2027-03-01|A1|50"}},
        {"re-dating an old one after the others", "UPDATE AZIENDE_LAVORATORI_VISITE SET DATA = DATE '2026-12-01' WHERE CODICE = 62",
         {"V|VISITA MEDICA|2026-07-10|A1|50"}},
        {"the latest visit moved to another worker", "UPDATE AZIENDE_LAVORATORI_VISITE SET C_LAVORATORE = 51 WHERE CODICE = 62",
         {"V|VISITA MEDICA|2026-07-10|A1|51", "V|VISITA MEDICA|2027-03-01|A1|50"}},
        {"a newer visit of the one left", nuova.arg(64).arg(50).arg("2026-06-01", "2028-01-01"),
         {"V|VISITA MEDICA|2026-07-10|A1|51", "V|VISITA MEDICA|2028-01-01|A1|50"}},
    };
    // The event code seen the last time worker 50 had the only event; invalid until first seen.
    QVariant evento;
    for (const auto& p : passi) {
        SCOPED_TRACE(p.passo);
        exec(p.sql);
        EXPECT_EQ(events(), p.atteso);
        // Only steps whose sole expected event is worker 50's are checked; comparing codes
        // confirms the one event is updated in place, since deleting it and inserting a new one
        // would give a new code.
        if (p.atteso.size() == 1 && p.atteso[0].endsWith(QLatin1String("|50"))) {
            const QVariant codice = value(QStringLiteral("SELECT CODICE FROM EVENTI WHERE C_LAVORATORE = 50"));
            if (evento.isValid()) {
                EXPECT_EQ(codice, evento);
            }
            evento = codice;
        }
    }
    // A latest visit without a next date leaves the one the latest visit to give one gave.
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET DATAPROSSIMAVISITA = NULL WHERE CODICE = 64"));
    // Visit 61 now dates before the others and 64 gives none, so worker 50's event falls back to
    // visit 60's 2027-03-01; worker 51's stays as it was.
    EXPECT_EQ(events(), (QStringList{"V|VISITA MEDICA|2026-07-10|A1|51", "V|VISITA MEDICA|2027-03-01|A1|50"}));
}

// A visit that gives no next date (on request, after the periodic one that set it) leaves ROSSI's
// reminder as it was, moved by hand as it was, and keeps its own blank; only a visit at the end of
// employment ends it, and it comes back when that visit is one no longer.
TEST_F(Eventi, AVisitWithoutANextDateLeavesTheReminderOnlyTheEndOfEmploymentEndsIt)
{
    // Placeholders are visit code, visit date and FLAG_MOTIVAZIONE, where the steps use S for a
    // visit on request and F for one at the end of employment; no next date is given.
    const QString nuova = QStringLiteral("INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, "
                                         "FLAG_PREVENTIVA, FLAG_MOTIVAZIONE) VALUES ('A1', %1, 50, DATE '%2', 'A', '%3')");
    // Worked path: the hand-moved 2027-06-15 survives the blank visit on request; the
    // end-of-employment visit removes the reminder; turning it into a visit on request brings back
    // visit 60's 2027-06-01, not the hand-moved date.
    const struct {
        const char* passo;
        QString sql;
        QStringList atteso;
    } passi[] = {
        {"the periodic visit sets June", "UPDATE AZIENDE_LAVORATORI_VISITE SET DATAPROSSIMAVISITA = DATE '2027-06-01' WHERE CODICE = 60",
         {"V|VISITA MEDICA|2027-06-01|A1|50"}},
        {"moved by hand", "UPDATE EVENTI SET DATA = DATE '2027-06-15'", {"V|VISITA MEDICA|2027-06-15|A1|50"}},
        {"a visit on request without one", nuova.arg(62).arg("2026-07-01", "S"), {"V|VISITA MEDICA|2027-06-15|A1|50"}},
        {"re-dated after the others", "UPDATE AZIENDE_LAVORATORI_VISITE SET DATA = DATE '2026-07-02' WHERE CODICE = 62",
         {"V|VISITA MEDICA|2027-06-15|A1|50"}},
        {"the end of employment", nuova.arg(63).arg("2026-08-01", "F"), {}},
        {"that visit made one on request", "UPDATE AZIENDE_LAVORATORI_VISITE SET FLAG_MOTIVAZIONE = 'S' WHERE CODICE = 63",
         {"V|VISITA MEDICA|2027-06-01|A1|50"}},
        {"a visit at the end of employment that gives a date",
         "UPDATE AZIENDE_LAVORATORI_VISITE SET FLAG_MOTIVAZIONE = 'F', DATAPROSSIMAVISITA = DATE '2026-09-01' WHERE CODICE = 63",
         {"V|VISITA MEDICA|2026-09-01|A1|50"}},
        {"the visits that gave dates deleted", "DELETE FROM AZIENDE_LAVORATORI_VISITE WHERE CODICE IN (60, 63)", {}},
    };
    // The steps share the archive's state, each acting on what the earlier ones left.
    for (const auto& p : passi) {
        SCOPED_TRACE(p.passo);
        exec(p.sql);
        EXPECT_EQ(events(), p.atteso);
    }
    // The blank visits keep their null next dates: nothing is written back into them from the
    // reminder.
    EXPECT_EQ(texts(QStringLiteral("SELECT CODICE, DATAPROSSIMAVISITA FROM AZIENDE_LAVORATORI_VISITE ORDER BY CODICE")),
              (QStringList{"61|", "62|"}));
}

// An archive whose visits without a next date removed the reminder gets it back by the update,
// and the new rule from then on.
TEST_F(Eventi, TheArchiveUpdateGivesBackTheRemindersABlankVisitRemoved)
{
    // Mimics an older archive: without the trigger and its procedure, setting visit 60's next date
    // makes no event, and deleting the two records from AGGIORNAMENTI marks those updates as not
    // yet applied.
    archive->run(QStringList{
        "DROP TRIGGER AZIENDE_LAVORATORI_VISITE_EVT",
        "DROP PROCEDURE EVENTO_VISITA_LAVORATORE",
        "UPDATE AZIENDE_LAVORATORI_VISITE SET DATAPROSSIMAVISITA = DATE '2027-06-01' WHERE CODICE = 60",
        "DELETE FROM AGGIORNAMENTI WHERE NOMEFILE IN ('0003-VISITE-EVENTI-ESAMI-TIPO', '0008-VISITE-PROMEMORIA-SENZA-DATA')",
    });
    // AGGIORNA_DB lists the updates still pending, here both of them.
    EXPECT_EQ(column(QStringLiteral("SELECT NOMEFILE FROM AGGIORNA_DB")),
              (QStringList{"0003-VISITE-EVENTI-ESAMI-TIPO", "0008-VISITE-PROMEMORIA-SENZA-DATA"}));
    // The commit is expected to apply the pending updates, which rebuild the reminder from visit
    // 60.
    archive->transaction().commit();
    // C_ORIGINE holds the code of the visit the event comes from.
    EXPECT_EQ(texts(QStringLiteral("SELECT C_ORIGINE, DATA FROM EVENTI")), QStringList{"60|2027-06-01"});
    // Giving visit 61 a later next date and then clearing it checks the restored rule: the
    // reminder returns to the date of the latest visit that still gives one, visit 60's.
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET NOTEBREVI = 'X', DATAPROSSIMAVISITA = DATE '2026-12-01' "
                        "WHERE CODICE = 61"));
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET DATAPROSSIMAVISITA = NULL WHERE CODICE = 61"));
    EXPECT_EQ(texts(QStringLiteral("SELECT C_ORIGINE, DATA FROM EVENTI")), QStringList{"60|2027-06-01"});
}

// A dismissed or moved visit event stays so while its visit stays the latest with the same next
// date; a newer visit shows it again at its own date.
TEST_F(Eventi, ANewerVisitUndoesADismissedVisitEvent)
{
    // Gives visit 61 a next date so worker 50 has one event to move and dismiss.
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET DATAPROSSIMAVISITA = DATE '2027-05-02' WHERE CODICE = 61"));
    const QVariant evento = value(QStringLiteral("SELECT CODICE FROM EVENTI"));
    // EVENTI_MODIFICA_DATA moves the event by hand; EVENTI_ELIMINA then dismisses it, keeping the
    // row with FLAG_ELIMINATO S rather than deleting it.
    exec(QStringLiteral("EXECUTE PROCEDURE EVENTI_MODIFICA_DATA (?, DATE '2027-06-01')"), {evento});
    exec(QStringLiteral("EXECUTE PROCEDURE EVENTI_ELIMINA (?)"), {evento});
    // Changing the visit's own date and notes while its next date stays 2027-05-02 must leave both
    // the dismissal and the hand-moved date alone.
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET NOTEBREVI = 'X', DATA = DATE '2026-05-03' WHERE CODICE = 61"));
    EXPECT_EQ(texts(QStringLiteral("SELECT DATA, FLAG_ELIMINATO FROM EVENTI")), QStringList{"2027-06-01|S"});
    // A newer visit with the same next date is still a new source: the event shows again,
    // undismissed, at 2027-05-02.
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, DATAPROSSIMAVISITA) "
                        "VALUES ('A1', 62, 50, DATE '2026-06-01', DATE '2027-05-02')"));
    EXPECT_EQ(texts(QStringLiteral("SELECT DATA, FLAG_ELIMINATO FROM EVENTI")), QStringList{"2027-05-02|N"});
}

// A worker moved to another company takes the one visit event along.
TEST_F(Eventi, AMovedWorkerTakesTheVisitEventAlong)
{
    // Two visits of worker 51; visit 63 is the later, so its 2027-02-10 is the event's date.
    archive->run(QStringList{
        "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, DATAPROSSIMAVISITA) "
        "VALUES ('A1', 62, 51, DATE '2026-01-10', DATE '2026-07-10')",
        "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, DATAPROSSIMAVISITA) "
        "VALUES ('A1', 63, 51, DATE '2026-02-10', DATE '2027-02-10')",
    });
    ASSERT_EQ(events(), QStringList{"V|VISITA MEDICA|2027-02-10|A1|51"});
    // Moving the worker changes only the company of his event; C_ORIGINE shows it still comes from
    // visit 63.
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI SET SIGLAAZIENDA = 'B2' WHERE SIGLAAZIENDA = 'A1' AND CODICE = 51"));
    EXPECT_EQ(events(), QStringList{"V|VISITA MEDICA|2027-02-10|B2|51"});
    EXPECT_EQ(texts(QStringLiteral("SELECT C_ORIGINE FROM EVENTI")), QStringList{"63"});
}

// An archive of an earlier build, with an event per visit and no visit type texts, is mended by
// the archive update: one event per worker, the latest visit's (dismissed as it was), the type
// texts written, and the new rules at work from then on.
TEST_F(Eventi, TheArchiveUpdateMendsAnEarlierBuildsVisits)
{
    // Mimics an earlier build: visit triggers, procedure and type function dropped, an index the
    // update must remove created, type texts blanked, next dates set a year after each visit with
    // no events made, and one event per visit inserted by hand, visit 61's dismissed. Deleting the
    // 0003 record marks that update pending.
    archive->run(QStringList{
        "DROP TRIGGER AZIENDE_LAVORATORI_VISITE_EVT",
        "DROP PROCEDURE EVENTO_VISITA_LAVORATORE",
        "DROP TRIGGER AZIENDE_LAVORATORI_VISITE_TIPO",
        "DROP FUNCTION TESTO_TIPO_VISITA",
        "DROP TRIGGER AZIENDE_LAVORATORI_VISITE_DATA",
        "CREATE INDEX IX_EVENTI_ORIGINE ON EVENTI (SIGLAAZIENDA, C_ORIGINE)",
        "UPDATE AZIENDE_LAVORATORI_VISITE SET DES_TIPOVISITA = NULL, "
        "DATAPROSSIMAVISITA = DATEADD(1 YEAR TO DATA)",
        "INSERT INTO EVENTI (SIGLAAZIENDA, C_LAVORATORE, FLAG_TIPO, DES_EVENTO, DATA, DATA_CALCOLATA, C_ORIGINE, "
        "FLAG_ELIMINATO) VALUES ('A1', 50, 'V', 'VISITA MEDICA', DATE '2027-03-01', DATE '2027-03-01', 60, 'N')",
        "INSERT INTO EVENTI (SIGLAAZIENDA, C_LAVORATORE, FLAG_TIPO, DES_EVENTO, DATA, DATA_CALCOLATA, C_ORIGINE, "
        "FLAG_ELIMINATO) VALUES ('A1', 50, 'V', 'VISITA MEDICA', DATE '2027-05-02', DATE '2027-05-02', 61, 'S')",
        "DELETE FROM AGGIORNAMENTI WHERE NOMEFILE = '0003-VISITE-EVENTI-ESAMI-TIPO'",
    });
    const QString aggiorna = QStringLiteral("SELECT NOMEFILE FROM AGGIORNA_DB");
    EXPECT_EQ(column(aggiorna), QStringList{"0003-VISITE-EVENTI-ESAMI-TIPO"});
    archive->transaction().commit();
    // After the commit nothing is pending, so the update ran.
    EXPECT_TRUE(column(aggiorna).isEmpty());
    // One event per worker remains: visit 61's, the latest, still dismissed as its hand-inserted
    // row was.
    EXPECT_EQ(texts(QStringLiteral("SELECT C_ORIGINE, DATA, FLAG_ELIMINATO FROM EVENTI")), QStringList{"61|2027-05-02|S"});
    // The update fills DES_TIPOVISITA of the two seeded visits.
    EXPECT_EQ(column(QStringLiteral("SELECT DES_TIPOVISITA FROM AZIENDE_LAVORATORI_VISITE")),
              (QStringList{"periodica", "periodica"}));
    // Counting in the system table RDB$INDICES confirms the update dropped the index created
    // above.
    EXPECT_EQ(count(QStringLiteral("RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_EVENTI_ORIGINE'")), 0);

    // With the update applied the restored triggers handle new rows: a visit with FLAG_PREVENTIVA
    // P gets the text preventiva, and its exam, given no date, takes the visit's day.
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, FLAG_PREVENTIVA, "
                        "DATAPROSSIMAVISITA) VALUES ('A1', 62, 50, DATE '2026-06-01', 'P', DATE '2027-06-01')"));
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME) "
                        "VALUES ('A1', 50, 62, 21)"));
    // Re-dating the visit to 2 June moves its exam along and leaves the event at the visit's next
    // date.
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET DATA = DATE '2026-06-02' WHERE CODICE = 62"));
    EXPECT_EQ(texts(QStringLiteral("SELECT C_ORIGINE, DATA, FLAG_ELIMINATO FROM EVENTI")), QStringList{"62|2027-06-01|N"});
    EXPECT_EQ(texts(QStringLiteral("SELECT V.DES_TIPOVISITA, E.DATA FROM AZIENDE_LAVORATORI_VISITE V "
                                   "JOIN AZIENDE_LAVOR_VISITE_ESAMI E ON E.C_VISITA = V.CODICE")),
              QStringList{"preventiva|2026-06-02"});
}

// Re-dating a visit moves the exams dated the visit's day, and with them their due dates; an exam
// the user dated otherwise keeps its date.
TEST_F(Eventi, ReDatingAVisitMovesTheExamsOfItsDay)
{
    // Exam 20 on visit 61 and exam 21 on visit 60 get no date and take their visit's day; exam 21
    // on visit 61 is dated by hand.
    archive->run(QStringList{
        "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME) VALUES ('A1', 50, 61, 20)",
        "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME, DATA) "
        "VALUES ('A1', 50, 61, 21, DATE '2026-04-20')",
        "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME) VALUES ('A1', 50, 60, 21)",
    });
    const QString date = QStringLiteral("SELECT C_VISITA, C_ESAME, DATA FROM AZIENDE_LAVOR_VISITE_ESAMI ORDER BY C_VISITA, C_ESAME");
    // So the seeded visits fall on 2026-03-01 for 60 and 2026-05-02 for 61.
    ASSERT_EQ(texts(date), (QStringList{"60|21|2026-03-01", "61|20|2026-05-02", "61|21|2026-04-20"}));
    // Re-dating visit 61 moves only the exam that had its day; the hand-dated one stays on 20
    // April.
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET DATA = DATE '2026-06-10' WHERE CODICE = 61"));
    EXPECT_EQ(texts(date), (QStringList{"60|21|2026-03-01", "61|20|2026-06-10", "61|21|2026-04-20"}));
    // The exam's event follows the moved exam: 2026-06-10 plus its six months gives 2026-12-10.
    EXPECT_EQ(events(), QStringList{"E|AUDIOMETRIA|2026-12-10|A1|50"});
    // A visit that changes worker and day in one save takes its exams along to both.
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET DATA = DATE '2026-07-01', C_LAVORATORE = 51 WHERE CODICE = 61"));
    // Exam 20 moves to the new day even though the worker changed in the same statement.
    EXPECT_EQ(texts(date), (QStringList{"60|21|2026-03-01", "61|20|2026-07-01", "61|21|2026-04-20"}));
}

TEST_F(Eventi, AnExamFallsDueByTheLastTimeItWasDone)
{
    // Records exam 20 as done; %1 is the visit code, %2 the date.
    const QString done = QStringLiteral(
        "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME, DATA) "
        "VALUES ('A1', 50, %1, 20, DATE '%2')");
    exec(done.arg(60).arg("2026-03-01"));
    // Due six months after it was done: 2026-03-01 gives 2026-09-01.
    EXPECT_EQ(events(), QStringList{"E|AUDIOMETRIA|2026-09-01|A1|50"});
    // The worker's exam row holds its event.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM AZIENDE_LAVOR_RISCHI_ESAMI R JOIN EVENTI E "
                                   "ON E.CODICE = R.C_EVENTO"))
                  .toInt(),
              1);
    // A later execution replaces the due date instead of adding an event: 2026-05-02 gives
    // 2026-11-02.
    exec(done.arg(61).arg("2026-05-02"));
    EXPECT_EQ(events(), QStringList{"E|AUDIOMETRIA|2026-11-02|A1|50"});
    // Changing the latest execution's date moves the due date with it, to 2026-11-20.
    exec(QStringLiteral("UPDATE AZIENDE_LAVOR_VISITE_ESAMI SET DATA = DATE '2026-05-20' WHERE C_VISITA = 61"));
    EXPECT_EQ(events(), QStringList{"E|AUDIOMETRIA|2026-11-20|A1|50"});
    // A form writing back the code it read before the event existed does not make a second one.
    exec(QStringLiteral("UPDATE AZIENDE_LAVOR_RISCHI_ESAMI SET FREQUENZAPERIODICITA = 12, C_EVENTO = NULL"));
    // Twelve months from 2026-05-20 gives 2027-05-20, and the count of events stays one.
    EXPECT_EQ(events(), QStringList{"E|AUDIOMETRIA|2027-05-20|A1|50"});
    // With the latest execution gone, the 2026-03-01 one sets the date again, now with twelve
    // months.
    exec(QStringLiteral("DELETE FROM AZIENDE_LAVOR_VISITE_ESAMI WHERE C_VISITA = 61"));
    EXPECT_EQ(events(), QStringList{"E|AUDIOMETRIA|2027-03-01|A1|50"});
    // Removing the exam from the worker's risk list removes its event.
    exec(QStringLiteral("DELETE FROM AZIENDE_LAVOR_RISCHI_ESAMI"));
    EXPECT_EQ(events(), QStringList{});
}

TEST_F(Eventi, AVaccineFallsDueByTheLastVaccination)
{
    // Records a TETANO vaccination of worker 50; %1 is the vaccination code, %2 the date.
    const QString given = QStringLiteral(
        "INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_VACCINO) "
        "VALUES ('A1', %1, 50, DATE '%2', 70)");
    exec(given.arg(1).arg("2016-01-10"));
    // Ten years after 2016-01-10.
    EXPECT_EQ(events(), QStringList{"C|TETANO|2026-01-10|A1|50"});
    exec(given.arg(2).arg("2025-03-01"));
    // A later vaccination moves the booster to ten years after it.
    EXPECT_EQ(events(), QStringList{"C|TETANO|2035-03-01|A1|50"});
    // Nulling the stored event code while editing the list row must not create a second event.
    exec(QStringLiteral("UPDATE AZIENDE_LAVOR_VACCINI SET NOTEBREVI = 'RICHIAMO', C_EVENTO = NULL"));
    EXPECT_EQ(events(), QStringList{"C|TETANO|2035-03-01|A1|50"});
    exec(QStringLiteral("UPDATE AZIENDE_LAVOR_VACCINAZIONI SET DATA = DATE '2024-03-01' WHERE CODICE = 2"));
    // Moving the latest vaccination back moves the booster to 2034-03-01.
    EXPECT_EQ(events(), QStringList{"C|TETANO|2034-03-01|A1|50"});
    exec(QStringLiteral("DELETE FROM AZIENDE_LAVOR_VACCINAZIONI WHERE CODICE = 2"));
    // With it deleted, the 2016 vaccination sets the booster again.
    EXPECT_EQ(events(), QStringList{"C|TETANO|2026-01-10|A1|50"});
    // The vaccination row carries the worker's name, surname first, and the vaccine's description.
    EXPECT_EQ(texts(QStringLiteral("SELECT DES_LAVORATORE, DES_VACCINO FROM AZIENDE_LAVOR_VACCINAZIONI")),
              QStringList{"ROSSI MARIO|TETANO"});
    // Deleting the worker's vaccine list removes the booster event.
    exec(QStringLiteral("DELETE FROM AZIENDE_LAVOR_VACCINI"));
    EXPECT_EQ(events(), QStringList{});
}

// A vaccination of a vaccine the worker's list lacks puts it there with the catalogue's periodicity
// and its booster falls due; a vaccine of the list keeps the worker's own periodicity; a worker
// moved to another company takes the list along.
TEST_F(Eventi, AVaccinationOfAnUnlistedVaccineListsItAndItsBoosterFollows)
{
    // Adds catalogue vaccines 71, every five years, and 72, every twelve months, and gives worker
    // 50's TETANO entry its own eight years so it differs from the catalogue's ten.
    archive->run(QStringList{
        "INSERT INTO VACCINI (CODICE, DESCRIZIONE, TIPOPERIODICITA, FREQUENZAPERIODICITA) VALUES (71, 'EPATITE B', 'AA', 5)",
        "INSERT INTO VACCINI (CODICE, DESCRIZIONE, TIPOPERIODICITA, FREQUENZAPERIODICITA) VALUES (72, 'INFLUENZA', 'MM', 12)",
        "UPDATE AZIENDE_LAVOR_VACCINI SET FREQUENZAPERIODICITA = 8 WHERE C_VACCINO = 70",
    });
    // The vaccine lists as worker|vaccine|period type|count.
    const QString lista = QStringLiteral("SELECT C_LAVORATORE, C_VACCINO, TIPOPERIODICITA, FREQUENZAPERIODICITA "
                                         "FROM AZIENDE_LAVOR_VACCINI ORDER BY C_LAVORATORE, C_VACCINO");
    // Worked path: 71 given to 51 on 2025-03-01 lists it with the catalogue's five years, due
    // 2030-03-01; 70 given to 50 uses his eight years, 2033-03-01; switching that vaccination to
    // 72 lists 72 for 50 and drops the TETANO booster. No step removes a list row.
    const struct {
        const char* passo;
        const char* sql;
        QStringList vaccini;
        QStringList eventi;
    } passi[] = {
        {"an unlisted vaccine", "INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_VACCINO) "
                                "VALUES ('A1', 1, 51, DATE '2025-03-01', 71)",
         {"50|70|AA|8", "51|71|AA|5"}, {"C|EPATITE B|2030-03-01|A1|51"}},
        {"a listed one", "INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_VACCINO) "
                         "VALUES ('A1', 2, 50, DATE '2025-03-01', 70)",
         {"50|70|AA|8", "51|71|AA|5"}, {"C|EPATITE B|2030-03-01|A1|51", "C|TETANO|2033-03-01|A1|50"}},
        {"changed to another vaccine", "UPDATE AZIENDE_LAVOR_VACCINAZIONI SET C_VACCINO = 72 WHERE CODICE = 2",
         {"50|70|AA|8", "50|72|MM|12", "51|71|AA|5"},
         {"C|INFLUENZA|2026-03-01|A1|50", "C|EPATITE B|2030-03-01|A1|51"}},
        {"given to another worker", "UPDATE AZIENDE_LAVOR_VACCINAZIONI SET C_LAVORATORE = 51 WHERE CODICE = 2",
         {"50|70|AA|8", "50|72|MM|12", "51|71|AA|5", "51|72|MM|12"},
         {"C|INFLUENZA|2026-03-01|A1|51", "C|EPATITE B|2030-03-01|A1|51"}},
        {"the worker moved to another company", "UPDATE AZIENDE_LAVORATORI SET SIGLAAZIENDA = 'B2' WHERE CODICE = 51",
         {"50|70|AA|8", "50|72|MM|12", "51|71|AA|5", "51|72|MM|12"},
         {"C|INFLUENZA|2026-03-01|B2|51", "C|EPATITE B|2030-03-01|B2|51"}},
    };
    for (const auto& p : passi) {
        SCOPED_TRACE(p.passo);
        exec(QString::fromLatin1(p.sql));
        EXPECT_EQ(texts(lista), p.vaccini);
        EXPECT_EQ(events(), p.eventi);
    }
}

// The vaccinations an archive holds of vaccines their workers' lists lack put them there by the
// update, with their boosters; the new trigger from then on.
TEST_F(Eventi, TheArchiveUpdateListsTheVaccinesOfEarlierVaccinations)
{
    // Replaces the vaccination trigger with one doing nothing, so vaccine 70 given to worker 51
    // leaves the list and the agenda untouched, and marks update 0009 pending.
    archive->run(QStringList{
        "CREATE OR ALTER TRIGGER AZIENDE_LAVOR_VACCINAZIONI_EVT FOR AZIENDE_LAVOR_VACCINAZIONI "
        "ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS BEGIN END",
        "INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_VACCINO) "
        "VALUES ('A1', 1, 51, DATE '2020-01-10', 70)",
        "DELETE FROM AGGIORNAMENTI WHERE NOMEFILE = '0009-VACCINAZIONI-VACCINI-LAVORATORE'",
    });
    ASSERT_EQ(events(), QStringList{});
    EXPECT_EQ(column(QStringLiteral("SELECT NOMEFILE FROM AGGIORNA_DB")), QStringList{"0009-VACCINAZIONI-VACCINI-LAVORATORE"});
    archive->transaction().commit();
    // The update lists TETANO for worker 51 with the catalogue's ten years, so the booster falls
    // due 2030-01-10.
    EXPECT_EQ(events(), QStringList{"C|TETANO|2030-01-10|A1|51"});
    // A vaccination after the update goes through the new trigger: 2021-01-10 plus ten years for
    // worker 52 of BETA.
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_VACCINO) "
                        "VALUES ('B2', 2, 52, DATE '2021-01-10', 70)"));
    EXPECT_EQ(events(), (QStringList{"C|TETANO|2030-01-10|A1|51", "C|TETANO|2031-01-10|B2|52"}));
}

// Deleting a worker's visits and then the worker takes the exams done and the vaccines with their
// events, without the triggers bringing any back.
TEST_F(Eventi, ADeletedWorkerLeavesNoEvent)
{
    // Gives worker 50 a visit event, an exam event and a vaccination event, three in all.
    archive->run(QStringList{
        "UPDATE AZIENDE_LAVORATORI_VISITE SET DATAPROSSIMAVISITA = DATE '2027-05-02'",
        "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME, DATA) "
        "VALUES ('A1', 50, 61, 20, DATE '2026-05-02')",
        "INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, C_LAVORATORE, DATA, C_VACCINO) "
        "VALUES ('A1', 50, DATE '2020-01-01', 70)",
    });
    ASSERT_EQ(count(QStringLiteral("EVENTI")), 3);
    // Deleting his visits takes the exams done at them, so the exam event goes with the visit
    // event; the vaccine's stays.
    exec(QStringLiteral("DELETE FROM AZIENDE_LAVORATORI_VISITE WHERE C_LAVORATORE = 50"));
    EXPECT_EQ(events(), QStringList{"C|TETANO|2030-01-01|A1|50"});
    // Deleting the worker removes his vaccinations and every remaining event.
    exec(QStringLiteral("DELETE FROM AZIENDE_LAVORATORI WHERE CODICE = 50"));
    EXPECT_EQ(count(QStringLiteral("EVENTI")), 0);
    EXPECT_EQ(count(QStringLiteral("AZIENDE_LAVOR_VACCINAZIONI")), 0);
}

// Eventi plus a fuller agenda: visit events for ROSSI and VERDI, an exam done, a vaccination, and
// BETA's own RINNOVO DVR deadline with no worker. It is not committed.
class Agenda : public Eventi {
protected:
    void SetUp() override
    {
        Eventi::SetUp();
        if (HasFatalFailure())
            return;
        archive->run(QStringList{
            "UPDATE AZIENDE_LAVORATORI_VISITE SET DATAPROSSIMAVISITA = DATE '2027-05-02' WHERE CODICE = 61",
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, "
            "DATAPROSSIMAVISITA) VALUES ('B2', 62, 52, DATE '2026-06-01', DATE '2027-01-10')",
            "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME, DATA) "
            "VALUES ('A1', 50, 61, 20, DATE '2026-05-02')",
            "INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, C_LAVORATORE, DATA, C_VACCINO) "
            "VALUES ('A1', 50, DATE '2020-01-01', 70)",
            "INSERT INTO EVENTI (SIGLAAZIENDA, FLAG_TIPO, DES_EVENTO, DATA, NOTEBREVI) "
            "VALUES ('B2', 'A', 'RINNOVO DVR', DATE '2026-12-31', 'DOCUMENTO')",
        });
    }

    // Lists EVENTI_VISUALIZZA for one company or, given a null code, for all, filtered by kind and
    // by the last date to include, sorted by date; the last argument S is the active-workers flag.
    QStringList agenda(const QVariant& sigla, const char* tipo, const QDate& dataMax)
    {
        return texts(QStringLiteral("SELECT SIGLAAZIENDA, DES_RAGIONESOCIALE, DES_EVENTO, FLAG_TIPO, "
                                    "DES_LAVORATORE, DATANASCITA, DATA, NOTEBREVI "
                                    "FROM EVENTI_VISUALIZZA (?, ?, ?, 'S') ORDER BY DATA"),
                     {sigla, QString::fromLatin1(tipo), dataMax});
    }

    // Code of the event with that description; null when none exists, which the deletion test
    // relies on.
    QVariant eventOf(const char* descrizione)
    {
        return value(QStringLiteral("SELECT CODICE FROM EVENTI WHERE DES_EVENTO = ?"),
                     {QString::fromLatin1(descrizione)});
    }
};

TEST_F(Agenda, ListsTheEventsDueByTheHorizonOfOneOrEveryCompany)
{
    // All five rows by date; the kind is shown as text and the birth date only where the worker
    // has one.
    const QStringList all = {
        "A1|ACME|AUDIOMETRIA|Esame|ROSSI MARIO||2026-11-02|",
        "B2|BETA|RINNOVO DVR|Azienda|||2026-12-31|DOCUMENTO",
        "B2|BETA|VISITA MEDICA|Visita medica|VERDI LUCA|1980-02-03|2027-01-10|",
        "A1|ACME|VISITA MEDICA|Visita medica|ROSSI MARIO||2027-05-02|",
        "A1|ACME|TETANO|Vaccinazione|ROSSI MARIO||2030-01-01|",
    };
    EXPECT_EQ(agenda(QVariant(), "I", QDate(2173, 10, 14)), all);
    // The horizon is inclusive: RINNOVO DVR, due 2026-12-31, is still listed.
    EXPECT_EQ(agenda(QVariant(), "I", QDate(2026, 12, 31)), all.mid(0, 2));
    EXPECT_EQ(agenda(QStringLiteral("B2"), "I", QDate(2173, 10, 14)), all.mid(1, 2));
    EXPECT_EQ(agenda(QVariant(), "V", QDate(2173, 10, 14)), all.mid(2, 2));
    // An inactive worker's events are left out, the company's own stay.
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI SET FLAG_ATTIVO = 'N' WHERE CODICE = 52"));
    EXPECT_EQ(agenda(QStringLiteral("B2"), "I", QDate(2173, 10, 14)), all.mid(1, 1));
    // The statistics take a range.
    EXPECT_EQ(texts(QStringLiteral("SELECT DES_EVENTO FROM VIS_EVENTI ('A1', DATE '2027-01-01', "
                                   "DATE '2027-12-31', 'S')")),
              QStringList{"VISITA MEDICA"});
}

// The lists show the procedures' own order, unsorted: the agenda's by company and then date, the
// statistics' by date, of every company or of one.
TEST_F(Agenda, TheProceduresAnswerInTheOrderTheListsShow)
{
    // An A1 event dated before all others shows the order: EVENTI_VISUALIZZA groups by company
    // first, while VIS_EVENTI interleaves companies by date.
    exec(QStringLiteral("INSERT INTO EVENTI (SIGLAAZIENDA, FLAG_TIPO, DES_EVENTO, DATA) VALUES ('A1', 'A', 'DVR', DATE '2026-01-01')"));
    EXPECT_EQ(texts(QStringLiteral("SELECT SIGLAAZIENDA, DATA FROM EVENTI_VISUALIZZA (NULL, 'I', NULL, 'S')")),
              (QStringList{"A1|2026-01-01", "A1|2026-11-02", "A1|2027-05-02", "A1|2030-01-01", "B2|2026-12-31",
                           "B2|2027-01-10"}));
    EXPECT_EQ(texts(QStringLiteral("SELECT SIGLAAZIENDA, DATA FROM VIS_EVENTI (NULL, NULL, NULL, 'S')")),
              (QStringList{"A1|2026-01-01", "A1|2026-11-02", "B2|2026-12-31", "B2|2027-01-10", "A1|2027-05-02",
                           "A1|2030-01-01"}));
    // With a start date and no end, VIS_EVENTI keeps A1's events from 2026-06-01 on.
    EXPECT_EQ(texts(QStringLiteral("SELECT DATA FROM VIS_EVENTI ('A1', DATE '2026-06-01', NULL, NULL)")),
              (QStringList{"2026-11-02", "2027-05-02", "2030-01-01"}));
}

// An archive whose agenda procedures came before the events' list view gets them by the update.
TEST_F(Agenda, TheArchiveUpdateGivesTheAgendaItsProcedures)
{
    // Mimics the older archive: both procedures stubbed with empty bodies, the list view dropped
    // and update 0004 marked pending; after the commit the agenda and statistics answer as in a
    // new archive.
    archive->run(QStringList{
        "CREATE OR ALTER PROCEDURE EVENTI_VISUALIZZA (SIGLAAZIENDA_IN D_SIGLA, FLAG_TUTTI CHAR(1), DATAMAX DATE, "
        "FLAG_ATTIVI CHAR(1)) RETURNS (C_EVENTO INTEGER) AS BEGIN END",
        "CREATE OR ALTER PROCEDURE VIS_EVENTI (SIGLAAZIENDA_IN D_SIGLA, DAL DATE, AL DATE, FLAG_ATTIVI CHAR(1)) "
        "RETURNS (C_EVENTO INTEGER) AS BEGIN END",
        "DROP VIEW EVENTI_ELENCO",
        "DELETE FROM AGGIORNAMENTI WHERE NOMEFILE = '0004-EVENTI-INDICI'",
    });
    EXPECT_EQ(column(QStringLiteral("SELECT NOMEFILE FROM AGGIORNA_DB")), QStringList{"0004-EVENTI-INDICI"});
    archive->transaction().commit();
    EXPECT_EQ(agenda(QStringLiteral("B2"), "I", QDate(2173, 10, 14)),
              (QStringList{"B2|BETA|RINNOVO DVR|Azienda|||2026-12-31|DOCUMENTO",
                           "B2|BETA|VISITA MEDICA|Visita medica|VERDI LUCA|1980-02-03|2027-01-10|"}));
    EXPECT_EQ(column(QStringLiteral("SELECT DES_EVENTO FROM VIS_EVENTI ('A1', DATE '2027-01-01', NULL, 'S')")),
              (QStringList{"VISITA MEDICA", "TETANO"}));
}

// The agenda and its statistics read the names from the events themselves: whatever changes the
// companies and workers go through, the rows, the totals and the inactive workers left out are
// those read through the companies and workers at once.
TEST_F(Agenda, TheEventsFollowTheirCompanysAndWorkersNames)
{
    // Orders every source the same way, by company, date and event code, so rows compare
    // regardless of each procedure's own order.
    const auto letti = [this](const QString& sorgente) {
        return texts(QStringLiteral("SELECT SIGLAAZIENDA, DES_RAGIONESOCIALE, DES_EVENTO, FLAG_TIPO, DES_LAVORATORE, "
                                    "DATANASCITA, DATA FROM %1 ORDER BY SIGLAAZIENDA, DATA, C_EVENTO")
                         .arg(sorgente));
    };
    const QStringList sorgenti = {QStringLiteral("EVENTI_VISUALIZZA (NULL, 'I', NULL, 'S')"),
                                  QStringLiteral("VIS_EVENTI (NULL, NULL, NULL, 'S')"),
                                  QStringLiteral("VIS_EVENTI ('A1', DATE '2026-01-01', DATE '2030-12-31', 'S')")};
    // The rows through the companies and the workers, as each source selects them.
    const QString attraverso = QStringLiteral(
        "(SELECT E.CODICE AS C_EVENTO, E.SIGLAAZIENDA, COALESCE(A.RAGIONESOCIALE, A.SIGLAUTENTE) AS DES_RAGIONESOCIALE, "
        "E.DES_EVENTO, DECODE(E.FLAG_TIPO, 'V', 'Visita medica', 'E', 'Esame', 'C', 'Vaccinazione', 'Azienda') "
        "AS FLAG_TIPO, L.NOMINATIVO AS DES_LAVORATORE, L.DATANASCITA, E.DATA FROM EVENTI E "
        "JOIN AZIENDE A ON A.SIGLA = E.SIGLAAZIENDA "
        "LEFT JOIN AZIENDE_LAVORATORI L ON L.SIGLAAZIENDA = E.SIGLAAZIENDA AND L.CODICE = E.C_LAVORATORE "
        "WHERE E.FLAG_ELIMINATO = 'N' AND (E.C_LAVORATORE IS NULL OR L.FLAG_ATTIVO = 'S') %1)");
    // The third reference repeats the third source's company and date range.
    const QStringList riferimenti = {attraverso.arg(QString()), attraverso.arg(QString()),
                                     attraverso.arg(QStringLiteral("AND E.SIGLAAZIENDA = 'A1' AND E.DATA "
                                                                   "BETWEEN DATE '2026-01-01' AND DATE '2030-12-31'"))};
    // Each case after the ones before it, so that it changes what the list shows.
    const struct {
        const char* caso;
        QStringList istruzioni;
    } casi[] = {
        {"a worker renamed", {"UPDATE AZIENDE_LAVORATORI SET COGNOME = 'ROSSINI' WHERE CODICE = 50"}},
        {"a birth date given", {"UPDATE AZIENDE_LAVORATORI SET DATANASCITA = DATE '1975-04-05' WHERE CODICE = 50"}},
        {"a worker no longer active", {"UPDATE AZIENDE_LAVORATORI SET FLAG_ATTIVO = 'N' WHERE CODICE = 52"}},
        {"a worker active again", {"UPDATE AZIENDE_LAVORATORI SET FLAG_ATTIVO = 'S' WHERE CODICE = 52"}},
        {"a company renamed", {"UPDATE AZIENDE SET RAGIONESOCIALE = 'ACME SRL' WHERE SIGLA = 'A1'"}},
        {"a company without a name", {"UPDATE AZIENDE SET RAGIONESOCIALE = NULL, SIGLAUTENTE = 'bx' WHERE SIGLA = 'B2'"}},
        {"a company's code changed", {"UPDATE AZIENDE SET SIGLA = 'C3', RAGIONESOCIALE = 'GAMMA' WHERE SIGLA = 'B2'"}},
        {"a new worker's visit",
         {"INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, DATANASCITA) "
          "VALUES ('A1', 53, 'NERI', 'ADA', DATE '1990-01-02')",
          "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, DATAPROSSIMAVISITA) "
          "VALUES ('A1', 63, 53, DATE '2026-03-01', DATE '2027-03-01')"}},
        {"a worker moved", {"UPDATE AZIENDE_LAVORATORI SET SIGLAAZIENDA = 'C3' WHERE SIGLAAZIENDA = 'A1' AND CODICE = 53"}},
        {"a worker renumbered and renamed",
         {"UPDATE AZIENDE_LAVORATORI SET CODICE = 70, NOME = 'ANNA' WHERE SIGLAAZIENDA = 'C3' AND CODICE = 53"}},
        {"a company's own deadline",
         {"INSERT INTO EVENTI (SIGLAAZIENDA, FLAG_TIPO, DES_EVENTO, DATA) VALUES ('A1', 'A', 'DVR', DATE '2027-02-01')"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // The reference must change at every step, or equal lists would not show that the events
        // followed the change.
        const QStringList prima = letti(riferimenti[0] + QStringLiteral(" R"));
        archive->run(c.istruzioni);
        ASSERT_NE(letti(riferimenti[0] + QStringLiteral(" R")), prima);
        for (qsizetype i = 0; i < sorgenti.size(); ++i) {
            // Rows and totals must both match for each source.
            EXPECT_EQ(letti(sorgenti[i]), letti(riferimenti[i] + QStringLiteral(" R"))) << qPrintable(sorgenti[i]);
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ") + sorgenti[i]),
                      value(QStringLiteral("SELECT COUNT(*) FROM ") + riferimenti[i] + QStringLiteral(" R")));
        }
    }
}

// An archive of an earlier build, whose events have no names, and one whose names were lost get
// them by the update, and follow the workers from then on.
TEST_F(Agenda, TheArchiveUpdateGivesTheEventsTheirNames)
{
    // Company, names and birth dates of every listed event.
    const QString elenco = QStringLiteral("SELECT SIGLAAZIENDA, DES_RAGIONESOCIALE, DES_EVENTO, DES_LAVORATORE, DATANASCITA "
                                          "FROM EVENTI_VISUALIZZA (NULL, 'I', NULL, 'S')");
    // A birth date gives the restored names one more value to match.
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI SET DATANASCITA = DATE '1975-04-05' WHERE CODICE = 50"));
    const QStringList prima = texts(elenco);
    ASSERT_EQ(prima.size(), 5);
    // Two ways the names go missing: the earlier build lacks the columns, triggers and view
    // altogether, while names lost keeps them with every value nulled. Each marks update 0005
    // pending.
    const struct {
        const char* caso;
        QStringList istruzioni;
    } casi[] = {
        {"an earlier build's archive",
         {"CREATE OR ALTER PROCEDURE EVENTI_VISUALIZZA (SIGLAAZIENDA_IN D_SIGLA, FLAG_TUTTI CHAR(1), DATAMAX DATE, "
          "FLAG_ATTIVI CHAR(1)) RETURNS (C_EVENTO INTEGER) AS BEGIN END",
          "CREATE OR ALTER PROCEDURE VIS_EVENTI (SIGLAAZIENDA_IN D_SIGLA, DAL DATE, AL DATE, FLAG_ATTIVI CHAR(1)) "
          "RETURNS (C_EVENTO INTEGER) AS BEGIN END",
          "DROP VIEW EVENTI_ELENCO", "DROP TRIGGER EVENTI_BIU", "DROP TRIGGER AZIENDE_EVT_AU",
          "DROP TRIGGER AZIENDE_LAVORATORI_EVT_AU",
          "ALTER TABLE EVENTI DROP DES_RAGIONESOCIALE, DROP DES_LAVORATORE, DROP DATANASCITA, DROP LAVORATORE_ATTIVO",
          "DELETE FROM AGGIORNAMENTI WHERE NOMEFILE = '0005-EVENTI-NOMI'"}},
        {"names lost",
         {"UPDATE EVENTI SET DES_RAGIONESOCIALE = NULL, DES_LAVORATORE = NULL, DATANASCITA = NULL, LAVORATORE_ATTIVO = NULL",
          "DELETE FROM AGGIORNAMENTI WHERE NOMEFILE = '0005-EVENTI-NOMI'"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        for (const QString& istruzione : c.istruzioni)
            exec(istruzione);
        EXPECT_EQ(column(QStringLiteral("SELECT NOMEFILE FROM AGGIORNA_DB")), QStringList{"0005-EVENTI-NOMI"});
        archive->transaction().commit();
        // After the commit the list must read as it did before the damage.
        EXPECT_EQ(texts(elenco), prima);
    }
    exec(QStringLiteral("UPDATE AZIENDE_LAVORATORI SET COGNOME = 'ROSSINI' WHERE CODICE = 50"));
    // Once restored, names follow the worker again: worker 50's three events, visit, exam and
    // vaccine, show the new surname with the birth date.
    EXPECT_EQ(texts(elenco).filter(QStringLiteral("ROSSINI MARIO|1975-04-05")).size(), 3);
}

TEST_F(Agenda, DeletingDismissesUntilTheSourceMovesTheDate)
{
    // A horizon past every event.
    const QDate tutti(2173, 10, 14);
    // A company's own event is deleted outright, so its description no longer finds a row.
    exec(QStringLiteral("EXECUTE PROCEDURE EVENTI_ELIMINA (?)"), {eventOf("RINNOVO DVR")});
    EXPECT_TRUE(eventOf("RINNOVO DVR").isNull());
    // An event with a source is only dismissed, and the agenda hides it.
    exec(QStringLiteral("EXECUTE PROCEDURE EVENTI_ELIMINA (?)"), {eventOf("AUDIOMETRIA")});
    EXPECT_EQ(agenda(QStringLiteral("A1"), "E", tutti), QStringList{});
    // Unrelated changes keep it dismissed; a new due date brings it back.
    exec(QStringLiteral("UPDATE AZIENDE_LAVOR_RISCHI_ESAMI SET NOTEBREVI = 'X'"));
    EXPECT_EQ(agenda(QStringLiteral("A1"), "E", tutti), QStringList{});
    // A new exam date, 2026-06-01, gives a new due date six months on, and the event shows again.
    exec(QStringLiteral("UPDATE AZIENDE_LAVOR_VISITE_ESAMI SET DATA = DATE '2026-06-01'"));
    EXPECT_EQ(agenda(QStringLiteral("A1"), "E", tutti),
              QStringList{"A1|ACME|AUDIOMETRIA|Esame|ROSSI MARIO||2026-12-01|"});
    // An unknown event code is refused with an error.
    EXPECT_THROW(exec(QStringLiteral("EXECUTE PROCEDURE EVENTI_ELIMINA (999)")), fb::Error);
}

// An exam two of a worker's risks call for is due once a day in the agenda, and its commands move
// and dismiss it whole; due on another day, each risk's is its own.
TEST_F(Agenda, AnExamTwoRisksCallForIsDueOnce)
{
    // Risk 11 also calls for exam 20 every six months, so worker 50 gets two AUDIOMETRIA events on
    // the same day.
    archive->run(QStringList{
        "INSERT INTO AZIENDE_LAVORATORI_RISCHI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, FLAG_IMPORTAESAMI) "
        "VALUES ('A1', 50, 11, 'N')",
        "INSERT INTO AZIENDE_LAVOR_RISCHI_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, C_ESAME, TIPOPERIODICITA, "
        "FREQUENZAPERIODICITA) VALUES ('A1', 50, 11, 20, 'MM', 6)",
    });
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM EVENTI WHERE DES_EVENTO = 'AUDIOMETRIA'")).toInt(), 2);
    const QString esami = QStringLiteral("SELECT DATA FROM EVENTI_VISUALIZZA ('A1', 'E', NULL, 'S')");
    // The agenda merges them into one row at 2026-11-02.
    EXPECT_EQ(texts(esami), QStringList{"2026-11-02"});
    // The agenda's summary too, of one company or of all, in a new archive and in one updated.
    const QString riepilogo = QStringLiteral("SELECT DATA FROM VIS_EVENTI (?, NULL, NULL, 'S') WHERE TIPO = 'E'");
    // Runs the summary in a fresh archive and then in one whose VIS_EVENTI was stubbed and
    // restored by update 0007.
    for (const bool aggiornato : {false, true}) {
        SCOPED_TRACE(aggiornato ? "updated" : "new");
        if (aggiornato) {
            archive->run(QStringList{
                "CREATE OR ALTER PROCEDURE VIS_EVENTI (SIGLAAZIENDA_IN D_SIGLA, DAL DATE, AL DATE, FLAG_ATTIVI CHAR(1)) "
                "RETURNS (C_EVENTO INTEGER) AS BEGIN END",
                "DELETE FROM AGGIORNAMENTI WHERE NOMEFILE = '0007-EVENTI-RIEPILOGO-ESAMI'",
            });
            EXPECT_EQ(column(QStringLiteral("SELECT NOMEFILE FROM AGGIORNA_DB")), QStringList{"0007-EVENTI-RIEPILOGO-ESAMI"});
            archive->transaction().commit();
        }
        // A null code means every company; both must show the single merged date.
        for (const QVariant& azienda : {QVariant(QStringLiteral("A1")), QVariant()})
            EXPECT_EQ(texts(riepilogo, {azienda}), QStringList{"2026-11-02"}) << azienda.toString().toStdString();
    }
    // The code the agenda shows stands for both events: moving and dismissing it act on both.
    const QVariant mostrato = value(QStringLiteral("SELECT C_EVENTO FROM EVENTI_VISUALIZZA ('A1', 'E', NULL, 'S')"));
    exec(QStringLiteral("EXECUTE PROCEDURE EVENTI_MODIFICA_DATA (?, DATE '2026-12-15')"), {mostrato});
    EXPECT_EQ(texts(esami), QStringList{"2026-12-15"});
    exec(QStringLiteral("EXECUTE PROCEDURE EVENTI_ELIMINA (?)"), {mostrato});
    EXPECT_EQ(texts(esami), QStringList{});
    exec(QStringLiteral("UPDATE AZIENDE_LAVOR_RISCHI_ESAMI SET FREQUENZAPERIODICITA = 12 WHERE C_RISCHIO = 11"));
    exec(QStringLiteral("UPDATE AZIENDE_LAVOR_RISCHI_ESAMI SET FREQUENZAPERIODICITA = 3 WHERE C_RISCHIO = 10"));
    // With different periods the days differ: twelve months from 2026-05-02 is 2027-05-02 and
    // three months is 2026-08-02; the dismissed events come back because their due dates changed.
    EXPECT_EQ(texts(esami), (QStringList{"2026-08-02", "2027-05-02"}));
    EXPECT_EQ(texts(riepilogo, {QStringLiteral("A1")}), (QStringList{"2026-08-02", "2027-05-02"}));
}

TEST_F(Agenda, ADateMovedByHandStaysUntilTheSourceMovesIt)
{
    // Arguments are the event code and the new date.
    const QString move = QStringLiteral("EXECUTE PROCEDURE EVENTI_MODIFICA_DATA (?, ?)");
    const QVariant visita = eventOf("VISITA MEDICA");
    const QVariant esame = eventOf("AUDIOMETRIA");
    // Moves the exam's event by hand; an unrelated edit of the risk exam then keeps the moved
    // date.
    exec(move, {esame, QDate(2026, 12, 15)});
    exec(QStringLiteral("UPDATE AZIENDE_LAVOR_RISCHI_ESAMI SET NOTEBREVI = 'X'"));
    EXPECT_EQ(value(QStringLiteral("SELECT DATA FROM EVENTI WHERE CODICE = ?"), {esame}).toDate(),
              QDate(2026, 12, 15));
    // A new exam date moves the source's due date, which replaces the hand-moved one: 2026-06-01
    // plus six months is 2026-12-01.
    exec(QStringLiteral("UPDATE AZIENDE_LAVOR_VISITE_ESAMI SET DATA = DATE '2026-06-01'"));
    EXPECT_EQ(value(QStringLiteral("SELECT DATA FROM EVENTI WHERE CODICE = ?"), {esame}).toDate(),
              QDate(2026, 12, 1));
    // A null date is refused.
    EXPECT_THROW(exec(move, {visita, QVariant()}), fb::Error);
    archive->transaction().rollback();
    // An unknown event code is refused as well.
    EXPECT_THROW(exec(move, {999, QDate(2026, 12, 15)}), fb::Error);
}

TEST_F(Eventi, GivingAVaccineAnswersOkThenExisting)
{
    // The first call lists TETANO for BIANCHI ANNA, worker 51, and answers OK; the second finds it
    // listed and answers ESISTENTE without an error.
    EXPECT_EQ(texts(QStringLiteral("SELECT * FROM VACCINI_UPD_LAVORATORI ('A1', 70, 51)")),
              QStringList{"BIANCHI ANNA|OK"});
    EXPECT_EQ(texts(QStringLiteral("SELECT * FROM VACCINI_UPD_LAVORATORI ('A1', 70, 51)")),
              QStringList{"BIANCHI ANNA|ESISTENTE"});
    // An unknown worker gives no row.
    EXPECT_EQ(texts(QStringLiteral("SELECT * FROM VACCINI_UPD_LAVORATORI ('A1', 70, 99)")), QStringList{});
    // The new list row takes the catalogue's periodicity and description.
    EXPECT_EQ(texts(QStringLiteral("SELECT TIPOPERIODICITA, FREQUENZAPERIODICITA, DES_VACCINO "
                                   "FROM AZIENDE_LAVOR_VACCINI WHERE C_LAVORATORE = 51")),
              QStringList{"AA|10|TETANO"});
    // An unknown vaccine is an error.
    EXPECT_THROW(rows(QStringLiteral("SELECT * FROM VACCINI_UPD_LAVORATORI ('B2', 99, 52)")), fb::Error);
}

TEST_F(Eventi, TheNeededVaccinesTellTheLastAndNextDates)
{
    // Dates are relative to today so the last vaccination is old enough to be overdue.
    const QDate today = QDate::currentDate();
    // 4000 days is almost eleven years, so with TETANO's ten years the next date is already past.
    const QDate last = today.addDays(-4000);
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, "
                        "C_VACCINO) VALUES ('A1', 1, 50, ?, 70)"),
         {last});
    // The vaccination being recorded today does not count as the last one.
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, "
                        "C_VACCINO) VALUES ('A1', 2, 50, ?, 70)"),
         {today});
    // The third argument, 2, is the vaccination being recorded, which the lookup leaves out.
    const QList<QVariantList> needed =
        rows(QStringLiteral("SELECT * FROM AZIENDE_LAV_TROVA_VACCINI ('A1', 50, 2)"));
    ASSERT_EQ(needed.size(), 1);
    const QVariantList& r = needed.first();
    // Expected next date: ten years after the last.
    const QDate next = last.addYears(10);
    EXPECT_EQ(r[0].toInt(), 70);
    EXPECT_EQ(r[1].toString(), "TETANO");
    EXPECT_EQ(r[4].toDate(), last);
    // Days since the last vaccination.
    EXPECT_EQ(r[5].toInt(), 4000);
    // Days late: 4000 minus the 3652 or 3653 days of ten years; the conditional gives 0 if the
    // next date were not yet past.
    EXPECT_EQ(r[6].toInt(), next < today ? next.daysTo(today) : 0);
    EXPECT_EQ(r[7].toDate(), next);
    // Counting every vaccination, the worker is in order from today.
    EXPECT_EQ(texts(QStringLiteral("SELECT ULTIMOVACCINO, GIORNITRASCORSI, GIORNIRITARDO "
                                   "FROM AZIENDE_LAVOR_VACCINI_CTRL ('A1', 50, 2, 70, 'N')")),
              QStringList{today.toString(Qt::ISODate) + "|0|0"});
    // Worker 51 has no vaccines listed, so nothing is needed.
    EXPECT_EQ(texts(QStringLiteral("SELECT INFORMAZIONI FROM AZIENDE_LAV_TROVA_VACCINI ('A1', 51, NULL)")),
              QStringList{});
}

TEST_F(Eventi, AVaccineIsListedWhereUsedAndDeletedEverywhere)
{
    // Uses vaccine 70 both in worker 50's list and in a vaccination.
    exec(QStringLiteral("INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, C_LAVORATORE, DATA, C_VACCINO) "
                        "VALUES ('A1', 50, DATE '2020-01-01', 70)"));
    const QStringList uses = {"Vaccini lavoratori", "Vaccinazioni lavoratori"};
    // VACCINI_INFO names each table that uses the vaccine.
    EXPECT_EQ(column(QStringLiteral("SELECT DES_TABELLA FROM VACCINI_INFO (70)")), uses);
    // VACCINI_ELIMINA clears the vaccinations first, then the lists, then the catalogue, naming
    // each table as it goes.
    EXPECT_EQ(column(QStringLiteral("SELECT DES_TABELLA FROM VACCINI_ELIMINA (70)")),
              (QStringList{"Vaccinazioni lavoratori", "Vaccini lavoratori", "Vaccini"}));
    // After the commit no trace is left, the booster event included.
    archive->transaction().commit();
    EXPECT_EQ(count(QStringLiteral("VACCINI")), 0);
    EXPECT_EQ(count(QStringLiteral("AZIENDE_LAVOR_VACCINI")), 0);
    EXPECT_EQ(count(QStringLiteral("AZIENDE_LAVOR_VACCINAZIONI")), 0);
    EXPECT_EQ(count(QStringLiteral("EVENTI")), 0);
}

} // namespace

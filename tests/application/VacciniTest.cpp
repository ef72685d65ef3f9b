/*
 * Tests the vaccine catalogue form, the vaccinations form and the needed-vaccines dialog against
 * the small practice archive of CataloghiFixture. VacciniTest::SetUp adds periodicities and two
 * past vaccinations whose dates are taken relative to today, so the computed next dates and days
 * late have a known sign. Each test opens a form through apri, then drives it through its menu
 * actions, buttons or datasets. Dialogs the form raises are answered by callbacks or results
 * queued with ui.answer and ui.answerDialog. Each test then checks what those dialogs listed and
 * the archive rows read back with righe, one pipe-joined string per row.
 */
#include "CataloghiFixture.h"

#include "DialogInfoRisultati.h"
#include "DialogSelezioneLavoratori.h"
#include "DialogVacciniNecessari.h"
#include "Vaccinazioni.h"
#include "Vaccini.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"

#include <QDate>
#include <QAbstractItemModel>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Formats a date as yyyy-MM-dd, the form the SQL literals take and the form righe returns DATA
// columns in, so expected rows can be built from the same QDate.
QString iso(const QDate& data)
{
    return data.toString(Qt::ISODate);
}

// The vaccines of the practice: TETANO every 10 years, EPATITE B (23) every 6 months, both ROSSI
// MARIO's; ROSSI had TETANO 11 years ago (vaccination 90) and EPATITE B two months ago (91).
class VacciniTest : public CataloghiFixture {
protected:
    void SetUp() override
    {
        CataloghiFixture::SetUp();
        // When the base fixture skipped the test, no archive exists to write into, so the data
        // below must not run.
        if (IsSkipped())
            return;
        const QDate oggi = QDate::currentDate();
        // The day is pinned to 15 because that day exists in every month. From 31 March, for
        // example, the dates become 15 March eleven years back and 15 January, so the test does
        // not depend on today's day of the month.
        tetano = QDate(oggi.year() - 11, oggi.month(), 15);
        const QDate dueMesiFa = oggi.addMonths(-2);
        epatite = QDate(dueMesiFa.year(), dueMesiFa.month(), 15);
        // The UPDATE of AZIENDE_LAVOR_VACCINI has no WHERE clause, so every worker-vaccine link
        // already in the fixture takes vaccine 22's 10-year period before the 6-month link for
        // vaccine 23 is added.
        archive->run(QStringList{
            "UPDATE VACCINI SET TIPOPERIODICITA = 'AA', FREQUENZAPERIODICITA = 10 WHERE CODICE = 22",
            "INSERT INTO VACCINI (CODICE, DESCRIZIONE, TIPOPERIODICITA, FREQUENZAPERIODICITA) VALUES (23, 'EPATITE B', 'MM', 6)",
            "UPDATE AZIENDE_LAVOR_VACCINI SET TIPOPERIODICITA = 'AA', FREQUENZAPERIODICITA = 10",
            "INSERT INTO AZIENDE_LAVOR_VACCINI (SIGLAAZIENDA, C_LAVORATORE, C_VACCINO, TIPOPERIODICITA, FREQUENZAPERIODICITA) "
            "VALUES ('A1', 50, 23, 'MM', 6)",
            QStringLiteral("INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_VACCINO) "
                           "VALUES ('A1', 90, 50, '%1', 22)")
                .arg(iso(tetano)),
            QStringLiteral("INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_VACCINO) "
                           "VALUES ('A1', 91, 50, '%1', 23)")
                .arg(iso(epatite)),
        });
    }

    // Date of vaccination 90 and of vaccination 91. Tests read them back to build the expected
    // dates, day counts and ISO strings.
    QDate tetano;
    QDate epatite;
};

} // namespace

// Adds every worker of the current company to vaccine 23 in a single operation. The trigger makes
// worker 53 fail, and ROSSI already has the vaccine. Rejecting the results dialog must undo even
// the successful inserts, while accepting it keeps them.
TEST_F(VacciniTest, GivingAVaccineToWorkersKeepsTheOthersWhenOneFailsAndCancellingKeepsNone)
{
    archive->run(QStringList{
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('A1', 52, 'VERDI', 'LUCA')",
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('A1', 53, 'NERI', 'PAOLA')",
        "CREATE EXCEPTION E_PROVA_VACCINO 'Lavoratore non vaccinabile'",
        "CREATE TRIGGER PROVA_VACCINO FOR AZIENDE_LAVOR_VACCINI BEFORE INSERT AS "
        "BEGIN IF (NEW.C_LAVORATORE = 53) THEN EXCEPTION E_PROVA_VACCINO; END",
    });
    QPointer<TfrmVaccini> form;
    ASSERT_TRUE(apri(form));
    // Making EPATITE B (23) current means that the add-workers action applies to that vaccine.
    ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {23}));
    const QString dati = QStringLiteral("SELECT C_LAVORATORE, TIPOPERIODICITA, FREQUENZAPERIODICITA FROM AZIENDE_LAVOR_VACCINI "
                                        "WHERE C_VACCINO = 23 ORDER BY C_LAVORATORE");
    // Each case pairs the answer given to the results dialog with the rows of vaccine 23 expected
    // afterwards.
    struct Caso {
        const char* nome;
        int risposta;
        QStringList dopo;
    };
    const Caso casi[] = {
        {"cancelled", QDialog::Rejected, {"50|MM|6"}},
        {"accepted", QDialog::Accepted, {"50|MM|6", "51|MM|6", "52|MM|6"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QStringList offerti;
        QStringList elenco;
        // The two answers are consumed in the order the dialogs open. The first answer ticks every
        // worker in the selection dialog and records the names it offered, and the second answer
        // records the results and returns the case's answer.
        ui.answerDialog([&](QDialog& d) {
            offerti = spuntaTutti(d);
            return int(QDialog::Accepted);
        });
        ui.answerDialog([&](QDialog& d) {
            elenco = risultati(d);
            return c.risposta;
        });
        form->mnuAggiungiLavoratori->trigger();
        // The selection offers all four workers of the company, including ROSSI, who already has
        // the vaccine, and NERI, whom the trigger will refuse.
        EXPECT_EQ(offerti, QStringList({"BIANCHI ANNA", "NERI PAOLA", "ROSSI MARIO", "VERDI LUCA"}));
        // NERI's row carries no name, only the message of the database exception. ROSSI's existing
        // link is reported and not inserted again, and the other two rows succeed.
        EXPECT_EQ(elenco, QStringList({"2|BIANCHI ANNA|OK", "0||Lavoratore non vaccinabile",
                                       "1|ROSSI MARIO|Vaccino già esistente", "2|VERDI LUCA|OK"}));
        // In the cancelled case only ROSSI's pre-existing row remains, so the two inserts reported
        // as OK were rolled back. The accepted case adds rows for workers 51 and 52 with the
        // vaccine's 6-month period.
        EXPECT_EQ(righe(dati), c.dopo);
    }

    // BETA has no workers: nothing is asked and nothing runs.
    ASSERT_TRUE(master->Aziende->locate(QStringLiteral("SIGLA"), {QStringLiteral("B2")}));
    // Counting the dialog requests before and after the trigger shows that no dialog was opened
    // for a company without workers.
    const qsizetype richieste = ui.requests().size();
    form->mnuAggiungiLavoratori->trigger();
    EXPECT_EQ(ui.requests().size(), richieste);
    EXPECT_EQ(righe(dati), casi[1].dopo);
}

TEST_F(VacciniTest, TheDefinitiveDeleteGoesOnlyWhenTheUserAcceptsItsList)
{
    QPointer<TfrmVaccini> form;
    ASSERT_TRUE(apri(form));
    ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {22}));
    // Counts the rows that refer to vaccine 22 in the catalogue, in the worker links and in the
    // vaccinations, one labelled row per table.
    const QString usi = QStringLiteral("SELECT 'V', COUNT(*) FROM VACCINI WHERE CODICE = 22 UNION ALL "
                                       "SELECT 'LV', COUNT(*) FROM AZIENDE_LAVOR_VACCINI WHERE C_VACCINO = 22 UNION ALL "
                                       "SELECT 'VZ', COUNT(*) FROM AZIENDE_LAVOR_VACCINAZIONI WHERE C_VACCINO = 22");
    ASSERT_EQ(righe(usi), QStringList({"V|1", "LV|1", "VZ|1"}));

    QStringList elenco;
    // The confirmation question is answered Ok, and the list of what would be deleted is then
    // shown and rejected.
    ui.answer(UiButton::Ok);
    ui.answerDialog([&](QDialog& d) {
        elenco = risultati(d);
        return int(QDialog::Rejected);
    });
    form->mnuElimina->trigger();
    EXPECT_EQ(ui.messages().constLast().text, "Sei sicuro di voler eliminare DEFINITIVAMENTE questa registrazione?");
    // The list names the vaccination, with its date as dd/MM/yyyy, and the worker link before the
    // vaccine itself, and it reports each deletion as possible.
    EXPECT_EQ(elenco, QStringList({"2|Vaccinazioni lavoratori - ACME - ROSSI MARIO - " + tetano.toString("dd/MM/yyyy") + "|OK",
                                   "2|Vaccini lavoratori - ACME - ROSSI MARIO|OK", "2|Vaccini - TETANO|OK"}));
    EXPECT_EQ(righe(usi), QStringList({"V|1", "LV|1", "VZ|1"}));
    // After the rejection the vaccine is still in the form's list, and all three counts are still
    // 1.
    EXPECT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {22}));

    ui.answer(UiButton::Ok);
    ui.answerDialog(QDialog::Accepted);
    form->mnuElimina->trigger();
    // Accepting removes the vaccine together with every row that refers to it, and the form's list
    // keeps only EPATITE B.
    EXPECT_EQ(righe(usi), QStringList({"V|0", "LV|0", "VZ|0"}));
    EXPECT_EQ(valori(form->Query, "DESCRIZIONE"), QStringList{"EPATITE B"});
    EXPECT_EQ(righe(QStringLiteral("SELECT DES_VACCINO FROM AZIENDE_LAVOR_VACCINI")), QStringList{"EPATITE B"});
}

// The action button is off while a new vaccine is being inserted and comes back after post. The
// new row starts with a 1-year period.
TEST_F(VacciniTest, ANewVaccineIsYearlyAndTheActionsWaitForItsPost)
{
    QPointer<TfrmVaccini> form;
    ASSERT_TRUE(apri(form));
    EXPECT_TRUE(form->btnAzioni->isEnabled());
    form->Query->append();
    EXPECT_FALSE(form->btnAzioni->isEnabled());
    EXPECT_EQ(form->Query->fieldByName("FREQUENZAPERIODICITA")->asString(), "1");
    EXPECT_EQ(form->Query->fieldByName("TIPOPERIODICITA")->asString(), "AA");
    form->Query->fieldByName("DESCRIZIONE")->setValue("influenza");
    form->Query->post();
    EXPECT_TRUE(form->btnAzioni->isEnabled());
    // The lowercase description is stored as INFLUENZA. Excluding codes 22 and 23 leaves only the
    // new row, whatever code it was given.
    EXPECT_EQ(righe(QStringLiteral("SELECT DESCRIZIONE, TIPOPERIODICITA, FREQUENZAPERIODICITA FROM VACCINI WHERE CODICE NOT IN (22, 23)")),
              QStringList{"INFLUENZA|AA|1"});
}

TEST_F(VacciniTest, TheNeededVaccinesShowTheLastAndNextDatesAndTheDaysElapsedAndLate)
{
    // Vaccination 92, today's, is the one being recorded: it does not count.
    archive->run(QStringLiteral("INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_VACCINO) "
                                "VALUES ('A1', 92, 50, CURRENT_DATE, 22)"));
    QPointer<TfrmVaccinazioni> form;
    ASSERT_TRUE(apri(form));
    TdlgVacciniNecessari dialogo(form);
    dialogo.FormCreate();
    // The dialog is set to company A1, worker 50 and vaccination 92, so that today's vaccination
    // is treated as the one being recorded.
    dialogo.ImpostaVaccinazione("A1", 50, 92);
    const QDate oggi = QDate::currentDate();
    const QDate prossimoTetano = tetano.addYears(10);
    const QDate prossimaEpatite = epatite.addMonths(6);
    QStringList mostrate;
    Dataset* elenco = dialogo.AziendeLavTrovaVaccini;
    for (elenco->first(); !elenco->eof(); elenco->next()) {
        QStringList riga;
        for (const char* campo : {"DES_VACCINO", "ULTIMOVACCINO", "GIORNITRASCORSI", "PROSSIMAVACCINAZIONE", "GIORNIRITARDO"})
            riga << elenco->fieldByName(QLatin1String(campo))->asString();
        mostrate << riga.join('|');
    }
    const auto data = [](const QDate& d) { return d.toString("dd/MM/yyyy"); };
    // TETANO, given 11 years ago with a 10-year period, fell due about a year ago, so its days
    // late equal the days from the next date to today. EPATITE B, given two months ago with a
    // 6-month period, is not yet due and shows 0 days late.
    EXPECT_EQ(mostrate,
              QStringList({QStringLiteral("EPATITE B|%1|%2|%3|0").arg(data(epatite)).arg(epatite.daysTo(oggi)).arg(data(prossimaEpatite)),
                           QStringLiteral("TETANO|%1|%2|%3|%4")
                               .arg(data(tetano))
                               .arg(tetano.daysTo(oggi))
                               .arg(data(prossimoTetano))
                               .arg(prossimoTetano.daysTo(oggi))}));
    // With these rows, only the button that adds the current vaccine is enabled; the other three
    // buttons stay off.
    EXPECT_TRUE(dialogo.btnAggiungiVaccino->isEnabled());
    for (QToolButton* spento : {dialogo.btnAggiungiTutti, dialogo.btnEliminaVaccino, dialogo.btnEliminaTutti})
        EXPECT_FALSE(spento->isEnabled()) << spento->objectName().toStdString();
}

TEST_F(VacciniTest, AddingTheCurrentVaccineFillsTheVaccinationBeingChangedOrANewOneOfTheDialogsWorker)
{
    QPointer<TfrmVaccinazioni> form;
    ASSERT_TRUE(apri(form));
    ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {91}));
    TdlgVacciniNecessari dialogo(form);
    dialogo.FormCreate();
    dialogo.ImpostaVaccinazione("A1", 50, 91);
    const QString vaccinazioni = QStringLiteral(
        "SELECT SIGLAAZIENDA, C_LAVORATORE, DES_LAVORATORE, C_VACCINO, DES_VACCINO, DATA FROM AZIENDE_LAVOR_VACCINAZIONI "
        "ORDER BY DATA");
    const QString oggi = iso(QDate::currentDate());
    // Vaccination 90 is the earliest by date and stays unchanged through every step.
    const QString primo = "A1|50|ROSSI MARIO|22|TETANO|" + iso(tetano);

    // Browsed: a new vaccination of the dialog's worker and company.
    ASSERT_TRUE(dialogo.AziendeLavTrovaVaccini->locate("DES_VACCINO", {"TETANO"}));
    dialogo.btnAggiungiVaccino->click();
    // Adding while browsing reports success once and creates a vaccination dated today for the
    // dialog's worker, which becomes the third row by date.
    EXPECT_EQ(ui.messageTexts(), QStringList{"Operazione completata con successo"});
    EXPECT_EQ(righe(vaccinazioni),
              QStringList({primo, "A1|50|ROSSI MARIO|23|EPATITE B|" + iso(epatite), "A1|50|ROSSI MARIO|22|TETANO|" + oggi}));
    // The form's list is back in Browse and already counts the new vaccination.
    EXPECT_EQ(form->Query->state(), DatasetState::Browse);
    EXPECT_EQ(form->Query->recordCount(), 3);

    // Being changed: that vaccination takes the vaccine.
    ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {91}));
    // With vaccination 91 in edit, the add writes TETANO into that row. Its date stays the one it
    // had, so no fourth row appears.
    form->Query->edit();
    ASSERT_TRUE(dialogo.AziendeLavTrovaVaccini->locate("DES_VACCINO", {"TETANO"}));
    dialogo.btnAggiungiVaccino->click();
    EXPECT_EQ(righe(vaccinazioni),
              QStringList({primo, "A1|50|ROSSI MARIO|22|TETANO|" + iso(epatite), "A1|50|ROSSI MARIO|22|TETANO|" + oggi}));
    EXPECT_EQ(form->Query->state(), DatasetState::Browse);

    // A worker without vaccines: nothing to add.
    dialogo.ImpostaVaccinazione("A1", 51, 0);
    ASSERT_TRUE(dialogo.AziendeLavTrovaVaccini->isEmpty());
    dialogo.btnAggiungiVaccino->click();
    // The earlier two clicks each gave a message. For a worker whose list is empty the click gives
    // no message and writes no row.
    EXPECT_EQ(ui.messageTexts().size(), 2);
    EXPECT_EQ(righe(vaccinazioni).size(), 3);
}

// Two workers of one name are told apart in the drop-down by sex, birth date and notes.
TEST_F(VacciniTest, TheWorkersDropDownShowsSexBirthDateAndNotes)
{
    // Adds a second ROSSI MARIO who has sex, birth date and notes filled in, next to the fixture's
    // worker of the same name.
    archive->run(QStringLiteral("INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, SESSO, DATANASCITA, NOTEBREVI) "
                                "VALUES ('A1', 52, 'ROSSI', 'MARIO', 'M', '1980-05-02', 'MAGAZZINO')"));
    QPointer<TfrmVaccinazioni> form;
    ASSERT_TRUE(apri(form));
    // Showing the details page first builds it, so the worker combo has a model to read.
    form->PageC->setCurrentWidget(form->tsDettagli);
    QCoreApplication::processEvents();
    const QAbstractItemModel* elenco = form->LULavoratore->model();
    QStringList righe;
    // Row -1 reads the header texts, so the first entry in righe is the column titles.
    for (int r = -1; r < elenco->rowCount(); ++r) {
        QStringList celle;
        for (int c = 0; c < elenco->columnCount(); ++c)
            celle << (r < 0 ? elenco->headerData(c, Qt::Horizontal) : elenco->index(r, c).data()).toString();
        righe << celle.join(QLatin1Char('|'));
    }
    // In the sort, '0' comes before '|', so the ROSSI with a birth date sorts before the ROSSI
    // without one.
    std::sort(righe.begin() + 1, righe.end()); // one name's order is the archive's
    EXPECT_EQ(righe, (QStringList{"Lavoratore|Sesso|Data nascita|Note", "BIANCHI ANNA|M||", "ROSSI MARIO|M|02/05/1980|MAGAZZINO",
                                  "ROSSI MARIO|M||"}));
}

TEST_F(VacciniTest, AVaccinationTakesItsVaccinesNotesAndTheListShowsTheWorker)
{
    // Vaccine 23 is given short and long notes, so the post can show whether a new vaccination
    // copies them.
    archive->run(QStringLiteral("UPDATE VACCINI SET NOTEBREVI = 'RICHIAMO', NOTE = 'DOSE UNICA' WHERE CODICE = 23"));
    QPointer<TfrmVaccinazioni> form;
    ASSERT_TRUE(apri(form));
    form->Query->append();
    // A new vaccination starts with today's date.
    EXPECT_EQ(form->Query->fieldByName("DATA")->value().toDate(), QDate::currentDate());
    // Positioning the binders chooses worker 51 and vaccine 23 as a user choice in the combos
    // would.
    ASSERT_TRUE(form->LULavoratore->findChild<LookupComboBinder*>()->positionOn(51));
    ASSERT_TRUE(form->LUEsame->findChild<LookupComboBinder*>()->positionOn(23));
    form->Query->post();
    EXPECT_EQ(righe(QStringLiteral("SELECT DES_LAVORATORE, DES_VACCINO, NOTEBREVI, NOTE FROM AZIENDE_LAVOR_VACCINAZIONI "
                                   "WHERE C_LAVORATORE = 51")),
              QStringList{"BIANCHI ANNA|EPATITE B|RICHIAMO|DOSE UNICA"});
    EXPECT_EQ(form->Query->fieldByName("DES_LAVORATORE")->asString(), "BIANCHI ANNA");
    // The list then holds vaccinations 90 and 91 plus the new one, and the current row shows the
    // worker's name.
    EXPECT_EQ(valori(form->Query, "DES_LAVORATORE").size(), 3);
    // The print title puts the company name and the list's title on two lines joined by CRLF.
    EXPECT_EQ(form->TitoloStampa(), "Azienda: ACME SPA\r\nElenco vaccinazioni lavoratori");
}

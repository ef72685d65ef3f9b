/*
 * Tests the company duties form: a duty, its risks, each risk's exams, and a page listing all of
 * the duty's exams. The fixture adds a second duty and a worker whose risks a trigger refuses,
 * then opens the form on duty 30 of A1. Each test switches pages, edits datasets or triggers menu
 * actions. It answers the dialogs through ui callbacks queued before the trigger, and compares the
 * archive's rows and the form's datasets with expected lists.
 */
#include "CataloghiFixture.h"
#include "DialogInfoRisultati.h"
#include "DialogInfoUtilizzi.h"
#include "FunzioniArchivi.h"
#include "dialogSelezioneMultiplaBase.h"
#include "MansioniAzienda.h"
#include "Menu.h"

#include "db/DataSource.h"

#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

// ACME's duty SALDATORE (30) with RUMORE (10) and AUDIOMETRIA (20), the exam ROSSI MARIO (50)
// already has; also VERDI LUCA (52), whose risks the archive refuses, and ACME's MAGAZZINIERE
// (31) without risks.
class MansioniAziendaTest : public CataloghiFixture {
protected:
    // Runs after the base fixture has built the archive; nothing is added when the base skipped
    // the test.
    void SetUp() override
    {
        CataloghiFixture::SetUp();
        if (IsSkipped())
            return;
        archive->run(QStringList{
            "INSERT INTO MANSIONI (CODICE, DESCRIZIONE) VALUES (31, 'MAGAZZINIERE')",
            "INSERT INTO AZIENDE_MANSIONI (SIGLAAZIENDA, C_MANSIONE) VALUES ('A1', 31)",
            "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('A1', 52, 'VERDI', 'LUCA')",
            "CREATE EXCEPTION RIFIUTATO 'Rischio rifiutato'",
        });
        // Any risk inserted for worker 52 fails, which gives the sync test a worker that fails.
        archive->run(QStringLiteral("CREATE TRIGGER RIFIUTA_VERDI FOR AZIENDE_LAVORATORI_RISCHI BEFORE INSERT AS "
                                    "BEGIN IF (NEW.C_LAVORATORE = 52) THEN EXCEPTION RIFIUTATO; END"));
        // apri sets variabile, whose QPointer turns null once the form is destroyed; form is the
        // raw pointer the tests use.
        form = apri(variabile);
        ASSERT_TRUE(form);
        ASSERT_TRUE(form->Query->locate(QStringLiteral("C_MANSIONE"), {30}));
    }

    // The workers' risks and exams, "worker|risk|exam" (the exam empty for a risk without one).
    QStringList rischiLavoratori()
    {
        // Rows are worker|risk|exam codes. The left join leaves the exam empty for a risk without
        // one, and the ordering makes lists comparable.
        return righe(QStringLiteral(
            "SELECT R.C_LAVORATORE, R.C_RISCHIO, E.C_ESAME FROM AZIENDE_LAVORATORI_RISCHI R "
            "LEFT JOIN AZIENDE_LAVOR_RISCHI_ESAMI E ON E.SIGLAAZIENDA = R.SIGLAAZIENDA AND "
            "E.C_LAVORATORE = R.C_LAVORATORE AND E.C_RISCHIO = R.C_RISCHIO ORDER BY 1, 2, 3"));
    }

    QPointer<TfrmMansioniAzienda> variabile;
    TfrmMansioniAzienda* form = nullptr;
};

} // namespace

TEST_F(MansioniAziendaTest, ANewExamStartsWithTheDefaultsAndTheDutysExamsListsThemAllButTakesNoInsert)
{
    // A second risk, 11, with exam 21, so the duty's exams list two risks; the refresh lets the
    // form see rows added outside it.
    archive->run(QStringLiteral("INSERT INTO AZIENDE_MANSIONI_RISCHI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO) VALUES ('A1', 30, 11)"));
    archive->run(QStringLiteral("INSERT INTO AZIENDE_MANSIONI_RISCHI_ESAMI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO, C_ESAME) "
                                "VALUES ('A1', 30, 11, 21)"));
    form->PageC->setCurrentWidget(form->tsEsamiMansione);
    form->Query->refresh();
    EXPECT_EQ(valori(form->EsamiMansione, "DES_ESAME"), QStringList({"AUDIOMETRIA", "SPIROMETRIA"}));
    EXPECT_EQ(valori(form->EsamiMansione, "DES_RISCHIO"), QStringList({"RUMORE", "POLVERI"}));

    form->PageC->setCurrentWidget(form->tsEsami);
    // On the exams page the bars serve the risks' exams data source.
    EXPECT_EQ(master->DsPnlBars(), form->DsDettDett);
    ASSERT_TRUE(form->AziendeMansioniRischi->locate(QStringLiteral("C_RISCHIO"), {10}));
    // A new exam under risk 10 starts with frequency 1, type AA and the duty's and risk's
    // descriptions.
    form->AziendeMansioniRischiEsami->append();
    auto campo = [&](const char* nome) { return form->AziendeMansioniRischiEsami->fieldByName(QLatin1String(nome))->asString(); };
    EXPECT_EQ(campo("FREQUENZAPERIODICITA"), "1");
    EXPECT_EQ(campo("TIPOPERIODICITA"), "AA");
    EXPECT_EQ(campo("DES_MANSIONE"), "SALDATORE");
    EXPECT_EQ(campo("DES_RISCHIO"), "RUMORE");
    // The test expects PageCChanging to report false while the new exam is still being typed.
    EXPECT_FALSE(form->PageCChanging());
    form->AziendeMansioniRischiEsami->fieldByName(QStringLiteral("C_ESAME"))->setValue(21);
    form->AziendeMansioniRischiEsami->post();
    EXPECT_EQ(righe(QStringLiteral("SELECT C_ESAME, DES_ESAME, TIPOPERIODICITA, FREQUENZAPERIODICITA FROM "
                                   "AZIENDE_MANSIONI_RISCHI_ESAMI WHERE C_RISCHIO = 10 ORDER BY C_ESAME")),
              QStringList({"20|AUDIOMETRIA|AA|1", "21|SPIROMETRIA|AA|1"}));

    // The duty's exams are changed in place but never added to; the exam just added is among them
    // as soon as their page shows.
    form->PageC->setCurrentWidget(form->tsEsamiMansione);
    // SPIROMETRIA appears twice, once under risk 10 and once under risk 11.
    EXPECT_EQ(valori(form->EsamiMansione, "DES_ESAME"), QStringList({"AUDIOMETRIA", "SPIROMETRIA", "SPIROMETRIA"}));
    // Insert throws DatasetError and leaves the list in Browse.
    EXPECT_THROW(form->EsamiMansione->insert(), DatasetError);
    EXPECT_EQ(form->EsamiMansione->state(), DatasetState::Browse);
    // Two key fields, separated by a semicolon, each with its own value.
    ASSERT_TRUE(form->EsamiMansione->locate(QStringLiteral("C_RISCHIO;C_ESAME"), {11, 21}));
    form->EsamiMansione->edit();
    form->EsamiMansione->fieldByName(QStringLiteral("FREQUENZAPERIODICITA"))->setValue(3);
    form->EsamiMansione->post();
    EXPECT_EQ(righe(QStringLiteral("SELECT FREQUENZAPERIODICITA FROM AZIENDE_MANSIONI_RISCHI_ESAMI WHERE C_RISCHIO = 11")),
              QStringList{"3"});

    // And the other way: a risk's exam changed there shows on the exams page.
    ASSERT_TRUE(form->EsamiMansione->locate(QStringLiteral("C_RISCHIO;C_ESAME"), {10, 21}));
    form->EsamiMansione->edit();
    form->EsamiMansione->fieldByName(QStringLiteral("FREQUENZAPERIODICITA"))->setValue(2);
    form->EsamiMansione->post();
    form->PageC->setCurrentWidget(form->tsEsami);
    // Risk 10's exams, 20 then 21, with the frequency just changed on the other page.
    EXPECT_EQ(valori(form->AziendeMansioniRischiEsami, "FREQUENZAPERIODICITA"), QStringList({"1", "2"}));
}

TEST_F(MansioniAziendaTest, PushingToWorkersRunsThePagesProcedureAndKeepsOnlyWhatTheUserAccepts)
{
    const QStringList prima = rischiLavoratori();
    // Only ROSSI MARIO (50) has risks to start with.
    ASSERT_EQ(prima, QStringList({"50|10|20", "50|11|21"}));
    struct Caso {
        const char* nome;
        int mansione;
        QWidget* TfrmMansioniAzienda::*pagina;
        // Picker row indexes: 0 BIANCHI, 1 ROSSI, 2 VERDI.
        QList<int> lavoratori;  // the rows ticked in the picker (by name: BIANCHI, ROSSI, VERDI); none: cancelled
        int risposta;           // the answer to the results dialog
        QStringList elenco;     // its rows; empty: not shown
        QStringList dopo;       // the workers' risks and exams afterwards
    };
    // Cancelled means the results dialog is rejected, and nothing is kept. When the pick reaches
    // VERDI, he is listed as refused while the others are kept.
    const Caso casi[] = {
        {"no worker picked", 30, &TfrmMansioniAzienda::tsDettagli, {}, QDialog::Accepted, {}, prima},
        {"a duty without risks", 31, &TfrmMansioniAzienda::tsDettagli, {0, 1}, QDialog::Accepted, {}, prima},
        {"cancelled", 30, &TfrmMansioniAzienda::tsDettagli, {0, 1, 2}, QDialog::Rejected,
         {"2|BIANCHI ANNA - RUMORE|Rischio aggiunto", "2|BIANCHI ANNA - RUMORE - AUDIOMETRIA|Esame aggiunto",
          "1|ROSSI MARIO - RUMORE|Esame già esistente", "1|ROSSI MARIO - RUMORE - AUDIOMETRIA|Esame già esistente",
          "0||Rischio rifiutato"},
         prima},
        {"the duty, one worker failing", 30, &TfrmMansioniAzienda::tsDettagli, {0, 2}, QDialog::Accepted,
         {"2|BIANCHI ANNA - RUMORE|Rischio aggiunto", "2|BIANCHI ANNA - RUMORE - AUDIOMETRIA|Esame aggiunto",
          "0||Rischio rifiutato"},
         {"50|10|20", "50|11|21", "51|10|20"}},
        {"the risk", 30, &TfrmMansioniAzienda::tsRischi, {0}, QDialog::Accepted,
         {"2|BIANCHI ANNA - RUMORE|Rischio aggiunto", "2|BIANCHI ANNA - RUMORE - AUDIOMETRIA|Esame aggiunto"},
         {"50|10|20", "50|11|21", "51|10|20"}},
        {"the exam", 30, &TfrmMansioniAzienda::tsEsami, {0, 1}, QDialog::Accepted,
         {"2|BIANCHI ANNA - RUMORE|Rischio aggiunto", "2|BIANCHI ANNA - RUMORE - AUDIOMETRIA|Esame aggiunto",
          "1|ROSSI MARIO - RUMORE - AUDIOMETRIA|Esame già esistente"},
         {"50|10|20", "50|11|21", "51|10|20"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts again from ROSSI's rows alone.
        archive->run(QStringLiteral("DELETE FROM AZIENDE_LAVORATORI_RISCHI WHERE C_LAVORATORE <> 50"));
        ASSERT_TRUE(form->Query->locate(QStringLiteral("C_MANSIONE"), {c.mansione}));
        form->PageC->setCurrentWidget(form->*c.pagina);
        QStringList offerti;
        QString titolo;
        // The first dialog is the worker picker: its title and names are recorded, the case's rows
        // are ticked, and it is rejected when no row is ticked.
        ui.answerDialog([&](QDialog& d) {
            auto& s = static_cast<TdlgSelezioneMultiplaBASE&>(d);
            titolo = s.windowTitle();
            for (int i = 0; i < s.CheckList->count(); ++i)
                offerti << s.CheckList->item(i)->text();
            for (int riga : c.lavoratori)
                s.CheckList->item(riga)->setCheckState(Qt::Checked);
            // An empty pick rejects, so the sync ends with no results dialog.
            return int(c.lavoratori.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
        });
        QStringList elenco;
        // The results dialog is only answered in the cases that expect it; risultati reads its
        // rows.
        if (!c.elenco.isEmpty())
            ui.answerDialog([&](QDialog& d) {
                elenco = risultati(d);
                return c.risposta;
            });
        form->mnuSincronizzaMansioni->trigger();
        EXPECT_EQ(titolo, "Sincronizzare con i lavoratori...");
        EXPECT_EQ(offerti, QStringList({"BIANCHI ANNA", "ROSSI MARIO", "VERDI LUCA"}));
        // Joined into one string, so a failure prints both lists whole.
        EXPECT_EQ(elenco.join(QLatin1Char('\n')).toStdString(), c.elenco.join(QLatin1Char('\n')).toStdString());
        // Whether accepted or rejected, no explicit transaction is left open.
        EXPECT_FALSE(form->Tran->isExplicit());
        EXPECT_EQ(rischiLavoratori(), c.dopo);
    }
}

TEST_F(MansioniAziendaTest, UsesListWhereTheDutyTheRiskOrTheExamIsUsed)
{
    struct Caso {
        QWidget* TfrmMansioniAzienda::*pagina;
        Dataset* TfrmMansioniAzienda::*query;
        QStringList righe;
    };
    const Caso casi[] = {
        {&TfrmMansioniAzienda::tsDettagli, &TfrmMansioniAzienda::InfoUtilizzi, {"Lavoratori|ROSSI MARIO"}},
        {&TfrmMansioniAzienda::tsRischi, &TfrmMansioniAzienda::InfoUtilizziRischi, {"Rischi lavoratori|ROSSI MARIO"}},
        {&TfrmMansioniAzienda::tsEsami, &TfrmMansioniAzienda::InfoUtilizziRischiEsami, {"Esami rischi lavoratori|ROSSI MARIO"}},
    };
    for (const Caso& c : casi) {
        form->PageC->setCurrentWidget(form->*c.pagina);
        QStringList mostrate;
        // The dialog is modal, so a zero-delay timer reads its query and closes it from inside its
        // event loop.
        QTimer::singleShot(0, form, [&] {
            auto* d = form->findChild<TdlgInfoUtilizzi*>();
            ASSERT_TRUE(d);
            AbstractDataset* dati = (form->*c.query);
            for (dati->first(); !dati->eof(); dati->next())
                mostrate << dati->fieldByName(QStringLiteral("DES_TABELLA"))->asString().trimmed() + QLatin1Char('|')
                                + dati->fieldByName(QStringLiteral("DESCRIZIONE"))->asString();
            d->close();
        });
        form->mnuUtilizzi->trigger();
        EXPECT_EQ(mostrate, c.righe);
        // Once the dialog closes, its query is closed again.
        EXPECT_FALSE((form->*c.query)->isOpen());
    }
}

TEST_F(MansioniAziendaTest, SavingADutyReadsItsRisksAndExamsAgainAtOnce)
{
    // Another catalogue duty: the company's risks and exams follow the changed code, with its text,
    // on the pages looked at already.
    for (QWidget* pagina : {form->tsRischi, form->tsEsami, form->tsEsamiMansione, form->tsDettagli})
        form->PageC->setCurrentWidget(pagina);
    // Code 31 is freed in the company, and no worker keeps a duty, before the duty's code changes.
    archive->run(QStringLiteral("DELETE FROM AZIENDE_MANSIONI WHERE C_MANSIONE = 31"));
    archive->run(QStringLiteral("UPDATE AZIENDE_LAVORATORI SET C_MANSIONE = NULL"));
    form->Query->refresh();
    ASSERT_TRUE(form->Query->locate(QStringLiteral("C_MANSIONE"), {30}));
    form->Query->edit();
    form->Query->fieldByName(QStringLiteral("C_MANSIONE"))->setValue(31);
    form->Query->post();
    // After the save, the description and every open detail follow code 31.
    EXPECT_EQ(form->Query->fieldByName(QStringLiteral("DES_MANSIONE"))->asString(), "MAGAZZINIERE");
    EXPECT_EQ(valori(form->AziendeMansioniRischi, "DES_MANSIONE"), QStringList{"MAGAZZINIERE"});
    EXPECT_EQ(valori(form->AziendeMansioniRischiEsami, "DES_MANSIONE"), QStringList{"MAGAZZINIERE"});
    EXPECT_EQ(valori(form->EsamiMansione, "C_MANSIONE"), QStringList{"31"});
}

TEST_F(MansioniAziendaTest, AFailedSaveKeepsWhatWasTypedAndSaysWhy)
{
    form->PageC->setCurrentWidget(form->tsEsami);
    form->AziendeMansioniRischiEsami->append();
    // Exam 99 does not exist.
    form->AziendeMansioniRischiEsami->fieldByName(QStringLiteral("C_ESAME"))->setValue(99);
    form->AziendeMansioniRischiEsami->fieldByName(QStringLiteral("NOTEBREVI"))->setValue(QStringLiteral("a digiuno"));
    const qsizetype messaggi = ui.messages().size();
    // The save fails with SilentAbort after a single error message.
    EXPECT_THROW(form->AziendeMansioniRischiEsami->post(), SilentAbort);
    ASSERT_EQ(ui.messages().size(), messaggi + 1);
    EXPECT_EQ(ui.messages().constLast().kind, MessageKind::Error);
    EXPECT_EQ(ui.messages().constLast().text,
              "Il valore digitato non esiste nel suo archivio!!!\n(\"C_ESAME\" = 99)");
    // The record stays in insert with its typed note, and the table still holds only the fixture's
    // exam row.
    EXPECT_EQ(form->AziendeMansioniRischiEsami->state(), DatasetState::Insert);
    EXPECT_EQ(form->AziendeMansioniRischiEsami->fieldByName(QStringLiteral("NOTEBREVI"))->asString(), "a digiuno");
    EXPECT_EQ(righe(QStringLiteral("SELECT COUNT(*) FROM AZIENDE_MANSIONI_RISCHI_ESAMI")), QStringList{"1"});
    form->AziendeMansioniRischiEsami->cancel();
}

TEST_F(MansioniAziendaTest, PositioningShowsTheDutyBeepsForAMissingOneAndWaitsWhileBusy)
{
    form->PageC->setCurrentWidget(form->tsElenco);
    // Positioning from the list shows the duty's details.
    PosizionaMansioneAzienda(form, QStringLiteral("A1"), 31);
    EXPECT_EQ(form->PageC->currentWidget(), form->tsDettagli);
    EXPECT_EQ(form->Query->fieldByName(QStringLiteral("C_MANSIONE"))->asInteger(), 31);

    // B2 has no duty 30, so the test expects a beep and no move.
    PosizionaMansioneAzienda(form, QStringLiteral("B2"), 30);
    EXPECT_EQ(ui.beeps(), 1);
    EXPECT_EQ(form->Query->fieldByName(QStringLiteral("C_MANSIONE"))->asInteger(), 31);

    // The pending edit makes the form busy, so positioning is refused with a message.
    form->Query->edit();
    PosizionaMansioneAzienda(form, QStringLiteral("A1"), 30);
    EXPECT_EQ(ui.messages().constLast().text, "La schermata è occupata da un'operazione sulle registrazioni.");
    EXPECT_EQ(form->Query->fieldByName(QStringLiteral("C_MANSIONE"))->asInteger(), 31);
    form->Query->cancel();

    // From the menu, as the visits form does when the window is closed.
    delete variabile->parentWidget();
    ASSERT_FALSE(variabile);
    ASSERT_TRUE(master->TrovaVoceMenu(QStringLiteral("Mansioni / Rischi / Esami")));
    master->TrovaVoceMenu(QStringLiteral("Mansioni / Rischi / Esami"))->trigger();
    QCoreApplication::processEvents();
    // FormAperto finds the form just opened by the menu.
    auto* aperta = FormAperto<TfrmMansioniAzienda>(master.get());
    ASSERT_TRUE(aperta);
    PosizionaMansioneAzienda(aperta, QStringLiteral("A1"), 30);
    EXPECT_EQ(aperta->PageC->currentWidget(), aperta->tsDettagli);
    EXPECT_EQ(aperta->Query->fieldByName(QStringLiteral("DES_MANSIONE"))->asString(), "SALDATORE");
}

// The company duty's risks and exams are read when their page first shows; the form opens without
// them, and without the catalogue of duties its combo reads.
TEST_F(MansioniAziendaTest, TheRisksAndExamsAreReadWhenTheirPageFirstShows)
{
    // The catalogue of duties is closed as well until its combo needs it.
    for (Dataset* q : {form->Mansioni, form->AziendeMansioniRischi, form->AziendeMansioniRischiEsami, form->EsamiMansione})
        EXPECT_FALSE(q->isOpen()) << q->objectName().toStdString();
    form->PageC->setCurrentWidget(form->tsRischi);
    EXPECT_EQ(valori(form->AziendeMansioniRischi, "DES_RISCHIO"), QStringList{"RUMORE"});
    // The risks page opens only the risks.
    EXPECT_FALSE(form->AziendeMansioniRischiEsami->isOpen());
    EXPECT_FALSE(form->EsamiMansione->isOpen());
    form->PageC->setCurrentWidget(form->tsEsami);
    EXPECT_EQ(valori(form->AziendeMansioniRischiEsami, "DES_ESAME"), QStringList{"AUDIOMETRIA"});
    form->PageC->setCurrentWidget(form->tsEsamiMansione);
    EXPECT_EQ(valori(form->EsamiMansione, "DES_ESAME"), QStringList{"AUDIOMETRIA"});
}

/*
 * Tests the workers form against the archive set up by ArchiviAziendaliFixture. Each test opens
 * the form with apri, then acts on it through its Query, its page control PageC, its menu actions
 * or the clipboard. It checks the result in three ways: the data source the master's shared bars
 * serve, rows read back with righe or valori, and what the ui recorder saw (messages, beeps,
 * prompts answered in advance). Tests that start an edit cancel it before returning.
 */
#include "ArchiviAziendaliFixture.h"
#include "Aziende.h"
#include "ClipboardBase.h"
#include "DwnExpandPanel.h"
#include "GiroTab.h"
#include "Lavoratori.h"
#include "TipiDatabase.h"

#include "db/DataSource.h"
#include "db/ui/NavigationBar.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>

#include <optional>

namespace {

using LavoratoriTest = ArchiviAziendaliFixture;

// The company's workers with their duty and department, and their risks' and exams' texts.
const char* const LavoratoriB2 =
    "SELECT NOMINATIVO, C_MANSIONE, DES_MANSIONE, C_REPARTO, DES_REPARTO FROM AZIENDE_LAVORATORI "
    "WHERE SIGLAAZIENDA = 'B2' ORDER BY NOMINATIVO";
// The inner join drops workers without risks. The left join keeps a risk that has no exam, with an
// empty exam column. Sorting on all three columns gives a fixed order to compare against.
const char* const RischiEsamiB2 =
    "SELECT L.NOMINATIVO, R.DES_RISCHIO, E.DES_ESAME FROM AZIENDE_LAVORATORI L "
    "JOIN AZIENDE_LAVORATORI_RISCHI R ON R.SIGLAAZIENDA = L.SIGLAAZIENDA AND R.C_LAVORATORE = L.CODICE "
    "LEFT JOIN AZIENDE_LAVOR_RISCHI_ESAMI E ON E.SIGLAAZIENDA = R.SIGLAAZIENDA AND E.C_LAVORATORE = R.C_LAVORATORE "
    "AND E.C_RISCHIO = R.C_RISCHIO WHERE L.SIGLAAZIENDA = 'B2' ORDER BY 1, 2, 3";

// The form's MDI window made the active one again, as a click on it does.
void riattiva(TfrmMaster& master, QWidget* form)
{
    // A form shown in the MDI area sits inside a QMdiSubWindow, so its parent is the window to
    // activate. Processing events lets the activation reach the master before the test reads
    // DsPnlBars.
    master.MDIArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
    QCoreApplication::processEvents();
}

} // namespace

// Walks the pages of one worker and checks the shared bars after each step, then after the
// companies form was active in between.
TEST_F(LavoratoriTest, TheSharedBarsFollowThePagesDataSourceAndComeBackToItOnReactivation)
{
    QPointer<TfrmLavoratori> form;
    QPointer<TfrmAziende> aziende;
    ASSERT_TRUE(apri(form));
    ASSERT_TRUE(form->Query->locate("CODICE", {50}));
    // Each step: the page shown, whether the worker is being edited, the panel the focus enters, and
    // the data source the shared bars serve (and the form's own after a page change), also after
    // another form was active in between.
    struct Caso {
        // Index into PageC.
        int pagina;
        bool modifica;
        // A member pointer, because the panel exists only on an opened form; null means no panel
        // gets focus and the NavBar check also runs.
        QWidget* TfrmLavoratori::*pannello;
        // The form's data source the bars should serve; null means none at all.
        DataSource* TfrmLavoratori::*attesa;
    };
    // Steps four and five share one edit: the fifth finds Query already out of Browse and does not
    // call edit again.
    const Caso casi[] = {
        {5, false, nullptr, &TfrmLavoratori::DsCartelle},
        {3, false, nullptr, &TfrmLavoratori::DsLavRischi},
        {3, false, &TfrmLavoratori::pnlEsami, &TfrmLavoratori::DsLavRischiEsami},
        {1, true, nullptr, &TfrmLavoratori::Ds},
        // The health folders wait while the worker itself is being changed: no bars at all.
        {5, true, nullptr, nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(testing::Message() << "pagina " << c.pagina << (c.modifica ? " in modifica" : ""));
        // edit is only called from Browse, so an edit begun in an earlier step carries over.
        if (c.modifica && form->Query->state() == DatasetState::Browse)
            form->Query->edit();
        form->PageC->setCurrentIndex(c.pagina);
        if (c.pannello)
            form->pnlEsamiEnter(form->*c.pannello);
        DataSource* attesa = c.attesa ? form->*c.attesa : nullptr;
        EXPECT_EQ(master->DsPnlBars(), attesa);
        if (!c.pannello) {
            EXPECT_EQ(form->NavBar->dataSource(), attesa);
        }

        // The companies form opens once, on the first step, and later steps only reactivate it.
        if (!aziende) {
            ASSERT_TRUE(apri(aziende));
        } else {
            riattiva(*master, aziende);
        }
        // A hard assert, so the check on returning to the form really follows a switch away from
        // it.
        ASSERT_EQ(master->DsPnlBars(), aziende->DataSourceAttivo());
        riattiva(*master, form);
        EXPECT_EQ(master->DsPnlBars(), attesa);
    }
    // Drops the edit begun in the fourth step, still pending after the fifth.
    form->Query->cancel();
}

// The side panel opens as it was when the form last closed: expanded the first time, then
// collapsed and expanded again by a click on its strip before each closing.
// Shown, the form is wider by its side panel, in a window of fixed size as in a sizeable one: the
// list keeps the room it had beside the panel.
TEST_F(LavoratoriTest, TheFormOpensWiderByItsSidePanelInTheFramedModes)
{
    // A master wide enough for the form plus its panel in both modes.
    master->setGeometry(0, 0, 1400, 1000);
    for (int modalita : {3, 4}) {
        SCOPED_TRACE(modalita);
        ImpostaModalita(modalita);
        QPointer<TfrmLavoratori> form;
        ASSERT_TRUE(apri(form));
        auto* finestra = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_TRUE(finestra);
        // 200 is the expanded side panel's width, the same one the next test checks, added to the
        // list's 761.
        EXPECT_EQ(form->width(), 761 + 200);
        // The subwindow grows by its frame margins, so the form inside keeps its full width.
        EXPECT_EQ(finestra->width(), form->width() + finestra->contentsMargins().left() + finestra->contentsMargins().right());
        // Only mode 3 fixes the window's width (minimum equal to maximum).
        EXPECT_EQ(finestra->minimumWidth() == finestra->maximumWidth(), modalita == 3);
        form->close();
        QCoreApplication::processEvents();
        // processEvents alone does not deliver DeferredDelete, so the closed form is flushed here
        // before the next mode opens a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LavoratoriTest, TheSidePanelOpensAgainAsItWasWhenTheFormClosed)
{
    // The click on each pass flips the state that the next opening must restore: expanded, then
    // collapsed, then expanded again.
    for (TExpandState atteso : {esExpanded, esCollapsed, esExpanded}) {
        SCOPED_TRACE(atteso == esExpanded ? "espanso" : "chiuso");
        QPointer<TfrmLavoratori> form;
        ASSERT_TRUE(apri(form));
        TDwnExpandPanel* pannello = form->pnlFormSliderBase;
        ASSERT_FALSE(pannello->isHidden());
        EXPECT_EQ(pannello->ExpandState(), atteso);
        // 9 is the collapsed strip, 200 the expanded panel.
        EXPECT_EQ(pannello->width(), atteso == esExpanded ? 200 : 9);
        // x = 4 lies inside even the 9-pixel strip, at half height.
        QTest::mouseClick(pannello, Qt::LeftButton, {}, QPoint(4, pannello->height() / 2));
        EXPECT_NE(pannello->ExpandState(), atteso);
        form->close();
        QCoreApplication::processEvents();
        // The QPointer is null only if closing also destroyed the form.
        EXPECT_FALSE(form);
    }
}

TEST_F(LavoratoriTest, ANewWorkerTakesTheCompanysPeriodicityAndItsOnlyDutyAndDepartment)
{
    QPointer<TfrmLavoratori> form;
    ASSERT_TRUE(apri(form));
    // The new record takes the company's periodicity, MM and 18, and its single duty 30 and single
    // department 40.
    form->Query->insert();
    auto valore = [&](const char* campo) { return form->Query->fieldByName(QString::fromLatin1(campo))->asString(); };
    EXPECT_EQ(valore("VISITA_TIPOPERIOD"), "MM");
    EXPECT_EQ(valore("VISITA_FREQPERIOD"), "18");
    EXPECT_EQ(valore("C_MANSIONE"), "30");
    EXPECT_EQ(valore("DES_MANSIONE"), "SALDATORE");
    EXPECT_EQ(valore("C_REPARTO"), "40");
    EXPECT_EQ(valore("DES_REPARTO"), "OFFICINA");
    EXPECT_EQ(valore("FLAG_ATTIVO"), "S");
    form->Query->cancel();

    // With two of each, neither.
    archive->run(QStringList{"INSERT INTO MANSIONI (CODICE, DESCRIZIONE) VALUES (31, 'MAGAZZINIERE')",
                             "INSERT INTO AZIENDE_MANSIONI (SIGLAAZIENDA, C_MANSIONE) VALUES ('A1', 31)",
                             "INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES ('A1', 41)"});
    // The rows were added straight into the archive, so the form's lookups are reread before the
    // next insert.
    form->AziendeMansioni->refresh();
    form->AziendeReparti->refresh();
    form->Query->insert();
    EXPECT_TRUE(form->Query->fieldByName("C_MANSIONE")->isNull());
    EXPECT_TRUE(form->Query->fieldByName("C_REPARTO")->isNull());
    // With two duties and two departments neither is filled, but the periodicity still is.
    EXPECT_EQ(valore("VISITA_FREQPERIOD"), "18");
    form->Query->cancel();
}

TEST_F(LavoratoriTest, SavingTheDutyStoresItsNameCutAndUpperCasedOrNothing)
{
    QPointer<TfrmLavoratori> form;
    ASSERT_TRUE(apri(form));
    // 60 characters, so cutting to 50 is visible.
    const QString lungo = QStringLiteral("saldatore a filo continuo con patentino europeo!!!") + QStringLiteral("0123456789");
    ASSERT_EQ(lungo.size(), 60);
    struct Caso {
        std::optional<QString> nome;
        QStringList mansioni;
    };
    const QStringList prima = {"SALDATORE"};
    // nullopt answers the prompt with a cancel and an empty string with nothing; neither adds a
    // duty. The long name adds one cut to 50 and upper-cased.
    const Caso casi[] = {
        {std::nullopt, prima},
        {QString(), prima},
        {lungo, {"SALDATORE", lungo.left(50).toUpper()}},
    };
    ASSERT_TRUE(form->Query->locate("CODICE", {50}));
    // The save is done from the risks and exams page of worker 50.
    form->PageC->setCurrentWidget(form->tsRischiEsami);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome.value_or("<annulla>").toStdString());
        // Queues the answer for the next input prompt that the click raises.
        ui.answerInput(c.nome);
        form->btnSalva->click();
        EXPECT_EQ(righe("SELECT DESCRIZIONE FROM MANSIONI ORDER BY DESCRIZIONE"), c.mansioni);
    }
    // Only the third case confirms.
    EXPECT_EQ(ui.messageTexts(), QStringList{"Mansione memorizzata in archivio in maniera corretta"});
    // The new duty is also tied to company A1, next to its existing one.
    EXPECT_EQ(righe("SELECT COUNT(*) FROM AZIENDE_MANSIONI WHERE SIGLAAZIENDA = 'A1'"), QStringList{"2"});

    // A worker without risks is no duty: nothing is asked.
    ASSERT_TRUE(form->Query->locate("CODICE", {51}));
    // Worker 51 has no risks, so the test expects no prompt and no unexpected dialog.
    form->btnSalva->click();
    EXPECT_TRUE(ui.unexpected().isEmpty());
}

TEST_F(LavoratoriTest, PastingCopiesEveryWorkerWithNewCodesAndMergesRisksByDescription)
{
    // ROSSI has a second risk described RUMORE, calling for SPIROMETRIA.
    archive->run(QStringList{
        "INSERT INTO RISCHI (CODICE, DESCRIZIONE) VALUES (12, 'RUMORE')",
        "INSERT INTO AZIENDE_LAVORATORI_RISCHI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, FLAG_IMPORTAESAMI) "
        "VALUES ('A1', 50, 12, 'N')",
        "INSERT INTO AZIENDE_LAVOR_RISCHI_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, C_ESAME) VALUES ('A1', 50, 12, 21)",
    });
    QPointer<TfrmLavoratori> form;
    ASSERT_TRUE(apri(form));
    form->Query->locate("CODICE", {50});
    // Copying all workers puts a single clipboard item: quantity -1 and only the company key in
    // its data.
    form->mnuCopiaTuttiLavoratori->trigger();
    auto* appunti = qobject_cast<TfrmClipboardBASE*>(master->GetAppunti());
    ASSERT_TRUE(appunti);
    ASSERT_EQ(appunti->ListView->count(), 1);
    const TAppunto& tutti = appunti->AppuntoDiElemento(appunti->ListView->item(0));
    EXPECT_EQ(tutti.Tabella, TTabella::AziendeLavoratori);
    EXPECT_EQ(tutti.Quantita, -1);
    EXPECT_EQ(tutti.Dati, "SIGLAAZIENDA=A1\r\n");

    // BETA becomes the current company; the item is dropped on its workers.
    ASSERT_TRUE(master->Aziende->locate("SIGLA", {"B2"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->Query->isEmpty());
    form->PageC->setCurrentWidget(form->tsElenco);
    appunti->ListView->item(0)->setSelected(true);
    ASSERT_TRUE(form->IncollaAppuntoScelto());
    // The list stays in sight with the pasted rows.
    EXPECT_EQ(form->PageC->currentWidget(), form->tsElenco);

    // The copies land in B2. BIANCHI ANNA has no duty or department, so her row shows empty
    // columns.
    EXPECT_EQ(righe(LavoratoriB2), (QStringList{"BIANCHI ANNA||||", "ROSSI MARIO||SALDATORE||OFFICINA"}));
    // Neither copy reuses code 50 or 51.
    EXPECT_EQ(righe("SELECT COUNT(*) FROM AZIENDE_LAVORATORI WHERE SIGLAAZIENDA = 'B2' AND CODICE IN (50, 51)"),
              QStringList{"0"});
    // Both of ROSSI's risks described RUMORE come out under one description with both exams;
    // POLVERI keeps its own.
    EXPECT_EQ(righe(RischiEsamiB2), (QStringList{"ROSSI MARIO|POLVERI|SPIROMETRIA", "ROSSI MARIO|RUMORE|AUDIOMETRIA",
                                                 "ROSSI MARIO|RUMORE|SPIROMETRIA"}));
    // The vaccine is copied with the worker's name.
    EXPECT_EQ(righe("SELECT DES_VACCINO, DES_LAVORATORE FROM AZIENDE_LAVOR_VACCINI WHERE SIGLAAZIENDA = 'B2'"),
              QStringList{"TETANO|ROSSI MARIO"});
    // The form's list is reread with the pasted rows.
    EXPECT_EQ(valori(form->Query, "NOMINATIVO"), (QStringList{"BIANCHI ANNA", "ROSSI MARIO"}));
    EXPECT_TRUE(ui.messages().isEmpty());

    // One worker, pasted into its own company, is there twice.
    ASSERT_TRUE(master->Aziende->locate("SIGLA", {"A1"}));
    QCoreApplication::processEvents();
    // One worker, 51 of A1, pasted directly and not through the clipboard list.
    form->IncollaDagliAppunti(TAppunto{TTabella::AziendeLavoratori, 1, "Lavoratore", "SIGLAAZIENDA=A1\r\nCODICE=51\r\n"});
    EXPECT_EQ(righe("SELECT NOMINATIVO FROM AZIENDE_LAVORATORI WHERE SIGLAAZIENDA = 'A1' ORDER BY 1"),
              (QStringList{"BIANCHI ANNA", "BIANCHI ANNA", "ROSSI MARIO"}));
    // An item of another table is ignored.
    form->IncollaDagliAppunti(TAppunto{TTabella::Aziende, -1, "Aziende", "SIGLA=A1\r\n"});
    // Five rows: three in A1 and two in B2; the companies item added none.
    EXPECT_EQ(righe("SELECT COUNT(*) FROM AZIENDE_LAVORATORI"), QStringList{"5"});
}

TEST_F(LavoratoriTest, AFailureOnTheSecondWorkerLeavesTheCompanyUnchanged)
{
    // The trigger lets the first worker into B2 and rejects the second.
    archive->run(QStringLiteral("CREATE EXCEPTION E_SECONDO 'Secondo lavoratore rifiutato'"));
    archive->run(QStringLiteral(
        "CREATE TRIGGER PROVA_SECONDO FOR AZIENDE_LAVORATORI BEFORE INSERT AS BEGIN "
        "IF (NEW.SIGLAAZIENDA = 'B2' AND EXISTS (SELECT 1 FROM AZIENDE_LAVORATORI WHERE SIGLAAZIENDA = 'B2')) "
        "THEN EXCEPTION E_SECONDO; END"));
    ASSERT_TRUE(master->Aziende->locate("SIGLA", {"B2"}));
    QPointer<TfrmLavoratori> form;
    ASSERT_TRUE(apri(form));
    form->IncollaDagliAppunti(TAppunto{TTabella::AziendeLavoratori, -1, "Lavoratori", "SIGLAAZIENDA=A1\r\n"});
    // No worker and no vaccine of the first copy stay in B2, so the whole paste is undone.
    EXPECT_EQ(righe("SELECT COUNT(*) FROM AZIENDE_LAVORATORI WHERE SIGLAAZIENDA = 'B2'"), QStringList{"0"});
    EXPECT_EQ(righe("SELECT COUNT(*) FROM AZIENDE_LAVOR_VACCINI WHERE SIGLAAZIENDA = 'B2'"), QStringList{"0"});
    // A hard assert, because last() on an empty list is not allowed.
    ASSERT_FALSE(ui.messageTexts().isEmpty());
    EXPECT_EQ(ui.messageTexts().last(), "Si è verificato un errore durante la copia dei dati negli appunti");
    EXPECT_EQ(form->Query->state(), DatasetState::Browse);
    EXPECT_TRUE(form->Query->isEmpty());
}

TEST_F(LavoratoriTest, PositioningWaitsWhileARiskIsBeingChanged)
{
    QPointer<TfrmLavoratori> form;
    ASSERT_TRUE(apri(form));
    // Positioning shows the worker on its details page; the missing code 77 only beeps.
    PosizionaLavoratore(form, "A1", 50);
    EXPECT_EQ(form->Query->fieldByName("NOMINATIVO")->asString(), "ROSSI MARIO");
    EXPECT_EQ(form->PageC->currentWidget(), form->tsDettagli);
    PosizionaLavoratore(form, "A1", 77);
    EXPECT_EQ(ui.beeps(), 1);

    form->PageC->setCurrentWidget(form->tsRischiEsami);
    // A risk being edited makes the form busy: the move is refused with a message, the worker
    // stays and the edit is kept.
    form->LavRischi->edit();
    PosizionaLavoratore(form, "A1", 51);
    EXPECT_EQ(ui.messageTexts(), QStringList{"La schermata è occupata da un'operazione sulle registrazioni."});
    EXPECT_EQ(form->Query->fieldByName("NOMINATIVO")->asString(), "ROSSI MARIO");
    EXPECT_EQ(form->LavRischi->state(), DatasetState::Edit);
    form->LavRischi->cancel();
}

// Tab goes through the contact rows as they read, each address before its button.
TEST_F(LavoratoriTest, TabFollowsTheContactRowsEachAddressBeforeItsButton)
{
    QPointer<TfrmLavoratori> form;
    ASSERT_TRUE(apri(form));
    form->PageC->setCurrentIndex(1);
    QCoreApplication::processEvents();
    auto* telefono = form->findChild<QWidget*>(QStringLiteral("eTELEFONO1"));
    ASSERT_TRUE(telefono);
    telefono->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), telefono);
    QStringList nomi;
    // GiroTab(true) gives the widgets in tab order from the focused one; the first eight are
    // compared.
    for (const QWidget* w : GiroTab(true).mid(0, 8))
        nomi << w->objectName();
    EXPECT_EQ(nomi.join(' ').toStdString(), "eTELEFONO1 eTELEFONO2 eTELEFONO3 eFAX eEMAIL btnEmail eSITOWEB btnSitoWeb");
}

// The worker's risks, vaccines and health folders are read when their page first shows, for the
// worker chosen meanwhile; the form opens without them.
TEST_F(LavoratoriTest, TheRisksVaccinesAndFoldersAreReadWhenTheirPageFirstShows)
{
    QPointer<TfrmLavoratori> form;
    ASSERT_TRUE(apri(form));
    // Before any page shows, none of the detail datasets is open.
    for (Dataset* q : {form->LavRischi, form->LavRischiEsami, form->LavVaccini, form->LavoratoriCartelle})
        EXPECT_FALSE(q->isOpen()) << q->objectName().toStdString();
    ASSERT_TRUE(form->Query->locate("CODICE", {50}));

    // Showing the risks page opens the risks and their exams, but not the vaccines or the folders.
    form->PageC->setCurrentWidget(form->tsRischiEsami);
    EXPECT_EQ(valori(form->LavRischi, "DES_RISCHIO"), (QStringList{"POLVERI", "RUMORE"}));
    EXPECT_TRUE(form->LavRischiEsami->isOpen());
    EXPECT_FALSE(form->LavVaccini->isOpen());
    EXPECT_FALSE(form->LavoratoriCartelle->isOpen());
    form->PageC->setCurrentWidget(form->tsVaccini);
    EXPECT_EQ(valori(form->LavVaccini, "DES_VACCINO"), QStringList{"TETANO"});
    form->PageC->setCurrentWidget(form->tsCartelle);
    EXPECT_TRUE(form->LavoratoriCartelle->isOpen());
    EXPECT_EQ(form->LavoratoriCartelle->recordCount(), 0);

    // Once read, they follow the worker.
    ASSERT_TRUE(form->Query->locate("CODICE", {51}));
    // Worker 51 has no risks and no vaccines, so the open datasets follow him to empty lists.
    EXPECT_EQ(valori(form->LavRischi, "DES_RISCHIO"), QStringList{});
    EXPECT_EQ(valori(form->LavVaccini, "DES_VACCINO"), QStringList{});
}

/*
 * Tests the behaviour every archive form shares, through the ArchivioFixture. Each case opens a
 * catalogue form with apri, and sometimes a second form. It puts the form's Query into edit,
 * insert, delete or search state and drives it by keys or by direct calls. It then checks focus,
 * the messages recorded by ui, the dataset state and the rows read back with righe. Answers are
 * set with ui.answer before the call that asks the question. Loops over window modes call
 * ImpostaModalita before opening forms and Chiudi after, so each mode starts with no form open.
 */
#include "ArchivioFixture.h"

#include "db/fb/Error.h"
#include "db/ui/DbGrid.h"
#include "db/ui/IncSearch.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QToolBar>
#include <QtTest/QTest>

namespace {

using BaseTest = ArchivioFixture;

// Focus is read from the form's top-level window rather than from the form, so the check follows
// the real keyboard focus wherever the form is placed.
QWidget* fuoco(QWidget* form)
{
    return form->window()->focusWidget();
}

} // namespace

TEST_F(BaseTest, EnterAndShiftEnterMoveBetweenControlsAlsoOutOfMemosAndTheGrid)
{
    QPointer<TfrmCatalogo> form;
    apri(form);
    ASSERT_TRUE(form);
    // The query is put in edit first so the memo is writable; the final check, that Return added
    // no line break, means something only then.
    form->Query->edit();
    struct Caso {
        const char* da;
        Qt::KeyboardModifiers modificatori;
        const char* a;
    };
    // Each case puts focus on control da, presses Return with the given modifiers and expects
    // focus on a: plain Return walks eCodice, eDescrizione, mNote, IncSearch, Griglia, and
    // Shift+Return walks back.
    const Caso casi[] = {
        {"eCodice", Qt::NoModifier, "eDescrizione"},
        {"eDescrizione", Qt::NoModifier, "mNote"},
        {"mNote", Qt::NoModifier, "IncSearch"},
        {"IncSearch", Qt::NoModifier, "Griglia"},
        {"Griglia", Qt::ShiftModifier, "IncSearch"},
        {"eDescrizione", Qt::ShiftModifier, "eCodice"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.da) + " -> " + c.a);
        auto* da = form->findChild<QWidget*>(QLatin1String(c.da));
        ASSERT_TRUE(da);
        da->setFocus();
        ASSERT_EQ(fuoco(form), da);
        // The attribute is cleared before each key, so the check after it proves this press set it
        // and not an earlier one.
        form->window()->setAttribute(Qt::WA_KeyboardFocusChange, false);
        QTest::keyClick(da, Qt::Key_Return, c.modificatori);
        ASSERT_TRUE(fuoco(form));
        EXPECT_EQ(fuoco(form)->objectName(), QLatin1String(c.a));
        // Moved as by the keyboard: the style draws the focus of any control, a check box too.
        EXPECT_TRUE(form->window()->testAttribute(Qt::WA_KeyboardFocusChange));
    }
    // The memo took no new line.
    EXPECT_FALSE(form->mNote->toPlainText().contains(QLatin1Char('\n')));
    // The edit is dropped so no change is left pending when the form is torn down.
    form->Query->cancel();
}

// A dialog or message box the form opens keeps its own Enter: its default button takes it.
TEST_F(BaseTest, EnterInADialogOfTheFormPressesItsDefaultButton)
{
    QPointer<TfrmCatalogo> form;
    apri(form);
    ASSERT_TRUE(form);
    QDialog dialogo(form);
    auto* riga = new QLineEdit(&dialogo);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialogo);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
    auto* colonna = new QVBoxLayout(&dialogo);
    colonna->addWidget(riga);
    colonna->addWidget(ok);
    dialogo.show();
    // The dialog is made the active window so the key goes to it and its default button, not the
    // form's Enter handling, decides what Return does.
    QApplication::setActiveWindow(&dialogo);
    riga->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), riga);
    QTest::keyClick(riga, Qt::Key_Return);
    // Accepted and hidden together show that Return reached the OK button, which is wired to
    // accept.
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_FALSE(dialogo.isVisible());
}

// Enter leaves a memo; Ctrl+Enter and Shift+Enter break its line while it is written, and
// Shift+Enter moves back from it while it is only read.
TEST_F(BaseTest, CtrlAndShiftEnterBreakTheLineOfAMemoBeingWritten)
{
    QPointer<TfrmCatalogo> form;
    apri(form);
    ASSERT_TRUE(form);
    form->Query->edit();
    form->mNote->setFocus();
    // Selecting everything makes the typed text replace the stored note, so the expected value
    // starts with "uno".
    form->mNote->selectAll();
    QTest::keyClicks(form->mNote, "uno");
    QTest::keyClick(form->mNote, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(form->mNote, "due");
    QTest::keyClick(form->mNote, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(form->mNote, "tre");
    // Keypad Enter with Ctrl breaks the line like Ctrl+Return; traced: "uno", Ctrl+Return, "due",
    // Shift+Return, "tre", Ctrl+Enter gives "uno\ndue\ntre\n", and focus stays in the memo.
    QTest::keyClick(form->mNote, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(fuoco(form), form->mNote);
    // Plain Return, with no modifier, leaves the memo for IncSearch even while it is being
    // written.
    QTest::keyClick(form->mNote, Qt::Key_Return);
    ASSERT_TRUE(fuoco(form));
    EXPECT_EQ(fuoco(form)->objectName(), "IncSearch");
    EXPECT_EQ(form->Query->fieldByName("NOTE")->asString(), "uno\ndue\ntre\n");
    // After the post the memo is only read, so Shift+Return moves back to eDescrizione and the
    // note is left as it was.
    form->Query->post();

    form->mNote->setFocus();
    QTest::keyClick(form->mNote, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(fuoco(form));
    EXPECT_EQ(fuoco(form)->objectName(), "eDescrizione");
    EXPECT_EQ(form->Query->fieldByName("NOTE")->asString(), "uno\ndue\ntre\n");
}

// In every window mode Ctrl+Tab in a memo being written writes a tab there, as promised: the MDI
// area, which takes it to go to the next window, does not get it; the form keeps the focus.
TEST_F(BaseTest, CtrlTabInAMemoWritesATabInEveryWindowMode)
{
    for (const int modalita : {3, 4, 5}) {
        SCOPED_TRACE(modalita);
        ImpostaModalita(modalita);
        // A second form is opened first so there is another window that Ctrl+Tab could switch to.
        QPointer<TfrmUsi> altra;
        apri(altra);
        QPointer<TfrmCatalogo> form;
        apri(form);
        ASSERT_TRUE(altra && form);
        form->Query->edit();
        form->mNote->setFocus();
        form->mNote->selectAll();
        ASSERT_EQ(QApplication::focusWidget(), form->mNote);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        // After selectAll a single Ctrl+Tab leaves the note as exactly one tab character.
        EXPECT_EQ(form->Query->fieldByName("NOTE")->asString(), QStringLiteral("\t"));
        EXPECT_EQ(QApplication::focusWidget(), form->mNote);
        form->Query->cancel();
        // Both forms are closed so the next mode begins with no window open.
        Chiudi(form);
        Chiudi(altra);
    }
}

TEST_F(BaseTest, ASearchShowsTheFilterPanelAndCancellingItKeepsTheRecordAndTheCount)
{
    QPointer<TfrmCatalogo> form;
    apri(form);
    ASSERT_TRUE(form);
    // The fixture's catalogue holds five rows, and stNumRighe shows the count of the open query.
    EXPECT_EQ(form->stNumRighe->text(), "5");
    EXPECT_TRUE(form->pnlFiltro->isHidden());

    // A search is entered, GRUPPO is set to 2 and posting runs it: three rows match, and the
    // filter panel appears with its caption and button.
    form->Query->enterSearch();
    form->Query->fieldByName("GRUPPO")->setValue(QStringLiteral("2"));
    form->Query->post();
    EXPECT_FALSE(form->pnlFiltro->isHidden());
    EXPECT_EQ(form->lblFiltroN->text(), " DATI FILTRATI");
    EXPECT_EQ(form->btnAnnullaFiltro->text(), "Annulla filtro");
    EXPECT_EQ(form->stNumRighe->text(), "3");
    // Moving to record 1 of the filtered set lands on CODICE 3, the record that must survive the
    // cancel.
    form->Query->setRecNo(1);
    ASSERT_EQ(form->Query->fieldByName("CODICE")->asInteger(), 3);

    // Cancelling the filter hides the panel, restores the count of 5 and keeps CODICE 3 current.
    form->btnAnnullaFiltro->click();
    EXPECT_TRUE(form->pnlFiltro->isHidden());
    EXPECT_EQ(form->stNumRighe->text(), "5");
    EXPECT_EQ(form->Query->fieldByName("CODICE")->asInteger(), 3);
}

TEST_F(BaseTest, TheRowCountUsesTheParametersAndCountsGroupedAndDistinctRows)
{
    struct Caso {
        const char* sql;
        QVariant gruppo;
        const char* righe;
    };
    // Each case gives the SQL, an optional GRUPPO parameter and the count shown: GRUPPO 2 gives 3
    // and GRUPPO 3 gives 1; DISTINCT and GROUP BY count the 3 groups, not the 5 rows; FOR UPDATE
    // still counts all 5.
    const Caso casi[] = {
        {"SELECT CODICE, DESCRIZIONE FROM CATALOGO WHERE GRUPPO = :GRUPPO ORDER BY CODICE", 2, "3"},
        {"SELECT CODICE, DESCRIZIONE FROM CATALOGO WHERE GRUPPO = :GRUPPO ORDER BY CODICE", 3, "1"},
        {"SELECT DISTINCT GRUPPO FROM CATALOGO ORDER BY GRUPPO", {}, "3"},
        {"SELECT GRUPPO, COUNT(*) AS N FROM CATALOGO GROUP BY GRUPPO", {}, "3"},
        {"SELECT CODICE, DESCRIZIONE FROM CATALOGO FOR UPDATE", {}, "5"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.sql);
        TfrmCatalogo form(master.get(), QString::fromLatin1(c.sql));
        // The parameter is set before FormCreate, which opens the query and computes the count, so
        // the count sees it.
        if (c.gruppo.isValid())
            form.Query->setParam(QStringLiteral("GRUPPO"), c.gruppo);
        form.FormCreate();
        EXPECT_EQ(form.stNumRighe->text(), QLatin1String(c.righe));
    }
}

TEST_F(BaseTest, DatabaseErrorsBecomeTheirMessagesOnceAndStopSilently)
{
    // Setup: a USI row for catalogue code 1, which makes its delete the used-record case; an
    // exception with an empty text; and a trigger that raises it for the description MUTA.
    archive->run(QStringList{
        "INSERT INTO USI VALUES (12, 1, 'USO DI ALFA')",
        "CREATE EXCEPTION E_MUTA ''",
        "CREATE TRIGGER CATALOGO_MUTA FOR CATALOGO BEFORE INSERT AS BEGIN IF (NEW.DESCRIZIONE = 'MUTA') THEN EXCEPTION E_MUTA; END",
    });
    QPointer<TfrmCatalogo> form;
    apri(form);
    ASSERT_TRUE(form);
    struct Caso {
        const char* nome;
        int codice;          // the record: an insert with this code, or the code to delete
        const char* descrizione; // nullptr: a delete
        const char* messaggio;   // the text shown, or its first line for the server's own message
        DatasetState resta;
    };
    const Caso casi[] = {
        {"duplicate key", 2, "DOPPIO", "Stai cercando di inserire un record già presente!!!", DatasetState::Insert},
        {"raised exception", 7, "VIETATA", "Descrizione non ammessa", DatasetState::Insert},
        {"raised exception without a text", 8, "MUTA", "exception 2", DatasetState::Insert},
        {"used record", 1, nullptr, "Stai cercando di cancellare una registrazione utilizzata !!!", DatasetState::Delete},
        {"other failure of a delete", 99, nullptr, "arithmetic exception, numeric overflow, or string truncation",
         DatasetState::Delete},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Messages are counted before each case, so only the ones this case adds are checked.
        const qsizetype prima = ui.messages().size();
        if (c.descrizione) {
            form->Query->insert();
            form->Query->fieldByName("CODICE")->setValue(c.codice);
            form->Query->fieldByName("DESCRIZIONE")->setValue(QString::fromUtf8(c.descrizione));
        } else {
            ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {c.codice}));
            // A delete asks for confirmation first; the Yes answers it, and that question is the
            // extra message counted for deletes below.
            ui.answer(UiButton::Yes);
            form->Query->deleteRecord();
        }
        // The failed post shows its message and throws SilentAbort, and the dataset stays in
        // Insert or Delete with the typed values, so the user can correct or cancel.
        EXPECT_THROW(form->Query->post(), SilentAbort);
        EXPECT_EQ(form->Query->state(), c.resta);
        if (c.descrizione) {
            EXPECT_EQ(form->Query->fieldByName("DESCRIZIONE")->asString(), QString::fromUtf8(c.descrizione));
        }
        // One error message, plus the confirmation for deletes: an insert adds 1, a delete adds 2.
        ASSERT_EQ(ui.messages().size(), prima + 1 + (c.descrizione ? 0 : 1));
        const QString mostrato = ui.messages().constLast().text;
        // Multi-line server messages are compared by their first line only.
        EXPECT_EQ(mostrato.contains(QLatin1Char('\n')) ? mostrato.section(QLatin1Char('\n'), 0, 0) : mostrato,
                  QString::fromUtf8(c.messaggio));
        EXPECT_EQ(ui.messages().constLast().kind, MessageKind::Error);
        // Each case is cancelled so the next one starts from browse.
        form->Query->cancel();
    }
    // None of the inserts or deletes reached the table: it still holds 5 rows.
    EXPECT_EQ(righe("SELECT COUNT(*) FROM CATALOGO"), QStringList{"5"});
}

// Whatever else stops a pending delete (another user holding the row, the connection gone) says so,
// not that the record is used.
TEST_F(BaseTest, ADeleteStoppedByALockOrALostConnectionSaysSo)
{
    QPointer<TfrmCatalogo> form;
    apri(form);
    ASSERT_TRUE(form);
    ui.answer(UiButton::Yes);
    form->Query->deleteRecord();
    ASSERT_EQ(form->Query->state(), DatasetState::Delete);
    // The form's error handler is called directly, so each error code can be fed to it without the
    // server raising it.
    const Dataset::ErrorHandler gestore = form->GestoreErrori(form->Query);
    // Each pair is an error code and the message expected for it.
    const std::pair<long, const char*> casi[] = {
        {335544345, "La registrazione è in uso da un altro utente: riprovare più tardi."},
        {335544741, "Connessione all'archivio interrotta."},
    };
    for (const auto& [codice, testo] : casi) {
        SCOPED_TRACE(codice);
        // The handler returns true for both codes, showing each one's own text rather than the
        // used-record message.
        EXPECT_TRUE(gestore(fb::Error(QStringLiteral("errore del server"), {codice})));
        ASSERT_FALSE(ui.messages().isEmpty());
        EXPECT_EQ(ui.messages().constLast().text, QString::fromUtf8(testo));
    }
    // The handler leaves the pending delete in place; it is cancelled only here.
    EXPECT_EQ(form->Query->state(), DatasetState::Delete);
    form->Query->cancel();
}

TEST_F(BaseTest, AFormWhoseQueryCannotOpenIsDestroyedAfterItsMessageAndTheNextCommandOpensANewOne)
{
    QPointer<TfrmCatalogo> form;
    // When the query cannot open, apri throws SilentAbort, the form is destroyed and no
    // TfrmCatalogo is left under master, after exactly one message naming the missing table.
    EXPECT_THROW(apri(form, QStringLiteral("SELECT CODICE, DESCRIZIONE FROM NON_ESISTE")), SilentAbort);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(master->findChildren<TfrmCatalogo*>().isEmpty());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().text.contains(QLatin1String("NON_ESISTE"))) << ui.messages().first().text.toStdString();

    // The next opening, with the form's own SQL, succeeds and adds no message.
    apri(form);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->Query->isOpen());
    EXPECT_EQ(ui.messages().size(), 1);
}

TEST_F(BaseTest, TheDeleteIsConfirmedFirst)
{
    QPointer<TfrmCatalogo> form;
    apri(form);
    ASSERT_TRUE(form);
    // Answered No, the delete never starts: the query stays in Browse, and the question has been
    // shown.
    ui.answer(UiButton::No);
    form->Query->deleteRecord();
    EXPECT_EQ(form->Query->state(), DatasetState::Browse);
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().constLast().text, "Sei sicuro di voler cancellare la registrazione corrente?");

    ui.answer(UiButton::Yes);
    form->Query->deleteRecord();
    // Confirmed and posted, the row is gone and the count falls from 5 to 4.
    form->Query->post();
    EXPECT_EQ(righe("SELECT COUNT(*) FROM CATALOGO WHERE CODICE = 1"), QStringList{"0"});
    EXPECT_EQ(form->stNumRighe->text(), "4");
}

TEST_F(BaseTest, SetAsDefaultWritesTheCurrentRecordInItsOwnTransaction)
{
    // campi holds lines of the form VALORIDEFAULT column = form field; valori is the single
    // VALORIDEFAULT row read back, with columns joined by the bar.
    struct Caso {
        const char* nome;
        const char* campi;
        const char* sql;
        const char* messaggio;
        const char* valori;
    };
    // With an unknown column nothing is written, not even DESCRIZIONE_STD, since the write runs in
    // one transaction; with no rows or a closed query nothing is attempted.
    const Caso casi[] = {
        {"written", "DESCRIZIONE_STD=DESCRIZIONE\nGRUPPO_STD=GRUPPO",
         "SELECT CODICE, DESCRIZIONE, GRUPPO, NOTE FROM CATALOGO WHERE CODICE = 2", "Valore impostato", "BETA|2"},
        {"unknown column", "DESCRIZIONE_STD=DESCRIZIONE\nNON_ESISTE=GRUPPO",
         "SELECT CODICE, DESCRIZIONE, GRUPPO, NOTE FROM CATALOGO WHERE CODICE = 2",
         "Impossibile impostare come standard", "|"},
        {"no rows", "DESCRIZIONE_STD=DESCRIZIONE", "SELECT CODICE, DESCRIZIONE, GRUPPO, NOTE FROM CATALOGO WHERE CODICE = 0",
         "Nessuna registrazione da impostare come predefinita", "|"},
        {"query closed", "DESCRIZIONE_STD=DESCRIZIONE", nullptr, "Nessuna registrazione da impostare come predefinita", "|"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Defaults are cleared before each case so the rows read back reflect only that case.
        archive->run(QStringLiteral("UPDATE VALORIDEFAULT SET DESCRIZIONE_STD = NULL, GRUPPO_STD = NULL"));
        // The closed-query case opens the first case's SQL and then closes the query.
        TfrmCatalogo form(master.get(), QString::fromLatin1(c.sql ? c.sql : casi[0].sql));
        form.predefiniti = QString::fromLatin1(c.campi);
        form.FormCreate();
        if (!c.sql)
            form.Query->close();
        // Setting predefiniti before FormCreate shows the menu item and the tool bar.
        EXPECT_TRUE(form.mnuImpostaStandard->isVisible());
        EXPECT_TRUE(form.ToolBarPrincipale->isVisibleTo(&form));
        EXPECT_EQ(form.mnuImpostaStandard->text(), "Imposta come predefinito   ");
        form.mnuImpostaStandard->trigger();
        ASSERT_FALSE(ui.messages().isEmpty());
        EXPECT_EQ(ui.messages().constLast().text, QLatin1String(c.messaggio));
        EXPECT_EQ(righe("SELECT DESCRIZIONE_STD, GRUPPO_STD FROM VALORIDEFAULT"), QStringList{QLatin1String(c.valori)});
    }
}

TEST_F(BaseTest, WithoutDefaultsOrPrintColumnsTheToolBarStaysHidden)
{
    QPointer<TfrmCatalogo> form;
    apri(form);
    ASSERT_TRUE(form);
    // With neither defaults nor print columns the tool bar stays hidden, and the print settings
    // keep the values checked below.
    EXPECT_FALSE(form->ToolBarPrincipale->isVisibleTo(form));
    EXPECT_FALSE(form->mnuImpostaStandard->isVisible());
    EXPECT_EQ(form->TitoloStampa(), "TITOLO");
    EXPECT_EQ(form->DimensioneFont(), 8);
    EXPECT_TRUE(form->Cornice());
    EXPECT_TRUE(form->RigheOrizzontali());
    EXPECT_TRUE(form->CampiStampaTabellare().isEmpty());
}

TEST_F(BaseTest, ARecordsClipboardItemGoesToTheMainWindow)
{
    QPointer<TfrmCatalogo> form;
    apri(form);
    ASSERT_TRUE(form);
    // A call with a name but an empty record key returns false and shows no message.
    EXPECT_FALSE(form->CopiaNegliAppunti(-1, 1, QStringLiteral("x"), QString()));
    // An empty name is recorded as "<senza nome>"; the first argument -1 is recorded as 1, while
    // the 2 and -1 of the next call are kept as given.
    EXPECT_TRUE(form->CopiaNegliAppunti(-1, 1, QString(), QStringLiteral("CODICE=2")));
    EXPECT_TRUE(form->CopiaNegliAppunti(2, -1, QStringLiteral("Usi"), QStringLiteral("C_CATALOGO=2")));
    EXPECT_EQ(master->appunti, (QStringList{"1|1|<senza nome>|CODICE=2", "2|-1|Usi|C_CATALOGO=2"}));
    EXPECT_TRUE(ui.messages().isEmpty());

    // When the main window refuses the item, the call returns false and shows one error message.
    master->accettaAppunti = false;
    EXPECT_FALSE(form->CopiaNegliAppunti(-1, 1, QStringLiteral("Beta"), QStringLiteral("CODICE=2")));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().constFirst().text, "Impossibile copiare sugli appunti");
}

TEST_F(BaseTest, EditingFocusesTheFirstControlAndDisablesPrinting)
{
    QPointer<TfrmCatalogo> form;
    apri(form);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->btnStampa->isEnabled());
    // Focus starts in the grid so the check proves that entering edit moves it to eDescrizione.
    form->Griglia->setFocus();
    form->Query->edit();
    EXPECT_EQ(fuoco(form), form->eDescrizione);
    // While editing, printing and set-as-default are disabled; cancelling enables printing again.
    EXPECT_FALSE(form->btnStampa->isEnabled());
    EXPECT_FALSE(form->mnuImpostaStandard->isEnabled());
    form->Query->cancel();
    EXPECT_TRUE(form->btnStampa->isEnabled());
}

TEST_F(BaseTest, TabFromTheFirstControlNeverReachesTheToolBarOrTheTitleBar)
{
    for (const int modalita : {0, 3, 4, 5}) {
        SCOPED_TRACE(modalita);
        ImpostaModalita(modalita);
        QPointer<TfrmCatalogo> form;
        apri(form);
        ASSERT_TRUE(form);
        // "Azioni" shows the tool bar.
        form->predefiniti = QStringLiteral("DESCRIZIONE_STD=DESCRIZIONE");
        // The tool bar is rebuilt after setting predefiniti so it is shown and its buttons could
        // be reached by Tab.
        form->ImpostaBarraStrumenti();
        ASSERT_FALSE(form->ToolBarPrincipale->isHidden());
        form->Query->insert();
        ASSERT_EQ(QApplication::focusWidget(), form->eDescrizione);
        // The walk goes on past the memo.
        form->mNote->setTabChangesFocus(true);
        // GiroTab walks focus forward and then backward; PulsantiBarra lists any tool bar buttons
        // the walks met, and none is expected.
        const QList<QWidget*> avanti = GiroTab(true);
        const QList<QWidget*> indietro = GiroTab(false);
        EXPECT_TRUE(avanti.contains(form->mNote));
        EXPECT_TRUE(indietro.contains(form->eCodice));
        EXPECT_EQ(PulsantiBarra(*form, avanti + indietro), "");
        form->Query->cancel();
        Chiudi(form);
    }
}

TEST_F(BaseTest, ClosingWhileEditingAsksAndNoKeepsTheFormOpen)
{
    QPointer<TfrmCatalogo> form;
    apri(form);
    ASSERT_TRUE(form);
    form->Query->edit();
    form->Query->fieldByName("DESCRIZIONE")->setValue(QStringLiteral("IN CORSO"));
    ui.answer(UiButton::No);
    form->close();
    // Deferred deletes are flushed so a form that had been closed would now read as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Query->state(), DatasetState::Edit);
    EXPECT_EQ(ui.messages().constLast().text, "Operazione in corso. Procedo lo stesso alla chiusura?");

    ui.answer(UiButton::Yes);
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
    // Answered Yes, the form closes and the edit is dropped: the row still holds ALFA.
    EXPECT_EQ(righe("SELECT DESCRIZIONE FROM CATALOGO WHERE CODICE = 1"), QStringList{"ALFA"});
}

TEST_F(BaseTest, ClosingTheProgramWithAFormOpenEndsTheFormsQueriesBeforeTheArchiveIsDetached)
{
    QPointer<TfrmCatalogo> form;
    apri(form);
    ASSERT_TRUE(form);
    form->Query->insert();
    form->Query->fieldByName("CODICE")->setValue(7);
    form->Query->fieldByName("DESCRIZIONE")->setValue(QStringLiteral("POSTATA"));
    form->Query->post();
    // Ok answers the program's exit question.
    ui.answer(UiButton::Ok);
    EXPECT_TRUE(master->close());
    EXPECT_EQ(ui.messages().constLast().text, "Esco dal programma?");
    // Closing detaches the connection and closes the form's query.
    EXPECT_FALSE(master->Conn->isConnected());
    EXPECT_FALSE(form->Query->isOpen());
    // Its statements and transaction were given up while the archive was attached.
    delete form.data();
    EXPECT_EQ(righe("SELECT CODICE, DESCRIZIONE FROM CATALOGO WHERE CODICE = 7"), QStringList{"7|POSTATA"});
}

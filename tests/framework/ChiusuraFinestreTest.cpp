// The guards of the main window that ask every window: a change pending in a form before the
// program closes or the forms' data sets are closed, and the shared bars while a window that is no
// archive form is active.
#include "ArchivioFixture.h"

#include "GestioneFinestre.h"
#include "db/DataSource.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

#include <functional>

namespace {

using ChiusuraFinestre = ArchivioFixture;

const QString DomandaForm = QStringLiteral("Operazione in corso. Procedo lo stesso alla chiusura?");

} // namespace

// Each command that would drop the typed record asks the form first; refused, the command does
// nothing and the record stays as typed.
TEST_F(ChiusuraFinestre, EveryCommandThatClosesTheFormsDataSetsAsksTheFormWithAPendingChange)
{
    const QString archivio = archive->path();
    const QString nuovo = programma.filePath(QStringLiteral("NUOVO.GDB"));
    struct Caso {
        const char* nome;
        std::function<void(ScriptedUi&)> risposte; // what comes before the form's question
        std::function<bool(TMasterArchivio&)> comando;
    };
    const Caso casi[] = {
        {"chiusura del programma", [](ScriptedUi&) {}, [](TMasterArchivio& m) { return m.close(); }},
        {"ripristino",
         [&](ScriptedUi& u) {
             u.answer(UiButton::Yes);
             u.answerFile(archivio);
         },
         [](TMasterArchivio& m) { return m.CopiaSicurezza(QStringLiteral("R"), 0); }},
        {"compattazione", [](ScriptedUi& u) { u.answer(UiButton::Yes); }, [](TMasterArchivio& m) { return m.CompattaArchivio(); }},
        {"nuovo archivio", [](ScriptedUi& u) { u.answer(UiButton::Yes); },
         [&](TMasterArchivio& m) { return m.CreaNuovoArchivio(nuovo, 0); }},
        {"apertura", [](ScriptedUi&) {}, [&](TMasterArchivio& m) { return m.ApriArchivio(archivio); }},
        {"conversione", [](ScriptedUi& u) { u.answer(UiButton::Yes); },
         [&](TMasterArchivio& m) { return m.ConvertiArchivio(archivio, archivio, nuovo); }},
    };
    QPointer<TfrmCatalogo> form;
    ASSERT_TRUE(apri(form));
    form->Query->edit();
    form->Query->fieldByName(QStringLiteral("DESCRIZIONE"))->setValue(QStringLiteral("SCRITTA"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        c.risposte(ui);
        ui.answer(UiButton::No);
        EXPECT_FALSE(c.comando(*master));
        ASSERT_TRUE(form);
        EXPECT_EQ(ui.messages().last().text, DomandaForm);
        EXPECT_EQ(form->Query->state(), DatasetState::Edit);
        EXPECT_EQ(form->Query->fieldByName(QStringLiteral("DESCRIZIONE"))->asString(), "SCRITTA");
        EXPECT_TRUE(master->Conn->isConnected());
        EXPECT_TRUE(master->isVisible());
    }
    EXPECT_FALSE(QFileInfo::exists(nuovo));
}

// The form's question, named by its caption, comes first; the program's own follows, and its Cancel
// keeps the change the form agreed to drop.
TEST_F(ChiusuraFinestre, AfterTheFormsQuestionTheProgramAsksItsOwnWhoseCancelKeepsTheChange)
{
    QPointer<TfrmCatalogo> form;
    ASSERT_TRUE(apri(form));
    form->Query->insert();
    ui.answer(UiButton::Yes);
    ui.answer(UiButton::Cancel);
    EXPECT_FALSE(master->close());
    EXPECT_EQ(ui.messageTexts(), (QStringList{DomandaForm, "Esco dal programma?"}));
    EXPECT_EQ(ui.messages().first().caption, form->windowTitle());
    EXPECT_EQ(form->Query->state(), DatasetState::Insert);

    ui.answer(UiButton::Yes);
    ui.answer(UiButton::Ok);
    EXPECT_TRUE(master->close());
    EXPECT_FALSE(master->Conn->isConnected());

    // With nothing pending the program asks its own question alone.
    master = std::make_unique<TMasterArchivio>();
    master->Conn->attach(archive->params());
    master->show();
    ASSERT_TRUE(apri(form));
    ui.answer(UiButton::Cancel);
    EXPECT_FALSE(master->close());
    EXPECT_EQ(ui.messageTexts().last(), "Esco dal programma?");
}

// A form's agreement drops its change only once every form agreed: the next form's refusal keeps
// the program open with both changes.
TEST_F(ChiusuraFinestre, ARefusalAfterAnAgreementKeepsEveryChange)
{
    QPointer<TfrmCatalogo> catalogo;
    QPointer<TfrmUsi> usi;
    ASSERT_TRUE(apri(catalogo));
    ASSERT_TRUE(apri(usi));
    catalogo->Query->edit();
    catalogo->Query->fieldByName(QStringLiteral("DESCRIZIONE"))->setValue(QStringLiteral("SCRITTA"));
    usi->Query->insert();
    ui.answer(UiButton::Yes);
    ui.answer(UiButton::No);
    EXPECT_FALSE(master->close());
    EXPECT_EQ(ui.messageTexts(), (QStringList{DomandaForm, DomandaForm}));
    EXPECT_EQ(catalogo->Query->state(), DatasetState::Edit);
    EXPECT_EQ(catalogo->Query->fieldByName(QStringLiteral("DESCRIZIONE"))->asString(), "SCRITTA");
    EXPECT_EQ(usi->Query->state(), DatasetState::Insert);

    ui.answer(UiButton::Yes);
    ui.answer(UiButton::Yes);
    ui.answer(UiButton::Ok);
    EXPECT_TRUE(master->close());
    EXPECT_FALSE(master->Conn->isConnected());
}

// "Eventi in scadenza" beside an archive form: the bars leave the form it covers, and it takes its
// tab like the forms.
TEST_F(ChiusuraFinestre, AWindowThatIsNoArchiveFormUnbindsTheSharedBarsAndTakesItsTab)
{
    ImpostaModalita(1);
    QPointer<TfrmCatalogo> form;
    ASSERT_TRUE(apri(form));
    ASSERT_EQ(master->DsPnlBars(), form->Ds);
    auto* agenda = new TModalAndMDIForm(master.get());
    agenda->setWindowTitle(QStringLiteral("Eventi in scadenza"));
    QMdiSubWindow* sub = master->MDIArea->addSubWindow(agenda);
    sub->show();
    master->MDIArea->setActiveSubWindow(sub);
    EXPECT_EQ(master->DsPnlBars(), nullptr);
    EXPECT_EQ(master->pnlHelp->text(), QString());
    EXPECT_FALSE(master->IB_ActionEdit->isEnabled());
    EXPECT_FALSE(master->IB_ActionDelete->isEnabled());
    QStringList schede;
    for (int i = 0; i < master->MDITab->count(); ++i)
        schede << master->MDITab->tabText(i);
    EXPECT_TRUE(schede.contains("Eventi in scadenza")) << schede.join(", ").toStdString();

    master->AttivaForm(form);
    EXPECT_EQ(master->DsPnlBars(), form->Ds);
    delete sub;
}

// Among MDI forms the window closed in front gives the front, and the bars, back to the form the
// user was on, not to the next one opened: the agenda over the second of two forms.
TEST_F(ChiusuraFinestre, AClosedWindowGivesTheFrontBackToTheFormBeforeIt)
{
    for (const int modalita : {3, 4}) {
        SCOPED_TRACE(modalita);
        ImpostaModalita(modalita);
        QPointer<TfrmUsi> prima;
        QPointer<TfrmCatalogo> form;
        ASSERT_TRUE(apri(prima));
        ASSERT_TRUE(apri(form));
        auto* agenda = new TModalAndMDIForm(master.get());
        QMdiSubWindow* sub = master->MDIArea->addSubWindow(agenda);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        master->MDIArea->setActiveSubWindow(sub);
        ASSERT_EQ(master->DsPnlBars(), nullptr);
        sub->close();
        QCoreApplication::processEvents();
        ASSERT_TRUE(master->MDIArea->activeSubWindow());
        EXPECT_EQ(master->MDIArea->activeSubWindow()->widget(), form.data());
        EXPECT_EQ(master->DsPnlBars(), form->Ds);
        Chiudi(form);
        Chiudi(prima);
    }
}

// The main window coming back from a dialog tells every widget of it, the form the agenda covers
// too: the bars stay with the window in front.
TEST_F(ChiusuraFinestre, TheMainWindowActivatedAgainLeavesTheBarsWithTheWindowInFront)
{
    ImpostaModalita(1);
    QPointer<TfrmCatalogo> form;
    ASSERT_TRUE(apri(form));
    auto* agenda = new TModalAndMDIForm(master.get());
    QMdiSubWindow* sub = master->MDIArea->addSubWindow(agenda);
    sub->show();
    master->MDIArea->setActiveSubWindow(sub);
    ASSERT_EQ(master->DsPnlBars(), nullptr);
    QEvent attivazione(QEvent::WindowActivate);
    QApplication::sendEvent(master.get(), &attivazione);
    EXPECT_EQ(master->DsPnlBars(), nullptr);
    EXPECT_FALSE(master->IB_ActionDelete->isEnabled());
    delete sub;
}

// Minimised, in a sub-window or embedded, a form gives the bars up; brought back, it takes them.
TEST_F(ChiusuraFinestre, AMinimisedFormGivesUpTheBarsUntilItComesBack)
{
    for (const int modalita : {3, 4, 5}) {
        SCOPED_TRACE(modalita);
        ImpostaModalita(modalita);
        QPointer<TfrmCatalogo> form;
        ASSERT_TRUE(apri(form));
        ASSERT_EQ(master->DsPnlBars(), form->Ds);
        // The help line tells the keys of the bars only while they serve a form.
        const QString tasti = QStringLiteral("F2 : Modifica -- F3 : Aggiungi -- F4 : Cancella -- F5 : Conferma -- "
                                             "F6 : Annulla -- F7 : Aggiorna -- F8 : Ricerca");
        EXPECT_EQ(master->pnlHelp->text(), tasti);
        MinimizzaForm(form);
        QCoreApplication::processEvents();
        EXPECT_EQ(master->FormInVista(), nullptr);
        EXPECT_EQ(master->DsPnlBars(), nullptr);
        EXPECT_EQ(master->pnlHelp->text(), QString());
        master->AttivaForm(form);
        QCoreApplication::processEvents();
        EXPECT_EQ(master->FormInVista(), form.data());
        EXPECT_EQ(master->DsPnlBars(), form->Ds);
        EXPECT_EQ(master->pnlHelp->text(), tasti);
        Chiudi(form);
        QCoreApplication::processEvents();
        EXPECT_EQ(master->DsPnlBars(), nullptr);
        EXPECT_EQ(master->pnlHelp->text(), QString());
    }
}

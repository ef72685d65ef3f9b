/*
 * Tests the main window's services that need no started archive. These cover the command gate
 * (IniziaComando, FineComando, AccessoComando), ApriForm's single kept instance, close
 * confirmation over pending data-set changes, the tab strip of embedded forms, the posted change
 * relay, lookup forms per kind, query refresh by table, menu search, the mini toolbar, process
 * running and the grid wheel announcement. TMasterServizi sets the gate's state flags directly
 * through stato and the window mode through modalita. Persone supplies a two-record in-memory data
 * set with its data source.
 */
#include "MasterProva.h"

#include "FormArchivio.h"
#include "GestioneFinestre.h"
#include "Messaggi.h"
#include "ModalAndMDIForm.h"
#include "TestArchive.h"
#include "core/ScriptedUi.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"
#include "db/MemDataset.h"
#include "db/fb/Error.h"
#include "db/ui/DbGrid.h"
#include "db/ui/UpdateBar.h"

#include <QApplication>
#include <QWheelEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The framework's main window with the least a product must answer, built but not started: the
// services need no archive.
class TMasterServizi : public TMasterProva {
public:
    // Returns whatever zoom holds; it stays empty until a test assigns it, and then GetFormZoom
    // answers null.
    TClasseForm ClasseZoom() override { return zoom; }
    bool UsaAnni() override { return anni; }

    // Writes the flags the gate reads, so a test can reach any start-up state without logging in.
    void stato(bool pronto, bool operazione = false, bool chiusura = false, bool erroreConnessione = false)
    {
        FPronto = pronto;
        FOperazioneInCorso = operazione;
        FChiusuraSenzaConferma = chiusura;
        FErroreConnessione = erroreConnessione;
    }
    // Goes through GetParametri and SetParametri so the other parameters keep their values.
    void modalita(int m)
    {
        TParametriProgramma p = GetParametri();
        p.ModalitaFinestre = std::uint8_t(m);
        SetParametri(p);
    }

    TClasseForm zoom;
    bool anni = true;
};

// Counts the change messages it gets.
class Ricevente : public QWidget {
public:
    using QWidget::QWidget;
    QList<std::pair<int, qintptr>> ricevuti;

protected:
    bool event(QEvent* e) override
    {
        // Numero gives non-zero only for a change message. Such messages are recorded with their
        // WParam and consumed; any other event goes to QWidget.
        if (const int n = TMessaggio::Numero(e)) {
            ricevuti.append({n, static_cast<TMessaggio*>(e)->WParam});
            return true;
        }
        return QWidget::event(e);
    }
};

// Two records, the first current.
struct Persone {
    Persone()
    {
        ds.defineField(QStringLiteral("NOME"), FieldType::String, 20);
        ds.open();
        ds.appendRecord({QStringLiteral("ANNA")});
        ds.appendRecord({QStringLiteral("BRUNO")});
        // first leaves the current record at recNo 0, ANNA.
        ds.first();
    }
    MemDataset ds;
    // source is declared after ds, so it is built on a data set that already exists.
    DataSource source{&ds};
};

} // namespace

TEST(MasterServizi, TheGateRefusesBeforeTheLoginAndWhileBusy)
{
    struct Caso {
        const char* nome;
        bool pronto, operazione, chiusura, erroreConnessione;
        bool controllato, libero, soloOccupato, senzaConnessione;
    };
    // The last four columns are the expected outcome for each access kind. For example, after a
    // failed connection without login only Libero and LiberoSenzaConnessione pass.
    const Caso casi[] = {
        {"before the login", false, false, false, false, false, true, false, false},
        {"ready", true, false, false, false, true, true, true, true},
        {"archive operation running", true, true, false, false, false, true, false, false},
        {"closing without asking", true, false, true, false, false, true, false, false},
        {"connection failed, not logged in", false, false, false, true, false, true, false, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TMasterServizi master;
        master.stato(c.pronto, c.operazione, c.chiusura, c.erroreConnessione);
        EXPECT_EQ(master.IniziaComando(TAccessoComando::Controllato), c.controllato);
        // FineComando closes the Controllato command, so Occupato below depends only on the state
        // flags.
        master.FineComando();
        EXPECT_EQ(master.IniziaComando(TAccessoComando::Libero), c.libero);
        EXPECT_EQ(master.IniziaComando(TAccessoComando::SoloOccupato), c.soloOccupato);
        EXPECT_EQ(master.IniziaComando(TAccessoComando::LiberoSenzaConnessione), c.senzaConnessione);
        EXPECT_EQ(master.Occupato(), !c.controllato);
    }
}

TEST(MasterServizi, ARunningCommandDoesNotCloseTheGate)
{
    TMasterServizi master;
    master.stato(true);
    // A second command is let in while the first still runs, and again after one ends.
    ASSERT_TRUE(master.IniziaComando());
    EXPECT_TRUE(master.IniziaComando());
    master.FineComando();
    EXPECT_TRUE(master.IniziaComando());
}

TEST(MasterServizi, TheCommandsThatPassWithoutTheGate)
{
    // Captions keep their hotkey marks and trailing spaces as menus show them; the lookup must see
    // through both.
    const std::pair<const char*, TAccessoComando> casi[] = {
        {"&Sistema", TAccessoComando::Libero},
        {"In cascata", TAccessoComando::Libero},
        {"Sistema &icone", TAccessoComando::Libero},
        {"Help", TAccessoComando::Libero},
        {"Sito web", TAccessoComando::Libero},
        {"Apri cartella copie sicurezza", TAccessoComando::Libero},
        {"Operatori", TAccessoComando::SoloOccupato},
        {"&Ripristina copia sicurezza", TAccessoComando::LiberoSenzaConnessione},
        {"Seleziona archivio   ", TAccessoComando::LiberoSenzaConnessione},
        {"Crea copia sicurezza", TAccessoComando::Controllato},
        {"Chiudi tutte", TAccessoComando::Controllato},
        {"Opzioni", TAccessoComando::Controllato},
    };
    for (const auto& [caption, atteso] : casi)
        EXPECT_EQ(TfrmMasterBASE::AccessoComando(QString::fromUtf8(caption)), atteso) << caption;
}

TEST(MasterServizi, ASecondApriFormBringsTheWindowForwardWithoutInitialisingItAgain)
{
    ScriptedUi ui;
    TMasterServizi master;
    QPointer<QWidget> form;
    int create = 0, inizializzate = 0;
    bool memorizzataPrima = false;
    // classe counts creations. inizializza records whether form already points at the new widget
    // when it runs, that is, whether ApriForm stored it before initialising.
    const TClasseForm classe = [&create](QWidget* owner) {
        ++create;
        return new QWidget(owner, Qt::Window);
    };
    const auto inizializza = [&](QWidget* nuova, const QVariantList& valori) {
        ++inizializzate;
        memorizzataPrima = form == nuova;
        EXPECT_EQ(valori, QVariantList{42});
    };

    // Before the login the gate refuses, so nothing is created.
    master.ApriForm(form, classe, {42}, inizializza);
    EXPECT_EQ(create, 0) << "refused before the login";
    EXPECT_TRUE(form.isNull());

    master.stato(true);
    master.ApriForm(form, classe, {42}, inizializza);
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(memorizzataPrima);
    EXPECT_TRUE(form->isVisible());
    QWidget* prima = form;
    // A hidden form is shown again by the next ApriForm without being created or initialised
    // again.
    form->hide();
    master.ApriForm(form, classe, {42}, inizializza);
    EXPECT_EQ(form.data(), prima);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(create, 1);
    EXPECT_EQ(inizializzate, 1);
    // The hourglass was shown and every show was matched by a hide.
    EXPECT_GE(ui.hourglassShown(), 1);
    EXPECT_EQ(ui.hourglassDepth(), 0);

    // Deleting the form clears the QPointer, so the next ApriForm creates and initialises a new
    // one.
    delete prima;
    EXPECT_TRUE(form.isNull());
    master.ApriForm(form, classe, {42}, inizializza);
    EXPECT_FALSE(form.isNull());
    EXPECT_EQ(create, 2);
    EXPECT_EQ(inizializzate, 2);
}

// A form whose initialisation fails (its data sets cannot open) is not kept half-built: it goes
// with the MDI sub-window it was placed in, its variable clears, and the next command opens a new one.
TEST(MasterServizi, AFormWhoseInitialisationFailsIsDestroyedAndTheNextCommandOpensANewOne)
{
    ScriptedUi ui;
    TMasterServizi master;
    master.stato(true);
    QPointer<QWidget> form;
    QPointer<QWidget> creata;
    bool guasta = true;
    const TClasseForm classe = [&creata](QWidget* owner) {
        creata = new QWidget(owner, Qt::Window);
        return creata.data();
    };
    const auto inizializza = [&guasta](QWidget* nuova, const QVariantList&) {
        // Mode 0 places the form in an MDI sub-window before the failure, so the cleanup must also
        // remove that sub-window.
        ImpostaModalitaFinestra(nuova, 0);
        if (guasta)
            throw fb::Error(QStringLiteral("Table unknown"), {335544580});
    };

    // The error reaches the caller. Form, widget and sub-window are gone and the hourglass is back
    // to zero.
    EXPECT_THROW(master.ApriForm(form, classe, {}, inizializza), fb::Error);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(creata.isNull());
    EXPECT_TRUE(master.MDIArea->subWindowList().isEmpty());
    EXPECT_EQ(ui.hourglassDepth(), 0);
    EXPECT_TRUE(ui.messages().isEmpty()); // shown once, by whoever handles the error

    guasta = false;
    master.ApriForm(form, classe, {}, inizializza);
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(form.data(), creata.data());
    EXPECT_EQ(master.MDIArea->subWindowList().size(), 1);
}

TEST(MasterServizi, ClosingOverPendingChangesAsksOnceAndNoKeepsThem)
{
    // Each answer gets its own ScriptedUi and window, so the recorded messages do not mix.
    for (const UiButton risposta : {UiButton::No, UiButton::Yes}) {
        ScriptedUi ui;
        TMasterServizi master;
        Persone inserimento, modifica, navigazione;
        // One data set is moved to recNo 1 only, one is inserting, one is editing.
        navigazione.ds.next();
        inserimento.ds.insert();
        modifica.ds.edit();
        ui.answer(risposta);
        // All three data sources go through one call, which asks a single question. Yes cancels
        // insert and edit back to Browse; No keeps both. The position of the navigated set stays 1
        // either way.
        const bool chiude = master.ConfermaChiusura(nullptr, {&navigazione.source, &inserimento.source, &modifica.source});
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Operazione in corso. Procedo lo stesso alla chiusura?")});
        EXPECT_EQ(chiude, risposta == UiButton::Yes);
        const DatasetState attesa = risposta == UiButton::Yes ? DatasetState::Browse : DatasetState::Insert;
        EXPECT_EQ(inserimento.ds.state(), attesa);
        EXPECT_EQ(modifica.ds.state(), risposta == UiButton::Yes ? DatasetState::Browse : DatasetState::Edit);
        EXPECT_EQ(navigazione.ds.recNo(), 1);
    }
}

TEST(MasterServizi, ADeleteInProgressDoesNotAskAndIsCancelledAtClose)
{
    ScriptedUi ui;
    TMasterServizi master;
    Persone p;
    // With a delete in progress the close asks nothing. ChiusuraForm then returns caFree and
    // leaves the set browsing with both records.
    p.ds.deleteRecord();
    EXPECT_TRUE(master.ConfermaChiusura(nullptr, {&p.source}));
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(master.ChiusuraForm(nullptr, {&p.source}), caFree);
    EXPECT_EQ(p.ds.state(), DatasetState::Browse);
    EXPECT_EQ(p.ds.fetchedCount(), 2);
}

namespace {

// A form that asks the main window before it closes.
class FormConDati : public TModalAndMDIForm {
public:
    FormConDati(TfrmMasterBASE& master, DataSource& ds) : m_master(master), m_ds(ds) { resize(600, 400); }

protected:
    // The form's close query is answered by the main window's ConfermaChiusura over its one data
    // source.
    bool FormCloseQuery() override { return m_master.ConfermaChiusura(this, {&m_ds}); }

private:
    TfrmMasterBASE& m_master;
    DataSource& m_ds;
};

} // namespace

TEST(MasterServizi, EsciOfTheTitleBarClosesThroughConfermaChiusura)
{
    ScriptedUi ui;
    TMasterServizi master;
    Persone p;
    FormConDati form(master, p.source);
    // CreaBarraTitolo adds the title bar whose btnEsci is clicked below.
    CreaBarraTitolo(&form);
    form.show();
    auto* esci = form.findChild<QToolButton*>(QStringLiteral("btnEsci"));
    ASSERT_TRUE(esci);
    p.ds.edit();

    ui.answer(UiButton::No);
    // No keeps the form open and the record in Edit. Yes then closes it and cancels the edit.
    QTest::mouseClick(esci, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(p.ds.state(), DatasetState::Edit);

    ui.answer(UiButton::Yes);
    QTest::mouseClick(esci, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(p.ds.state(), DatasetState::Browse);
    EXPECT_EQ(ui.messages().size(), 2);
}

TEST(MasterServizi, ClosingATabFormSelectsItsNeighbour)
{
    struct Caso {
        const char* nome;
        int forms;
        int chiusa;
        // Closing selects the next tab, or the previous one when the last is closed. For example,
        // closing 1 of 4 selects old index 2, closing 3 selects 2, and closing the only tab hides
        // the strip.
        int selezionata; // -1: the strip hides
    };
    const Caso casi[] = {
        {"first", 4, 0, 1},
        {"middle", 4, 1, 2},
        {"last", 4, 3, 2},
        {"only", 1, 0, -1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TMasterServizi master;
        // Mode 2 is one of the modes, with 5, whose forms are embedded in pnlModal under the tab
        // strip.
        master.modalita(2);
        std::vector<std::unique_ptr<QWidget>> forms;
        for (int i = 0; i < c.forms; ++i) {
            forms.push_back(std::make_unique<QWidget>(master.pnlModal));
            forms.back()->setWindowTitle(QStringLiteral("Form %1").arg(i));
            master.FormAttivata(forms.back().get(), nullptr);
        }
        EXPECT_FALSE(master.MDITab->isHidden());
        EXPECT_EQ(master.MDITab->count(), c.forms);
        // Activating a form that already has a tab adds none.
        master.FormAttivata(forms.front().get(), nullptr); // again: no second tab
        EXPECT_EQ(master.MDITab->count(), c.forms);

        // The expected form is taken before the close because removing a tab shifts the later
        // indices down by one.
        QWidget* attesa = c.selezionata >= 0 ? master.FormDelTab(c.selezionata) : nullptr;
        master.FormDistrutta(forms[size_t(c.chiusa)].get());
        forms[size_t(c.chiusa)].reset();
        EXPECT_EQ(master.MDITab->count(), c.forms - 1);
        if (c.selezionata < 0) {
            EXPECT_TRUE(master.MDITab->isHidden());
        } else {
            EXPECT_FALSE(master.MDITab->isHidden());
            EXPECT_EQ(master.FormDelTab(master.MDITab->currentIndex()), attesa);
        }
    }
}

TEST(MasterServizi, TheChangeRelayReachesTheFormsOfTheWindowMode)
{
    for (const int modalita : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(modalita);
        TMasterServizi master;
        master.modalita(modalita);
        // One receiver sits in an MDI sub-window, one is embedded in pnlModal, and one is the
        // lookup form.
        auto* mdi = new Ricevente;
        master.MDIArea->addSubWindow(mdi);
        auto* incorporata = new Ricevente(master.pnlModal);
        master.FormAttivata(incorporata, nullptr);
        Ricevente zoom;
        master.zoom = [&zoom](QWidget*) { return &zoom; };
        ASSERT_EQ(master.GetFormZoom(3), &zoom);

        // InviaMessaggio posts, so nothing arrives until posted events are sent.
        InviaMessaggio(&master, TMessaggio::DatiCambiati, 10, 5);
        InviaMessaggio(&master, TMessaggio::ModalitaSchermate, 7);
        EXPECT_TRUE(zoom.ricevuti.isEmpty()) << "posted, not sent";
        QCoreApplication::sendPostedEvents();

        using Messaggi = QList<std::pair<int, qintptr>>;
        const Messaggi attesi = {{TMessaggio::DatiCambiati, 10}, {TMessaggio::ModalitaSchermate, 7}};
        // Modes 2 and 5 relay to embedded forms, the others to MDI sub-windows. The lookup form
        // gets both messages in every mode.
        const bool incorporate = modalita == 2 || modalita == 5;
        EXPECT_EQ(mdi->ricevuti, incorporate ? Messaggi() : attesi);
        EXPECT_EQ(incorporata->ricevuti, incorporate ? attesi : Messaggi());
        EXPECT_EQ(zoom.ricevuti, attesi);
        // zoom lives on the stack, so it is released before it is destroyed.
        master.RilasciaFormZoom(&zoom);
    }
}

TEST(MasterServizi, OneLookupFormPerKindUntilItCloses)
{
    TMasterServizi master;
    EXPECT_EQ(master.GetFormZoom(1), nullptr) << "no lookup class yet";
    int create = 0;
    master.zoom = [&create](QWidget*) {
        ++create;
        return new QWidget;
    };
    // One lookup form is kept per kind: asking again returns it, and a different kind makes
    // another, 2 creations. Deleting it makes the next request create a third.
    QPointer<QWidget> prima = master.GetFormZoom(1);
    EXPECT_EQ(master.GetFormZoom(1), prima.data());
    QWidget* altra = master.GetFormZoom(2);
    EXPECT_NE(altra, prima.data());
    EXPECT_EQ(create, 2);
    delete prima;
    QWidget* nuova = master.GetFormZoom(1);
    EXPECT_EQ(create, 3);
    // Releasing drops altra from the cache without deleting it, so kind 2 gets a new form and
    // altra is deleted separately.
    master.RilasciaFormZoom(altra);
    EXPECT_NE(master.GetFormZoom(2), altra);
    delete nuova;
    delete altra;
    // Deletes the kind-2 form created by the request after the release.
    delete master.GetFormZoom(2);
}

TEST(MasterServizi, RefreshesOnlyTheQueriesWhoseFromNamesTheTable)
{
    TestArchive archive;
    archive.run({QStringLiteral("CREATE TABLE AZIENDE (SIGLA INTEGER NOT NULL PRIMARY KEY)"),
                 QStringLiteral("CREATE TABLE ANNI (ANNO INTEGER NOT NULL PRIMARY KEY)")});
    archive.run({QStringLiteral("INSERT INTO AZIENDE VALUES (1)"), QStringLiteral("INSERT INTO ANNI VALUES (2020)")});
    struct Caso {
        const char* sql;
        bool aggiornata;
    };
    // Only queries whose own FROM names AZIENDE are refreshed, in any case, with an alias or
    // through a join. A mention inside a WHERE subquery does not count.
    const Caso casi[] = {
        {"SELECT * FROM AZIENDE", true},
        {"select a.sigla from aziende a order by a.sigla", true},
        {"SELECT N.ANNO FROM ANNI N JOIN AZIENDE Z ON Z.SIGLA = N.ANNO - 2019", true},
        {"SELECT * FROM ANNI WHERE ANNO > (SELECT MIN(SIGLA) FROM AZIENDE)", false},
        {"SELECT * FROM ANNI", false},
    };
    TMasterServizi master;
    DbTransaction tran(archive.database());
    QWidget form;
    std::vector<std::unique_ptr<Dataset>> queries;
    for (const Caso& c : casi) {
        queries.push_back(std::make_unique<Dataset>());
        queries.back()->setTransaction(&tran);
        queries.back()->setSql(QString::fromUtf8(c.sql));
        queries.back()->open();
        queries.back()->fetchAll();
    }
    std::vector<int> prima;
    for (const auto& q : queries)
        prima.push_back(q->fetchedCount());
    // Each table gains a row, so a refreshed query fetches one more than before and one left alone
    // fetches no more.
    archive.run({QStringLiteral("INSERT INTO AZIENDE VALUES (2)"), QStringLiteral("INSERT INTO ANNI VALUES (2021)")});

    // The table is named in mixed case, while the SQL uses upper and lower case.
    master.AggiornaDataSetForm(&form, &tran, QStringLiteral("Aziende"));
    for (size_t i = 0; i < queries.size(); ++i) {
        queries[i]->fetchAll();
        EXPECT_EQ(queries[i]->fetchedCount() > prima[i], casi[i].aggiornata) << casi[i].sql;
    }
    // The form is left with no child widgets after the refresh.
    EXPECT_TRUE(form.findChildren<QWidget*>().isEmpty()) << "the temporary progress bar is freed";
}

TEST(MasterServizi, CompanyAndYearWithoutTheirTables)
{
    TMasterServizi master;
    // Without years the year is -1, and the company and its name are empty.
    master.anni = false;
    EXPECT_EQ(master.GetAnnoCorrente(), -1);
    EXPECT_EQ(master.GetRagioneSocialeAzienda(), QString());
    EXPECT_EQ(master.GetAziendaCorrente(), QString());
}

TEST(MasterServizi, TrovaSottoVoceSearchesDepthFirst)
{
    QMenu archivi(QStringLiteral("&Archivi   "));
    QAction* aziende = archivi.addAction(QStringLiteral("&Aziende"));
    QMenu* lavoratori = archivi.addMenu(QStringLiteral("Lavoratori"));
    QAction* visite = lavoratori->addAction(QStringLiteral(" &Visite mediche "));
    QAction* visiteDopo = archivi.addAction(QStringLiteral("Visite mediche"));
    QMenu* ripetuto = lavoratori->addMenu(QStringLiteral("Aziende"));
    Q_UNUSED(ripetuto);
    // The search is depth first and takes the first match. "Visite mediche" is found in Lavoratori
    // before the later top-level item, and "Aziende" finds the action before the nested submenu.
    // Matching ignores hotkey marks and surrounding spaces but not case, and needs the whole
    // caption.
    const std::pair<const char*, QAction*> casi[] = {
        {"Archivi", archivi.menuAction()},
        {"Aziende", aziende},
        {"Visite mediche", visite},
        {"Lavoratori", lavoratori->menuAction()},
        {"aziende", nullptr},
        {"Visite", nullptr},
    };
    for (const auto& [testo, attesa] : casi)
        EXPECT_EQ(TfrmMasterBASE::TrovaSottoVoce(archivi.menuAction(), QString::fromUtf8(testo)), attesa) << testo;
    EXPECT_NE(visiteDopo, visite);
    // A null root yields null.
    EXPECT_EQ(TfrmMasterBASE::TrovaSottoVoce(nullptr, QStringLiteral("Aziende")), nullptr);
}

TEST(MasterServizi, TheSideBarRunsTheMenuCommandUnlessBusy)
{
    TMasterServizi master;
    QMenu* archivi = master.MainMenu->addMenu(QStringLiteral("&Archivi   "));
    int eseguite = 0;
    QObject::connect(archivi->addAction(QStringLiteral("&Aziende")), &QAction::triggered, [&eseguite] { ++eseguite; });
    // Refused before the login; of the three calls after it, two reach the Aziende command.
    master.OutlookItemClick(QStringLiteral("Archivi"), QStringLiteral("Aziende"));
    EXPECT_EQ(eseguite, 0) << "before the login";
    master.stato(true);
    master.OutlookItemClick(QStringLiteral("ARCHIVI"), QStringLiteral("Aziende"));
    master.TreeViewDblClick(QStringLiteral("Archivi"), QStringLiteral("Aziende"));
    master.TreeViewDblClick(QString(), QStringLiteral("Aziende"));
    EXPECT_EQ(eseguite, 2);
}

TEST(MasterServizi, TheMiniToolbarFollowsTheSharedBars)
{
    TMasterServizi master;
    Persone p;
    auto pulsante = [&master](const char* nome) {
        return master.ToolBarMini->findChild<QToolButton*>(QString::fromLatin1(nome));
    };
    // Without a data source the buttons are disabled. Once bound on the first record, First is
    // off, Next on, and Post off until an edit starts.
    EXPECT_FALSE(pulsante("btnMiniEdit")->isEnabled());
    master.ImpostaDataSourceBarre(&p.source);
    EXPECT_EQ(master.DsPnlBars(), &p.source);
    EXPECT_TRUE(pulsante("btnMiniEdit")->isEnabled());
    EXPECT_TRUE(pulsante("btnMiniNext")->isEnabled());
    EXPECT_FALSE(pulsante("btnMiniPost")->isEnabled());
    EXPECT_FALSE(pulsante("btnMiniFirst")->isEnabled());
    QTest::mouseClick(pulsante("btnMiniNext"), Qt::LeftButton);
    EXPECT_EQ(p.ds.recNo(), 1);
    EXPECT_TRUE(pulsante("btnMiniFirst")->isEnabled());
    p.ds.edit();
    EXPECT_TRUE(pulsante("btnMiniPost")->isEnabled());
    // Unbinding disables the buttons and UpdBar again; Post keeps F5 as its shortcut.
    master.ImpostaDataSourceBarre(nullptr);
    EXPECT_FALSE(pulsante("btnMiniPost")->isEnabled());
    EXPECT_FALSE(master.UpdBar->isEnabled());
    EXPECT_EQ(master.IB_ActionPost->shortcut(), QKeySequence(Qt::Key_F5));
}

TEST(MasterServizi, EseguiProcessoPassesTheArgumentsAsTheyAre)
{
    TMasterServizi master;
    // If the arguments reach test unchanged it compares two equal strings and exits 0. false exits
    // 1, and a program that cannot start gives -1.
    const QString testo = QStringLiteral("a b; exit 3 && $(false)");
    EXPECT_EQ(master.EseguiProcesso(QStringLiteral("test"), {testo, QStringLiteral("="), testo}), 0);
    EXPECT_EQ(master.EseguiProcesso(QStringLiteral("false"), {}), 1);
    EXPECT_EQ(master.EseguiProcesso(QStringLiteral("/nessun/programma"), {}), -1);
}

namespace {

// An archive form as the main window sees it.
class FormArchivio : public Ricevente, public IFormArchivio {
public:
    // ListaDettaglio answers lista, which decides whether the wheel is announced.
    bool lista = true;
    DbTransaction* TransazioneArchivio() const override { return nullptr; }
    QProgressBar* BarraAvanzamento() const override { return nullptr; }
    bool ListaDettaglio() const override { return lista; }
};

} // namespace

TEST(MasterServizi, TheWheelOverTheFocusedGridOfAListFormIsAnnounced)
{
    TMasterServizi master;
    ulong tempo = 1000;
    for (const bool lista : {true, false}) {
        SCOPED_TRACE(lista);
        FormArchivio form;
        form.lista = lista;
        auto* griglia = new DbGrid(&form);
        form.show();
        QApplication::setActiveWindow(&form);
        griglia->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), griglia);
        // One notch of the wheel, delta -120, at point (5,5) of the grid's viewport.
        QWheelEvent rotella(QPointF(5, 5), griglia->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Each event gets a new, increasing timestamp.
        rotella.setTimestamp(++tempo);
        QCoreApplication::sendEvent(griglia->viewport(), &rotella);
        QCoreApplication::sendPostedEvents();
        using Messaggi = QList<std::pair<int, qintptr>>;
        // The announcement carries the grid as its WParam, and only a list form receives it.
        const Messaggi annuncio = {{TMessaggio::RotellaGriglia, reinterpret_cast<qintptr>(griglia)}};
        EXPECT_EQ(form.ricevuti, lista ? annuncio : Messaggi());
    }
}

/*
 * Checks the list/detail base form and the list forms built on it, using the fixture's catalogue
 * and uses archives. The tests cover searching and filtering, when the row counter is read again,
 * detail refresh after grid wheel turns, page and focus changes when an edit starts, Enter and Tab
 * keys, print settings, the support side panel, the data source given to the shared bars,
 * clipboard paste into the grid and the title bar of a narrow window. Most tests open a form
 * through the fixture's apri, drive its query or controls, and check what it shows. Table-driven
 * cases run under SCOPED_TRACE, so a failure names its case.
 */
#include "ArchivioFixture.h"

#include "ClipboardBase.h"
#include "Messaggi.h"
#include "db/ui/DbGrid.h"

#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <functional>

namespace {

using BasePageCTest = ArchivioFixture;

// The list/detail test form over CATALOGO, searching by similarity on its description.
class TfrmCatalogoElenco : public TfrmBasePageC {
public:
    // The object name and SQL are set in the constructor, before the fixture opens the form.
    explicit TfrmCatalogoElenco(QWidget* owner) : TfrmBasePageC(owner)
    {
        setObjectName(QStringLiteral("frmCatalogoElenco"));
        Query->setSql(QStringLiteral("SELECT CODICE, DESCRIZIONE FROM CATALOGO ORDER BY CODICE"));
    }
    QString NomeTabella() override { return QStringLiteral("CATALOGO"); }
};

// Walks the dataset from its first row to eof, so it leaves the current row past the end. Callers
// sort the result, so the order does not matter.
QStringList descrizioni(Dataset* q)
{
    QStringList r;
    for (q->first(); !q->eof(); q->next())
        r << q->fieldByName("DESCRIZIONE")->asString();
    return r;
}

} // namespace

TEST_F(BasePageCTest, TheSimilaritySearchMatchesTheTypedTextItself)
{
    // These descriptions hold a quote, a percent sign and an underscore. The cases check that
    // typed text matches itself only: "A_B" must not find "TIPO AXB", and "50%" must not find
    // "LOTTO 500".
    archive->run(QStringList{
        "INSERT INTO CATALOGO (CODICE, DESCRIZIONE) VALUES (20, 'STUDIO D''ANGELO')",
        "INSERT INTO CATALOGO (CODICE, DESCRIZIONE) VALUES (21, 'SCONTO 50%')",
        "INSERT INTO CATALOGO (CODICE, DESCRIZIONE) VALUES (22, 'LOTTO 500')",
        "INSERT INTO CATALOGO (CODICE, DESCRIZIONE) VALUES (23, 'TIPO A_B')",
        "INSERT INTO CATALOGO (CODICE, DESCRIZIONE) VALUES (24, 'TIPO AXB')",
        "INSERT INTO CATALOGO (CODICE, DESCRIZIONE) VALUES (25, 'via d''angelo')",
    });
    QPointer<TfrmCatalogoElenco> form;
    apri(form);
    ASSERT_TRUE(form);
    struct Caso {
        const char* testo;
        // A pointer to a member, so each case picks the button to click: the search button or the
        // button that clears the filter.
        QToolButton* TfrmBasePageC::*pulsante;
        QStringList trovate;
    };
    // Every row: the five from the fixture plus the six inserted above.
    const QStringList tutte = {"ALFA", "BETA", "GAMMA", "DELTA", "STUDIO D'ANGELO", "SCONTO 50%", "LOTTO 500",
                               "TIPO A_B", "TIPO AXB", "via d'angelo", "BLINDATO"};
    const Caso casi[] = {
        {"D'ANGELO", &TfrmBasePageC::btnRicercaLike, {"STUDIO D'ANGELO", "via d'angelo"}},
        {"50%", &TfrmBasePageC::btnRicercaLike, {"SCONTO 50%"}},
        {"A_B", &TfrmBasePageC::btnRicercaLike, {"TIPO A_B"}},
        {"", &TfrmBasePageC::btnRicercaLike, tutte},
        {"ALFA", &TfrmBasePageC::btnAnnullaFiltroDescr, tutte},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        form->eRicercaLike->setText(QString::fromUtf8(c.testo));
        (form->*c.pulsante)->click();
        QStringList attese = c.trovate;
        QStringList trovate = descrizioni(form->Query);
        // Both lists are sorted, so only their content is compared.
        attese.sort();
        trovate.sort();
        EXPECT_EQ(trovate, attese);
        EXPECT_EQ(form->stNumRighe->text(), QString::number(attese.size()));
        // In every one of these cases the filter notice stays hidden.
        EXPECT_TRUE(form->pnlFiltro->isHidden());
        // !*c.testo is true for the empty-text case, the other case in which the search box must
        // end up empty.
        if (c.pulsante == &TfrmBasePageC::btnAnnullaFiltroDescr || !*c.testo) {
            EXPECT_TRUE(form->eRicercaLike->text().isEmpty());
        }
    }
}

TEST_F(BasePageCTest, EveryListShowsTheFilterNoticeOnlyForACriterionThatFilters)
{
    QPointer<TfrmCatalogo> base;
    apri(base);
    QPointer<TfrmCatalogoElenco> elenco;
    apri(elenco);
    ASSERT_TRUE(base && elenco);
    // The lookup form is built by hand on the stack, owned by the main window, and opened on
    // archive 1 directly instead of through apri.
    TfrmZoomCatalogo zoom(master.get());
    zoom.FormCreate();
    zoom.ApriArchivio(1);
    const struct {
        const char* nome;
        TfrmNucleoElenco* form;
    } forms[] = {{"single page", base}, {"list/detail", elenco}, {"lookup", &zoom}};
    const struct {
        const char* criterio;
        const char* righe; // what the counter shows
    } casi[] = {{"B", "2"}, {"=", "5"}, {"> ", "5"}};
    for (const auto& f : forms) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(f.nome) + " '" + c.criterio + "'");
            AbstractDataset* dati = f.form->Ds->dataset();
            ASSERT_TRUE(dati && dati->isOpen());
            // Entering search state, setting the description and posting applies it as a search
            // criterion.
            dati->enterSearch();
            dati->fieldByName(QStringLiteral("DESCRIZIONE"))->setValue(QString::fromLatin1(c.criterio));
            dati->post();
            EXPECT_EQ(f.form->stNumRighe->text(), QLatin1String(c.righe));
            // The notice says the rows are filtered exactly when they are.
            EXPECT_EQ(f.form->pnlFiltro->isHidden(), QLatin1String(c.righe) == QLatin1String("5"));
        }
    }
}

// Before each step a row is added behind the form's back: the counter shows it only when the
// step counted again, which it must exactly when rows may have come or gone.
TEST_F(BasePageCTest, TheRowCountIsReadAgainOnlyWhenRowsMayHaveComeOrGone)
{
    QPointer<TfrmCatalogo> base;
    apri(base);
    QPointer<TfrmCatalogoElenco> elenco;
    apri(elenco);
    ASSERT_TRUE(base && elenco);
    const struct {
        const char* nome;
        TfrmNucleoElenco* form;
        Dataset* query;
    } forms[] = {{"single page", base, base->Query}, {"list/detail", elenco, elenco->Query}};
    struct Caso {
        const char* passo;
        std::function<void(Dataset&)> azione;
        bool conta;
    };
    auto descrizione = [](Dataset& q, const char* testo) { q.fieldByName("DESCRIZIONE")->setValue(QString::fromLatin1(testo)); };
    const Caso casi[] = {
        {"edit entered", [](Dataset& q) { q.edit(); }, false},
        {"edit saved", [&](Dataset& q) { descrizione(q, "MODIFICATA"); q.post(); }, false},
        {"edit cancelled", [&](Dataset& q) { q.edit(); descrizione(q, "ANNULLATA"); q.cancel(); }, false},
        {"insert cancelled", [&](Dataset& q) { q.append(); descrizione(q, "MAI"); q.cancel(); }, false},
        {"delete refused", [this](Dataset& q) { ui.answer(UiButton::No); q.deleteRecord(); }, false},
        {"empty search cancelled", [](Dataset& q) { q.enterSearch(); q.cancel(); }, false},
        {"insert saved", [&](Dataset& q) {
             q.append();
             q.fieldByName("CODICE")->setValue(500);
             descrizione(q, "NUOVA");
             q.post();
         }, true},
        {"delete confirmed", [this](Dataset& q) {
             // Finds the row inserted by "insert saved", so this step depends on the order of the
             // cases.
             ASSERT_TRUE(q.locate(QStringLiteral("CODICE"), {500}));
             // The answer is queued for the confirmation that deleteRecord asks, so the row is
             // deleted; in "delete refused" the No answer keeps the row.
             ui.answer(UiButton::Yes);
             q.deleteRecord();
             q.post();
         }, true},
        {"refresh", [](Dataset& q) { q.refresh(); }, true},
        {"search applied", [](Dataset& q) { q.enterSearch(); q.fieldByName("CODICE")->setValue(QStringLiteral(">0")); q.post(); }, true},
        {"search dropped", [](Dataset& q) { q.clearSearch(); }, true},
        {"reopened", [](Dataset& q) { q.close(); q.open(); }, true},
    };
    // Gives each foreign row its own code: 1001, 1002 and so on, twelve steps per form.
    int estranee = 0;
    for (const auto& f : forms) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(f.nome) + ": " + c.passo);
            // Read before the foreign insert, so it shows what the counter said when the step
            // started.
            const QString prima = f.form->stNumRighe->text();
            ++estranee;
            // Written straight to the archive, so the form cannot know about the row unless it
            // counts again.
            archive->run(QStringLiteral("INSERT INTO CATALOGO (CODICE, DESCRIZIONE) VALUES (%1, 'ESTRANEA')").arg(1000 + estranee));
            c.azione(*f.query);
            // The current total of the table, foreign rows included. The ">0" search keeps every
            // row, so the total is also right after that step.
            const QString tutte = righe(QStringLiteral("SELECT COUNT(*) FROM CATALOGO")).value(0);
            // A step that counts must show the new total; any other step must leave the counter
            // unchanged.
            EXPECT_EQ(f.form->stNumRighe->text(), c.conta ? tutte : prima);
        }
        // Every step ends back in browse state; otherwise the next form's steps would start from a
        // wrong state.
        EXPECT_EQ(f.query->state(), DatasetState::Browse);
    }
}

TEST_F(BasePageCTest, TenWheelTurnsWithinTheIntervalRefreshTheDetailQueriesOnce)
{
    QPointer<TfrmUsi> form;
    apri(form);
    ASSERT_TRUE(form);
    // The default wait is 100 ms.
    EXPECT_EQ(form->TimerWheelMouse->interval(), 100);
    // The test fires the timer itself.
    form->TimerWheelMouse->setInterval(24 * 3600 * 1000);
    int dettaglio = 0;
    int elenco = 0;
    // Connections made with this context object are cut when it is destroyed at the end of the
    // test, before the counters they capture go out of scope.
    QObject contesto;
    QObject::connect(form->qryDettaglio, &AbstractDataset::recordsReset, &contesto, [&] { ++dettaglio; });
    QObject::connect(form->qryCatalogo, &AbstractDataset::recordsReset, &contesto, [&] { ++elenco; });
    for (int i = 0; i < 10; ++i)
        PostaMessaggio(form, TMessaggio::RotellaGriglia, reinterpret_cast<qintptr>(form->Griglia));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->TimerWheelMouse->isActive());
    // The wheel turns only start the timer; no detail query is refreshed yet.
    EXPECT_EQ(dettaglio, 0);

    // Firing the timer by hand stands for the end of the interval: one refresh for all ten turns.
    form->TimerWheelMouseTimer();
    EXPECT_FALSE(form->TimerWheelMouse->isActive());
    QCoreApplication::processEvents();
    EXPECT_EQ(dettaglio, 1);
    // Only the queries whose master is the grid's source.
    EXPECT_EQ(elenco, 0);

    // A pointer that is no grid of the form is ignored.
    PostaMessaggio(form, TMessaggio::RotellaGriglia, reinterpret_cast<qintptr>(form->eDescrizione));
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->TimerWheelMouse->isActive());
}

TEST_F(BasePageCTest, ChangesShowTheDetailPageAndDisablePrintAndActions)
{
    QPointer<TfrmUsi> form;
    apri(form);
    ASSERT_TRUE(form);
    // The & marks the mnemonic letter of each tab.
    EXPECT_EQ(form->PageC->tabText(0), "&Elenco");
    EXPECT_EQ(form->PageC->tabText(1), "&Dettagli");
    EXPECT_EQ(form->btnUscita->text(), "Uscita");
    EXPECT_EQ(form->PageC->currentWidget(), form->tsElenco);

    // Double-clicking the grid opens the detail page; the test then goes back to the list for the
    // cases.
    form->GrigliaDblClick();
    EXPECT_EQ(form->PageC->currentWidget(), form->tsDettagli);
    form->PageC->setCurrentWidget(form->tsElenco);

    struct Caso {
        const char* nome;
        std::function<void()> avvia;
    };
    const Caso casi[] = {
        {"main edit", [&] { form->Query->edit(); }},
        {"main search", [&] { form->Query->enterSearch(); }},
        {"detail edit", [&] { form->qryCatalogo->edit(); form->myDsDettStateChanged(); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_TRUE(form->btnStampa->isEnabled());
        EXPECT_TRUE(form->btnAzioniBase->isEnabled());
        c.avvia();
        EXPECT_FALSE(form->btnStampa->isEnabled());
        EXPECT_FALSE(form->btnAzioniBase->isEnabled());
        EXPECT_FALSE(form->NessunaModifica());
        // Both queries are cancelled and the handler runs again, so every case starts with print
        // and actions enabled.
        form->Query->cancel();
        form->qryCatalogo->cancel();
        form->myDsDettStateChanged();
    }
    EXPECT_TRUE(form->btnStampa->isEnabled());
}

TEST_F(BasePageCTest, AChangeFocusesTheFirstControlOfThePageItShowsUnlessItStartedInAField)
{
    QPointer<TfrmUsi> form;
    apri(form);
    ASSERT_TRUE(form);
    struct Caso {
        const char* nome;
        bool primo;             // the form names PrimoControllo
        const char* da;         // the control focused when the change starts
        std::function<void()> avvia;
        const char* atteso;
    };
    const Caso casi[] = {
        {"insert from the list", true, "Griglia", [&] { form->Query->insert(); }, "eDescrizioneUso"},
        // The first control of the page, not the scroll panel that holds it.
        {"insert from the list, no first control", false, "Griglia", [&] { form->Query->insert(); }, "eDescrizioneUso"},
        {"insert from the search line", false, "IncSearch", [&] { form->Query->insert(); }, "eDescrizioneUso"},
        {"insert from a field", false, "mNoteUso", [&] { form->Query->insert(); }, "eDescrizioneUso"},
        // The page's last focused control would otherwise take it back.
        {"edit from the list", true, "Griglia", [&] { form->Query->edit(); }, "eDescrizioneUso"},
        {"edit from the list, no first control", false, "Griglia", [&] { form->Query->edit(); }, "eDescrizioneUso"},
        {"search from the list", true, "Griglia", [&] { form->Query->enterSearch(); }, "eDescrizioneUso"},
        {"edit from a field", true, "mNoteUso", [&] { form->Query->edit(); }, "mNoteUso"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Switches whether the form names PrimoControllo, so the cases cover both paths.
        form->primo = c.primo;
        // The detail page last had the focus in the memo.
        form->PageC->setCurrentWidget(form->tsDettagli);
        // Focusing the memo first makes it the detail page's last focused control, the one that
        // could take the focus back.
        form->mNote->setFocus();
        auto* da = form->findChild<QWidget*>(QLatin1String(c.da));
        ASSERT_TRUE(da);
        // A control that is not on the detail page is focused from the list page.
        if (!form->tsDettagli->isAncestorOf(da))
            form->PageC->setCurrentWidget(form->tsElenco);
        da->setFocus();
        // Stops the case if the start control could not take the focus, since every later check
        // would be meaningless.
        ASSERT_EQ(QApplication::focusWidget(), da);
        c.avvia();
        EXPECT_EQ(form->PageC->currentWidget(), form->tsDettagli);
        ASSERT_TRUE(QApplication::focusWidget());
        // Compared as std::string, so a failure prints the object name.
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.atteso);
        form->Query->cancel();
    }
}

TEST_F(BasePageCTest, AfterAnInsertTheKeysGoToTheFirstControlAndTabNeverReachesTheToolBar)
{
    // The same checks run in each of the three modes, with a fresh form opened and closed for
    // each.
    for (const int modalita : {0, 4, 5}) {
        SCOPED_TRACE(modalita);
        ImpostaModalita(modalita);
        QPointer<TfrmUsi> form;
        apri(form);
        ASSERT_TRUE(form);
        // Without a named first control, the insert must still reach the first control of the
        // detail page.
        form->primo = false;
        form->Griglia->setFocus();
        form->Query->insert();
        ASSERT_TRUE(QApplication::focusWidget());
        // Typed into whatever has the focus. The text, with its quote and ampersand, must land in
        // the description unchanged.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("d'a & c"));
        EXPECT_EQ(form->eDescrizione->text(), QStringLiteral("d'a & c"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Tab moves from the description to the memo.
        EXPECT_EQ(QApplication::focusWidget(), form->mNote);
        // The walk goes on past the memo.
        form->mNote->setTabChangesFocus(true);
        const QList<QWidget*> avanti = GiroTab(true);
        const QList<QWidget*> indietro = GiroTab(false);
        EXPECT_GT(avanti.size(), 2);
        EXPECT_GT(indietro.size(), 2);
        // PulsantiBarra is expected to return an empty string for the widgets visited in both
        // directions, meaning no toolbar button was reached.
        EXPECT_EQ(PulsantiBarra(*form, avanti + indietro), "");
        form->Query->cancel();
        // Each form is closed before the next mode opens a new one.
        Chiudi(form);
    }
}

TEST_F(BasePageCTest, EnterInAControlThatKeepsItKeepsItsOwnMeaning)
{
    QPointer<TfrmUsi> form;
    apri(form);
    ASSERT_TRUE(form);
    form->PageC->setCurrentWidget(form->tsDettagli);
    form->mNote->setFocus();
    // In the memo, Return adds a line and keeps the focus.
    QTest::keyClick(form->mNote, Qt::Key_Return);
    EXPECT_EQ(form->window()->focusWidget(), form->mNote);
    EXPECT_EQ(form->mNote->toPlainText(), "\n");

    form->eDescrizione->setFocus();
    // In the single-line description, Return moves the focus on to the memo.
    QTest::keyClick(form->eDescrizione, Qt::Key_Return);
    EXPECT_EQ(form->window()->focusWidget(), form->mNote);
}

TEST_F(BasePageCTest, ThePrintLayoutFileIsReadOnEveryQuestion)
{
    QPointer<TfrmUsi> form;
    apri(form);
    ASSERT_TRUE(form);
    const QString file = form->FileImpostazioniStampa();
    // The settings file lives in the print folder and is named after the form's object name.
    EXPECT_EQ(file, master->GetCartellaStampe() + "frmUsi.stm");
    // No file: every default.
    EXPECT_EQ(form->TitoloStampa(), "");
    EXPECT_EQ(form->DimensioneFont(), 8);
    EXPECT_TRUE(form->Cornice());
    EXPECT_FALSE(form->OrizzontaleTabellare());

    QDir().mkpath(master->GetCartellaStampe());
    // WriteOnly truncates the file, so each call replaces the whole content.
    auto scrivi = [&](const QByteArray& testo) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    };
    // An INI layout with CRLF line ends. Only the font size is given here; every other value keeps
    // its default.
    scrivi("[GENERALI]\r\nDIMFONT=10\r\n");
    EXPECT_EQ(form->DimensioneFont(), 10);
    EXPECT_EQ(form->TitoloStampa(), "");
    EXPECT_TRUE(form->Cornice());
    EXPECT_TRUE(form->RigheOrizzontali());
    EXPECT_FALSE(form->NascondiZeri());
    EXPECT_TRUE(form->CampiStampaTabellare().isEmpty());

    // Each TAB_CAMPI entry joins its parts with "|". The form returns the entries one per line.
    scrivi("[GENERALI]\r\nTITOLO=Usi\r\nFRAME=0\r\n[TAB]\r\nORIZZONTALE=1\r\n"
           "[TAB_CAMPI]\r\nC1=N°|CODICE|R|80\r\nC2=Descrizione|DESCRIZIONE|L|300\r\n");
    EXPECT_EQ(form->TitoloStampa(), "Usi");
    // The RTF title, orientation and fields below give the same values as the plain print
    // settings.
    EXPECT_EQ(form->TitoloRTF(), "Usi");
    EXPECT_FALSE(form->Cornice());
    EXPECT_TRUE(form->OrizzontaleTabellare());
    EXPECT_TRUE(form->OrizzontaleRTF());
    EXPECT_EQ(form->CampiStampaTabellare(), "N°|CODICE|R|80\nDescrizione|DESCRIZIONE|L|300");
    EXPECT_EQ(form->CampiRTF(), form->CampiStampaTabellare());
    // The second file has no DIMFONT, so the size is back to 8: the file is read again on every
    // call, not cached.
    EXPECT_EQ(form->DimensioneFont(), 8);
}

// A support-archive form that records how it was set up and the messages it gets.
class Supporto : public QWidget, public IArchivioSupporto {
public:
    using QWidget::QWidget;
    // Records the form's object name, the archive number and the map joined by "|", so the test
    // can check what the form passed in.
    void ImpostaArchivio(QWidget* form, int archivio, const QString& mappa) override
    {
        impostato = QStringLiteral("%1|%2|%3").arg(form->objectName()).arg(archivio).arg(mappa);
        setWindowTitle(QStringLiteral("Archivio %1").arg(archivio));
    }
    QString impostato;
    QList<QPair<qintptr, qintptr>> ricevuti;

protected:
    // Stores the two parameters of each DatiCambiati message and returns true, so the base QWidget
    // never sees it. Any other event goes on to QWidget as usual.
    bool event(QEvent* e) override
    {
        if (TMessaggio::Numero(e) == TMessaggio::DatiCambiati) {
            const auto* m = static_cast<TMessaggio*>(e);
            ricevuti.append({m->WParam, m->LParam});
            return true;
        }
        return QWidget::event(e);
    }
};

TEST_F(BasePageCTest, ASupportArchiveOpensInTheSidePanelAndGetsTheFormsMessages)
{
    QPointer<Supporto> supporto;
    // The test installs its own factory, so the form opens a Supporto it can inspect.
    master->supporto = [&supporto](QWidget* owner) -> QWidget* { return supporto = new Supporto(owner); };
    QPointer<TfrmUsi> form;
    apri(form);
    ASSERT_TRUE(form);
    form->ApriArchivioSupporto(4, QStringLiteral("CODICE=C_CATALOGO"));
    ASSERT_TRUE(supporto);
    EXPECT_EQ(supporto->impostato, "frmUsi|4|CODICE=C_CATALOGO");
    EXPECT_FALSE(form->pnlFormSliderBase->isHidden());
    // The side panel opens 200 pixels wide.
    EXPECT_EQ(form->pnlFormSliderBase->width(), 200);
    ASSERT_EQ(form->FormSupporto().size(), 1);
    EXPECT_EQ(form->FormSupporto().constFirst(), supporto.data());

    // Posted to the form, then passed on to the support form; two rounds of events let both steps
    // run.
    PostaMessaggio(form, TMessaggio::DatiCambiati, 1, 5);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(supporto->ricevuti, (QList<QPair<qintptr, qintptr>>{{1, 5}}));
    EXPECT_TRUE(form->ProgBar->isHidden());
}

TEST_F(BasePageCTest, WithoutASupportArchiveClassTheSidePanelStaysClosed)
{
    QPointer<TfrmUsi> form;
    apri(form);
    ASSERT_TRUE(form);
    // No factory was installed in this test, so the form has nothing to open.
    form->ApriArchivioSupporto(1, QStringLiteral("CODICE=C_CATALOGO"));
    EXPECT_TRUE(form->pnlFormSliderBase->isHidden());
    EXPECT_TRUE(form->FormSupporto().isEmpty());
}

TEST_F(BasePageCTest, ActivationGivesTheSharedBarsTheActiveDataSource)
{
    QPointer<TfrmCatalogo> catalogo;
    QPointer<TfrmUsi> usi;
    apri(catalogo);
    apri(usi);
    ASSERT_TRUE(catalogo && usi);
    // The form opened last is active, so the bars get its main data source.
    EXPECT_EQ(master->DsPnlBars(), usi->Ds);
    // Choosing another data source changes what the bars get at once.
    usi->AttivaDataSource(usi->DsCatalogo);
    EXPECT_EQ(master->DsPnlBars(), usi->DsCatalogo);

    master->MDIArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(catalogo->parentWidget()));
    EXPECT_EQ(master->DsPnlBars(), catalogo->Ds);
    // Coming back to the uses form restores the data source it had chosen, not its main one.
    master->MDIArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(usi->parentWidget()));
    EXPECT_EQ(master->DsPnlBars(), usi->DsCatalogo);
}

TEST_F(BasePageCTest, TheGridTakesTheRecordsClipboardsSelectedItem)
{
    QPointer<TfrmUsi> form;
    apri(form);
    ASSERT_TRUE(form);
    TfrmClipboardBASE& appunti = master->appuntiForm();
    // An empty clipboard gives nothing to paste.
    EXPECT_FALSE(form->IncollaAppuntoScelto());
    appunti.AggiungiAppunto(1, 1, QStringLiteral("Alfa"), QStringLiteral("CODICE=1"));
    appunti.AggiungiAppunto(1, -1, QStringLiteral("Gruppo 2"), QStringLiteral("GRUPPO=2"));
    // Items that are added are not selected, so there is still nothing to paste.
    EXPECT_FALSE(form->IncollaAppuntoScelto());
    EXPECT_TRUE(form->incollati.isEmpty());

    appunti.ListView->item(1)->setSelected(true);
    // The selected second item is pasted; incollati records its fields joined by "|", -1 included.
    EXPECT_TRUE(form->IncollaAppuntoScelto());
    EXPECT_EQ(form->incollati, QStringList{"1|-1|Gruppo 2|GRUPPO=2"});

    // A drag from anywhere else is refused.
    QMimeData dati;
    // Mime data from no known source, with an empty payload.
    const QDropEvent estranea(QPointF(5, 5), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(form->GrigliaDragOver(&estranea));
    // Refusing this drag does not turn off drops on the grid.
    EXPECT_TRUE(form->Griglia->acceptDrops());
}

TEST_F(BasePageCTest, TheTitleBarKeepsItsCaptionClearOfItsButtonsInTheNarrowestWindow)
{
    // Two modes, each with a fresh form that is closed at the end of its pass.
    for (const int modalita : {3, 4}) {
        SCOPED_TRACE(modalita);
        ImpostaModalita(modalita);
        QPointer<TfrmUsi> form;
        apri(form);
        ASSERT_TRUE(form);
        // As narrow as dragging its border or "Sistema" can make it.
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_TRUE(sub);
        // The smallest width the subwindow's size hint allows.
        sub->resize(sub->minimumSizeHint().width(), sub->height());
        QCoreApplication::processEvents();
        const QWidget* caption = form->findChild<QWidget*>(QStringLiteral("CaptionIcona"));
        ASSERT_TRUE(caption);
        ASSERT_FALSE(form->ToolBarPrincipale->isHidden());
        // The caption's right edge, mapped into form coordinates, must lie left of the toolbar's
        // left edge.
        EXPECT_LT(caption->mapTo(form, QPoint(caption->width(), 0)).x(), form->ToolBarPrincipale->mapTo(form, QPoint()).x());
        Chiudi(form);
    }
}

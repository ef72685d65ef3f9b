/*
 * Tests the agenda window against the company archive fixture, with the wall clock fixed at 15
 * January 2024 at 9:00. Each test writes events, either straight into EVENTI or through the tables
 * whose rows fall due in the agenda. It then opens the window through the master's ApriForm and
 * reads the result back from one of these: the list query, the tree, the matrix grid, the summary
 * form, the print preview or the saved grid file. Helpers flatten each view into string lists, so
 * whole views are compared in one expectation. Tests on views built in steps set PausaPitturaMs to
 * zero and use a zero-interval timer to sample the window while the build is running.
 */
#include "ArchiviAziendaliFixture.h"
#include "DialogEventiScadenza.h"
#include "Impaginazione.h"
#include "FunzioniArchivi.h"
#include "GestioneGriglie.h"
#include "GrigliaFoglio.h"
#include "Menu.h"
#include "StampaAnagraficaBase.h"
#include "StatisticheAgenda.h"
#include "core/WallClock.h"
#include "db/ui/DbGrid.h"
#include "print/ReportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <optional>
#include <utility>

namespace {

// The agenda on ACME's practice, on 15 January 2024.
class EventiScadenzaTest : public ArchiviAziendaliFixture {
protected:
    void SetUp() override
    {
        // The clock is fixed before the base SetUp runs, so every date read from then on is
        // 15/01/2024, matching Oggi.
        WallClock::set([] { return QDateTime(QDate(2024, 1, 15), QTime(9, 0)); });
        ArchiviAziendaliFixture::SetUp();
    }
    void TearDown() override
    {
        // Its transaction ends before the main window detaches.
        if (master)
            qDeleteAll(master->findChildren<TdlgEventiScadenza*>());
        // The base teardown runs first and the clock is released only afterwards, so the fixed
        // time cannot carry over into later tests.
        ArchiviAziendaliFixture::TearDown();
        WallClock::set({});
    }

    TdlgEventiScadenza* agenda()
    {
        // ApriForm stores the new window in form and runs Inizializza on it. Processing events
        // lets posted work finish, and a null result tells callers the window did not open.
        master->ApriForm(form, [](QWidget* owner) -> QWidget* { return new TdlgEventiScadenza(owner); }, {},
                         &TdlgEventiScadenza::Inizializza);
        QCoreApplication::processEvents();
        return form.data();
    }

    // An event of the agenda written as the archive's triggers would.
    void evento(int codice, const char* sigla, std::optional<int> lavoratore, char tipo, const QString& descrizione,
                const QDate& data)
    {
        // The values are pasted into the SQL unescaped, so a quote must be passed already doubled,
        // as the print test's "A0''X" is. Example: code 1, A1, no worker, kind 'A', "RINNOVO DVR"
        // and Oggi+5 give VALUES (1, 'A1', NULL, 'A', 'RINNOVO DVR', DATE '2024-01-20').
        archive->run(QStringLiteral("INSERT INTO EVENTI (CODICE, SIGLAAZIENDA, C_LAVORATORE, FLAG_TIPO, DES_EVENTO, DATA) "
                                    "VALUES (%1, '%2', %3, '%4', '%5', DATE '%6')")
                         .arg(codice)
                         .arg(QLatin1String(sigla), lavoratore ? QString::number(*lavoratore) : QStringLiteral("NULL"))
                         .arg(QLatin1Char(tipo))
                         .arg(descrizione, data.toString(Qt::ISODate)));
        // Committing with retain makes the row visible to the window's queries while the fixture's
        // transaction stays open.
        archive->transaction().commitRetaining();
    }

    // The listed events as description|date (dd/mm/yyyy), in the list's order.
    QStringList elenco()
    {
        QStringList r;
        Dataset* q = form->qryEventiVisualizza;
        // The walk leaves the dataset at its end. This is why the date test moves it back with
        // first() or locate() before acting on the current event.
        for (q->first(); !q->eof(); q->next())
            r << q->fieldByName("DES_EVENTO")->asString() + QLatin1Char('|') + q->fieldByName("DATA")->displayText();
        return r;
    }

    // The tree below a node, one line per node: its depth in spaces, its text and its icon.
    static void albero(const QTreeWidgetItem* nodo, int livello, QStringList& righe)
    {
        // Example: the event node "RINNOVO DVR - 20/01/2024" at depth 2 with UserRole 2 gives "
        // RINNOVO DVR - 20/01/2024 #2".
        righe << QString(livello, QLatin1Char(' ')) + nodo->text(0) + QStringLiteral(" #")
                     + QString::number(nodo->data(0, Qt::UserRole).toInt());
        for (int i = 0; i < nodo->childCount(); ++i)
            albero(nodo->child(i), livello + 1, righe);
    }
    QStringList albero()
    {
        QStringList righe;
        for (int i = 0; i < form->tvGruppi->topLevelItemCount(); ++i)
            albero(form->tvGruppi->topLevelItem(i), 0, righe);
        return righe;
    }

    // The matrix, one line per row, its cells joined by "|" (the key's breaks shown as "/").
    QStringList matrice()
    {
        QStringList righe;
        const TGrigliaFoglio* g = form->GrigliaEsami;
        for (int r = 0; r < g->RowCount(); ++r) {
            QStringList celle;
            for (int c = 0; c < g->ColCount(); ++c)
                celle << g->Cella(c, r).replace(QLatin1Char('\r'), QLatin1Char('/'));
            righe << celle.join(QLatin1Char('|'));
        }
        return righe;
    }

    void vista(int indice)
    {
        // The view changes through btnEliminaEventoClick, called with the combo as sender. The
        // page checks show index 0 is the list, 1 the tree and 2 the matrix.
        form->cboVisualizzazione->setCurrentIndex(indice);
        form->btnEliminaEventoClick(form->cboVisualizzazione);
    }

    // A QPointer goes null when the window is deleted, which ASSERT_TRUE(form) relies on after
    // closing attempts.
    QPointer<TdlgEventiScadenza> form;
};

const QDate Oggi(2024, 1, 15);

TEST_F(EventiScadenzaTest, EachHorizonShowsTheEventsDueUpToItsLastDay)
{
    // Index 4 is the longest horizon. Its last day, 14/10/2173, is the date of LONTANO, which is
    // listed, while OLTRE, one day later, is not.
    EXPECT_EQ(TdlgEventiScadenza::DataMassima(4, Oggi), QDate(2173, 10, 14));
    // One company event on each horizon's last day and one the day after, and one overdue.
    const int giorni[] = {30, 90, 180, 365};
    int codice = 1;
    evento(codice++, "A1", std::nullopt, 'A', QStringLiteral("SCADUTO"), Oggi.addDays(-10));
    for (const int g : giorni) {
        evento(codice++, "A1", std::nullopt, 'A', QStringLiteral("ULTIMO %1").arg(g), Oggi.addDays(g));
        evento(codice++, "A1", std::nullopt, 'A', QStringLiteral("DOPO %1").arg(g), Oggi.addDays(g + 1));
    }
    evento(codice++, "A1", std::nullopt, 'A', QStringLiteral("LONTANO"), QDate(2173, 10, 14));
    evento(codice++, "A1", std::nullopt, 'A', QStringLiteral("OLTRE"), QDate(2173, 10, 15));

    // Eleven events are written: one overdue, two for each of the four horizons, and two around
    // the longest one.
    ASSERT_TRUE(agenda());
    // A fixed ordering makes elenco() come back in the date order the last expectation uses.
    form->qryEventiVisualizza->setOrderingItemNo(8);
    EXPECT_EQ(form->windowTitle(), "Eventi in scadenza");
    EXPECT_EQ(form->cboPeriodo->currentIndex(), 0);
    struct Caso {
        int periodo;
        QDate ultimo;
        int righe;
    } casi[] = {
        {0, QDate(2024, 2, 14), 2},
        {1, QDate(2024, 4, 14), 4},
        {2, QDate(2024, 7, 13), 6},
        {3, QDate(2025, 1, 14), 8},
        {4, QDate(2173, 10, 14), 10},
    };
    // Each horizon keeps the overdue event and everything up to its last day, inclusive. Period 0
    // ends at 15/01+30 = 14/02/2024, giving SCADUTO and ULTIMO 30 (2 rows). Each longer horizon
    // adds the previous DOPO and its own ULTIMO, so 4, 6, 8, and for index 4 all but OLTRE, which
    // is 10.
    for (const Caso& c : casi) {
        form->cboPeriodo->setCurrentIndex(c.periodo);
        EXPECT_EQ(TdlgEventiScadenza::DataMassima(c.periodo, Oggi), c.ultimo) << c.periodo;
        EXPECT_EQ(form->qryEventiVisualizza->recordCount(), c.righe) << form->cboPeriodo->currentText().toStdString();
    }
    form->cboPeriodo->setCurrentIndex(0);
    EXPECT_EQ(elenco(), (QStringList{"SCADUTO|05/01/2024", "ULTIMO 30|14/02/2024"}));
}

TEST_F(EventiScadenzaTest, OnlyTheCurrentCompanyWhenAsked)
{
    evento(1, "A1", std::nullopt, 'A', QStringLiteral("RINNOVO DVR"), Oggi.addDays(5));
    evento(2, "B2", std::nullopt, 'A', QStringLiteral("CORSO PRIMO SOCCORSO"), Oggi.addDays(6));
    ASSERT_TRUE(agenda());
    EXPECT_EQ(elenco().size(), 2);
    // Ticking restricts the list to A1, the current company, and unticking brings B2's event back.
    form->chkAziendaCorrente->click();
    EXPECT_EQ(elenco(), QStringList{"RINNOVO DVR|20/01/2024"});
    form->chkAziendaCorrente->click();
    EXPECT_EQ(elenco().size(), 2);
}

// A visit's next date, an exam done and a vaccination given each fall due as one event, moved with
// their date and gone with their row, as the agenda shows after its next filter change.
TEST_F(EventiScadenzaTest, VisitsExamsAndVaccinationsFallDueInTheAgenda)
{
    // The longest horizon is chosen so that dates a year away still show.
    ASSERT_TRUE(agenda());
    form->cboPeriodo->setCurrentIndex(4);
    ASSERT_EQ(elenco(), QStringList{});
    struct Fonte {
        QString inserisci, sposta, elimina, evento, spostato;
    } fonti[] = {
        {"INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, DATAPROSSIMAVISITA) "
         "VALUES ('A1', 70, 50, DATE '2024-01-10', DATE '2025-01-10')",
         "UPDATE AZIENDE_LAVORATORI_VISITE SET DATAPROSSIMAVISITA = DATE '2025-02-01' WHERE CODICE = 70",
         "DELETE FROM AZIENDE_LAVORATORI_VISITE WHERE CODICE = 70", "VISITA MEDICA|10/01/2025", "VISITA MEDICA|01/02/2025"},
        {"INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA) "
         "VALUES ('A1', 71, 50, DATE '2024-01-10');"
         "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME, DATA) "
         "VALUES ('A1', 50, 71, 20, DATE '2024-01-10')",
         "UPDATE AZIENDE_LAVOR_VISITE_ESAMI SET DATA = DATE '2024-01-12'",
         "DELETE FROM AZIENDE_LAVORATORI_VISITE WHERE CODICE = 71", "AUDIOMETRIA|10/01/2025", "AUDIOMETRIA|12/01/2025"},
        {"INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_VACCINO) "
         "VALUES ('A1', 72, 50, DATE '2023-06-01', 22)",
         "UPDATE AZIENDE_LAVOR_VACCINAZIONI SET DATA = DATE '2023-07-01' WHERE CODICE = 72",
         "DELETE FROM AZIENDE_LAVOR_VACCINAZIONI WHERE CODICE = 72", "TETANO|01/06/2024", "TETANO|01/07/2024"},
    };
    // Several statements can be joined with ';' and are run one by one. Each click flips the
    // company filter, which is the filter change that makes the agenda read again; every source
    // row belongs to A1, so the filter never hides one.
    const auto esegui = [&](const QString& sql) {
        archive->run(sql.split(QLatin1Char(';')));
        archive->transaction().commitRetaining();
        form->chkAziendaCorrente->click();
    };
    // A visit falls due on its DATAPROSSIMAVISITA, and the exam and the vaccination one year after
    // their DATA; for example a vaccination of 01/06/2023 is listed on 01/06/2024. Deleting visit
    // 71 also removes the event of the exam recorded under it.
    for (const Fonte& f : fonti) {
        esegui(f.inserisci);
        EXPECT_EQ(elenco(), QStringList{f.evento});
        esegui(f.sposta);
        EXPECT_EQ(elenco(), QStringList{f.spostato});
        esegui(f.elimina);
        EXPECT_EQ(elenco(), QStringList{});
    }
}

// Company, worker and event nodes with their icons; a node is found again by its text, so workers
// of one name share one; a kind the agenda does not know gives the worker node only.
TEST_F(EventiScadenzaTest, TheTreeGroupsByCompanyAndWorker)
{
    // Worker 52 has the same name as worker 50, and VERDI LUCA gives B2 a worker for the tree.
    archive->run(QStringList{
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('A1', 52, 'ROSSI', 'MARIO')",
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('B2', 60, 'VERDI', 'LUCA')",
    });
    evento(1, "A1", std::nullopt, 'A', QStringLiteral("RINNOVO DVR"), Oggi.addDays(5));
    evento(2, "A1", 50, 'V', QStringLiteral("VISITA MEDICA"), Oggi.addDays(6));
    evento(3, "A1", 52, 'E', QStringLiteral("AUDIOMETRIA"), Oggi.addDays(7));
    evento(4, "A1", 52, 'C', QStringLiteral("TETANO"), Oggi.addDays(8));
    evento(5, "A1", 51, 'A', QStringLiteral("COLLOQUIO"), Oggi.addDays(9));
    evento(6, "B2", 60, 'E', QStringLiteral("SPIROMETRIA"), Oggi.addDays(10));
    evento(7, "B2", 60, 'E', QStringLiteral("SPIROMETRIA"), Oggi.addDays(10));
    // Events 6 and 7 are identical, and their one expected node shows that a node is looked up by
    // its text.
    ASSERT_TRUE(agenda());
    form->qryEventiVisualizza->setOrderingItemNo(8);
    vista(1);
    EXPECT_EQ(form->PageC->currentWidget(), form->tsGruppi);
    // While the tree is shown, the buttons that act on the current list event are disabled and the
    // progress bar stays hidden once the build ends.
    EXPECT_FALSE(form->btnEliminaEvento->isEnabled());
    EXPECT_FALSE(form->btnModificaData->isEnabled());
    EXPECT_TRUE(form->ProgrBar->isHidden());
    // The numbers give each node's kind: 0 root, 1 company, 2 company event, 3 workers group, 4
    // worker, and 5, 6 and 7 for kinds V, E and C. COLLOQUIO, of kind 'A' with a worker, adds only
    // the BIANCHI ANNA node.
    EXPECT_EQ(albero(), (QStringList{
                            "Aziende #0",
                            " ACME SPA #1",
                            "  RINNOVO DVR - 20/01/2024 #2",
                            "  Lavoratori #3",
                            "   ROSSI MARIO #4",
                            "    VISITA MEDICA - 21/01/2024 #5",
                            "    AUDIOMETRIA - 22/01/2024 #6",
                            "    TETANO - 23/01/2024 #7",
                            "   BIANCHI ANNA #4",
                            " BETA SRL #1",
                            "  Lavoratori #3",
                            "   VERDI LUCA #4",
                            "    SPIROMETRIA - 25/01/2024 #6",
                        }));
    // Root, child 1 (BETA SRL), child 0: BETA's workers group is open after the build.
    EXPECT_TRUE(form->tvGruppi->topLevelItem(0)->child(1)->child(0)->isExpanded());
    // A filter change rebuilds the tree on screen.
    form->chkAziendaCorrente->click();
    // For A1 only, the tree has nine lines: root, ACME SPA, its event, the group, ROSSI MARIO with
    // three events, and BIANCHI ANNA.
    EXPECT_EQ(albero().size(), 9);
    vista(0);
    EXPECT_EQ(form->PageC->currentWidget(), form->tsElenco);
    EXPECT_TRUE(form->btnEliminaEvento->isEnabled());
}

// A view of many events is built with the window painting and its bar busy meanwhile; the program
// and the window do not close then, and a change of filter asked for meanwhile builds it again after.
TEST_F(EventiScadenzaTest, AViewBeingBuiltKeepsPaintingAndTakesAChangeAskedMeanwhile)
{
    // 600 exam events alternate between A1 with worker 50 and B2 with worker 60, so 300 belong to
    // each company.
    archive->run(QStringLiteral("INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('B2', 60, 'VERDI', 'LUCA')"));
    archive->run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 600) DO BEGIN "
                                "INSERT INTO EVENTI (SIGLAAZIENDA, C_LAVORATORE, FLAG_TIPO, DES_EVENTO, DATA) "
                                "VALUES (IIF(MOD(:I, 2) = 0, 'A1', 'B2'), IIF(MOD(:I, 2) = 0, 50, 60), 'E', "
                                "'ESAME ' || :I, DATEADD(:I DAY TO DATE '2024-02-01')); I = I + 1; END END"));
    archive->transaction().commitRetaining();
    ASSERT_TRUE(agenda());
    form->cboPeriodo->setCurrentIndex(4);
    // With no paint pause the build runs at full speed, yet it still returns to the event loop
    // between steps, which lets the zero-interval timer fire.
    const int pausa = std::exchange(TdlgEventiScadenza::PausaPitturaMs, 0);
    int passiVisibili = 0;
    bool chiusa = false;
    bool programmaOccupato = false;
    QTimer passo;
    QObject::connect(&passo, &QTimer::timeout, [&] {
        // The counter grows on every tick while the bar is visible. Only the first such tick tries
        // to close the window and flips the company filter in the middle of the build.
        if (!form->ProgrBar->isVisible() || passiVisibili++ > 0)
            return;
        chiusa = form->close();
        programmaOccupato = master->OperazioneInCorso();
        form->chkAziendaCorrente->click();
    });
    passo.start(0);
    for (const int v : {1, 2}) {
        passiVisibili = 0;
        // The filter is unchecked before each build, so the click made during the build asks for
        // A1 only.
        form->chkAziendaCorrente->setChecked(false);
        form->cboVisualizzazione->setCurrentIndex(v);
        // The view is rebuilt directly; the expectations below check what happened while it was
        // being built.
        form->cboPeriodoChange();
        QCoreApplication::processEvents();
        EXPECT_GE(passiVisibili, 3) << v;
        EXPECT_FALSE(chiusa) << v;
        // The master reported an operation in progress during the build, and reports none once the
        // build ends.
        EXPECT_TRUE(programmaOccupato) << v;
        ASSERT_TRUE(form) << v;
        EXPECT_TRUE(form->ProgrBar->isHidden()) << v;
        EXPECT_FALSE(master->OperazioneInCorso()) << v;
    }
    passo.stop();
    TdlgEventiScadenza::PausaPitturaMs = pausa;
    // Built again for the current company only, as the filter asked meanwhile.
    EXPECT_EQ(form->GrigliaEsami->RowCount(), 2);
    EXPECT_EQ(form->GrigliaEsami->Cella(1, 1), QStringLiteral("ACME SPA"));
    vista(1);
    const QStringList nodi = albero();
    EXPECT_EQ(nodi.filter(QStringLiteral("BETA SRL")).size(), 0);
    EXPECT_EQ(nodi.filter(QStringLiteral("ESAME ")).size(), 300);
}

// Only the view shown keeps its data: a tree built again leaves and the new one comes in open while
// the window paints, the matrix takes the tree's place, the list takes both's.
TEST_F(EventiScadenzaTest, OnlyTheViewShownKeepsItsDataAndATreeIsReplacedPainting)
{
    // 600 workers of A1, each with one exam, make a tree of 1 + 1 + 1 + 600 + 600 = 1203 nodes.
    archive->run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 600) DO BEGIN "
                                "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) "
                                "VALUES ('A1', 1000 + :I, 'LAVORATORE', 'N' || :I); "
                                "INSERT INTO EVENTI (SIGLAAZIENDA, C_LAVORATORE, FLAG_TIPO, DES_EVENTO, DATA) "
                                "VALUES ('A1', 1000 + :I, 'E', 'AUDIOMETRIA', DATEADD(:I DAY TO DATE '2024-02-01')); "
                                "I = I + 1; END END"));
    archive->transaction().commitRetaining();
    ASSERT_TRUE(agenda());
    form->cboPeriodo->setCurrentIndex(4);
    vista(1);
    const QStringList nodi = albero();
    ASSERT_EQ(nodi.size(), 1203);
    // The tree on screen built again, as a filter change does, the window painting meanwhile.
    QTreeWidgetItem* vecchia = form->tvGruppi->topLevelItem(0);
    // The old root is marked with a role the window never sets, so any root without the mark
    // belongs to the new tree.
    vecchia->setData(0, Qt::UserRole + 1, true);
    const std::function<int(const QTreeWidgetItem*)> conta = [&](const QTreeWidgetItem* nodo) {
        int n = 1;
        for (int i = 0; i < nodo->childCount(); ++i)
            n += conta(nodo->child(i));
        return n;
    };
    int vecchiaInParte = 0;
    int nuovaInArrivo = 0;
    QTimer passo;
    QObject::connect(&passo, &QTimer::timeout, [&] {
        const QTreeWidgetItem* cima = form->tvGruppi->topLevelItem(0);
        if (!form->ProgrBar->isVisible() || !cima)
            return;
        // A marked root with fewer than 1203 nodes is the old tree being torn down; an unmarked
        // root is the new tree being filled or opened.
        if (!cima->data(0, Qt::UserRole + 1).toBool())
            ++nuovaInArrivo;
        else if (conta(cima) < int(nodi.size()))
            ++vecchiaInParte;
    });
    const int pausa = std::exchange(TdlgEventiScadenza::PausaPitturaMs, 0);
    passo.start(0);
    form->cboPeriodoChange();
    passo.stop();
    TdlgEventiScadenza::PausaPitturaMs = pausa;
    EXPECT_GE(vecchiaInParte, 3) << "paints while the old tree goes";
    EXPECT_GE(nuovaInArrivo, 3) << "paints while the new tree comes in and opens";
    // The rebuilt tree matches the first build line for line.
    EXPECT_EQ(albero(), nodi);
    // Every node that has children must be expanded once the build ends.
    QList<const QTreeWidgetItem*> pila{form->tvGruppi->topLevelItem(0)};
    while (!pila.isEmpty()) {
        const QTreeWidgetItem* nodo = pila.takeLast();
        EXPECT_TRUE(nodo->childCount() == 0 || nodo->isExpanded()) << nodo->text(0).toStdString();
        for (int i = 0; i < nodo->childCount(); ++i)
            pila.append(nodo->child(i));
    }

    // Switching to the matrix empties the tree and fills 601 rows: the header plus one row per
    // worker.
    vista(2);
    EXPECT_EQ(form->tvGruppi->topLevelItemCount(), 0);
    EXPECT_EQ(form->GrigliaEsami->RowCount(), 601);
    vista(1);
    EXPECT_EQ(form->GrigliaEsami->ColCount(), 0);
    EXPECT_EQ(albero().size(), 1203);
    vista(2);
    // The list view keeps neither the tree nor the matrix.
    vista(0);
    EXPECT_EQ(form->tvGruppi->topLevelItemCount(), 0);
    EXPECT_EQ(form->GrigliaEsami->ColCount(), 0);
}

// One row per worker by key, the first in the empty row the matrix starts with; one column per
// description, whatever its case, a visit in the fixed one; company events stay out.
TEST_F(EventiScadenzaTest, TheMatrixHasARowPerWorkerAndAColumnPerDescription)
{
    // Workers 50 and 52 now share a name and a birth date, so they share one key and one row.
    // Worker 51 keeps an empty birth date.
    archive->run(QStringList{
        "UPDATE AZIENDE_LAVORATORI SET DATANASCITA = DATE '1970-03-04' WHERE CODICE = 50",
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, DATANASCITA) "
        "VALUES ('A1', 52, 'ROSSI', 'MARIO', DATE '1970-03-04')",
    });
    evento(1, "A1", std::nullopt, 'A', QStringLiteral("RINNOVO DVR"), Oggi.addDays(1));
    evento(2, "A1", 50, 'E', QStringLiteral("AUDIOMETRIA"), Oggi.addDays(2));
    evento(3, "A1", 51, 'V', QStringLiteral("VISITA MEDICA"), Oggi.addDays(3));
    evento(4, "A1", 51, 'E', QStringLiteral("Audiometria"), Oggi.addDays(4));
    evento(5, "A1", 52, 'E', QStringLiteral("audiometria"), Oggi.addDays(5));
    evento(6, "A1", 51, 'E', QStringLiteral("visita medica"), Oggi.addDays(6));
    evento(7, "A1", 51, 'C', QStringLiteral("TETANO"), Oggi.addDays(7));
    evento(8, "A1", 51, 'A', QStringLiteral("COLLOQUIO"), Oggi.addDays(8));
    ASSERT_TRUE(agenda());
    form->qryEventiVisualizza->setOrderingItemNo(8);
    // The columns come out as key, Azienda, Lavoratore, Data Nascita, the fixed VISITA MEDICA, and
    // then one per description met. "Audiometria" and "audiometria" fall into AUDIOMETRIA, and
    // "visita medica" into the fixed column. RINNOVO DVR has no worker and COLLOQUIO is of kind
    // 'A'; neither gets a cell.
    vista(2);
    EXPECT_EQ(form->PageC->currentWidget(), form->tsGriglia);
    EXPECT_TRUE(form->ProgrBar->isHidden());
    EXPECT_EQ(matrice(), (QStringList{
                             "|Azienda|Lavoratore|Data Nascita|VISITA MEDICA|AUDIOMETRIA|TETANO",
                             "ACME SPA/ROSSI MARIO/04/03/1970|ACME SPA|ROSSI MARIO|04/03/1970||20/01/2024|",
                             "ACME SPA/BIANCHI ANNA/|ACME SPA|BIANCHI ANNA||21/01/2024|19/01/2024|22/01/2024",
                         }));
    // Nothing to place: the one empty row stays.
    form->cboPeriodo->setCurrentIndex(4);
    // With every worker event deleted, only the fixed column remains, and the first row stays
    // empty: "||||" holds the empty cells of the key and of the four columns.
    archive->run(QStringLiteral("DELETE FROM EVENTI WHERE C_LAVORATORE IS NOT NULL"));
    archive->transaction().commitRetaining();
    form->chkAziendaCorrente->click();
    EXPECT_EQ(matrice(), (QStringList{"|Azienda|Lavoratore|Data Nascita|VISITA MEDICA", "||||"}));
}

// The matrix and the summary's total show the workers and companies as they are now: renamed,
// left inactive, the company renamed.
TEST_F(EventiScadenzaTest, TheMatrixAndTheSummaryFollowTheWorkersAndCompanies)
{
    // Event 4 belongs to the company, so it counts in the summary with an empty worker name but
    // gets no matrix row.
    evento(1, "A1", 50, 'E', QStringLiteral("AUDIOMETRIA"), Oggi.addDays(2));
    evento(2, "A1", 51, 'V', QStringLiteral("VISITA MEDICA"), Oggi.addDays(3));
    evento(3, "A1", 51, 'C', QStringLiteral("TETANO"), Oggi.addDays(4));
    evento(4, "A1", std::nullopt, 'A', QStringLiteral("RINNOVO DVR"), Oggi.addDays(5));
    ASSERT_TRUE(agenda());
    form->qryEventiVisualizza->setOrderingItemNo(8);
    vista(2);
    QPointer<TfrmStatisticheAgenda> riepilogo;
    master->ApriForm(riepilogo, [](QWidget* owner) -> QWidget* { return new TfrmStatisticheAgenda(owner); }, {},
                     &TfrmNucleoElenco::Inizializza);
    ASSERT_TRUE(riepilogo);
    // Runs the summary and joins its row count, its event count and the worker names. The trailing
    // comma comes from the company event's empty name.
    const auto totale = [&] {
        riepilogo->btnVisualizzaClick();
        QStringList lavoratori;
        for (riepilogo->Query->first(); !riepilogo->Query->eof(); riepilogo->Query->next())
            lavoratori << riepilogo->Query->fieldByName("DES_LAVORATORE")->asString();
        return riepilogo->stNumRighe->text() + QLatin1Char('|') + riepilogo->eEventi->text() + QLatin1Char('|')
               + lavoratori.join(QLatin1Char(','));
    };
    const struct {
        const char* caso;
        const char* istruzione;
        QStringList matrice;
        QString riepilogo;
    } casi[] = {
        {"as written", nullptr,
         {"|Azienda|Lavoratore|Data Nascita|VISITA MEDICA|AUDIOMETRIA|TETANO",
          "ACME SPA/ROSSI MARIO/|ACME SPA|ROSSI MARIO|||17/01/2024|",
          "ACME SPA/BIANCHI ANNA/|ACME SPA|BIANCHI ANNA||18/01/2024||19/01/2024"},
         "4|4|ROSSI MARIO,BIANCHI ANNA,BIANCHI ANNA,"},
        {"a worker renamed", "UPDATE AZIENDE_LAVORATORI SET COGNOME = 'VERDI' WHERE CODICE = 50",
         {"|Azienda|Lavoratore|Data Nascita|VISITA MEDICA|AUDIOMETRIA|TETANO",
          "ACME SPA/VERDI MARIO/|ACME SPA|VERDI MARIO|||17/01/2024|",
          "ACME SPA/BIANCHI ANNA/|ACME SPA|BIANCHI ANNA||18/01/2024||19/01/2024"},
         "4|4|VERDI MARIO,BIANCHI ANNA,BIANCHI ANNA,"},
        {"a worker no longer active", "UPDATE AZIENDE_LAVORATORI SET FLAG_ATTIVO = 'N' WHERE CODICE = 51",
         {"|Azienda|Lavoratore|Data Nascita|VISITA MEDICA|AUDIOMETRIA", "ACME SPA/VERDI MARIO/|ACME SPA|VERDI MARIO|||17/01/2024"},
         "2|2|VERDI MARIO,"},
        {"the company renamed", "UPDATE AZIENDE SET RAGIONESOCIALE = 'ACME SRL' WHERE SIGLA = 'A1'",
         {"|Azienda|Lavoratore|Data Nascita|VISITA MEDICA|AUDIOMETRIA", "ACME SRL/VERDI MARIO/|ACME SRL|VERDI MARIO|||17/01/2024"},
         "2|2|VERDI MARIO,"},
    };
    // Each case applies its change on top of the earlier ones, so the later rows still show VERDI.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        if (c.istruzione) {
            archive->run(QString::fromLatin1(c.istruzione));
            archive->transaction().commitRetaining();
        }
        // Rebuilding reads worker and company names as they stand now. Inactive worker 51 drops
        // out of both views, and with it the TETANO column, which only that worker had, going from
        // 4 to 2 rows.
        form->cboPeriodoChange();
        EXPECT_EQ(matrice(), c.matrice);
        EXPECT_EQ(totale(), c.riepilogo);
    }
}

TEST_F(EventiScadenzaTest, DeleteAsksAndReportsAFailure)
{
    evento(1, "A1", std::nullopt, 'A', QStringLiteral("RINNOVO DVR"), Oggi.addDays(5));
    evento(2, "A1", std::nullopt, 'A', QStringLiteral("CORSO ANTINCENDIO"), Oggi.addDays(6));
    ASSERT_TRUE(agenda());
    form->qryEventiVisualizza->setOrderingItemNo(8);
    const QString domanda = QStringLiteral("Procedo alla eliminazione dell'evento selezionato?");

    ui.answer(UiButton::Cancel);
    // Cancel leaves both rows in place; the question is the only message.
    form->btnEliminaEvento->click();
    EXPECT_EQ(ui.messageTexts(), QStringList{domanda});
    EXPECT_EQ(righe("SELECT CODICE FROM EVENTI ORDER BY CODICE"), (QStringList{"1", "2"}));

    ui.answer(UiButton::Ok);
    // The current row after opening is the first one in the list's order, event 1.
    form->btnEliminaEvento->click();
    EXPECT_EQ(righe("SELECT CODICE FROM EVENTI"), QStringList{"2"});
    EXPECT_EQ(elenco(), QStringList{"CORSO ANTINCENDIO|21/01/2024"});

    // Gone meanwhile: the message, and the list read again.
    archive->run(QStringLiteral("DELETE FROM EVENTI"));
    // The row was deleted behind the window's back, so deleting it again fails with the message
    // and the list is read again.
    archive->transaction().commitRetaining();
    ui.answer(UiButton::Ok);
    form->btnEliminaEvento->click();
    EXPECT_EQ(ui.messageTexts().mid(2), (QStringList{domanda, "Impossibile eliminare l'evento selezionato"}));
    EXPECT_EQ(elenco(), QStringList{});
    // An empty list asks nothing.
    form->btnEliminaEvento->click();
    // With no current event, neither button asks anything, so the count stays at three questions
    // and one error.
    form->btnModificaData->click();
    EXPECT_EQ(ui.messageTexts().size(), 4);
}

TEST_F(EventiScadenzaTest, ANewDateIsTypedAsInTheDateEditsWithinTheArchivesYears)
{
    evento(1, "A1", std::nullopt, 'A', QStringLiteral("RINNOVO DVR"), Oggi.addDays(5));
    ASSERT_TRUE(agenda());
    form->cboPeriodo->setCurrentIndex(4);

    // The typed day and month may have one digit; the query then shows the new date in the list.
    ui.answerInput(QStringLiteral("3/2/2024"));
    form->btnModificaData->click();
    ASSERT_EQ(ui.requests().size(), 1);
    EXPECT_EQ(ui.requests()[0].caption, "Modifica data evento");
    EXPECT_EQ(ui.requests()[0].detail, "Indicare la nuova data");
    EXPECT_EQ(righe("SELECT DATA FROM EVENTI"), QStringList{"2024-02-03"});
    EXPECT_EQ(elenco(), QStringList{"RINNOVO DVR|03/02/2024"});
    EXPECT_TRUE(ui.messageTexts().isEmpty());

    const char* const errate[] = {"31/02/2024", "3/2", "2024-02-03", "31/12/1899", "01/01/2101", "domani", ""};
    int nuovi = 1;
    for (const char* testo : errate) {
        // Each refusal reads the list again: an event added meanwhile shows.
        ++nuovi;
        // A new event is added before each refusal, and the list count equal to nuovi shows that
        // the refusal read it. For the first refusal, events 1 and 2 give a count of 2.
        evento(nuovi, "A1", std::nullopt, 'A', QStringLiteral("NUOVO %1").arg(nuovi), Oggi.addDays(nuovi));
        ui.answerInput(QString::fromLatin1(testo));
        form->qryEventiVisualizza->first();
        form->btnModificaData->click();
        // Impossible days, missing years, ISO form, words, an empty string and years outside 1900
        // to 2100 are all refused.
        EXPECT_EQ(ui.messageTexts().value(nuovi - 2), "Errore nella data inserita") << testo;
        EXPECT_EQ(form->qryEventiVisualizza->recordCount(), nuovi) << testo;
    }
    EXPECT_EQ(righe("SELECT DATA FROM EVENTI WHERE CODICE = 1"), QStringList{"2024-02-03"});
    // Short forms as the date edits take them, both ends of the years kept; a cancelled box changes
    // nothing.
    const std::pair<const char*, const char*> accettate[] = {
        {"1/2/27", "2027-02-01"}, {"03/02/24", "2024-02-03"}, {"01/01/1900", "1900-01-01"}, {"31/12/2100", "2100-12-31"}};
    // Two-digit years are read in this century: "1/2/27" becomes 2027-02-01. The first and last
    // days of 1900 and 2100 are accepted.
    for (const auto& [testo, data] : accettate) {
        form->qryEventiVisualizza->locate(QStringLiteral("C_EVENTO"), {1});
        ui.answerInput(QString::fromLatin1(testo));
        form->btnModificaData->click();
        EXPECT_EQ(righe("SELECT DATA FROM EVENTI WHERE CODICE = 1"), QStringList{QString::fromLatin1(data)}) << testo;
    }
    // A cancelled input box writes nothing and shows no message, so the message count stays at the
    // seven refusals.
    ui.answerInput(std::nullopt);
    form->btnModificaData->click();
    EXPECT_EQ(righe("SELECT DATA FROM EVENTI WHERE CODICE = 1"), QStringList{"2100-12-31"});
    EXPECT_EQ(ui.messageTexts().size(), int(std::size(errate)));
}

// The confirmation with the list's count, then the listed rows in company-code order whatever the
// list's order, with a company code that holds a quote.
TEST_F(EventiScadenzaTest, ThePrintListsTheRowsInCompanyOrder)
{
    // SIGLA A0'X sorts before A1, which puts its company first in the print even though its event
    // falls last.
    archive->run(QStringLiteral("INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('A0''X', 'QUOTA', 'ALFA ''SRL''')"));
    evento(1, "A1", std::nullopt, 'A', QStringLiteral("RINNOVO DVR"), Oggi.addDays(1));
    evento(2, "B2", std::nullopt, 'A', QStringLiteral("CORSO"), Oggi.addDays(2));
    evento(3, "A0''X", std::nullopt, 'A', QStringLiteral("VERIFICA"), Oggi.addDays(3));
    ASSERT_TRUE(agenda());
    // The negative number reverses the list's ordering, so the list starts from the latest date
    // while the print still goes by company code.
    form->qryEventiVisualizza->setOrderingItemNo(-8);
    vista(1);

    QString record;
    ui.answerDialog([&](QDialog& d) {
        record = dynamic_cast<TfrmStampaAnagraficaBASE&>(d).lblRec->text();
        return int(QDialog::Accepted);
    });
    QStringList aziende, eventi;
    QString titolo;
    ui.onPreview([&](QDialog& d) {
        const auto& p = dynamic_cast<ReportPreview&>(d).report();
        // Dato2 holds each printed row's company, and Dato5 each row's event.
        for (const PreparedText* t : p.pages[0].named("Dato2"))
            aziende << t->text();
        for (const PreparedText* t : p.pages[0].named("Dato5"))
            eventi << t->text();
        titolo = p.pages[0].named("Titolo").at(0)->text();
    });
    form->btnStampa->click();
    EXPECT_EQ(record, "Record interessati all'operazione richiesta : 3");
    EXPECT_EQ(aziende, (QStringList{"ALFA 'SRL'", "ACME SPA", "BETA SRL"}));
    EXPECT_EQ(eventi, (QStringList{"VERIFICA", "RINNOVO DVR", "CORSO"}));
    EXPECT_TRUE(titolo.endsWith("Eventi in scadenza")) << titolo.toStdString();
    EXPECT_EQ(elenco().first(), "VERIFICA|18/01/2024") << "the list keeps its own order";

    // "Annulla" prints nothing; so does an empty list, without asking.
    aziende.clear();
    // Rejecting the confirmation prints nothing. After that, with every event deleted and the
    // filter flipped so the list is read again, the print does not even ask.
    ui.answerDialog(int(QDialog::Rejected));
    form->btnStampa->click();
    archive->run(QStringLiteral("DELETE FROM EVENTI"));
    archive->transaction().commitRetaining();
    form->chkAziendaCorrente->click();
    form->btnStampa->click();
    EXPECT_TRUE(aziende.isEmpty());
}

TEST_F(EventiScadenzaTest, TheMenuOpensOneWindowAndThePracticeCanHaveItAtStart)
{
    auto* menu = master->findChild<TfrmMenu*>();
    ASSERT_TRUE(menu);
    menu->mnuEventiScadenza->trigger();
    QCoreApplication::processEvents();
    // The first menu trigger opens the window; the second only brings back the one already open,
    // which the menu keeps in dlgEventiScadenza.
    auto* prima = FormAperto<TdlgEventiScadenza>(master.get());
    ASSERT_TRUE(prima);
    menu->mnuEventiScadenza->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(master->findChildren<TdlgEventiScadenza*>().size(), 1);
    EXPECT_EQ(menu->dlgEventiScadenza.data(), prima);
    // Closed, it keeps the list's columns for the next time.
    prima->close();
    QCoreApplication::processEvents();
    // Deferred deletes are flushed so that the window is actually destroyed, clearing the menu's
    // pointer and writing the grid file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(menu->dlgEventiScadenza);
    QFile griglia(CartellaGriglie() + QStringLiteral("/EventiScadenza.grd"));
    ASSERT_TRUE(griglia.open(QIODevice::ReadOnly));
    QStringList colonne;
    // Each non-empty line of the file starts with a column name up to '='; the test reads back
    // only the names, in order.
    for (const QByteArray& riga : griglia.readAll().split('\n'))
        if (!riga.isEmpty())
            colonne << QString::fromUtf8(riga.left(riga.indexOf('=')));
    EXPECT_EQ(colonne, (QStringList{"DATA", "DES_RAGIONESOCIALE", "DES_EVENTO", "FLAG_TIPO", "DES_LAVORATORE", "DATANASCITA",
                                    "NOTEBREVI"}));

    for (const char* avvio : {"N", "S"}) {
        // Every window is deleted and the master is reset, so avvia() starts the program fresh
        // with the new EVENTI_AVVIO value. The agenda opens at start only with 'S'.
        qDeleteAll(master->findChildren<TdlgEventiScadenza*>());
        qDeleteAll(master->findChildren<TfrmArchivioCore*>());
        master.reset();
        archive->run(QStringLiteral("UPDATE VALORIDEFAULT SET EVENTI_AVVIO = '%1'").arg(QLatin1String(avvio)));
        archive->transaction().commitRetaining();
        avvia();
        QCoreApplication::processEvents();
        EXPECT_EQ(FormAperto<TdlgEventiScadenza>(master.get()) != nullptr, *avvio == 'S') << avvio;
    }
}

} // namespace

// A company's long name shows whole in the list where the other columns leave the room for it.
TEST_F(EventiScadenzaTest, ALongCompanyNameShowsWholeWhereTheListHasRoom)
{
    // A name longer than the other fields, with a quote doubled for SQL, tests whether the list
    // column widens to fit it.
    archive->run(QStringLiteral("UPDATE AZIENDE SET RAGIONESOCIALE = 'OFFICINE D''ANGELO S.R.L. - STABILIMENTO DI PESCARA' WHERE SIGLA = 'A1'"));
    evento(1, "A1", 50, 'V', QStringLiteral("Visita"), Oggi.addDays(5));
    evento(2, "A1", 51, 'V', QStringLiteral("Audiometria"), Oggi.addDays(6));
    // The master is given a known 1400 by 1000 size, and events are processed twice so that the
    // list lays out its columns before ValoriTagliati looks for cut values.
    master->setWindowState(Qt::WindowNoState);
    master->setGeometry(0, 0, 1400, 1000);
    ImpostaModalita(3);
    ASSERT_TRUE(agenda());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QStringList tagliati = ValoriTagliati(*form);
    EXPECT_TRUE(tagliati.isEmpty()) << tagliati.join(QLatin1Char('\n')).toStdString();
}

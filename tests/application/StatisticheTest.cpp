/*
 * Tests the invoices, agenda and activity summary forms, which share TfrmStatisticheBASE, over the
 * invoices fixture. WallClock fixes the day the forms see; the period combo sets the range in
 * dtpDal and dtpAl, btnVisualizza opens the read-only Query with parameters taken from the
 * filters, and a filter change closes it again. The later tests open the forms from the main menu
 * in modes 3, 4 and 5 and check the filter layout, the work area and the tab strip.
 */
#include "FattureFixture.h"
#include "StatisticheAgenda.h"
#include "StatisticheAttivita.h"
#include "StatisticheFatture.h"
#include "Fatture.h"
#include "FunzioniArchivi.h"

#include "db/ui/DbGrid.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/UpdateBar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace {

class StatisticheTest : public FattureFixture {
protected:
    // The user picks the entry with this text from a lookup combo.
    static void scegli(LookupCombo* combo, const QString& testo)
    {
        emit combo->aboutToPopup();
        const int indice = combo->findText(testo);
        ASSERT_GE(indice, 0) << testo.toStdString();
        combo->setCurrentIndex(indice);
        emit combo->activated(indice);
    }
    // Gives the range as ISO dates, plus fisso when dtpDal is disabled or libero when the user may
    // set it.
    static QStringList periodo(TfrmStatistiche* form)
    {
        return {form->dtpDal->date().toString(Qt::ISODate), form->dtpAl->date().toString(Qt::ISODate),
                form->dtpDal->isEnabled() ? "libero" : "fisso"};
    }
};

TEST_F(StatisticheTest, TheInvoicesSummaryLooksBackAndShowsOnlyOnRequest)
{
    // Today is fixed at 2024-01-15, so every range below is a known value.
    WallClock::set([] { return QDateTime(QDate(2024, 1, 15), QTime(9, 0)); });
    fattura(1, QDate(2023, 12, 20), "A1", 100); // a date of another year, in the year's archive
    fattura(2, QDate(2024, 1, 10), "A1", 50);
    fattura(3, QDate(2024, 1, 12), "B2", 30);
    archive->run(QStringLiteral("UPDATE FATTURE SET FLAG_PAGATO = 'S' WHERE NUMERO = 3"));
    QPointer<TfrmStatisticheFatture> form;
    ASSERT_TRUE(apriStatistica(form));
    EXPECT_EQ(form->cboPagato->currentText(), "Tutte");
    // The default range reaches one month back, from 2023-12-15 to the fixed day, and cannot be
    // edited; the query stays closed until asked.
    EXPECT_EQ(periodo(form), (QStringList{"2023-12-15", "2024-01-15", "fisso"}));
    EXPECT_FALSE(form->Query->isOpen());
    EXPECT_TRUE(form->stNumRighe->text().isEmpty());

    // Entries 1 and 2 reach three and six months back; 3 leaves a free range of today alone; 0
    // brings back one month.
    const std::pair<int, QStringList> periodi[] = {{1, {"2023-10-15", "2024-01-15", "fisso"}},
                                                   {2, {"2023-07-15", "2024-01-15", "fisso"}},
                                                   {3, {"2024-01-15", "2024-01-15", "libero"}},
                                                   {0, {"2023-12-15", "2024-01-15", "fisso"}}};
    for (const auto& [voce, atteso] : periodi) {
        form->cboPeriodo->setCurrentIndex(voce);
        EXPECT_EQ(periodo(form), atteso) << voce;
    }

    form->btnVisualizza->click();
    ASSERT_TRUE(form->Query->isOpen());
    // ANNO is the fixed day's year, and the null customer and payment parameters mean no filter;
    // invoice 1, dated December 2023, still falls in the range.
    EXPECT_EQ(form->Query->param("ANNO").toInt(), 2024);
    EXPECT_TRUE(form->Query->param("C_CLIENTE").isNull());
    EXPECT_TRUE(form->Query->param("FLAG_PAGATO").isNull());
    EXPECT_EQ(valori(form->Query, "NUMERO"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(form->stNumRighe->text(), "3");
    // The total is 100 + 50 + 30 = 180, written as the TOTALE field displays it.
    EXPECT_EQ(form->eTotale->text(), form->Query->fieldByName("TOTALE")->displayTextOf(180.0));
    // Only read: neither the form's update bar nor the main window's edits, adds or deletes a row.
    for (UpdateBar* barra : {form->UpdBar, master->UpdBar})
        for (auto comando : {DatasetCommands::Command::Edit, DatasetCommands::Command::Insert, DatasetCommands::Command::Delete})
            EXPECT_FALSE(barra->button(comando)->isEnabled()) << int(comando);
    EXPECT_THROW(form->Query->edit(), DatasetError);

    // Any filter change empties the grid until the next request.
    form->cboPagato->setCurrentIndex(1);
    EXPECT_FALSE(form->Query->isOpen());
    EXPECT_TRUE(form->stNumRighe->text().isEmpty());
    EXPECT_TRUE(form->eTotale->text().isEmpty());
    form->btnVisualizza->click();
    // Entry 1 of the payment combo asks for S, so only the paid invoice 3 comes back.
    EXPECT_EQ(form->Query->param("FLAG_PAGATO").toString(), "S");
    EXPECT_EQ(valori(form->Query, "NUMERO"), QStringList{"3"});

    form->cboPagato->setCurrentIndex(0);
    // ACME is chosen by its text and reaches the query as A1, leaving invoices 1 and 2.
    scegli(form->LUAzienda, "ACME");
    EXPECT_FALSE(form->Query->isOpen());
    form->btnVisualizza->click();
    EXPECT_EQ(form->Query->param("C_CLIENTE").toString(), "A1");
    EXPECT_EQ(valori(form->Query, "NUMERO"), (QStringList{"1", "2"}));
    // The print title joins company, payment state and range, with a CR LF after the heading.
    EXPECT_EQ(form->TitoloStampa(), "Riepilogo Fatture\r\n Azienda: ACME Stato pagamento: Tutte dal 15/12/2023 al 15/01/2024");

    form->dtpDal->setDate(QDate(2024, 1, 11));
    // Even a date edit closes the query.
    EXPECT_FALSE(form->Query->isOpen());
}

TEST_F(StatisticheTest, TheAgendaSummaryLooksForward)
{
    WallClock::set([] { return QDateTime(QDate(2024, 1, 31), QTime(9, 0)); });
    QPointer<TfrmStatisticheAgenda> form;
    ASSERT_TRUE(apriStatistica(form));
    // The agenda reaches forward: one month from 31 January ends on 29 February of leap 2024, six
    // months on 31 July, and entry 3 gives a free range of today alone.
    EXPECT_EQ(periodo(form), (QStringList{"2024-01-31", "2024-02-29", "fisso"}));
    form->cboPeriodo->setCurrentIndex(2);
    EXPECT_EQ(periodo(form), (QStringList{"2024-01-31", "2024-07-31", "fisso"}));
    form->cboPeriodo->setCurrentIndex(3);
    EXPECT_EQ(periodo(form), (QStringList{"2024-01-31", "2024-01-31", "libero"}));
    form->btnVisualizza->click();
    ASSERT_TRUE(form->Query->isOpen());
    // No company chosen gives a null SIGLAAZIENDA, and DAL is the free range's start; no message
    // is raised.
    EXPECT_TRUE(form->Query->param("SIGLAAZIENDA").isNull());
    EXPECT_EQ(form->Query->param("DAL").toDate(), QDate(2024, 1, 31));
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(form->TitoloStampa(), "Riepilogo Eventi Agenda - dal 31/01/2024 al 31/01/2024");
}

TEST_F(StatisticheTest, TheActivitySummaryCountsVisitsAndListsTheChosenCompanysWorkers)
{
    WallClock::set([] { return QDateTime(QDate(2024, 1, 15), QTime(9, 0)); });
    // Visits in the default month: worker 50 has two flagged E and worker 51 one flagged P; B2's
    // visit of 2023-11-04 falls before 2023-12-15.
    archive->run(QStringList{
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('B2', 52, 'VERDI', 'LUCA')",
        "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, FLAG_PREVENTIVA) "
        "VALUES ('A1', 1, 50, '2024-01-02', 'E')",
        "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, FLAG_PREVENTIVA) "
        "VALUES ('A1', 2, 50, '2024-01-03', 'E')",
        "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, FLAG_PREVENTIVA) "
        "VALUES ('A1', 3, 51, '2024-01-04', 'P')",
        "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, FLAG_PREVENTIVA) "
        "VALUES ('B2', 4, 52, '2023-11-04', 'P')",
    });
    QPointer<TfrmStatisticheAttivita> form;
    ASSERT_TRUE(apriStatistica(form));
    EXPECT_EQ(periodo(form), (QStringList{"2023-12-15", "2024-01-15", "fisso"}));
    EXPECT_TRUE(form->Panel2->isHidden());
    form->btnVisualizza->click();
    QStringList righe;
    // Rows are gathered and sorted so the check does not rest on the query's order; E visits count
    // as periodic, P as preventive.
    for (form->Query->first(); !form->Query->eof(); form->Query->next())
        righe << form->Query->fieldByName("DES_LAVORATORE")->asString() + "|" + form->Query->fieldByName("DESCRIZIONE")->asString()
                     + "|" + form->Query->fieldByName("VALORE")->asString();
    righe.sort();
    EXPECT_EQ(righe, (QStringList{"BIANCHI ANNA|VISITE PREVENTIVE|1", "ROSSI MARIO|VISITE PERIODICHE|2"}));

    // Three months back reaches 2023-10-15, so B2's November visit is now in range.
    form->cboPeriodo->setCurrentIndex(1);
    scegli(form->LUAzienda, "BETA");
    emit form->LULavoratore->aboutToPopup();
    // aboutToPopup loads only the chosen company's workers.
    EXPECT_EQ(form->LULavoratore->count(), 2) << "the empty entry and BETA's one worker";
    scegli(form->LULavoratore, "VERDI LUCA");
    EXPECT_FALSE(form->Query->isOpen());
    form->btnVisualizza->click();
    EXPECT_EQ(form->Query->param("SIGLAAZIENDA_IN").toString(), "B2");
    EXPECT_EQ(form->Query->param("C_LAVORATORE").toInt(), 52);
    EXPECT_EQ(valori(form->Query, "VALORE"), QStringList{"1"});
    // The company by the sigla the user gave it, not by the archive's own key.
    const QAbstractItemModel* griglia = form->Griglia->model();
    EXPECT_EQ(griglia->headerData(0, Qt::Horizontal).toString(), "Sigla Azienda");
    EXPECT_EQ(griglia->index(0, 0).data().toString(), "BETA");
    EXPECT_EQ(form->TitoloStampa(), QString::fromUtf8("Riepilogo Attività - dal 15/10/2023 al 15/01/2024\r\n"
                                                      "Azienda: BETA Lavoratore: VERDI LUCA "));
    // Another company: its workers, none chosen.
    scegli(form->LUAzienda, "ACME");
    // A new company resets the worker combo to its empty entry.
    EXPECT_EQ(form->LULavoratore->currentIndex(), 0);
}

} // namespace

namespace {

TEST_F(StatisticheTest, TheMenuCommandsOpenTheInvoicesAndTheSummaries)
{
    // Each menu command is found by its caption; processEvents lets the forms open before they are
    // looked up.
    for (const char* comando : {"Fatture", "Statistiche fatture", "Riepilogo scadenze", "Statistiche Attività"})
        master->TrovaVoceMenu(QString::fromUtf8(comando))->trigger();
    QCoreApplication::processEvents();
    EXPECT_NE(FormAperto<TfrmFatture>(master.get()), nullptr);
    EXPECT_NE(FormAperto<TfrmStatisticheFatture>(master.get()), nullptr);
    EXPECT_NE(FormAperto<TfrmStatisticheAgenda>(master.get()), nullptr);
    EXPECT_NE(FormAperto<TfrmStatisticheAttivita>(master.get()), nullptr);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(StatisticheTest, EachSummaryOpensInsideTheWorkAreaWithEveryFilterAtItsSize)
{
    // A fixed main window size gives every mode the same work area to measure against.
    master->setGeometry(0, 0, 1400, 1000);
    for (int modalita : {3, 4, 5}) {
        SCOPED_TRACE(modalita);
        ImpostaModalita(modalita);
        // The invoices first: the area places the summaries beside and below them.
        for (const char* comando : {"Fatture", "Statistiche fatture", "Riepilogo scadenze", "Statistiche Attività"})
            master->TrovaVoceMenu(QString::fromUtf8(comando))->trigger();
        QCoreApplication::processEvents();
        // Processing twice also handles events posted during the first pass, before sizes are
        // read.
        QCoreApplication::processEvents();
        const TfrmStatisticheBASE* forms[] = {FormAperto<TfrmStatisticheFatture>(master.get()),
                                              FormAperto<TfrmStatisticheAgenda>(master.get()),
                                              FormAperto<TfrmStatisticheAttivita>(master.get())};
        for (const TfrmStatisticheBASE* form : forms) {
            ASSERT_TRUE(form);
            SCOPED_TRACE(form->windowTitle().toStdString());
            // Each direct child of the filters panel must be at least its size hint, its width
            // also at least its minimum, and overlap no other child.
            const QList<QWidget*> filtri = form->pnlFiltriCorpo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (const QWidget* filtro : filtri) {
                SCOPED_TRACE(filtro->objectName().toStdString());
                EXPECT_GE(filtro->width(), filtro->sizeHint().expandedTo(filtro->minimumSize()).width());
                EXPECT_GE(filtro->height(), filtro->sizeHint().height());
                for (const QWidget* altro : filtri) {
                    EXPECT_TRUE(altro == filtro || !altro->geometry().intersects(filtro->geometry()))
                        << "over " << altro->objectName().toStdString();
                }
            }
            // When the form sits in an MDI subwindow, the whole subwindow must fit the area's
            // viewport.
            if (const auto* sub = qobject_cast<const QMdiSubWindow*>(form->parentWidget())) {
                EXPECT_TRUE(master->MDIArea->viewport()->rect().contains(sub->geometry()))
                    << "in the work area " << sub->geometry().bottom();
            }
        }
        // Closing the forms and flushing deferred deletions leaves the next mode starting with
        // none open.
        for (QWidget* form : master->findChildren<TfrmNucleoElenco*>())
            form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Each summary, brought in front of an archive form, has its tab on the strip and is the one marked.
TEST_F(StatisticheTest, ASummaryInFrontIsTheFormMarkedOnTheTabStripInEveryMode)
{
    master->setGeometry(0, 0, 1400, 1000);
    for (int modalita : {3, 4, 5}) {
        SCOPED_TRACE(modalita);
        ImpostaModalita(modalita);
        for (const char* comando : {"Statistiche fatture", "Riepilogo scadenze", "Statistiche Attività"}) {
            SCOPED_TRACE(comando);
            // The invoices open first so each summary comes in front of an archive form.
            master->TrovaVoceMenu(QStringLiteral("Fatture"))->trigger();
            QCoreApplication::processEvents();
            master->TrovaVoceMenu(QString::fromUtf8(comando))->trigger();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QWidget* riepilogo = nullptr;
            // The last summary the search returns is taken as the one just opened.
            for (TfrmStatisticheBASE* form : master->findChildren<TfrmStatisticheBASE*>())
                riepilogo = form;
            ASSERT_TRUE(riepilogo);
            ASSERT_GE(master->MDITab->currentIndex(), 0);
            // The current tab of the strip must map back, through FormDelTab, to that summary.
            EXPECT_EQ(master->FormDelTab(master->MDITab->currentIndex()), riepilogo)
                << master->MDITab->tabText(master->MDITab->currentIndex()).toStdString();
            for (QWidget* form : master->findChildren<TfrmNucleoElenco*>())
                form->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

} // namespace

#include "ArchiviAziendaliFixture.h"
#include "Aziende.h"
#include "QueryConsultazione.h"
#include "RepartiAzienda.h"

#include "ScPanel.h"
#include "db/DataSource.h"
#include "Impaginazione.h"
#include "db/ui/DatasetActions.h"
#include "db/ui/DbGrid.h"
#include "db/ui/UpdateBar.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest/QTest>

#include <stdexcept>

namespace {

using AziendeTest = ArchiviAziendaliFixture;

void clicPagina(QTabWidget* pagine, int indice)
{
    QTabBar* barra = pagine->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(indice).center());
}

// The width a whole title needs: its text in bold (as it shows while its column holds the selected
// row) and the header's margins either side, and room for the ordering arrow when asked.
int larghezzaTitolo(const QHeaderView* titoli, const QString& titolo, bool freccia = false)
{
    const int margine = titoli->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titoli);
    const int spazioFreccia = freccia ? titoli->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, titoli) + margine : 0;
    QFont grassetto = titoli->font();
    grassetto.setBold(true);
    return QFontMetrics(grassetto).horizontalAdvance(titolo) + 2 * margine + spazioFreccia;
}

} // namespace

// Opened in the main window's work area, the form shows its list, and its details page stacks the
// groups one under the other.
TEST_F(AziendeTest, TheOpenedFormShowsItsListAndStacksTheDetailGroups)
{
    master->show();
    QPointer<TfrmAziende> form;
    ASSERT_TRUE(apri(form));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Griglia->isVisible());
    EXPECT_GT(form->Griglia->height(), 0);

    form->PageC->setCurrentWidget(form->tsDettagli);
    QCoreApplication::processEvents();
    auto* colonna = form->ScrollPanelDettagli->findChild<QWidget*>(QStringLiteral("pnlColonnaDettagli"));
    ASSERT_TRUE(colonna);
    int fine = 0;
    for (QGroupBox* gruppo : colonna->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(gruppo->isVisible()) << gruppo->title().toStdString();
        EXPECT_GE(gruppo->y(), fine) << gruppo->title().toStdString();
        fine = gruppo->y() + gruppo->height();
    }
    EXPECT_GT(fine, 0);
}

// The companies list gives its columns room for their whole titles ("Ragione Sociale") with the
// ordering arrow, every column in sight, and for a company name of 40 characters where it has the
// width.
TEST_F(AziendeTest, TheListsTitlesAreShownWhole)
{
    master->show();
    QPointer<TfrmAziende> form;
    ASSERT_TRUE(apri(form));
    DbGrid* griglia = form->Griglia;
    QHeaderView* titoli = griglia->horizontalHeader();
    QStringList mostrati;
    for (int c = 0; c < titoli->count(); ++c) {
        const QString titolo = griglia->model()->headerData(c, Qt::Horizontal).toString();
        mostrati << titolo;
        SCOPED_TRACE(titolo.toStdString());
        EXPECT_LE(larghezzaTitolo(titoli, titolo, true), titoli->sectionSize(c));
    }
    ASSERT_EQ(mostrati, (QStringList{"Sigla", "Ragione Sociale", "Comune", "Note brevi"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ColonneFuoriVista(*form).isEmpty()) << ColonneFuoriVista(*form).join(QLatin1Char('\n')).toStdString();
    if (auto* cornice = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        cornice->showMaximized();
    master->resize(1600, 1000);
    QCoreApplication::processEvents();
    EXPECT_GE(titoli->sectionSize(1), 40 * griglia->fontMetrics().averageCharWidth());
}

// The heading of the detail pages gives a long company name the room the form has, the sigla
// beside it only its own: whole in a wide form, cut where the form is narrow, never widening it.
TEST_F(AziendeTest, TheHeadingShowsALongNameWholeWhereTheFormHasTheRoom)
{
    const QString nome = QStringLiteral("SOCIETA COOPERATIVA MANUTENZIONI MECCANICHE WALTER MARTINELLI E FIGLI LAVORAZIONI METALLICHE SRL UNI");
    archive->run(QStringLiteral("UPDATE AZIENDE SET RAGIONESOCIALE = '%1' WHERE SIGLA = 'A1'").arg(nome));
    master->show();
    master->resize(1600, 1000);
    QPointer<TfrmAziende> form;
    ASSERT_TRUE(apri(form));
    if (auto* cornice = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        cornice->showMaximized();
    clicPagina(form->PageC, form->PageC->indexOf(form->findChild<QWidget*>(QStringLiteral("tsAltro"))));
    QCoreApplication::processEvents();
    QLabel* ragioneSociale = nullptr;
    for (QLabel* l : form->findChild<QWidget*>(QStringLiteral("tsAltro"))->findChild<QWidget*>(QStringLiteral("pnlIntestazione"))->findChildren<QLabel*>())
        if (l->text() == nome)
            ragioneSociale = l;
    ASSERT_TRUE(ragioneSociale);
    EXPECT_GE(ragioneSociale->width(), ragioneSociale->sizeHint().width());
    EXPECT_TRUE(ragioneSociale->toolTip().isEmpty());

    master->resize(900, 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(ragioneSociale->toolTip(), nome);
    EXPECT_TRUE(ControlliOltreIlBordo(*form).isEmpty()) << ControlliOltreIlBordo(*form).join(QLatin1Char('\n')).toStdString();
}

// The grids of the detail pages are titled as their panels label the fields, each title whole
// (also over the narrower widths the form gives), and a worker's "Attivo?" is a check in the grid
// as in the panel.
TEST_F(AziendeTest, TheDetailGridsAreTitledAsTheirPanelsAndShowTheActiveFlagAsACheck)
{
    archive->run(QStringLiteral("UPDATE AZIENDE_LAVORATORI SET FLAG_ATTIVO = 'N' WHERE CODICE = 51"));
    master->show();
    QPointer<TfrmAziende> form;
    ASSERT_TRUE(apriConPagine(form));
    const struct {
        QWidget* pagina;
        DbGrid* griglia;
        QStringList titoli;
    } griglie[] = {
        {form->tsReparti, form->GrigliaReparti, {"Reparto", "Note brevi"}},
        {form->tsLavoratori, form->GrigliaLavoratori, {"Attivo?", "Nominativo", "Sesso", "Mansione", "Reparto", "Note brevi"}},
        {form->tsSopralluoghi, form->GrigliaSopralluoghi, {"N°", "Data"}},
        {form->tsSopralluoghi, form->GrigliaSopralluoghiDett, {"Descrizione"}},
    };
    for (const auto& g : griglie) {
        SCOPED_TRACE(g.griglia->objectName().toStdString());
        form->PageC->setCurrentWidget(g.pagina);
        QCoreApplication::processEvents();
        EXPECT_EQ(titoli(g.griglia), g.titoli);
        for (int c = 0; c < g.titoli.size(); ++c)
            EXPECT_LE(larghezzaTitolo(g.griglia->horizontalHeader(), g.titoli[c]), g.griglia->columnWidth(c)) << c;
    }

    // BIANCHI ANNA, no longer active, then ROSSI MARIO.
    form->PageC->setCurrentWidget(form->tsLavoratori);
    const QAbstractItemModel* lavoratori = form->GrigliaLavoratori->model();
    EXPECT_EQ(lavoratori->index(0, 0).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_EQ(lavoratori->index(1, 0).data(Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(lavoratori->index(1, 0).data().toString(), QString()) << "no letter beside the check";
    auto* attivo = form->tsLavoratori->findChild<QCheckBox*>(QStringLiteral("cbFLAG_ATTIVO"));
    ASSERT_TRUE(attivo);
    EXPECT_EQ(attivo->text(), QStringLiteral("Attivo?"));
    EXPECT_FALSE(attivo->isChecked());
    EXPECT_FALSE(attivo->isEnabled()) << "the details are only read";
    form->GrigliaLavoratori->setCurrentIndex(lavoratori->index(1, 1));
    EXPECT_TRUE(attivo->isChecked());
}

// The current department's short notes show in their edit and, beside it, in the memo "Note estese".
TEST_F(AziendeTest, TheDepartmentsPanelShowsTheShortNotesInTheirMemoToo)
{
    archive->run(QStringLiteral("UPDATE AZIENDE_REPARTI SET NOTEBREVI = 'Turni di notte'"));
    master->show();
    QPointer<TfrmAziende> form;
    ASSERT_TRUE(apriConPagine(form));
    form->PageC->setCurrentWidget(form->tsReparti);
    QCoreApplication::processEvents();
    auto* memo = form->tsReparti->findChild<QPlainTextEdit*>(QStringLiteral("mNoteReparto"));
    ASSERT_TRUE(memo);
    EXPECT_TRUE(memo->isVisible());
    auto* righe = qobject_cast<QFormLayout*>(memo->parentWidget()->layout());
    ASSERT_TRUE(righe);
    auto* etichetta = qobject_cast<QLabel*>(righe->labelForField(memo));
    ASSERT_TRUE(etichetta);
    EXPECT_EQ(etichetta->text(), QStringLiteral("Note estese"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Turni di notte"));
}

// The departments, workers and inspections on their pages are only looked at: there the shared
// bars and F2-F4 offer no edit, insert or delete, which would do nothing, while they still move
// through the rows; the company's own pages keep them.
TEST_F(AziendeTest, TheDetailPagesOfferNoChangeTheirRowsWouldNotTake)
{
    archive->run(QStringLiteral("INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO, NOTEBREVI) VALUES ('A1', 41, 'Scaffali')"));
    const QString reparti = QStringLiteral("SELECT SIGLAAZIENDA, C_REPARTO, DES_REPARTO, NOTEBREVI FROM AZIENDE_REPARTI ORDER BY 2");
    const QStringList prima = righe(reparti);
    master->show();
    QPointer<TfrmAziende> form;
    ASSERT_TRUE(apriConPagine(form));
    using Comando = DatasetCommands::Command;
    const Comando modifiche[] = {Comando::Edit, Comando::Insert, Comando::Delete};
    auto abilitato = [&](Comando c) { return master->actBars->action(c)->isEnabled(); };

    clicPagina(form->PageC, 1);
    for (Comando c : modifiche) {
        EXPECT_TRUE(abilitato(c)) << int(c);
        EXPECT_TRUE(master->UpdBar->button(c)->isEnabled()) << int(c);
    }

    const struct {
        int pagina;
        DataSource* sorgente;
    } pagine[] = {{4, form->DsDettReparti}, {5, form->DsDettLavoratori}, {6, form->DsDettSopralluoghi}};
    for (const auto& p : pagine) {
        SCOPED_TRACE(p.pagina);
        clicPagina(form->PageC, p.pagina);
        ASSERT_EQ(form->PageC->currentIndex(), p.pagina);
        ASSERT_EQ(master->actBars->dataSource(), p.sorgente);
        for (Comando c : modifiche) {
            EXPECT_FALSE(abilitato(c)) << int(c);
            EXPECT_FALSE(master->UpdBar->button(c)->isEnabled()) << int(c);
            EXPECT_FALSE(form->UpdBar->button(c)->isEnabled()) << int(c);
            master->actBars->action(c)->trigger();
            EXPECT_EQ(p.sorgente->state(), DatasetState::Browse) << int(c);
        }
    }

    clicPagina(form->PageC, 4);
    ASSERT_TRUE(abilitato(Comando::Next));
    master->actBars->action(Comando::Next)->trigger();
    EXPECT_EQ(form->AziendeReparti->fieldByName("DES_REPARTO")->asString(), "OFFICINA");
    EXPECT_EQ(righe(reparti), prima);
}

TEST_F(AziendeTest, ANewCompanyNeedsItsCodeTakesTheDefaultsAndGetsItsSiglaFromTheArchive)
{
    archive->run(QStringList{
        "INSERT INTO CODICI_IVA (CODICE, DESCRIZIONE, VALORE) VALUES (50, 'IVA 22', 22)",
        "UPDATE VALORIDEFAULT SET SOPRALLUOGO_TIPOPERIOD = 'MM', SOPRALLUOGO_FREQPERIOD = 6, C_CODICE_IVA = 50, "
        "DES_CODICE_IVA = 'IVA 22', ALIQUOTAIVA = 22",
    });
    QPointer<TfrmAziende> form;
    ASSERT_TRUE(apri(form));
    EXPECT_EQ(form->Query->fieldByName("SIGLA")->asString(), "A1");

    form->Query->insert();
    auto valore = [&](const char* campo) { return form->Query->fieldByName(QString::fromLatin1(campo))->asString(); };
    EXPECT_EQ(valore("SOPRALLUOGO_TIPOPERIOD"), "MM");
    EXPECT_EQ(valore("SOPRALLUOGO_FREQPERIOD"), "6");
    EXPECT_EQ(valore("C_CODICE_IVA"), "50");
    EXPECT_EQ(valore("DES_CODICE_IVA"), "IVA 22");
    EXPECT_EQ(form->Query->fieldByName("ALIQUOTAIVA")->asFloat(), 22.0);
    EXPECT_EQ(valore("LAVORATORI_TIPOPERIOD"), "AA");
    EXPECT_EQ(valore("LAVORATORI_FREQPERIOD"), "1");
    EXPECT_EQ(valore("FLAG_ATTIVO"), "S");
    EXPECT_EQ(valore("FLAG_ESENZIONE_IVA"), "N");

    EXPECT_THROW(form->Query->post(), DatasetError);
    EXPECT_EQ(form->Query->state(), DatasetState::Insert);
    form->Query->fieldByName("SIGLAUTENTE")->setValue("gamma");
    form->Query->fieldByName("RAGIONESOCIALE")->setValue("gamma srl");
    form->Query->post();

    const QStringList nuova = righe("SELECT SIGLA, RAGIONESOCIALE FROM AZIENDE WHERE SIGLAUTENTE = 'GAMMA'");
    ASSERT_EQ(nuova.size(), 1);
    EXPECT_FALSE(nuova.first().section('|', 0, 0).isEmpty());
    EXPECT_EQ(nuova.first().section('|', 1), "GAMMA SRL");
    EXPECT_EQ(valore("SIGLAUTENTE"), "GAMMA");
    EXPECT_EQ(valore("SIGLA"), nuova.first().section('|', 0, 0));
    // The main window knows the new company and stays on its current one.
    EXPECT_EQ(master->Aziende->recordCount(), 3);
    EXPECT_EQ(master->Aziende->fieldByName("SIGLA")->asString(), "A1");
}

// A company's edit reaches the main window's companies (its code in the status bar) without running
// again the forms that list the current company's rows: none of them shows the company's columns.
TEST_F(AziendeTest, AnEditedCompanyShowsInTheMainWindowAndTheCompanysFormsKeepTheirRows)
{
    QPointer<TfrmRepartiAzienda> reparti;
    ASSERT_TRUE(apri(reparti));
    QPointer<TfrmAziende> form;
    ASSERT_TRUE(apri(form));
    ASSERT_EQ(master->pnlAziendaBar->text(), "ACME");
    QSignalSpy rilette(reparti->Query, &AbstractDataset::recordsReset);

    form->Query->edit();
    form->Query->fieldByName("SIGLAUTENTE")->setValue("acme2");
    form->Query->post();
    QCoreApplication::processEvents();

    EXPECT_EQ(master->pnlAziendaBar->text(), "ACME2");
    EXPECT_EQ(master->Aziende->fieldByName("SIGLA")->asString(), "A1");
    EXPECT_EQ(form->Query->fieldByName("SIGLAUTENTE")->asString(), "ACME2");
    EXPECT_EQ(rilette.count(), 0) << "the departments form was run again";
    EXPECT_EQ(reparti->Query->fieldByName("C_REPARTO")->asInteger(), 40);
}

TEST_F(AziendeTest, MailWebAndFolderOpenOnlyAsSafeAddresses)
{
    QPointer<TfrmAziende> form;
    ASSERT_TRUE(apri(form));
    QTemporaryDir cartella;
    struct Caso {
        QToolButton* TfrmAziende::*pulsante;
        const char* campo;
        QString valore;
        QString aperto; // empty: nothing opened
    };
    const Caso casi[] = {
        {&TfrmAziende::btnSitoWeb, "SITOWEB", "www.acme.it", "http://www.acme.it"},
        {&TfrmAziende::btnSitoWeb, "SITOWEB", "https://acme.it/contatti", "https://acme.it/contatti"},
        {&TfrmAziende::btnSitoWeb, "SITOWEB", "ftp://acme.it", ""},
        {&TfrmAziende::btnSitoWeb, "SITOWEB", "", ""},
        {&TfrmAziende::btnEmail, "EMAIL", "info@acme.it", "mailto:info@acme.it"},
        {&TfrmAziende::btnEmail, "EMAIL", "info@acme.it?bcc=altri@x.it", "mailto:info@acme.it%3Fbcc%3Daltri@x.it"},
        {&TfrmAziende::btnApriPercorso, "PERCORSODOCUMENTI", cartella.path(), QUrl::fromLocalFile(cartella.path()).toString()},
        {&TfrmAziende::btnApriPercorso, "PERCORSODOCUMENTI", cartella.filePath("manca"), ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.valore.toStdString());
        const qsizetype prima = ui.openedUrls().size();
        form->Query->edit();
        form->Query->fieldByName(QString::fromLatin1(c.campo))->setValue(c.valore);
        (form->*c.pulsante)->click();
        form->Query->cancel();
        if (c.aperto.isEmpty()) {
            EXPECT_EQ(ui.openedUrls().size(), prima);
        } else {
            ASSERT_EQ(ui.openedUrls().size(), prima + 1);
            EXPECT_EQ(ui.openedUrls().last().toString(QUrl::FullyEncoded), c.aperto);
        }
    }
}

TEST_F(AziendeTest, PagesWaitForPendingChangesAndTheJumpsServeOnlyTheCurrentCompany)
{
    archive->run(QStringLiteral("INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES ('A1', 41)"));
    QPointer<TfrmRepartiAzienda> reparti;
    ASSERT_TRUE(apri(reparti));
    QPointer<TfrmAziende> form;
    ASSERT_TRUE(apri(form));
    form->PageC->setCurrentIndex(1);

    form->Query->edit();
    clicPagina(form->PageC, 2);
    EXPECT_EQ(form->PageC->currentIndex(), 1);
    form->Query->cancel();
    clicPagina(form->PageC, 4);
    ASSERT_EQ(form->PageC->currentIndex(), 4);
    EXPECT_EQ(form->DataSourceAttivo(), form->DsDettReparti);

    form->AziendeReparti->enterSearch();
    clicPagina(form->PageC, 5);
    EXPECT_EQ(form->PageC->currentIndex(), 4);
    form->AziendeReparti->cancel();

    // The department shown here is the one the departments form moves to.
    EXPECT_TRUE(form->btnApriReparto->isEnabled());
    ASSERT_TRUE(form->AziendeReparti->locate("C_REPARTO", {40}));
    reparti->Query->first();
    ASSERT_EQ(reparti->Query->fieldByName("C_REPARTO")->asInteger(), 41);
    form->btnApriReparto->click();
    EXPECT_EQ(reparti->Query->fieldByName("C_REPARTO")->asInteger(), 40);

    ASSERT_TRUE(form->Query->locate("SIGLAUTENTE", {"BETA"}));
    EXPECT_FALSE(form->btnApriReparto->isEnabled());
    EXPECT_FALSE(form->btnApriLavoratore->isEnabled());
    EXPECT_FALSE(form->btnApriSopralluogo->isEnabled());
    ASSERT_TRUE(form->Query->locate("SIGLAUTENTE", {"ACME"}));
    EXPECT_TRUE(form->btnApriLavoratore->isEnabled());
}

// On a screen with the room, fixed or sizeable, the departments' and the workers' pages show
// eight rows of their lists as the form opens, without scrolling.
TEST_F(AziendeTest, TheDepartmentsAndWorkersListsShowEightRows)
{
    for (const int modalita : {3, 4}) {
        SCOPED_TRACE(modalita);
        master->setWindowState(Qt::WindowNoState);
        master->setGeometry(0, 0, 1400, 1000);
        master->show();
        ImpostaModalita(modalita);
        QPointer<TfrmAziende> form;
        ASSERT_TRUE(apri(form));
        QCoreApplication::processEvents();
        for (const auto& [pagina, griglia] : {std::pair{form->tsReparti, form->GrigliaReparti}, std::pair{form->tsLavoratori, form->GrigliaLavoratori}}) {
            form->PageC->setCurrentWidget(pagina);
            QCoreApplication::processEvents();
            // What of the list the window shows, without scrolling its page.
            QRect vista(griglia->viewport()->mapTo(form, QPoint(0, 0)), griglia->viewport()->size());
            for (const QWidget* w = griglia->viewport(); w && w != form; w = w->parentWidget())
                vista &= QRect(w->mapTo(form, QPoint(0, 0)), w->size());
            EXPECT_GE(vista.height() / griglia->verticalHeader()->defaultSectionSize(), 8) << griglia->objectName().toStdString();
        }
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A model of Stampa → Modelli whose template is neither in the user's nor in the program's folder
// fails saying which file is missing, where the program looked for the shipped one.
TEST_F(AziendeTest, AModelWhoseTemplateIsMissingSaysWhichFile)
{
    QPointer<TfrmAziende> form;
    ASSERT_TRUE(apri(form));
    auto* voce = form->findChild<QAction*>(QStringLiteral("mnuStampaNominaMC"));
    ASSERT_TRUE(voce);
    ASSERT_FALSE(QFileInfo::exists(programma.filePath(QStringLiteral("ModelliBase/NominaMC.rtf"))));
    ui.answerFile(programma.filePath(QStringLiteral("Documenti/NominaMC.rtf")));
    voce->trigger();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("ERRORE durante la creazione del documento.\r\nIl file del modello \"%1\" non esiste.")
                                                 .arg(programma.filePath(QStringLiteral("ModelliBase/NominaMC.rtf")))});
}

/*
 * Tests the health reports form, which summarises the visits linked to a report by kind of visit
 * and by department. They cover when each page reads its figures, the form's layout in a fixed
 * window, the defaults of a new report and the "Aggiorna contatori" button. They also check how
 * the figures follow visits changed in the visits form, by a save of the report or by F7. SetUp
 * adds the departments, workers, visits and their lists described below to the fixture's data. The
 * helpers open the form on a report, click a tab, pick kind and department, and read each summary
 * as rows joined by "|". Those rows are compared with the figures worked out by hand in kCasi.
 */
#include "ArchiviAziendaliFixture.h"
#include "FunzioniArchivi.h"
#include "RelazioniSanitarie.h"
#include "Visite.h"

#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DatasetCommands.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// On top of the small practice ACME has two departments, MAGAZZINO (41) beside OFFICINA (40), and
// ten workers: 50 and 52-55 in OFFICINA, 51 and 56-59 in MAGAZZINO. Report 7 of 2025 counts
// (visit, worker, type P preventive / E periodic, judgement, audiometry, spirometry):
//   61 w50 P I 00 NO  AUDIOMETRIA negative        64 w56 E I 00 DO  SPIROMETRIA negative
//   62 w52 E L 01 DR  NO CARICHI, AUDIOMETRIA pos. 65 w57 P T 02 --  NO CARICHI, alcohol positive
//   63 w53 E P 03 NO  CUFFIE, medical report       66 w58 E I -- NO
// Visit 67 (w59, E, NO CARICHI, alcohol) is linked but not counted; visit 68 (w54, E, NO CARICHI,
// notification) belongs to report 8.
class RelazioniSanitarieTest : public ArchiviAziendaliFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first. When it skipped the test or failed fatally, nothing is
        // inserted into an archive that may not be there.
        ArchiviAziendaliFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QStringList sql{
            "INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES ('A1', 41)",
            "UPDATE AZIENDE_LAVORATORI SET C_REPARTO = 41 WHERE SIGLAAZIENDA = 'A1' AND CODICE = 51",
            "INSERT INTO VISITE_LIMITAZIONI (CODICE, DESCRIZIONE) VALUES (80, 'NO CARICHI')",
            "INSERT INTO VISITE_PRESCRIZIONI (CODICE, DESCRIZIONE) VALUES (81, 'CUFFIE')",
            "INSERT INTO AZIENDE_RELAZIONI (SIGLAAZIENDA, ANNO, CODICE, DATAVISITE_DAL, DATAVISITE_AL) "
            "VALUES ('A1', 2025, 7, DATE '2025-01-01', DATE '2025-12-31')",
            "INSERT INTO AZIENDE_RELAZIONI (SIGLAAZIENDA, ANNO, CODICE, DATAVISITE_DAL, DATAVISITE_AL) "
            "VALUES ('A1', 2025, 8, DATE '2025-01-01', DATE '2025-12-31')",
        };
        // Workers 52 to 55 go to department 40 and 56 to 59 to department 41, because of the w <
        // 56 test.
        for (int w = 52; w <= 59; ++w)
            sql << QStringLiteral("INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, C_REPARTO) "
                                  "VALUES ('A1', %1, 'LAVORATORE', '%1', %2)")
                       .arg(w)
                       .arg(w < 56 ? 40 : 41);
        // audio and spiro are SQL literals pasted as they stand, quoted or NULL. altro adds
        // further assignments that start with a comma.
        struct Visita {
            int codice, lavoratore;
            const char *tipo, *idoneita, *audio, *spiro, *altro;
        };
        const Visita visite[] = {
            {61, 50, "P", "I", "'00'", "'NO'", ""},
            {62, 52, "E", "L", "'01'", "'DR'", ""},
            {63, 53, "E", "P", "'03'", "'NO'", ", FLAG_REFERTO = 'S'"},
            {64, 56, "E", "I", "'00'", "'DO'", ""},
            {65, 57, "P", "T", "'02'", "NULL", ", FLAG_ALCOOL = 'S', FLAG_ESITO_ALCOOL = 'P'"},
            {66, 58, "E", "I", "NULL", "'NO'", ""},
            {67, 59, "E", "I", "'00'", "'NO'", ", FLAG_CONTEGGIA_RELAZIONE = 'N', FLAG_ALCOOL = 'S'"},
            {68, 54, "E", "L", "'01'", "'NO'", ", C_RELAZIONE = 8, FLAG_DENUNCIA = 'S'"},
        };
        // Every visit is first inserted on 2025-06-01 linked to report 7 of 2025, then updated
        // with its flags. Visit 68's extra assignment sets C_RELAZIONE = 8 in that update, which
        // moves it to report 8.
        for (const Visita& v : visite)
            sql << QStringLiteral("INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, "
                                  "ANNORELAZIONE, C_RELAZIONE) VALUES ('A1', %1, %2, DATE '2025-06-01', 2025, 7)")
                       .arg(v.codice)
                       .arg(v.lavoratore)
                << QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET FLAG_PREVENTIVA = '%2', FLAG_IDONEITA = '%3', "
                                  "CLASSE_AUDIOMETRIA = %4, CLASSE_SPIROMETRIA = %5%6 WHERE SIGLAAZIENDA = 'A1' AND CODICE = %1")
                       .arg(v.codice)
                       .arg(QLatin1String(v.tipo), QLatin1String(v.idoneita), QLatin1String(v.audio),
                            QLatin1String(v.spiro), QLatin1String(v.altro));
        // Builds an insert into one of a visit's lists, leaving ESITO out when esito is null. The
        // first arg call fills %1 to %3 and each later one the lowest placeholder left. So
        // lista("AZIENDE_LAVOR_VISITE_ESAMI", "C_ESAME", 50, 61, 20, "N") gives "...
        // (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME, ESITO) VALUES ('A1', 50, 61, 20, 'N')".
        const auto lista = [&](const char* tabella, const char* colonna, int lavoratore, int visita, int codice,
                               const char* esito) {
            sql << QStringLiteral("INSERT INTO %1 (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, %2%3) VALUES ('A1', %4, %5, %6%7)")
                       .arg(QLatin1String(tabella), QLatin1String(colonna), esito ? QStringLiteral(", ESITO") : QString())
                       .arg(lavoratore)
                       .arg(visita)
                       .arg(codice)
                       .arg(esito ? QStringLiteral(", '%1'").arg(QLatin1String(esito)) : QString());
        };
        // Limitation 80, NO CARICHI, goes on visits 62, 65, 67 and 68, as the table above lists.
        for (const auto& [lavoratore, visita] : {std::pair{52, 62}, std::pair{57, 65}, std::pair{59, 67}, std::pair{54, 68}})
            lista("AZIENDE_LAV_VISITE_LIMITAZIONI", "C_LIMITAZIONE", lavoratore, visita, 80, nullptr);
        lista("AZIENDE_LAV_VISITE_PRESCRIZIONI", "C_PRESCRIZIONE", 53, 63, 81, nullptr);
        // Exam results as the table above lists them: code 20 on visit 61 negative and on 62
        // positive, code 21 on visit 64 negative.
        lista("AZIENDE_LAVOR_VISITE_ESAMI", "C_ESAME", 50, 61, 20, "N");
        lista("AZIENDE_LAVOR_VISITE_ESAMI", "C_ESAME", 52, 62, 20, "P");
        lista("AZIENDE_LAVOR_VISITE_ESAMI", "C_ESAME", 56, 64, 21, "N");
        // All the statements collected above run in one call.
        archive->run(sql);
    }

    // The form on the report, every page once looked at: the figures are read with their pages.
    TfrmRelazioniSanitarie* apriRelazione(int codice)
    {
        // If the report cannot be located, a failure is recorded but the form is still returned.
        // PreparaPagine then reads the figures of every page, so the summaries can be compared
        // right away.
        TfrmRelazioniSanitarie* form = apri(relazioni);
        if (form && !form->Query->locate(QStringLiteral("CODICE"), {codice}))
            ADD_FAILURE() << "report " << codice << " missing";
        if (form)
            form->PreparaPagine();
        return form;
    }
    bool scheda(QTabWidget* pagine, const char* nome)
    {
        // When no page has the name, pagina is null and the function returns false whatever the
        // click did.
        QWidget* pagina = pagine->findChild<QWidget*>(QString::fromLatin1(nome));
        QTabBar* schede = pagine->tabBar();
        // The tab is clicked with the mouse at the centre of its rectangle, so the form reacts as
        // to a user's change of page.
        QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(pagine->indexOf(pagina)).center());
        QCoreApplication::processEvents();
        return pagina && pagine->currentWidget() == pagina;
    }
    void scegli(const char* tipo, int reparto)
    {
        // Locating the kind and the department moves the two datasets the summaries follow. An
        // ASSERT here ends only this helper.
        ASSERT_TRUE(relazioni->TipiVisite->locate(QStringLiteral("TIPO"), {QString::fromLatin1(tipo)}));
        ASSERT_TRUE(relazioni->AziendeReparti->locate(QStringLiteral("C_REPARTO"), {reparto}));
    }
    // The rows of a summary, each as its values joined by "|".
    static QStringList figure(Dataset* riepilogo)
    {
        QStringList r;
        // Walks every row from first to eof, so the summary is left past its last row. Values are
        // trimmed before being joined.
        for (riepilogo->first(); !riepilogo->eof(); riepilogo->next()) {
            QStringList valori;
            for (int i = 0; i < riepilogo->fieldCount(); ++i)
                valori << riepilogo->field(i)->asString().trimmed();
            r << valori.join(QLatin1Char('|'));
        }
        return r;
    }
    // Every summary's rows, by the summary's name.
    QMap<QString, QStringList> tutte()
    {
        QMap<QString, QStringList> r;
        // One entry per dataset that Riepiloghi returns, keyed by its object name, as the tests
        // read them, e.g. "RiepilogoEsiti".
        for (Dataset* q : relazioni->Riepiloghi())
            r.insert(q->objectName(), figure(q));
        return r;
    }

    QPointer<TfrmRelazioniSanitarie> relazioni;
};

// Report 7's counters, expected to be the same whatever kind and department are chosen.
const QStringList kContatori{"0|0|1|0|1|1"};

// The rows expected from each summary for one kind of visit and one department.
struct CasoRiepilogo {
    const char* tipo;
    int reparto;
    QStringList tipi, esiti, limitazioni, prescrizioni, esami, audio, spiro;
};

// Computed by hand from the seed: only the counted visits of report 7 of the kind and department.
const CasoRiepilogo kCasi[] = {
    {"PERIODICHE", 40, {"Visite periodiche|4"}, {"Idonei con limitazioni|1", "Idonei con prescrizioni|1"},
     {"NO CARICHI|1"}, {"CUFFIE|1"}, {"AUDIOMETRIA|1|1|0|0|0|0"}, {"2|0|1|0|1|0|0|0|0"}, {"2|1|1|0|0|0"}},
    {"PERIODICHE", 41, {"Visite periodiche|4"}, {"Idonei|2"}, {}, {}, {"SPIROMETRIA|1|0|1|0|0|0"},
     {"1|1|0|0|0|0|0|0|0"}, {"2|1|0|1|0|0"}},
    {"PREVENTIVE", 41, {"Visite preventive|2"}, {"Non idonei temporaneamente|1"}, {"NO CARICHI|1"}, {}, {},
     {"1|0|0|1|0|0|0|0|0"}, {"0|0|0|0|0|0"}},
    {"PREVENTIVE", 40, {"Visite preventive|2"}, {"Idonei|1"}, {}, {}, {"AUDIOMETRIA|1|0|1|0|0|0"},
     {"1|1|0|0|0|0|0|0|0"}, {"1|1|0|0|0|0"}},
};

} // namespace

// Each summary follows the kind of visit and the department chosen: a change of department leaves
// the totals by kind and the counters alone.
TEST_F(RelazioniSanitarieTest, TheSummariesCountTheReportsVisitsOfTheKindAndDepartmentChosen)
{
    ASSERT_TRUE(apriRelazione(7));
    QMap<QString, QStringList> prima;
    for (const CasoRiepilogo& c : kCasi) {
        // The trace names the case, e.g. "PERIODICHE 40", so a failure shows which choice produced
        // it.
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.tipo)).arg(c.reparto).toStdString());
        scegli(c.tipo, c.reparto);
        const QMap<QString, QStringList> ora = tutte();
        EXPECT_EQ(ora["RiepilogoTipiVisite"], c.tipi);
        EXPECT_EQ(ora["RiepilogoEsiti"], c.esiti);
        EXPECT_EQ(ora["RiepilogoLimitazioni"], c.limitazioni);
        EXPECT_EQ(ora["RiepilogoPrescrizioni"], c.prescrizioni);
        EXPECT_EQ(ora["RiepilogoEsami"], c.esami);
        EXPECT_EQ(ora["RiepilogoAudio"], c.audio);
        EXPECT_EQ(ora["RiepilogoSpiro"], c.spiro);
        EXPECT_EQ(ora["RiepilogoSostanze"], QStringList{});
        EXPECT_EQ(ora["RiepilogoEsamiSp"], QStringList{});
        EXPECT_EQ(ora["RiepilogoCont"], kContatori);
        prima = ora;
    }
    // Another report shows its own figures; a report being inserted shows none.
    ASSERT_TRUE(relazioni->Query->locate(QStringLiteral("CODICE"), {8}));
    // Report 8 has only visit 68, worker 54 of department 40, periodic with NO CARICHI, so it
    // shows that one limitation.
    scegli("PERIODICHE", 40);
    EXPECT_EQ(figure(relazioni->RiepilogoLimitazioni), QStringList{"NO CARICHI|1"});
    EXPECT_EQ(figure(relazioni->RiepilogoCont), QStringList{"0|0|0|1|0|0"});
    // A report being inserted has no linked visits yet, so its summary has no rows.
    relazioni->Query->insert();
    EXPECT_EQ(figure(relazioni->RiepilogoTipiVisite), QStringList{});
    relazioni->Query->cancel();
}

// The figures run over the company's visits: the form opens on its list without them, and a page
// reads its own when first shown, for the report, kind and department chosen meanwhile.
TEST_F(RelazioniSanitarieTest, EachPageReadsItsFiguresWhenFirstShown)
{
    // Opened with apri rather than apriRelazione, so PreparaPagine has not run: every summary and
    // the visits list must still be closed.
    ASSERT_TRUE(apri(relazioni));
    for (Dataset* q : relazioni->Riepiloghi())
        EXPECT_FALSE(q->isOpen()) << q->objectName().toStdString();
    EXPECT_FALSE(relazioni->Visite->isOpen());
    ASSERT_TRUE(relazioni->Query->locate(QStringLiteral("CODICE"), {7}));
    scegli("PREVENTIVE", 41);

    // Showing this page reads only its own summaries, for report 7, preventive, department 41. The
    // totals by kind and the counters, on other pages, stay closed.
    ASSERT_TRUE(scheda(relazioni->PageC, "tsDettagliReparto"));
    EXPECT_EQ(figure(relazioni->RiepilogoEsiti), QStringList{"Non idonei temporaneamente|1"});
    EXPECT_EQ(figure(relazioni->RiepilogoSpiro), QStringList{"0|0|0|0|0|0"});
    EXPECT_FALSE(relazioni->RiepilogoTipiVisite->isOpen());
    EXPECT_FALSE(relazioni->RiepilogoCont->isOpen());

    ASSERT_TRUE(scheda(relazioni->PageC, "tsConsiderazioni"));
    EXPECT_EQ(figure(relazioni->RiepilogoCont), kContatori);
    // "Referti", one of the page's figures: visit 63's medical report.
    const FieldPanel* referti = nullptr;
    // The value is found through the buddy of the label reading "Referti", as the user sees it on
    // the page.
    for (const QLabel* etichetta : relazioni->findChild<QWidget*>(QStringLiteral("tsConsiderazioni"))->findChildren<QLabel*>())
        if (etichetta->text() == QStringLiteral("Referti"))
            referti = qobject_cast<const FieldPanel*>(etichetta->buddy());
    ASSERT_TRUE(referti);
    EXPECT_EQ(referti->text(), "1");
    EXPECT_EQ(relazioni->RiepilogoCont->fieldByName("CNT_REFERTI")->asString(), "1");
    ASSERT_TRUE(scheda(relazioni->PageC, "tsDettagliVisite"));
    EXPECT_EQ(figure(relazioni->RiepilogoTipiVisite), QStringList{"Visite preventive|2"});
    ASSERT_TRUE(scheda(relazioni->PageC, "tsVisite"));
    // Seven visits are linked to report 7: 61 to 67, including 67, which is linked but not
    // counted. Visit 68 belongs to report 8.
    EXPECT_EQ(relazioni->Visite->recordCount(), 7);
}

// At the form's size in a fixed window, the kinds of visit and their summary show every kind, one
// under the other, and every tab is in sight.
TEST_F(RelazioniSanitarieTest, TheKindsOfVisitShowWholeAndEveryTabIsInSight)
{
    // A fixed size for the main window makes the heights checked below the same on every run.
    master->setGeometry(0, 0, 1400, 1000);
    ImpostaModalita(3);
    TfrmRelazioniSanitarie* form = apriRelazione(7);
    ASSERT_TRUE(form);
    form->PageC->setCurrentWidget(form->PageC->findChild<QWidget*>(QStringLiteral("tsDettagliVisite")));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // More than three kinds are required, so the height check below tests more than a trivial
    // list.
    const int righe = form->TipiVisite->fetchedCount();
    ASSERT_GT(righe, 3);
    DbGrid* griglia = form->GrigliaTipiVisite;
    // The grid's viewport must be tall enough to hold every fetched kind at the default row
    // height, so none needs scrolling.
    EXPECT_GE(griglia->viewport()->height(), righe * griglia->verticalHeader()->defaultSectionSize())
        << griglia->viewport()->height() << " for " << righe << " kinds";
    const QTabBar* schede = form->PageC->tabBar();
    // A tab bar at least as wide as its size hint shows every tab without scroll buttons.
    EXPECT_GE(schede->width(), schede->sizeHint().width());
}

TEST_F(RelazioniSanitarieTest, ANewReportTakesTheCurrentYearAndThatYearsInspectionDate)
{
    ASSERT_TRUE(apriRelazione(7));
    const int anno = master->GetAnnoCorrente();
    // Company A1 has two inspections in the current year, on 10 February and 12 March; one in the
    // previous year and one of company B2 must be ignored. The new report is expected to take 12
    // March, the latest of A1's inspections that year.
    archive->run(QStringList{
        QStringLiteral("INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO, CODICE, DATA) VALUES ('A1', %1, 90, DATE '%1-02-10')").arg(anno),
        QStringLiteral("INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO, CODICE, DATA) VALUES ('A1', %1, 91, DATE '%1-03-12')").arg(anno),
        QStringLiteral("INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO, CODICE, DATA) VALUES ('A1', %1, 92, DATE '%1-04-01')").arg(anno - 1),
        QStringLiteral("INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO, CODICE, DATA) VALUES ('B2', %1, 93, DATE '%1-05-01')").arg(anno),
    });
    relazioni->Query->insert();
    EXPECT_EQ(relazioni->Query->fieldByName("ANNO")->asInteger(), anno);
    EXPECT_EQ(relazioni->Query->fieldByName("DATASOPRALLUOGO")->value().toDate(), QDate(anno, 3, 12));
    // The report's date and the period of its visits all start at today's date.
    for (const char* campo : {"DATA", "DATAVISITE_DAL", "DATAVISITE_AL"})
        EXPECT_EQ(relazioni->Query->fieldByName(campo)->value().toDate(), QDate::currentDate()) << campo;
    relazioni->Query->post();
    // Only the new report exists besides 7 and 8, stored with the year and the inspection date.
    EXPECT_EQ(righe(QStringLiteral("SELECT ANNO, DATASOPRALLUOGO FROM AZIENDE_RELAZIONI WHERE CODICE NOT IN (7, 8)")),
              QStringList{QStringLiteral("%1|%1-03-12").arg(anno)});

    // A year without an inspection leaves the date empty.
    archive->run(QStringLiteral("DELETE FROM AZIENDE_SOPRALLUOGHI"));
    relazioni->Query->insert();
    // With every inspection deleted, a new report's inspection date stays null.
    EXPECT_TRUE(relazioni->Query->fieldByName("DATASOPRALLUOGO")->isNull());
    relazioni->Query->cancel();
}

// "Aggiorna contatori" links the period's free visits, then the figures and the linked visits are
// read again; the button waits for a stored report.
TEST_F(RelazioniSanitarieTest, UpdatingTheCountersLinksThePeriodsVisitsAndRereadsThem)
{
    // Report 9 covers 2024-01-01 to 2024-06-30. Visit 91 falls inside the period, 92 on its last
    // day, and 93 the day after. Visit 94 falls inside but is already linked to report 8.
    archive->run(QStringList{
        "INSERT INTO AZIENDE_RELAZIONI (SIGLAAZIENDA, ANNO, CODICE, DATAVISITE_DAL, DATAVISITE_AL) "
        "VALUES ('A1', 2024, 9, DATE '2024-01-01', DATE '2024-06-30')",
        "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, FLAG_PREVENTIVA, FLAG_IDONEITA) "
        "VALUES ('A1', 91, 55, DATE '2024-02-01', 'E', 'I')",
        "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, FLAG_PREVENTIVA, FLAG_IDONEITA) "
        "VALUES ('A1', 92, 50, DATE '2024-06-30', 'E', 'S')",
        "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, FLAG_PREVENTIVA, FLAG_IDONEITA) "
        "VALUES ('A1', 93, 50, DATE '2024-07-01', 'E', 'I')",
        "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, FLAG_PREVENTIVA, FLAG_IDONEITA, "
        "ANNORELAZIONE, C_RELAZIONE) VALUES ('A1', 94, 52, DATE '2024-03-01', 'E', 'I', 2025, 8)",
    });
    ASSERT_TRUE(apriRelazione(9));
    scegli("PERIODICHE", 40);
    // A stored report in browse mode enables the button, though no visit is linked yet and the
    // total is 0.
    EXPECT_TRUE(relazioni->btnAggiorna->isEnabled());
    EXPECT_EQ(valori(relazioni->Visite, "CODICE"), QStringList{});
    EXPECT_EQ(figure(relazioni->RiepilogoTipiVisite), QStringList{"Visite periodiche|0"});

    relazioni->btnAggiorna->click();
    // Only 91 and 92 are linked: the last day counts, 93 lies outside the period, and 94 keeps
    // report 8. Workers 55 and 50 are both in department 40, so both outcomes show.
    EXPECT_EQ(valori(relazioni->Visite, "CODICE"), (QStringList{"91", "92"}));
    EXPECT_EQ(figure(relazioni->RiepilogoTipiVisite), QStringList{"Visite periodiche|2"});
    EXPECT_EQ(figure(relazioni->RiepilogoEsiti), (QStringList{"Idonei|1", "Non idonei permanentemente|1"}));
    EXPECT_EQ(righe(QStringLiteral("SELECT CODICE, C_RELAZIONE FROM AZIENDE_LAVORATORI_VISITE WHERE CODICE > 90 ORDER BY CODICE")),
              (QStringList{"91|9", "92|9", "93|", "94|8"}));

    relazioni->Query->edit();
    // While the report is being edited the button is disabled, and a cancel enables it again.
    EXPECT_FALSE(relazioni->btnAggiorna->isEnabled());
    relazioni->Query->cancel();
    EXPECT_TRUE(relazioni->btnAggiorna->isEnabled());
    archive->run(QStringLiteral("DELETE FROM AZIENDE_RELAZIONI"));
    relazioni->Query->refresh();
    // After every report is deleted and the list refreshed, there is no stored report and the
    // button is disabled.
    EXPECT_FALSE(relazioni->btnAggiorna->isEnabled());
}

// A visit changed in the visits form changes the figures of the open report; saving the report
// reads them again too.
TEST_F(RelazioniSanitarieTest, AVisitChangedElsewhereRefreshesTheOpenReport)
{
    ASSERT_TRUE(apriRelazione(7));
    scegli("PERIODICHE", 41);
    ASSERT_EQ(figure(relazioni->RiepilogoEsiti), QStringList{"Idonei|2"});
    QPointer<TfrmVisite> visite;
    ASSERT_TRUE(apri(visite));
    ASSERT_TRUE(visite->Query->locate(QStringLiteral("CODICE"), {66}));
    visite->Query->edit();
    // Visit 66, worker 58 of department 41, stops being counted. Periodic visits drop from 4 to 3
    // and fit ones in department 41 from 2 to 1, leaving 64. The list then holds two uncounted
    // visits, 66 and 67.
    visite->Query->fieldByName("FLAG_CONTEGGIA_RELAZIONE")->setValue(QStringLiteral("N"));
    visite->Query->post();
    // processEvents lets the report form handle the visits form's change before the figures are
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(figure(relazioni->RiepilogoEsiti), QStringList{"Idonei|1"});
    EXPECT_EQ(figure(relazioni->RiepilogoTipiVisite), QStringList{"Visite periodiche|3"});
    EXPECT_EQ(valori(relazioni->Visite, "FLAG_CONTEGGIA_RELAZIONE").count("N"), 2);

    // Changed in the archive, past any form, so the report only sees it when it reads again.
    // Posting the report does that: with 66 uncounted, department 41's periodic outcomes become
    // visit 64's S alone.
    archive->run(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET FLAG_IDONEITA = 'S' WHERE CODICE = 64"));
    relazioni->Query->edit();
    relazioni->Query->fieldByName("NOTEBREVI")->setValue(QStringLiteral("RIVISTA"));
    relazioni->Query->post();
    EXPECT_EQ(figure(relazioni->RiepilogoEsiti), QStringList{"Non idonei permanentemente|1"});
    // The save leaves the form on report 7.
    EXPECT_EQ(relazioni->Query->fieldByName("CODICE")->asInteger(), 7);
}

// Every figure and the report's visits follow a visit changed in the visits form: a class of the
// audiometry by department, a visit unlinked from the report gone from its visits and counters.
// F7 reads them all again after changes made elsewhere.
TEST_F(RelazioniSanitarieTest, EveryFigureAndTheVisitsFollowAChangedVisitAndF7)
{
    ASSERT_TRUE(apriRelazione(7));
    scegli("PREVENTIVE", 41);
    ASSERT_EQ(figure(relazioni->RiepilogoAudio), QStringList{"1|0|0|1|0|0|0|0|0"});
    ASSERT_EQ(figure(relazioni->RiepilogoCont), kContatori);
    QPointer<TfrmVisite> visite;
    ASSERT_TRUE(apri(visite));
    ASSERT_TRUE(visite->Query->locate(QStringLiteral("CODICE"), {65}));
    visite->Query->edit();
    // Visit 65 is preventive, worker 57 of department 41, so its audiometry class moves its count
    // to another column of the audiometry summary.
    visite->Query->fieldByName("CLASSE_AUDIOMETRIA")->setValue(QStringLiteral("07"));
    visite->Query->post();
    ASSERT_TRUE(visite->Query->locate(QStringLiteral("CODICE"), {63}));
    // OK answers the question the unlink button asks. The post then stores visit 63 without its
    // report, taking its medical report out of the counters.
    ui.answer(UiButton::Ok);
    visite->btnScollega->click();
    visite->Query->post();
    // The list is read again once a re-read of its rows finds the visit gone.
    QCoreApplication::processEvents();
    valori(relazioni->Visite, "CODICE");
    QCoreApplication::processEvents();
    EXPECT_EQ(figure(relazioni->RiepilogoAudio), QStringList{"1|0|0|0|0|0|0|0|1"});
    EXPECT_EQ(figure(relazioni->RiepilogoCont), QStringList{"0|0|0|0|1|1"}) << "no medical report left";
    EXPECT_FALSE(valori(relazioni->Visite, "CODICE").contains("63"));
    // Seven linked visits minus the unlinked 63 leave six.
    EXPECT_EQ(valori(relazioni->Visite, "CODICE").size(), 6);

    // Both changes go straight to the archive, unlinking visit 65, so the figures only change once
    // RefreshAll reads everything again.
    archive->run(QStringList{"UPDATE AZIENDE_LAVORATORI_VISITE SET CLASSE_AUDIOMETRIA = '00' WHERE CODICE = 65",
                             "UPDATE AZIENDE_LAVORATORI_VISITE SET C_RELAZIONE = NULL, ANNORELAZIONE = NULL WHERE CODICE = 65"});
    // RefreshAll is the command F7 runs. The form stays on report 7, and with 65 gone its
    // audiometry and positive alcohol check leave the figures.
    DatasetCommands::run(DatasetCommands::Command::RefreshAll, relazioni->Query);
    EXPECT_EQ(relazioni->Query->fieldByName("CODICE")->asInteger(), 7);
    EXPECT_EQ(figure(relazioni->RiepilogoAudio), QStringList{"0|0|0|0|0|0|0|0|0"});
    EXPECT_EQ(figure(relazioni->RiepilogoCont), QStringList{"0|0|0|0|0|0"}) << "nor the positive alcohol check";
    EXPECT_FALSE(valori(relazioni->Visite, "CODICE").contains("65"));
}

TEST_F(RelazioniSanitarieTest, TheSelectedVisitOpensInTheVisitsFormAndTwoTabsAreHidden)
{
    ASSERT_TRUE(apriRelazione(7));
    // The two laboratory tabs are hidden but still among the eight pages of the department tabs.
    EXPECT_FALSE(relazioni->PageCReparti->isTabVisible(relazioni->PageCReparti->indexOf(relazioni->tsEsamiLaboratorio)));
    EXPECT_FALSE(relazioni->PageCReparti->isTabVisible(relazioni->PageCReparti->indexOf(relazioni->tsEsamiSpecialistici)));
    EXPECT_EQ(relazioni->PageCReparti->count(), 8);

    relazioni->PageC->setCurrentWidget(relazioni->tsVisite);
    // With the visits page current, the form's active data source is the visits one, so the
    // open-visit command acts on its current row, 64.
    EXPECT_EQ(relazioni->DataSourceAttivo(), relazioni->DsVisite);
    ASSERT_TRUE(relazioni->Visite->locate(QStringLiteral("CODICE"), {64}));
    // No visits form is open beforehand, so the one found afterwards was opened by the command.
    ASSERT_FALSE(FormAperto<TfrmVisite>(master.get()));
    relazioni->mnuApriVisita->trigger();
    QPointer<TfrmVisite> visite = FormAperto<TfrmVisite>(master.get());
    ASSERT_TRUE(visite);
    EXPECT_EQ(visite->Query->fieldByName("CODICE")->asInteger(), 64);
}

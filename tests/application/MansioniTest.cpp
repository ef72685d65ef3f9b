/*
 * Exercises the duties form (TfrmMansioni) and the risks form (TfrmRischi) against the catalogue
 * archive that CataloghiFixture prepares, plus two duties added in SetUp. Each test opens a form
 * with apri and drives its datasets, pages and menu commands. It then checks the outcome in the
 * grid, in the datasets, or by reading rows back with righe. Dialogs raised by a command are
 * answered by the callbacks queued beforehand with ui.answerDialog, one callback per dialog. These
 * callbacks also capture what the dialog offered (spuntaTutti) or listed (risultati). The detail
 * datasets are read only when their page first shows, so tests switch pages before relying on
 * them.
 */
#include "CataloghiFixture.h"
#include "DialogInfoRisultati.h"
#include "Mansioni.h"
#include "Rischi.h"
#include "dialogSelezioneMultiplaBase.h"

#include "db/DataSource.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace {

// The catalogue's SALDATORE (30) with RUMORE and AUDIOMETRIA, also ACME's; MAGAZZINIERE (31) and
// CARRELLISTA (32) without risks.
class MansioniTest : public CataloghiFixture {
protected:
    // Runs the fixture's set-up first and returns early when it skipped the test, so the inserts
    // are never attempted in that case.
    void SetUp() override
    {
        CataloghiFixture::SetUp();
        if (IsSkipped())
            return;
        // The two extra duties carry no risks, so only duty 30 has RUMORE and AUDIOMETRIA; later
        // tests count on codes 31 and 32 existing.
        archive->run(QStringList{
            "INSERT INTO MANSIONI (CODICE, DESCRIZIONE) VALUES (31, 'MAGAZZINIERE')",
            "INSERT INTO MANSIONI (CODICE, DESCRIZIONE) VALUES (32, 'CARRELLISTA')",
        });
    }
};

} // namespace

TEST_F(MansioniTest, ANewDutyTakesItsCodeFromTheGeneratorAndKeepsTheFirstFiftyCharacters)
{
    QPointer<TfrmMansioni> form;
    ASSERT_TRUE(apri(form));
    // GEN_ID with increment 0 reads the generator without advancing it; adding one gives the code
    // the next insert should receive, e.g. a generator at 32 means the new duty gets 33.
    const int prossimo = righe(QStringLiteral("SELECT GEN_ID(GEN_MANSIONI, 0) + 1 FROM RDB$DATABASE")).value(0).toInt();
    form->Query->append();
    // Appending switches to the details page and puts the focus in the description edit, which is
    // why the typed keys below land there.
    EXPECT_EQ(form->PageC->currentWidget(), form->tsDettagli);
    EXPECT_EQ(form->window()->focusWidget(), form->eDescrizione);
    const QString testo = QStringLiteral("addetto alla manutenzione straordinaria degli impianti elett");
    // The text is 60 characters long, so cutting it to 50 on save is visible in the stored value.
    ASSERT_EQ(testo.size(), 60);
    QTest::keyClicks(form->eDescrizione, testo);
    form->Query->post();
    // Leaving out the three known codes leaves only the new row, read as code and description; the
    // description must be the first 50 characters, upper-cased.
    EXPECT_EQ(righe(QStringLiteral("SELECT CODICE, DESCRIZIONE FROM MANSIONI WHERE CODICE NOT IN (30, 31, 32)")).join(QString()).toStdString(),
              QStringLiteral("%1|%2").arg(prossimo).arg(testo.left(50).toUpper()).toStdString());
}

// A duty saved new, or renamed, stands where the list's order puts it, not where it was typed, and
// stays the current row.
TEST_F(MansioniTest, ASavedDutyTakesItsPlaceInTheList)
{
    QPointer<TfrmMansioni> form;
    ASSERT_TRUE(apri(form));
    const struct {
        const char* caso;
        bool nuova;
        const char* testo;
    } casi[] = {{"new", true, "tornitore"}, {"renamed", false, "verniciatore"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Each case starts from the grid's first row; in the renamed case that is the row being
        // changed.
        form->Query->first();
        if (c.nuova) {
            form->Query->insert();
        } else {
            form->Query->edit();
            // Selecting the old description first makes the typed text replace it instead of being
            // added to it.
            form->eDescrizione->selectAll();
        }
        QTest::keyClicks(form->eDescrizione, QLatin1String(c.testo));
        form->Query->post();
        const QString atteso = QString::fromLatin1(c.testo).toUpper();
        EXPECT_EQ(form->Query->fieldByName("DESCRIZIONE")->asString(), atteso);
        // The column is looked up through the dataset model, so the check reads the description
        // wherever the grid shows it.
        const int colonna = form->Griglia->datasetModel()->columnOf(form->Query->fieldByName("DESCRIZIONE"));
        QStringList elenco;
        for (int r = 0; r < form->Griglia->model()->rowCount(); ++r)
            elenco << form->Griglia->model()->index(r, colonna).data().toString();
        QStringList ordinato = elenco;
        ordinato.sort();
        // The grid's descriptions must equal their own sorted copy, which holds only if the saved
        // row was moved to its ordered place.
        EXPECT_EQ(elenco.join(QLatin1Char(' ')).toStdString(), ordinato.join(QLatin1Char(' ')).toStdString());
        // Exactly one occurrence shows the save neither lost the row nor left a second copy of it.
        EXPECT_EQ(elenco.count(atteso), 1);
    }
}

TEST_F(MansioniTest, PushingADutyToCompaniesListsEveryStepAndKeepsItOnlyWhenAccepted)
{
    QPointer<TfrmMansioni> form;
    ASSERT_TRUE(apri(form));
    ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {30}));
    // Lists what the company with code B2 holds: its duties, left-joined with their risks and
    // those risks' exams.
    const QString beta = QStringLiteral(
        "SELECT M.DES_MANSIONE, R.DES_RISCHIO, E.DES_ESAME, E.TIPOPERIODICITA FROM AZIENDE_MANSIONI M "
        "LEFT JOIN AZIENDE_MANSIONI_RISCHI R ON R.SIGLAAZIENDA = M.SIGLAAZIENDA AND R.C_MANSIONE = M.C_MANSIONE "
        "LEFT JOIN AZIENDE_MANSIONI_RISCHI_ESAMI E ON E.SIGLAAZIENDA = R.SIGLAAZIENDA AND E.C_MANSIONE = R.C_MANSIONE "
        "AND E.C_RISCHIO = R.C_RISCHIO WHERE M.SIGLAAZIENDA = 'B2'");
    // Every catalogue exam gets periodicity MM, so the rows copied to the company can be seen to
    // carry it.
    archive->run(QStringLiteral("UPDATE MANSIONI_RISCHI_ESAMI SET TIPOPERIODICITA = 'MM'"));
    // Run once rejected and once accepted: both runs must list the same steps, but only the
    // accepted one may leave rows behind.
    for (const int risposta : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        SCOPED_TRACE(risposta);
        QStringList offerti;
        QStringList elenco;
        ui.answerDialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Sincronizzare con le aziende...");
            offerti = spuntaTutti(d);
            // All companies are checked and then the first is unchecked, so the duty goes to one
            // company only.
            static_cast<TdlgSelezioneMultiplaBASE&>(d).CheckList->item(0)->setCheckState(Qt::Unchecked);
            return int(QDialog::Accepted);
        });
        ui.answerDialog([&](QDialog& d) {
            elenco = risultati(d);
            return risposta;
        });
        form->mnuSincronizzaMansioni->trigger();
        EXPECT_EQ(offerti, QStringList({"ACME (ACME SPA)", "BETA (BETA SRL)"}));
        EXPECT_EQ(elenco.join(QLatin1Char('\n')).toStdString(),
                  "2|BETA|Mansione aggiunta\n2|BETA - RUMORE|Rischio aggiunto\n2|BETA - RUMORE - AUDIOMETRIA|Esame aggiunto");
        // After the rejected run nothing is stored, so the accepted run starts from an empty
        // company and adds every step again.
        EXPECT_EQ(righe(beta), risposta == QDialog::Accepted ? QStringList{"SALDATORE|RUMORE|AUDIOMETRIA|MM"} : QStringList{});
    }
}

TEST_F(MansioniTest, EditingARiskRowHoldsTheActionsAndItsSaveRereadsTheExams)
{
    QPointer<TfrmMansioni> form;
    ASSERT_TRUE(apri(form));
    ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {30}));
    // The exams' pages looked at first: their rows are read.
    form->PageC->setCurrentWidget(form->tsEsami);
    form->PageC->setCurrentWidget(form->tsEsamiMansione);
    form->PageC->setCurrentWidget(form->tsRischi);
    // On the risks page the main window's navigator bar works on the form's DsDett.
    EXPECT_EQ(master->DsPnlBars(), form->DsDett);
    form->MansioniRischi->edit();
    EXPECT_FALSE(form->btnAzioni->isEnabled());
    // Another risk for the row: its exams follow it, with the new risk's text.
    form->MansioniRischi->fieldByName(QStringLiteral("C_RISCHIO"))->setValue(11);
    form->MansioniRischi->post();
    EXPECT_TRUE(form->btnAzioni->isEnabled());
    EXPECT_EQ(valori(form->MansioniRischiEsami, "DES_RISCHIO"), QStringList{"POLVERI"});
    EXPECT_EQ(valori(form->EsamiMansione, "DES_RISCHIO"), QStringList{"POLVERI"});

    form->PageC->setCurrentWidget(form->tsEsami);
    form->MansioniRischiEsami->append();
    // A new exam row is prefilled with the current duty's description and periodicity AA;
    // cancelling it leaves the data as it was.
    EXPECT_EQ(form->MansioniRischiEsami->fieldByName(QStringLiteral("DES_MANSIONE"))->asString(), "SALDATORE");
    EXPECT_EQ(form->MansioniRischiEsami->fieldByName(QStringLiteral("TIPOPERIODICITA"))->asString(), "AA");
    form->MansioniRischiEsami->cancel();
}

TEST_F(MansioniTest, PositioningShowsTheDutyBeepsForAMissingOneAndWaitsWhileBusy)
{
    QPointer<TfrmMansioni> form;
    ASSERT_TRUE(apri(form));
    // Positioning on an existing duty makes it current and brings the details page forward.
    PosizionaMansione(form, 32);
    EXPECT_EQ(form->PageC->currentWidget(), form->tsDettagli);
    EXPECT_EQ(form->eDescrizione->text(), "CARRELLISTA");
    // Code 99 does not exist: the only effect is one beep, and the current duty stays 32.
    PosizionaMansione(form, 99);
    EXPECT_EQ(ui.beeps(), 1);
    // With the query in edit, positioning is refused with a message and the shown duty does not
    // change; cancelling ends the edit.
    form->Query->edit();
    PosizionaMansione(form, 30);
    EXPECT_EQ(ui.messages().constLast().text, "La schermata è occupata da un'operazione sulle registrazioni.");
    EXPECT_EQ(form->eDescrizione->text(), "CARRELLISTA");
    form->Query->cancel();
}

TEST_F(MansioniTest, ARiskAddedToThreeDutiesIsInAllThree)
{
    QPointer<TfrmRischi> form;
    ASSERT_TRUE(apri(form));
    ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {11}));
    QStringList offerti;
    QStringList elenco;
    ui.answerDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Aggiungere rischio alle mansioni...");
        // Every offered duty is checked; they are offered in alphabetical order.
        offerti = spuntaTutti(d);
        return int(QDialog::Accepted);
    });
    ui.answerDialog([&](QDialog& d) {
        elenco = risultati(d);
        return int(QDialog::Accepted);
    });
    form->mnuAggiungiMansioni->trigger();
    EXPECT_EQ(offerti, QStringList({"CARRELLISTA", "MAGAZZINIERE", "SALDATORE"}));
    EXPECT_EQ(elenco, QStringList({"2|CARRELLISTA|OK", "2|MAGAZZINIERE|OK", "2|SALDATORE|OK"}));
    // Risk 11 is read back for all three duties, including the two that had no risks before.
    EXPECT_EQ(righe(QStringLiteral("SELECT C_MANSIONE FROM MANSIONI_RISCHI WHERE C_RISCHIO = 11 ORDER BY 1")),
              QStringList({"30", "31", "32"}));
}

// The duty's risks and exams are read when their page first shows, for the duty chosen meanwhile;
// the form opens without them.
TEST_F(MansioniTest, TheRisksAndExamsAreReadWhenTheirPageFirstShows)
{
    QPointer<TfrmMansioni> form;
    ASSERT_TRUE(apri(form));
    // At opening none of the three detail datasets is open.
    for (Dataset* q : {form->MansioniRischi, form->MansioniRischiEsami, form->EsamiMansione})
        EXPECT_FALSE(q->isOpen()) << q->objectName().toStdString();
    ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {30}));

    // The risks page reads only its own dataset; each exam dataset stays closed until its own page
    // shows.
    form->PageC->setCurrentWidget(form->tsRischi);
    EXPECT_EQ(valori(form->MansioniRischi, "DES_RISCHIO"), QStringList{"RUMORE"});
    EXPECT_FALSE(form->MansioniRischiEsami->isOpen());
    EXPECT_FALSE(form->EsamiMansione->isOpen());
    form->PageC->setCurrentWidget(form->tsEsami);
    EXPECT_EQ(valori(form->MansioniRischiEsami, "DES_ESAME"), QStringList{"AUDIOMETRIA"});
    form->PageC->setCurrentWidget(form->tsEsamiMansione);
    EXPECT_EQ(valori(form->EsamiMansione, "DES_ESAME"), QStringList{"AUDIOMETRIA"});
}

/*
 * Tests the worker and company selection dialogs by driving them through the fixture's scripted
 * answers. Each test first queues a callback with ui.answerDialog. That callback inspects, ticks
 * or clicks the dialog's controls and returns the dialog result. The test then calls Seleziona or
 * SelezionaVisite with a parameter list and checks how that list was rewritten: on acceptance it
 * holds the chosen keys, on cancel it is emptied, and when there is nothing to choose it is left
 * as it was. SetUp seeds two companies, two workers of the first company and two visits before the
 * program starts.
 */
#include "DialogSelezioneAziende.h"
#include "DialogSelezioneLavoratori.h"
#include "Impaginazione.h"
#include "Master.h"
#include "../framework/MasterFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

// Companies ACME (SIGLA A1) and BETA (B2, no workers); ACME's workers ROSSI MARIO (50, visits 60
// on 01/03/2026 and 61 on 02/05/2026) and BIANCHI ANNA (51, no visit).
class DialogSelezioneTest : public MasterFixture<TfrmMaster> {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        // When the base SetUp skips the test, the archive is left untouched and the program is
        // never started.
        if (IsSkipped())
            return;
        // The codes written here are the ones the tests expect back: worker 50 with visit 61
        // answers "50_61", and with visit 60 it answers "50_60".
        archive->run(QStringList{
            "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('A1', 'ACME', 'ACME SPA')",
            "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('B2', 'BETA', 'BETA (ITALIA) SRL')",
            "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('A1', 50, 'ROSSI', 'MARIO')",
            "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('A1', 51, 'BIANCHI', 'ANNA')",
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA) "
            "VALUES ('A1', 60, 50, DATE '2026-03-01')",
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA) "
            "VALUES ('A1', 61, 50, DATE '2026-05-02')",
        });
        scriviOpzioni();
        avvia();
    }

    // The items as "text" with "[x]" when ticked and "-" when disabled.
    static QStringList voci(const TdlgSelezioneMultiplaBASE& d)
    {
        QStringList v;
        for (int i = 0; i < d.CheckList->count(); ++i) {
            const QListWidgetItem* e = d.CheckList->item(i);
            // For example, a ticked enabled row reads "ROSSI MARIO [x]", and a disabled unticked
            // row reads "BIANCHI ANNA (NESSUNA VISITA) -".
            v << e->text() + (e->checkState() == Qt::Checked ? QStringLiteral(" [x]") : QString())
                    + ((e->flags() & Qt::ItemIsEnabled) ? QString() : QStringLiteral(" -"));
        }
        return v;
    }
    // Sets the check state on the list item directly, with no range check, so riga must be a row
    // the dialog actually shows, counted in its display order.
    static void spunta(TdlgSelezioneMultiplaBASE& d, int riga) { d.CheckList->item(riga)->setCheckState(Qt::Checked); }
};

} // namespace

TEST_F(DialogSelezioneTest, TheWorkersOfTheCompanyAnswerTheirCodes)
{
    TdlgSelezioneLavoratori dialogo;
    EXPECT_EQ(dialogo.windowTitle(), "Sincronizzare con i lavoratori...");
    QStringList mostrate;
    ui.answerDialog([&](QDialog& d) {
        // The cast holds because the only dialog shown while this answer is queued is the one
        // under test.
        auto& s = static_cast<TdlgSelezioneLavoratori&>(d);
        mostrate = voci(s);
        // The button that lists every visit belongs only to the visits selection, so the plain
        // worker selection keeps it hidden.
        EXPECT_FALSE(s.btnSelezionaTutteVisite->isVisibleTo(&s));
        spunta(s, 1);
        return int(QDialog::Accepted);
    });
    // The SIGLAAZIENDA line picks the company. On acceptance the whole list is replaced by the
    // ticked codes, so row 1, ROSSI MARIO, answers 50.
    QStringList parametri{"SIGLAAZIENDA=A1"};
    EXPECT_TRUE(dialogo.Seleziona(parametri));
    EXPECT_EQ(mostrate, QStringList({"BIANCHI ANNA", "ROSSI MARIO"}));
    EXPECT_EQ(parametri, QStringList{"50"});

    // Cancel: false, the lines emptied.
    ui.answerDialog(QDialog::Rejected);
    // The list is refilled because the previous call already replaced its company line with "50".
    parametri = QStringList{"SIGLAAZIENDA=A1"};
    EXPECT_FALSE(dialogo.Seleziona(parametri));
    EXPECT_TRUE(parametri.isEmpty());

    // No workers: no dialog, false, the lines untouched.
    parametri = QStringList{"SIGLAAZIENDA=B2"};
    // B2 has no workers, so Seleziona returns before showing anything.
    EXPECT_FALSE(dialogo.Seleziona(parametri));
    EXPECT_EQ(parametri, QStringList{"SIGLAAZIENDA=B2"});
    // Only the accepted and the rejected dialog were requested, which proves the third call showed
    // no dialog.
    EXPECT_EQ(ui.requests().size(), 2);
}

TEST_F(DialogSelezioneTest, TheLastVisitOfEachWorkerAndWorkersWithoutVisitsCannotBeTicked)
{
    TdlgSelezioneLavoratori dialogo;
    QStringList mostrate;
    int altezza = 0;
    ui.answerDialog([&](QDialog& d) {
        auto& s = static_cast<TdlgSelezioneLavoratori&>(d);
        altezza = s.Panel2->height();
        EXPECT_TRUE(s.btnSelezionaTutteVisite->isVisibleTo(&s));
        // SelezionaTutto followed by btnProcedi ticks every row that can be ticked. The disabled
        // BIANCHI ANNA row stays unticked, as the expected "-" without "[x]" shows.
        s.cboAzioni->setCurrentIndex(TdlgSelezioneMultiplaBASE::SelezionaTutto);
        s.btnProcedi->click();
        mostrate = voci(s);
        return int(QDialog::Accepted);
    });
    QStringList parametri{"SIGLAAZIENDA=A1"};
    EXPECT_TRUE(dialogo.SelezionaVisite(1, parametri));
    // Each worker shows only their latest visit: ROSSI MARIO's visits of 01/03 and 02/05/2026 give
    // a single row for 02/05, and a worker with no visit gets a marker row that cannot be ticked.
    EXPECT_EQ(mostrate, QStringList({"BIANCHI ANNA (NESSUNA VISITA) -", "ROSSI MARIO (02/05/2026) [x]"}));
    // The panel is 41 high with the period row still hidden; once "Tutte le visite" reveals that
    // row the next test measures 81.
    EXPECT_EQ(altezza, 41);
    // A visit is answered as worker code, underscore, visit code, here 50 and 61.
    EXPECT_EQ(parametri, QStringList{"50_61"});
}

TEST_F(DialogSelezioneTest, CercaListsEveryVisitOfThePeriod)
{
    TdlgSelezioneLavoratori dialogo;
    QStringList trovate, vuote;
    int altezza = 0;
    ui.answerDialog([&](QDialog& d) {
        auto& s = static_cast<TdlgSelezioneLavoratori&>(d);
        // Not while "Tutte le visite" is up.
        s.btnTrovaTutteVisite->click();
        // Searching before the period row is up leaves the two latest-visit rows in place.
        EXPECT_EQ(s.CheckList->count(), 2);
        // This shows the period row, so the following searches use dtpDal and dtpAl.
        s.btnSelezionaTutteVisite->click();
        altezza = s.Panel2->height();
        // No visit falls between 01/06 and 31/12/2026, so the search below empties the list.
        s.dtpDal->setDate(QDate(2026, 6, 1));
        s.dtpAl->setDate(QDate(2026, 12, 31));
        s.btnTrovaTutteVisite->click();
        vuote = voci(s);
        // Widening the start to 01/01/2026 takes in both of ROSSI MARIO's visits, listed by date.
        // Row 0 is therefore visit 60, which gives "50_60".
        s.dtpDal->setDate(QDate(2026, 1, 1));
        s.btnTrovaTutteVisite->click();
        spunta(s, 0);
        trovate = voci(s);
        return int(QDialog::Accepted);
    });
    QStringList parametri{"SIGLAAZIENDA=A1"};
    EXPECT_TRUE(dialogo.SelezionaVisite(1, parametri));
    EXPECT_EQ(altezza, 81);
    EXPECT_TRUE(vuote.isEmpty());
    EXPECT_EQ(trovate, QStringList({"ROSSI MARIO (01/03/2026) [x]", "ROSSI MARIO (02/05/2026)"}));
    EXPECT_EQ(parametri, QStringList{"50_60"});
}

// Shown for the visits, its row of buttons whole, and its period row too once "Tutte le visite"
// shows it.
TEST_F(DialogSelezioneTest, TheVisitsSelectionShowsItsButtonsWhole)
{
    TdlgSelezioneLavoratori dialogo;
    QStringList difetti;
    ui.answerDialog([&](QDialog& d) {
        auto& s = static_cast<TdlgSelezioneLavoratori&>(d);
        // The dialog is shown and events are processed so that its layout has real sizes before
        // ControlliSchiacciati inspects it. The check is repeated after the period row appears.
        s.show();
        QCoreApplication::processEvents();
        difetti << ControlliSchiacciati(s);
        s.btnSelezionaTutteVisite->click();
        QCoreApplication::processEvents();
        difetti << ControlliSchiacciati(s);
        return int(QDialog::Rejected);
    });
    QStringList parametri{"SIGLAAZIENDA=A1"};
    // The result is ignored here, because the answer rejects the dialog and only the layout
    // defects are checked.
    dialogo.SelezionaVisite(1, parametri);
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DialogSelezioneTest, TheCompaniesAnswerTheirKeyNotTheirUserCode)
{
    TdlgSelezioneAziende dialogo;
    EXPECT_EQ(dialogo.windowTitle(), "Sincronizzare con le aziende...");
    QStringList mostrate;
    ui.answerDialog([&](QDialog& d) {
        auto& s = static_cast<TdlgSelezioneAziende&>(d);
        // Each company row reads user code followed by the company name in brackets, and the rows
        // are sorted by that text.
        mostrate = voci(s);
        spunta(s, 1);
        return int(QDialog::Accepted);
    });
    // An empty list is enough for companies, since no company line is needed.
    QStringList parametri;
    EXPECT_TRUE(dialogo.Seleziona(parametri));
    EXPECT_EQ(mostrate, QStringList({"ACME (ACME SPA)", "BETA (BETA (ITALIA) SRL)"}));
    // Ticking row 1 (BETA) answers its SIGLA "B2" rather than the "BETA" shown on screen.
    EXPECT_EQ(parametri, QStringList{"B2"});
}

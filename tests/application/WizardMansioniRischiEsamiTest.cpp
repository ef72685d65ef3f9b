/*
 * Drives the quick risks and exams window opened from the main window's menu, on the catalogues
 * fixture's data. The first test opens the company duties form on duty 30 and then the window. It
 * checks the window's mode, actions menu and grid, edits a frequency through the grid's model, and
 * checks that the table and the open duties form both hold the new value. The other tests queue
 * scripted dialog answers with ui.answerDialog before triggering a menu action, one answer per
 * dialog in the order the action is expected to open them.
 */
#include "CataloghiFixture.h"
#include "MansioniAzienda.h"
#include "DialogInfoRisultati.h"
#include "FunzioniArchivi.h"
#include "dialogSelezioneMultiplaBase.h"
#include "WizardMansioniRischiEsami.h"

#include "db/DataSource.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

namespace {

using WizardMansioniRischiEsamiTest = CataloghiFixture;

} // namespace

TEST_F(WizardMansioniRischiEsamiTest, TheMenuOpensTheDutiesModeAndAnEditedFrequencyReachesTheCompanyDutiesForm)
{
    QPointer<TfrmMansioniAzienda> mansioni;
    ASSERT_TRUE(apri(mansioni));
    // Duty 30 is made current so the form's exams detail shows its rows; "1" is the frequency
    // before the window edits it.
    ASSERT_TRUE(mansioni->Query->locate(QStringLiteral("C_MANSIONE"), {30}));
    mansioni->PageC->setCurrentWidget(mansioni->tsEsami);
    EXPECT_EQ(valori(mansioni->AziendeMansioniRischiEsami, "FREQUENZAPERIODICITA"), QStringList{"1"});

    ASSERT_TRUE(master->TrovaVoceMenu(QStringLiteral("Modifica Rapida Rischi / Esami")));
    master->TrovaVoceMenu(QStringLiteral("Modifica Rapida Rischi / Esami"))->trigger();
    // Lets the triggered action open its window before FormAperto looks for it among the main
    // window's forms.
    QCoreApplication::processEvents();
    auto* wizard = FormAperto<TfrmWizardMansioniRischiEsami>(master.get());
    ASSERT_TRUE(wizard);
    EXPECT_EQ(wizard->Modalita(), "A");
    EXPECT_EQ(wizard->btnAzioni->menu(), wizard->pupAzioniAzienda);
    EXPECT_EQ(wizard->Ds->dataset(), wizard->QueryNoLav);
    EXPECT_EQ(valori(wizard->QueryNoLav, "DES_ESAME"), QStringList{"AUDIOMETRIA"});
    EXPECT_EQ(wizard->stNumRighe->text(), "1") << "the duties' exams are counted, not the workers' two";
    // The grid's dataset refuses inserts, so the window only edits rows that already exist.
    EXPECT_THROW(wizard->QueryNoLav->insert(), DatasetError);

    // The frequency typed into the grid's cell, then the row posted.
    DatasetModel* modello = wizard->Griglia->datasetModel();
    // columnOf gives -1 when the field has no column in the grid, which the next assertion
    // catches.
    const int colonna = modello->columnOf(wizard->QueryNoLav->fieldByName(QStringLiteral("FREQUENZAPERIODICITA")));
    ASSERT_GE(colonna, 0);
    // The exam's description column is not editable in the model; the frequency column is, as the
    // setData below shows.
    EXPECT_FALSE(modello->flags(modello->index(0, modello->columnOf(wizard->QueryNoLav->fieldByName(QStringLiteral("DES_ESAME")))))
                 & Qt::ItemIsEditable);
    // Writing through the model puts the dataset in Edit state without posting; the post below is
    // what stores the value.
    ASSERT_TRUE(modello->setData(modello->index(0, colonna), 4));
    EXPECT_EQ(wizard->QueryNoLav->state(), DatasetState::Edit);
    wizard->QueryNoLav->post();
    // Lets the change reach the duties form opened above, whose detail is read again in the last
    // check.
    QCoreApplication::processEvents();
    EXPECT_EQ(righe(QStringLiteral("SELECT FREQUENZAPERIODICITA FROM AZIENDE_MANSIONI_RISCHI_ESAMI")), QStringList{"4"});
    EXPECT_EQ(valori(mansioni->AziendeMansioniRischiEsami, "FREQUENZAPERIODICITA"), QStringList{"4"});
}

TEST_F(WizardMansioniRischiEsamiTest, AddingRisksToDutiesWithTheRiskPickerCancelledShowsAnEmptyListAndStoresNothing)
{
    master->TrovaVoceMenu(QStringLiteral("Modifica Rapida Rischi / Esami"))->trigger();
    QCoreApplication::processEvents();
    auto* wizard = FormAperto<TfrmWizardMansioniRischiEsami>(master.get());
    ASSERT_TRUE(wizard);
    // Snapshot of every duty-risk pair, compared after the cancelled run to prove nothing was
    // stored.
    const QStringList prima = righe(QStringLiteral("SELECT C_MANSIONE, C_RISCHIO FROM AZIENDE_MANSIONI_RISCHI"));
    QStringList offerti;
    // First dialog, the duty picker: records each duty offered and checks them all before
    // accepting.
    ui.answerDialog([&](QDialog& d) {
        auto& s = static_cast<TdlgSelezioneMultiplaBASE&>(d);
        EXPECT_EQ(s.windowTitle(), "Selezione mansioni a cui aggiungere i rischi...");
        for (int i = 0; i < s.CheckList->count(); ++i) {
            offerti << s.CheckList->item(i)->text();
            s.CheckList->item(i)->setCheckState(Qt::Checked);
        }
        return int(QDialog::Accepted);
    });
    // Second dialog, the risk picker, is cancelled.
    ui.answerDialog(QDialog::Rejected);
    int righeRisultati = -1;
    // Third dialog, the results list: its row count is kept for the check below.
    ui.answerDialog([&](QDialog& d) {
        righeRisultati = static_cast<TdlgInfoRisultatiBASE&>(d).NumeroRisultati();
        return int(QDialog::Accepted);
    });
    wizard->mnuAggiungiRischioTutteMans->trigger();
    EXPECT_EQ(offerti, QStringList{"SALDATORE"});
    EXPECT_EQ(righeRisultati, 0);
    EXPECT_EQ(righe(QStringLiteral("SELECT C_MANSIONE, C_RISCHIO FROM AZIENDE_MANSIONI_RISCHI")), prima);

    // A company whose workers have their duties' exams already: no list.
    const qsizetype richieste = ui.requests().size();
    wizard->mnuSincronizzaMansRischiEsami->trigger();
    EXPECT_EQ(ui.requests().size(), richieste);
}

TEST_F(WizardMansioniRischiEsamiTest, AddingDutiesThatListNothingStillShowsTheEmptyList)
{
    // A duty with no risks of its own, committed before the window opens.
    archive->run(QStringLiteral("INSERT INTO MANSIONI (CODICE, DESCRIZIONE) VALUES (31, 'GRUISTA')"));
    archive->transaction().commitRetaining();
    master->TrovaVoceMenu(QStringLiteral("Modifica Rapida Rischi / Esami"))->trigger();
    QCoreApplication::processEvents();
    auto* wizard = FormAperto<TfrmWizardMansioniRischiEsami>(master.get());
    ASSERT_TRUE(wizard);
    // The duty picked is deleted by another user before the run reaches it.
    ui.answerDialog([&](QDialog& d) {
        auto& s = static_cast<TdlgSelezioneMultiplaBASE&>(d);
        // The duty is checked in the picker and then deleted and committed before the picker
        // returns, so the run finds it gone.
        s.CheckList->findItems(QStringLiteral("GRUISTA"), Qt::MatchExactly).constFirst()->setCheckState(Qt::Checked);
        archive->run(QStringLiteral("DELETE FROM MANSIONI WHERE CODICE = 31"));
        archive->transaction().commitRetaining();
        return int(QDialog::Accepted);
    });
    int righeRisultati = -1;
    ui.answerDialog([&](QDialog& d) {
        righeRisultati = static_cast<TdlgInfoRisultatiBASE&>(d).NumeroRisultati();
        return int(QDialog::Accepted);
    });
    wizard->mnuAggiungiMansioni->trigger();
    EXPECT_EQ(righeRisultati, 0);
    // Exactly two dialogs were opened: the duty picker and the empty results list.
    EXPECT_EQ(ui.requests().size(), 2);
}

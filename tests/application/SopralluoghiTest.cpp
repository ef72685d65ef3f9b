/*
 * Tests the inspections form: defaults of a new inspection, descriptions dragged onto the findings
 * panel, opening from the companies form and positioning, and the list columns and descriptions
 * lookup. The fixture adds descriptions 90 and 91 and one 2019 inspection each for A1 and B2; the
 * form shows A1's, and its detail dataset AziendeSopralluoghiDett holds the findings of the
 * inspection on the Query's current row.
 */
#include "ArchiviAziendaliFixture.h"
#include "Aziende.h"
#include "FunzioniArchivi.h"
#include "QueryConsultazione.h"
#include "Sopralluoghi.h"
#include "TipiDatabase.h"
#include "ZoomProva.h"

#include "db/DataSource.h"
#include "db/ui/DbGrid.h"
#include "db/ui/LookupCombo.h"

#include <QDate>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

class SopralluoghiTest : public ArchiviAziendaliFixture {
protected:
    void SetUp() override
    {
        ArchiviAziendaliFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        archive->run(QStringList{
            "INSERT INTO DESCRIZIONI (CODICE, DESCRIZIONE, DESCRIZIONE_ESTESA) VALUES (90, 'PERICOLO', 'SCALE SENZA PARAPETTO')",
            "INSERT INTO DESCRIZIONI (CODICE, DESCRIZIONE, DESCRIZIONE_ESTESA) VALUES (91, 'RUMORE', 'PRESSE')",
            "INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO, CODICE, DATA) VALUES ('A1', 2019, 80, DATE '2019-05-03')",
            "INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO, CODICE, DATA) VALUES ('B2', 2019, 81, DATE '2019-06-03')",
        });
    }
};

} // namespace

// Earlier years stay listed; a new inspection takes today's date and the current year.
TEST_F(SopralluoghiTest, ANewInspectionTakesTodayAndTheCurrentYear)
{
    QPointer<TfrmSopralluoghi> form;
    ASSERT_TRUE(apri(form));
    // Only A1's inspection 80 is listed; B2's 81 belongs to another company.
    EXPECT_EQ(valori(form->Query, "CODICE"), QStringList{"80"});
    form->Query->insert();
    EXPECT_EQ(form->Query->fieldByName("DATA")->value().toDate(), QDate::currentDate());
    EXPECT_EQ(form->Query->fieldByName("ANNO")->asInteger(), master->GetAnnoCorrente());
    form->Query->post();
    // Any A1 row other than 80 is the one just posted, and it carries the current year.
    EXPECT_EQ(righe(QStringLiteral("SELECT ANNO FROM AZIENDE_SOPRALLUOGHI WHERE SIGLAAZIENDA = 'A1' "
                                   "AND CODICE <> 80")),
              QStringList{QString::number(master->GetAnnoCorrente())});
}

// Only the descriptions' lookup window is accepted; a drop posts the finding being edited and
// starts a new one with the dragged description's texts.
TEST_F(SopralluoghiTest, DroppedDescriptionsBecomeFindings)
{
    QPointer<TfrmSopralluoghi> form;
    ASSERT_TRUE(apri(form));
    ZoomProva pericolo(form->Tran, TTabella::Descrizioni, "DESCRIZIONI", 90);
    ZoomProva rumore(form->Tran, TTabella::Descrizioni, "DESCRIZIONI", 91);
    // Same table and code as pericolo but of kind Reparti, so it must be refused.
    ZoomProva altroTipo(form->Tran, TTabella::Reparti, "DESCRIZIONI", 90);
    EXPECT_TRUE(form->pnlContenutoDragOver(&pericolo.griglia));
    EXPECT_FALSE(form->pnlContenutoDragOver(&altroTipo.griglia));
    EXPECT_FALSE(form->pnlContenutoDragOver(form->GrigliaDett));

    // The first drop starts a new finding; the second posts it and starts another; the refused
    // kind changes nothing, and the final post stores rumore. Both findings take year 2019 and
    // inspection 80 from the master row.
    form->pnlContenutoDragDrop(&pericolo.griglia);
    ASSERT_EQ(form->AziendeSopralluoghiDett->state(), DatasetState::Insert);
    form->pnlContenutoDragDrop(&rumore.griglia);
    form->pnlContenutoDragDrop(&altroTipo.griglia);
    form->AziendeSopralluoghiDett->post();
    EXPECT_EQ(righe(QStringLiteral("SELECT ANNO, C_SOPRALLUOGO, C_DESCRIZIONE, DES_DESCRIZIONE, DES_DESCRIZIONE_ESTESA "
                                   "FROM AZIENDE_SOPRALLUOGHI_DETT ORDER BY C_DESCRIZIONE")),
              (QStringList{"2019|80|90|PERICOLO|SCALE SENZA PARAPETTO", "2019|80|91|RUMORE|PRESSE"}));
}

// The companies form's "Apri" opens the form on the inspection; a busy form refuses.
TEST_F(SopralluoghiTest, OpenedFromTheCompaniesFormOnTheInspection)
{
    archive->run(QStringLiteral(
        "INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO, CODICE, DATA) VALUES ('A1', 2020, 82, DATE '2020-01-03')"));
    QPointer<TfrmAziende> aziende;
    ASSERT_TRUE(apri(aziende));
    ASSERT_TRUE(aziende->AziendeSopralluoghi->locate(QStringLiteral("CODICE"), {82}));
    // The handler is called directly with the button as sender, so the button is enabled by hand
    // first.
    aziende->btnApriSopralluogo->setEnabled(true);
    aziende->btnRicercaLikeClick(aziende->btnApriSopralluogo);
    // FormAperto finds the inspections form opened under the main window, which must sit on 82 and
    // its details tab.
    QPointer<TfrmSopralluoghi> form = FormAperto<TfrmSopralluoghi>(master.get());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Query->fieldByName("CODICE")->asInteger(), 82);
    EXPECT_EQ(form->PageC->currentWidget(), form->tsDettagli);

    PosizionaSopralluogo(form, "A1", 2020, 99);
    EXPECT_EQ(ui.beeps(), 1);
    // An insert pending on the findings makes the form busy: positioning on 80 is refused with a
    // message and the form stays on 82.
    form->AziendeSopralluoghiDett->insert();
    PosizionaSopralluogo(form, "A1", 2019, 80);
    EXPECT_EQ(ui.messageTexts(), QStringList{"La schermata è occupata da un'operazione sulle registrazioni."});
    EXPECT_EQ(form->Query->fieldByName("CODICE")->asInteger(), 82);
}

// The list shows each inspection's year; the descriptions lookup offers, as it drops down, a
// description added meanwhile elsewhere.
TEST_F(SopralluoghiTest, TheListShowsTheYearAndTheLookupOffersDescriptionsAddedMeanwhile)
{
    QPointer<TfrmSopralluoghi> form;
    ASSERT_TRUE(apri(form));
    EXPECT_EQ(titoli(form->Griglia), (QStringList{"Anno", "N°", "Data", "Note"}));

    archive->run(QStringLiteral("INSERT INTO DESCRIZIONI (CODICE, DESCRIZIONE) VALUES (92, 'AMIANTO')"));
    // The lookup's entries were loaded before AMIANTO was added, so it is not found yet (-1);
    // showing the popup reloads them.
    EXPECT_EQ(form->LUDescrizione->findText(QStringLiteral("AMIANTO")), -1);
    form->LUDescrizione->showPopup();
    form->LUDescrizione->hidePopup();
    EXPECT_GE(form->LUDescrizione->findText(QStringLiteral("AMIANTO")), 0);
}

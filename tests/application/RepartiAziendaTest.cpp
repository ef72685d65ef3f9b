/*
 * Exercises the company departments form over the shared archive fixture: a department dragged
 * from a lookup grid onto the data panel, and positioning the form on a department by company and
 * code. Each test opens the form with apri, drives its Query dataset, and reads AZIENDE_REPARTI
 * back through righe to see what was stored.
 */
#include "ArchiviAziendaliFixture.h"
#include "RepartiAzienda.h"
#include "TipiDatabase.h"
#include "ZoomProva.h"

#include "db/DataSource.h"
#include "db/ui/DbGrid.h"

#include <QLineEdit>

namespace {

using RepartiAziendaTest = ArchiviAziendaliFixture;

} // namespace

TEST_F(RepartiAziendaTest, ADroppedDepartmentPostsTheRowBeingEditedAndStartsANewOne)
{
    QPointer<TfrmRepartiAzienda> form;
    ASSERT_TRUE(apri(form));
    EXPECT_EQ(valori(form->Query, "DES_REPARTO"), QStringList{"OFFICINA"});

    // Both lookup grids sit on department 41 of the same table and differ only in kind, so the
    // drag-over check must be looking at the kind.
    ZoomProva reparti(form->Tran, TTabella::Reparti, "REPARTI", 41);
    ZoomProva altroTipo(form->Tran, TTabella::Comuni, "REPARTI", 41);
    QLineEdit testo;
    EXPECT_TRUE(form->pnlDatiDragOver(&reparti.griglia));
    EXPECT_FALSE(form->pnlDatiDragOver(&altroTipo.griglia));
    EXPECT_FALSE(form->pnlDatiDragOver(&testo));
    EXPECT_FALSE(form->pnlDatiDragOver(form->Griglia));

    // The drop meets a pending edit of department 40: the query below shows its notes already
    // stored, and only then does the form start inserting 41 with MAGAZZINO.
    form->Query->edit();
    form->Query->fieldByName("NOTEBREVI")->setValue("VICINO AL CANCELLO");
    form->pnlDatiDragDrop(&reparti.griglia);
    EXPECT_EQ(righe("SELECT C_REPARTO, NOTEBREVI FROM AZIENDE_REPARTI WHERE SIGLAAZIENDA = 'A1'"),
              QStringList{"40|VICINO AL CANCELLO"});
    ASSERT_EQ(form->Query->state(), DatasetState::Insert);
    EXPECT_EQ(form->Query->fieldByName("C_REPARTO")->asInteger(), 41);
    EXPECT_EQ(form->Query->fieldByName("DES_REPARTO")->asString(), "MAGAZZINO");

    // A refused kind changes nothing; the new row waits for the user's post.
    form->pnlDatiDragDrop(&altroTipo.griglia);
    EXPECT_EQ(form->Query->state(), DatasetState::Insert);
    form->Query->post();
    EXPECT_EQ(righe("SELECT C_REPARTO, DES_REPARTO FROM AZIENDE_REPARTI WHERE SIGLAAZIENDA = 'A1' ORDER BY 1"),
              (QStringList{"40|OFFICINA", "41|MAGAZZINO"}));
}

TEST_F(RepartiAziendaTest, PositioningFindsTheDepartmentBeepsOnAMissOneAndWaitsForAChange)
{
    // A second department for A1 gives positioning another row to reach; the list comes back as
    // MAGAZZINO before OFFICINA.
    archive->run(QStringLiteral("INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES ('A1', 41)"));
    QPointer<TfrmRepartiAzienda> form;
    ASSERT_TRUE(apri(form));
    ASSERT_EQ(valori(form->Query, "DES_REPARTO"), (QStringList{"MAGAZZINO", "OFFICINA"}));

    PosizionaReparto(form, "A1", 40);
    EXPECT_EQ(form->Query->fieldByName("DES_REPARTO")->asString(), "OFFICINA");
    // A missing code beeps once and leaves the current row where it was.
    PosizionaReparto(form, "A1", 99);
    EXPECT_EQ(ui.beeps(), 1);
    EXPECT_EQ(form->Query->fieldByName("DES_REPARTO")->asString(), "OFFICINA");

    // With an edit open, positioning is refused with a message, and both the edit and the row are
    // kept.
    form->Query->edit();
    PosizionaReparto(form, "A1", 41);
    EXPECT_EQ(ui.messageTexts(), QStringList{"La schermata è occupata da un'operazione sulle registrazioni."});
    EXPECT_EQ(form->Query->state(), DatasetState::Edit);
    EXPECT_EQ(form->Query->fieldByName("DES_REPARTO")->asString(), "OFFICINA");
}

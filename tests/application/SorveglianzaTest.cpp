#include "ArchiviAziendaliFixture.h"
#include "Sorveglianza.h"
#include "TipiDatabase.h"
#include "ZoomProva.h"

#include "db/DataSource.h"
#include "db/ui/DbGrid.h"

#include <QDate>

namespace {

// ACME has plan 70 of 2024 and BETA plan 71 of 2025; the descriptions catalogue holds VISITA
// ANNUALE (90).
class SorveglianzaTest : public ArchiviAziendaliFixture {
protected:
    void SetUp() override
    {
        ArchiviAziendaliFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        archive->run(QStringList{
            "INSERT INTO DESCRIZIONI (CODICE, DESCRIZIONE, DESCRIZIONE_ESTESA) VALUES (90, 'VISITA ANNUALE', 'CON AUDIOMETRIA')",
            "INSERT INTO AZIENDE_PIANISORVEGLIANZA (SIGLAAZIENDA, ANNO, CODICE, DATA) VALUES ('A1', 2024, 70, DATE '2024-02-01')",
            "INSERT INTO AZIENDE_PIANISORVEGLIANZA (SIGLAAZIENDA, ANNO, CODICE, DATA) VALUES ('B2', 2025, 71, DATE '2025-02-01')",
        });
    }
};

} // namespace

// The company's plans of every year are listed with their year; a new one takes the current year.
TEST_F(SorveglianzaTest, PlansOfEveryYearAreListedAndANewOneTakesTheCurrentYear)
{
    QPointer<TfrmSorveglianza> form;
    ASSERT_TRUE(apri(form));
    EXPECT_EQ(titoli(form->Griglia), (QStringList{"Anno", "N°", "Data", "Note"}));
    EXPECT_EQ(valori(form->Query, "CODICE"), QStringList{"70"});
    EXPECT_FALSE(form->pnlRicerca->isVisibleTo(form));
    form->Query->insert();
    EXPECT_EQ(form->Query->fieldByName("ANNO")->asInteger(), master->GetAnnoCorrente());
    EXPECT_EQ(form->Query->fieldByName("DATA")->value().toDate(), QDate::currentDate());
    form->Query->post();
    EXPECT_EQ(righe(QStringLiteral("SELECT ANNO FROM AZIENDE_PIANISORVEGLIANZA WHERE SIGLAAZIENDA = 'A1' AND CODICE <> 70")),
              QStringList{QString::number(master->GetAnnoCorrente())});
    EXPECT_EQ(form->Query->recordCount(), 2);
}

// A dropped description becomes a content of the plan with the plan's year, whatever the current
// year; the contents follow their plan when its year changes.
TEST_F(SorveglianzaTest, ContentsTakeThePlansYearAndFollowThePlan)
{
    QPointer<TfrmSorveglianza> form;
    ASSERT_TRUE(apri(form));
    ASSERT_NE(master->GetAnnoCorrente(), 2024);
    ZoomProva visita(form->Tran, TTabella::Descrizioni, "DESCRIZIONI", 90);
    ASSERT_TRUE(form->pnlContenutoDragOver(&visita.griglia));
    form->pnlContenutoDragDrop(&visita.griglia);
    form->AziendeSorveglianzaDett->post();
    EXPECT_EQ(righe(QStringLiteral("SELECT ANNO, C_PIANO, C_DESCRIZIONE, DES_DESCRIZIONE, DES_DESCRIZIONE_ESTESA "
                                   "FROM AZIENDE_PIANISORVEGLIANZA_DETT")),
              QStringList{"2024|70|90|VISITA ANNUALE|CON AUDIOMETRIA"});

    form->Query->edit();
    form->Query->fieldByName("ANNO")->setValue(2023);
    form->Query->post();
    EXPECT_EQ(righe(QStringLiteral("SELECT ANNO, C_PIANO FROM AZIENDE_PIANISORVEGLIANZA_DETT")), QStringList{"2023|70"});
    EXPECT_EQ(valori(form->AziendeSorveglianzaDett, "DES_DESCRIZIONE"), QStringList{"VISITA ANNUALE"});
}

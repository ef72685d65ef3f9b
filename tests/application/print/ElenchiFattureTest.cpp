#include "../FattureFixture.h"
#include "Anteprima.h"

#include "Fatture.h"
#include "StatisticheFatture.h"

#include "db/ui/LookupCombo.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using ElenchiFattureTest = FattureFixture;

// Whether some text of the preview holds all the parts.
bool Contiene(const QStringList& testi, std::initializer_list<const char*> parti)
{
    return std::any_of(testi.begin(), testi.end(), [&](const QString& t) {
        return std::all_of(parti.begin(), parti.end(), [&](const char* p) { return t.contains(QString::fromUtf8(p)); });
    });
}

} // namespace

// The year's list as searched prints after the confirmation: the year and the search travel as
// parameters, and the totals row sums what is printed.
TEST_F(ElenchiFattureTest, TheInvoicesListPrintsTheYearAsSearched)
{
    fattura(1, QDate(2024, 3, 10), "A1", 100);
    fattura(2, QDate(2024, 3, 20), "B2", 40.5);
    fattura(3, QDate(2024, 3, 30), "A1", 10.5);
    QPointer<TfrmFatture> form;
    ASSERT_TRUE(apri(form));
    form->eRicercaLike->setText("acm");
    form->btnRicercaLikeClick(form->btnRicercaLike);
    ASSERT_EQ(form->Query->recordCount(), 2);

    Anteprima anteprima(ui);
    ui.answerDialog(QDialog::Accepted);
    form->mnuStampaTabellare->trigger();
    ASSERT_EQ(anteprima.nome, "frStampa");
    EXPECT_EQ(anteprima.righe("Dato2"), (QStringList{"1", "3"}));
    EXPECT_EQ(anteprima.righe("Dato3"), (QStringList{"ACME SPA", "ACME SPA"}));
    EXPECT_TRUE(Contiene(anteprima.testi, {"Archivio Fatture"}));
    // The amounts' totals with their two decimals.
    for (const auto& [totale, testo] : {std::pair{"Totale1", "Tot.Totali 110,50"}, std::pair{"Totale2", "Tot.Fatture 110,50"},
                                        std::pair{"Totale3", "Tot.Saldi 110,50"}})
        EXPECT_EQ(anteprima.righe(totale).join(QLatin1Char(' ')).simplified(), testo);
}

// A summary prints at once what it shows, with its period and company in the title and its totals.
TEST_F(ElenchiFattureTest, TheInvoicesSummaryPrintsWhatItShowsWithoutConfirmation)
{
    WallClock::set([] { return QDateTime(QDate(2024, 1, 15), QTime(9, 0)); });
    fattura(1, QDate(2023, 12, 20), "A1", 100);
    fattura(2, QDate(2024, 1, 10), "A1", 50);
    fattura(3, QDate(2024, 1, 12), "B2", 30);
    QPointer<TfrmStatisticheFatture> form;
    ASSERT_TRUE(apriStatistica(form));
    emit form->LUAzienda->aboutToPopup();
    form->LUAzienda->setCurrentIndex(form->LUAzienda->findText("ACME"));
    emit form->LUAzienda->activated(form->LUAzienda->currentIndex());
    form->btnVisualizza->click();
    ASSERT_EQ(form->Query->recordCount(), 2);

    Anteprima anteprima(ui);
    form->btnStampa->click();
    ASSERT_EQ(anteprima.nome, "frStampa");
    EXPECT_EQ(anteprima.righe("Dato2"), (QStringList{"1", "2"}));
    EXPECT_TRUE(Contiene(anteprima.testi, {"Riepilogo Fatture", "Azienda: ACME", "dal 15/12/2023 al 15/01/2024"}));
    EXPECT_EQ(anteprima.righe("Totale1"), QStringList{form->eTotale->text()});
    EXPECT_TRUE(ui.messages().isEmpty());
}

#include "ArchiviAziendaliFixture.h"
#include "SelezioneAzienda.h"

#include "VoceMenu.h"
#include "db/DataSource.h"
#include "db/ui/DbGrid.h"
#include "db/ui/IncSearch.h"

#include <QDate>
#include <QMenuBar>
#include <QTest>

namespace {

class SelezioneAziendaTest : public ArchiviAziendaliFixture {
protected:
    void comando(const char* nome) { master->MainMenu->findChild<TVoceMenu*>(QString::fromLatin1(nome))->trigger(); }
};

} // namespace

TEST_F(SelezioneAziendaTest, TheSearchMovesTheMainWindowsCompanyAndEnterConfirms)
{
    ASSERT_EQ(master->GetAziendaCorrente(), "A1");
    ui.answerDialog([](QDialog& dialogo) {
        auto& selezione = dynamic_cast<TfrmSelezioneAzienda&>(dialogo);
        EXPECT_EQ(selezione.Griglia->model()->rowCount(), 2);
        QTest::keyClicks(selezione.IB_IncSearch1, QStringLiteral("be"));
        EXPECT_EQ(selezione.findChild<QLabel*>(QStringLiteral("pnlRAGIONESOCIALE"))->text(), "BETA SRL");
        QTest::keyClick(selezione.IB_IncSearch1, Qt::Key_Return);
        return dialogo.result();
    });
    comando("mnuSelezioneAzienda");
    EXPECT_TRUE(ui.unexpected().isEmpty());
    EXPECT_EQ(master->GetParametri().Azienda, "B2");
    EXPECT_EQ(master->GetAziendaCorrente(), "B2");
    EXPECT_EQ(master->Aziende->fieldByName(QStringLiteral("SIGLAUTENTE"))->asString(), "BETA");
}

TEST_F(SelezioneAziendaTest, ClosingWithTheCloseBoxKeepsTheRowMovedToAndTheYearMayWarn)
{
    const int anno = QDate::currentDate().year();
    archive->run(QStringList{QStringLiteral("DELETE FROM ANNI"),
                             QStringLiteral("INSERT INTO ANNI (ANNO) VALUES (%1)").arg(anno - 1),
                             QStringLiteral("INSERT INTO ANNI (ANNO) VALUES (%1)").arg(anno)});
    master->Anni->refresh();
    ui.answerDialog([this, anno](QDialog& dialogo) {
        auto& selezione = dynamic_cast<TfrmSelezioneAnno&>(dialogo);
        EXPECT_EQ(selezione.windowTitle(), "Selezione esercizio fiscale");
        EXPECT_EQ(selezione.Ds->dataset(), master->Anni) << "the grid shows the main window's own years";
        master->Anni->locate(QStringLiteral("ANNO"), {anno - 1});
        selezione.close();
        return int(QDialog::Rejected);
    });
    comando("mnuSelezioneAnno");
    EXPECT_EQ(master->GetParametri().Anno, anno - 1);
    EXPECT_EQ(master->GetAnnoCorrente(), anno - 1);
    EXPECT_EQ(mostrati(QStringLiteral("Esercizio differente")), 1);
}

/*
 * Checks the generic archive form through a subclass that knows only archive 1, the catalogue. An
 * unknown archive number leaves the form with no data, no title of its own and no visible page.
 * Archive 1 opens its query on the notes page, and what is typed into that page's controls is
 * saved to the table. The fixture's helper opens the form through the main window, passing the
 * archive number along with Inizializza. It then runs pending events so that queued setup is done
 * before the checks.
 */
#include "ArchivioFixture.h"

#include "ArchivioGenericoBase.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest/QTest>

namespace {

// The generic archive of the test archive: archive 1 is the catalogue, with its notes.
class TfrmGenericoProva : public TfrmArchivioGenericoBASE {
public:
    using TfrmArchivioGenericoBASE::TfrmArchivioGenericoBASE;
    QString NomeTabella() override { return QStringLiteral("CATALOGO"); }
    QWidget* PrimoControllo() override { return eDescrizioneNote; }
    // The base call comes first, so any number is recorded: the first test expects Archivio() to
    // return 99. Only archive 1 goes on. The SQL must be set before ApriArchivioScelto so that the
    // opened query reads the catalogue.
    void ImpostaArchivio(int archivio) override
    {
        TfrmArchivioGenericoBASE::ImpostaArchivio(archivio);
        if (archivio != 1)
            return;
        setWindowTitle(QStringLiteral("Archivio Catalogo"));
        Query->setSql(QStringLiteral("SELECT * FROM CATALOGO ORDER BY CODICE"));
        MostraPagina(tsNote);
        ApriArchivioScelto();
    }
};

struct ArchivioGenericoBaseTest : ArchivioFixture {
    // Returns null if the form was not created or has already been deleted, because the QPointer
    // clears itself; callers stop on that with ASSERT_TRUE.
    TfrmGenericoProva* apriArchivio(QPointer<TfrmGenericoProva>& form, int archivio)
    {
        master->ApriForm(
            form, [](QWidget* owner) -> QWidget* { return new TfrmGenericoProva(owner); }, {archivio},
            &TfrmArchivioGenericoBASE::Inizializza);
        // Lets events queued while the form was opening run before the caller inspects it.
        QCoreApplication::processEvents();
        return form.data();
    }
};

} // namespace

TEST_F(ArchivioGenericoBaseTest, WithoutAKnownArchiveItShowsNoTableAndNoLayout)
{
    QPointer<TfrmGenericoProva> form;
    ASSERT_TRUE(apriArchivio(form, 99));
    EXPECT_EQ(form->Archivio(), 99);
    // The override returns before setting its own title, so the form keeps its default caption.
    EXPECT_EQ(form->windowTitle(), "ArchivioGenericoBase");
    EXPECT_EQ(form->Ds->dataset(), nullptr);
    EXPECT_FALSE(form->Query->isOpen());
    // An unknown archive must show none of the form's pages.
    for (int i = 0; i < form->PageC->count(); ++i)
        EXPECT_FALSE(form->PageC->isTabVisible(i)) << i;
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(ArchivioGenericoBaseTest, TheChosenArchiveOpensOnItsLayoutAndPostsThroughIt)
{
    // Adds the column before the form opens, so the short-notes control has a column to write to.
    archive->run(QStringLiteral("ALTER TABLE CATALOGO ADD NOTEBREVI VARCHAR(100)"));
    QPointer<TfrmGenericoProva> form;
    ASSERT_TRUE(apriArchivio(form, 1));
    EXPECT_EQ(form->Archivio(), 1);
    EXPECT_EQ(form->windowTitle(), "Archivio Catalogo");
    ASSERT_EQ(form->Ds->dataset(), form->Query);
    EXPECT_TRUE(form->Query->isOpen());
    // The grid keeps only the description column, even though the query selects every column.
    EXPECT_EQ(form->Griglia->model()->columnCount(), 1) << "the description alone";
    EXPECT_EQ(form->Griglia->model()->headerData(0, Qt::Horizontal).toString(), "DESCRIZIONE");
    EXPECT_FALSE(form->PageC->tabBar()->isVisible());
    EXPECT_EQ(form->PageC->currentWidget(), form->tsNote);
    EXPECT_FALSE(form->PageC->isTabVisible(form->PageC->indexOf(form->tsGenerico)));
    EXPECT_FALSE(form->ToolBarPrincipale->isHidden());
    EXPECT_FALSE(form->btnStampa->isVisible());
    // The row counter matches the five rows the fixture's catalogue starts with.
    EXPECT_EQ(form->stNumRighe->text(), "5");

    // Inserting must move the focus to the control that PrimoControllo names.
    form->Query->insert();
    EXPECT_EQ(form->window()->focusWidget(), form->eDescrizioneNote);
    // The code is set on the field directly, since no control on the notes page edits it.
    form->Query->fieldByName("CODICE")->setValue(7);
    QTest::keyClicks(form->eDescrizioneNote, QStringLiteral("ETA"));
    QTest::keyClicks(form->eNoteBrevi, QStringLiteral("breve"));
    form->mNote->setPlainText(QStringLiteral("lunga"));
    form->Query->post();
    // The query's columns are joined by "|" in each returned row.
    EXPECT_EQ(righe(QStringLiteral("SELECT DESCRIZIONE, NOTEBREVI, NOTE FROM CATALOGO WHERE CODICE = 7")),
              QStringList{"ETA|breve|lunga"});
}

/*
 * Tests the saving and loading of a grid's layout (CaricaGriglia, SalvaGriglia) and the row
 * striping by ColoreRigheAlterne. GridForm loads "Prova.grd" when built and saves it from
 * FormClose, so a layout test changes the grid, closes the form, and reads the file under the
 * Griglie folder of the temporary program directory; or it writes a file first and builds a form
 * to read it back. colonne() renders the grid as "NAME=width" in display order, the same shape as
 * the file's lines. ScriptedUi records the messages the code under test reports, so failures can
 * be checked through messages().
 */
#include "FinestreFixture.h"
#include "GestioneGriglie.h"

#include "core/Paths.h"
#include "core/ScriptedUi.h"
#include "core/Vcl.h"
#include "db/MemDataset.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A form with a grid as its designer left it: CODICE, NOME and CITTA, 60 pixels each. It loads
// its layout when built and saves it when closed.
class GridForm : public TestForm {
public:
    // The dataset has four fields but the grid shows three, so NOTE exists only in the dataset and
    // a file may bring it in.
    MemDataset ds;
    DataSource source{&ds};
    DbGrid* grid = new DbGrid(this);
    // Holds the result of SalvaGriglia from the last close.
    bool salvata = true;

    GridForm()
    {
        for (const char* name : {"CODICE", "NOME", "CITTA", "NOTE"})
            ds.defineField(QString::fromLatin1(name), FieldType::String, 20);
        ds.open();
        for (int i = 1; i <= 3; ++i)
            ds.appendRecord({QString::number(i), QStringLiteral("N%1").arg(i), QStringLiteral("C"), QString()});
        ds.setRecNo(0);
        grid->setDataSource(&source);
        // NOTE is left out of the designed columns.
        grid->datasetModel()->setColumns({QStringLiteral("CODICE"), QStringLiteral("NOME"), QStringLiteral("CITTA")});
        for (int c = 0; c < 3; ++c)
            grid->setColumnWidth(c, 60);
        // Loaded after the designed widths are set, so a usable file overrides them, and an
        // unusable or missing one leaves kDesigned.
        CaricaGriglia(*grid, QStringLiteral("Prova.grd"));
    }

    // The shown columns in display order, each with its width.
    QStringList colonne() const
    {
        QStringList result;
        const QHeaderView* header = grid->horizontalHeader();
        // Walks visual positions and maps each to its model column, so moved sections appear in
        // their new order; hidden columns are skipped.
        for (int v = 0; v < header->count(); ++v) {
            const int c = header->logicalIndex(v);
            if (!grid->isColumnHidden(c))
                result << QStringLiteral("%1=%2").arg(grid->datasetModel()->fieldAt(c)->name()).arg(grid->columnWidth(c));
        }
        return result;
    }

protected:
    void FormClose(TCloseAction& Action) override
    {
        // The base call runs first, so the close is counted and the action set, even when saving
        // fails.
        TestForm::FormClose(Action);
        salvata = SalvaGriglia(*grid, QStringLiteral("Prova.grd"));
    }
};

const QStringList kDesigned = {QStringLiteral("CODICE=60"), QStringLiteral("NOME=60"), QStringLiteral("CITTA=60")};

struct GridFixture : ::testing::Test {
    QTemporaryDir dir;
    ScriptedUi ui;

    GridFixture()
    {
        Paths::setProgramDir(dir.path());
        ImpostaCartellaGriglie(QString());
    }
    QString griglie() const { return dir.filePath(QStringLiteral("Griglie")); }
    // A failed ASSERT here only leaves this helper; the calling test goes on.
    void scrivi(const QString& folder, const QString& name, const QByteArray& text) const
    {
        QDir().mkpath(dir.filePath(folder));
        QFile f(dir.filePath(folder + QLatin1Char('/') + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

using GridLayoutTest = GridFixture;

TEST_F(GridLayoutTest, SurvivesClosingAndReopeningTheForm)
{
    ASSERT_FALSE(QFileInfo::exists(griglie()));
    {
        GridForm form;
        EXPECT_EQ(form.colonne(), kDesigned);
        QHeaderView* header = form.grid->horizontalHeader();
        // The section at visual position 2 moves to visual position 1.
        header->moveSection(2, 1);       // CITTA before NOME
        form.grid->setColumnWidth(1, 150); // NOME wider
        form.grid->setColumnHidden(0, true);
        form.show();
        EXPECT_TRUE(form.close());
        EXPECT_TRUE(form.salvata);
    }
    QFile file(griglie() + QStringLiteral("/Prova.grd"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The hidden CODICE is not written; the others follow display order, one "NAME=width" line
    // each, ending in a newline.
    EXPECT_EQ(file.readAll(), QByteArray("CITTA=60\nNOME=150\n"));

    GridForm reopened;
    EXPECT_EQ(reopened.colonne(), (QStringList{QStringLiteral("CITTA=60"), QStringLiteral("NOME=150")}));
    // Loading and saving reported nothing.
    EXPECT_TRUE(ui.messages().isEmpty());
}

// A column the grid sized for a wide window is saved without that width: opened again in a
// narrower one, it is sized for it. The widths the form and the user gave are kept.
TEST_F(GridLayoutTest, AWidthTheGridWorkedOutIsNotSavedAsGiven)
{
    {
        GridForm form;
        // NOTE is added without a width of its own; in the 1400-pixel form the grid gives it one.
        form.grid->datasetModel()->setColumns({QStringLiteral("CODICE"), QStringLiteral("NOME"), QStringLiteral("CITTA"),
                                               QStringLiteral("NOTE")});
        form.grid->setColumnWidth(1, 150);
        form.resize(1400, 300);
        form.show();
        QCoreApplication::processEvents();
        // Checks that the grid did size NOTE, so the bare "NOTE" line below comes from leaving out
        // a worked-out width, not from a missing one.
        ASSERT_GT(form.grid->columnWidth(3), 0);
        EXPECT_TRUE(form.close());
    }
    QFile file(griglie() + QStringLiteral("/Prova.grd"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("CODICE=60\nNOME=150\nCITTA=60\nNOTE\n"));
}

struct LoadCase {
    const char* name;
    QByteArray text;
    QStringList columns;
};

TEST_F(GridLayoutTest, UnusableFilesKeepTheDesignedColumns)
{
    // A file with any bad line (not a number, negative, no name, not text) keeps the whole
    // designed layout, even when another line, such as "CODICE=40", is valid. Names the query
    // lacks are skipped, and only the columns the file lists are shown. A bare name keeps the
    // designed width, and CRLF line ends are accepted.
    const LoadCase cases[] = {
        {"empty", "", kDesigned},
        {"blank lines", "\n  \r\n\n", kDesigned},
        {"width not a number", "NOME=largo\nCODICE=40\n", kDesigned},
        {"negative width", "NOME=-5\n", kDesigned},
        {"no field name", "=50\n", kDesigned},
        {"not text", QByteArray("\xff\xfe\x00\x01=\x80", 6), kDesigned},
        {"only columns the query lacks", "VECCHIO=40\nALTRO=30\n", kDesigned},
        {"unknown columns are skipped", "VECCHIO=40\nNOTE=90\n", {QStringLiteral("NOTE=90")}},
        {"a bare name keeps the width, CRLF lines", "NOTE=70\r\nCODICE\r\n",
         {QStringLiteral("NOTE=70"), QStringLiteral("CODICE=60")}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file and builds a new form, which loads it.
        scrivi(QStringLiteral("Griglie"), QStringLiteral("Prova.grd"), c.text);
        GridForm form;
        EXPECT_EQ(form.colonne(), c.columns);
    }
}

// A width in the file that would cut its title (a file saved before titles were measured, or by
// a form that gave too little) widens to the title; the rest of the file is taken as it is.
TEST_F(GridLayoutTest, AWidthInTheFileNarrowerThanItsTitleWidensToIt)
{
    scrivi(QStringLiteral("Griglie"), QStringLiteral("Prova.grd"), "CODICE=20\nNOME=150\n");
    GridForm form;
    // The long title is set after loading, so the 20 from the file is measured against it only
    // when the form is shown.
    form.ds.fieldByName(QStringLiteral("CODICE"))->displayLabel = QStringLiteral("Codice del lavoratore");
    form.show();
    const QHeaderView* header = form.grid->horizontalHeader();
    const int margine = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QFont grassetto = header->font();
    grassetto.setBold(true);
    // The test's measure of the title: its width in the bold header font, plus the header margin
    // on each side.
    EXPECT_GE(form.grid->columnWidth(0), QFontMetrics(grassetto).horizontalAdvance(QStringLiteral("Codice del lavoratore")) + 2 * margine);
    EXPECT_EQ(form.grid->columnWidth(1), 150);
}

TEST_F(GridLayoutTest, FolderAndFileAreFoundWithoutRegardToCase)
{
    // Both the folder and the file name are written in upper case here.
    scrivi(QStringLiteral("GRIGLIE"), QStringLiteral("PROVA.GRD"), "NOME=90\n");
    GridForm form;
    EXPECT_EQ(form.colonne(), QStringList{QStringLiteral("NOME=90")});
}

TEST_F(GridLayoutTest, ALayoutThatCannotBeWrittenIsReportedAndTheFormStillCloses)
{
    // A folder where the file should be: nothing can replace it.
    QDir().mkpath(griglie() + QStringLiteral("/Prova.grd"));
    GridForm form;
    form.show();
    // The failed save still lets the form close and hide; it is reported once, as an Error whose
    // text names the file.
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.salvata);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().first().kind, MessageKind::Error);
    EXPECT_TRUE(ui.messages().first().text.startsWith(QStringLiteral("Impossibile salvare la disposizione della griglia nel file ")));
    EXPECT_TRUE(ui.messages().first().text.contains(QStringLiteral("Prova.grd")));
}

// A grid without a data source has no columns: SalvaGriglia returns true and the existing file
// keeps its bytes.
TEST_F(GridLayoutTest, AGridWithoutColumnsLeavesTheFileAlone)
{
    scrivi(QStringLiteral("Griglie"), QStringLiteral("Vuota.grd"), "NOME=90\n");
    DbGrid grid;
    EXPECT_TRUE(SalvaGriglia(grid, QStringLiteral("Vuota.grd")));
    QFile file(griglie() + QStringLiteral("/Vuota.grd"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("NOME=90\n"));
}

TEST(ColoreRigheAlterne, StripesRowsButTheRowBeingEdited)
{
    MemDataset ds;
    ds.defineField(QStringLiteral("NOME"), FieldType::String, 20);
    ds.open();
    for (const char* name : {"ANNA", "BRUNO", "CARLA", "DARIO"})
        ds.appendRecord({QString::fromLatin1(name)});
    DataSource source(&ds);
    DbGrid grid;
    grid.setDataSource(&source);
    ColoreRigheAlterne(grid);
    DatasetModel* model = grid.datasetModel();
    const auto colour = [model](int row) { return model->data(model->index(row, 0), Qt::BackgroundRole); };
    const QColor white = Vcl::toQColor(Vcl::clWhite);
    const QColor face = Vcl::toQColor(Vcl::clBtnFace);

    // The first row is row 1: odd rows white, even rows button face.
    EXPECT_EQ(colour(0).value<QColor>(), white);
    EXPECT_EQ(colour(1).value<QColor>(), face);
    EXPECT_EQ(colour(2).value<QColor>(), white);
    EXPECT_EQ(colour(3).value<QColor>(), face);

    // Record numbers start at 0, so the second row is edited: while it is, it gets no background
    // at all, and the other rows keep their stripes. After cancel it is striped again.
    ds.setRecNo(1);
    ds.edit();
    EXPECT_FALSE(colour(1).isValid());
    EXPECT_EQ(colour(0).value<QColor>(), white);
    EXPECT_EQ(colour(3).value<QColor>(), face);
    ds.cancel();
    EXPECT_EQ(colour(1).value<QColor>(), face);
}

} // namespace

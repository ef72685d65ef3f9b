#include "DatasetFixture.h"

#include "db/MemDataset.h"
#include "db/ui/CheckBoxBinder.h"
#include "db/ui/CodeComboBinder.h"
#include "db/ui/DateEditBinder.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"
#include "db/ui/IncSearch.h"
#include "db/ui/LineEditBinder.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"
#include "db/ui/LookupComboDelegate.h"
#include "db/ui/MemoBinder.h"
#include "db/ui/RadioGroupBinder.h"
#include "db/ui/StateColours.h"
#include "db/ui/UpdateBar.h"

#include <QAbstractItemModelTester>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>

namespace {

// A small archive form: a grid over the workers, the editing controls below, an update bar.
class BoundForm : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        archive->run("ALTER TABLE LAVORATORI ADD SESSO CHAR(1)");
        query = workers();
        query->setOrderingItems({"CODICE=CODICE;CODICE DESC", "COGNOME=COGNOME;COGNOME DESC"});
        query->setOrderingItemNo(1);
        source.setDataset(query.get());
        departments.setTransaction(tran.get());
        departments.setSql("SELECT CODICE, DESCRIZIONE FROM REPARTI ORDER BY DESCRIZIONE");

        surname = new QLineEdit(&window);
        name = new QLineEdit(&window);
        birth = new QLineEdit(&window);
        notes = new QPlainTextEdit(&window);
        active = new QCheckBox(&window);
        department = new LookupCombo(&window);
        sex = new QComboBox(&window);
        male = new QRadioButton(&window);
        female = new QRadioButton(&window);
        sexGroup.addButton(male, 0);
        sexGroup.addButton(female, 1);
        grid = new DbGrid(&window);
        grid->setDataSource(&source);
        bar = new UpdateBar(&window);
        bar->setDataSource(&source);
        panel = new FieldPanel(&source, "DES_REPARTO", &window);

        new LineEditBinder(surname, &source, "COGNOME");
        new LineEditBinder(name, &source, "NOME");
        new DateEditBinder(birth, &source, "DATANASCITA");
        new MemoBinder(notes, &source, "NOTE");
        new CheckBoxBinder(active, &source, "FLAG_ATTIVO");
        lookup = new LookupComboBinder(department, &source, &departments, "DESCRIZIONE", {"CODICE=C_REPARTO"},
                                       {"DESCRIZIONE=DES_REPARTO"});
        new CodeComboBinder(sex, &source, "SESSO", {{"M", "Maschio"}, {"F", "Femmina"}});
        new RadioGroupBinder(&window, &sexGroup, &source, "SESSO", {"M", "F"});
        query->open();
        window.show();
    }

    void TearDown() override
    {
        delete grid; // its model goes before the data set
        query.reset();
        DatasetFixture::TearDown();
    }

    void click(DatasetCommands::Command command) { bar->button(command)->click(); }

    std::unique_ptr<Dataset> query;
    Dataset departments;
    DataSource source;
    QWidget window;
    QLineEdit* surname;
    QLineEdit* name;
    QLineEdit* birth;
    QPlainTextEdit* notes;
    QCheckBox* active;
    LookupCombo* department;
    QComboBox* sex;
    QRadioButton* male;
    QRadioButton* female;
    QButtonGroup sexGroup;
    DbGrid* grid;
    UpdateBar* bar;
    FieldPanel* panel;
    LookupComboBinder* lookup;
};

TEST_F(BoundForm, TypedValuesArePostedIntoTheArchive)
{
    QAbstractItemModelTester tester(grid->datasetModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(surname->isReadOnly()) << "browsing: nothing can be typed";
    click(DatasetCommands::Command::Insert);
    EXPECT_EQ(query->state(), DatasetState::Insert);
    EXPECT_EQ(grid->model()->rowCount(), 6);
    EXPECT_EQ(grid->currentIndex().row(), grid->datasetModel()->newRecordRow()) << "the grid is on the new row";
    EXPECT_FALSE(surname->isReadOnly());
    EXPECT_EQ(surname->palette().color(QPalette::Base), StateColours::colourOf(DatasetState::Insert, surname));

    QTest::keyClicks(surname, "Esposito");
    QTest::keyClicks(name, "Gennaro");
    birth->setFocus();
    birth->setCursorPosition(0);
    QTest::keyClicks(birth, "03041985");
    QTest::keyClicks(notes, "Allergia");
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, "al lattice");
    QTest::mouseClick(active, Qt::LeftButton);
    department->setCurrentIndex(department->findText("MAGAZZINO"));
    emit department->activated(department->currentIndex());
    QTest::mouseClick(female, Qt::LeftButton);
    EXPECT_EQ(panel->text(), QStringLiteral("MAGAZZINO")) << "the lookup copies the description";

    click(DatasetCommands::Command::Post);
    EXPECT_EQ(query->state(), DatasetState::Browse);
    EXPECT_EQ(archiveRows("SELECT COGNOME, NOME, DATANASCITA, NOTE, FLAG_ATTIVO, C_REPARTO, DES_REPARTO, SESSO "
                          "FROM LAVORATORI WHERE CODICE = 101"),
              QStringList{"Esposito|Gennaro|1985-04-03|Allergia\nal lattice|S|2|MAGAZZINO|F"});
    EXPECT_EQ(sex->currentText(), QStringLiteral("Femmina"));
    EXPECT_TRUE(surname->isReadOnly());
    const int row = query->recNo();
    EXPECT_EQ(grid->currentIndex().row(), row);
    EXPECT_EQ(grid->datasetModel()->data(grid->datasetModel()->index(row, 0)).toString(), QStringLiteral("101"));
}

TEST_F(BoundForm, ControlsShowTheCurrentRowAndTheGridMovesIt)
{
    EXPECT_EQ(surname->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(department->currentText(), QStringLiteral("UFFICIO"));
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(query->recNo(), 1);
    EXPECT_EQ(surname->text(), QStringLiteral("O'BRIEN"));
    EXPECT_TRUE(active->isChecked());

    query->setRecNo(3);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(grid->model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("▶"));
}

// The titles row is as tall as Qt would make it for one-line captions, and stays so as the data
// set closes, reopens and rows arrive; the indicator column keeps its width.
TEST_F(BoundForm, GridTitlesAreOneLineHigh)
{
    QHeaderView plain(Qt::Horizontal);
    plain.setModel(grid->model());
    const int height = plain.sizeHint().height();
    ASSERT_GT(height, grid->fontMetrics().height());
    EXPECT_EQ(grid->horizontalHeader()->sizeHint().height(), height);
    EXPECT_EQ(grid->horizontalHeader()->height(), height);
    query->close();
    query->open();
    grid->datasetModel()->fetchMore({});
    EXPECT_EQ(grid->horizontalHeader()->sizeHint().height(), height);
    EXPECT_EQ(grid->horizontalHeader()->height(), height);
    EXPECT_EQ(grid->verticalHeader()->width(), 16);
}

// Widths nobody gave fit the title (also one given after the columns were chosen) and the field's
// display size, a long text column no more than 40 characters of it; a given width stays with its
// field through a requery and a new choice of columns.
TEST_F(BoundForm, ColumnsNobodySizedFitTheirTitleAndTheirFieldsDisplaySize)
{
    DatasetModel* model = grid->datasetModel();
    QHeaderView* header = grid->horizontalHeader();
    auto larghezza = [&](const char* campo) { return grid->columnWidth(model->columnOf(query->fieldByName(campo))); };
    query->fieldByName("FLAG_ATTIVO")->displayLabel = QStringLiteral("Lavoratore in attività");
    window.hide();
    window.show();

    // The title's text, the header's margins either side and room for the ordering arrow.
    const int margine = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int freccia = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margine;
    const QFontMetrics titoli(header->font());
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString titolo = model->fieldAt(c)->caption();
        SCOPED_TRACE(titolo.toStdString());
        EXPECT_LE(titoli.horizontalAdvance(titolo) + 2 * margine + freccia, grid->columnWidth(c));
    }
    const int carattere = grid->fontMetrics().averageCharWidth();
    EXPECT_GE(larghezza("NOME"), 40 * carattere);
    EXPECT_EQ(larghezza("NOMINATIVO"), larghezza("NOME"));
    EXPECT_LT(larghezza("DATANASCITA"), larghezza("NOME"));

    grid->setColumnWidth(model->columnOf(query->fieldByName("COGNOME")), 33);
    query->close();
    query->open();
    EXPECT_EQ(larghezza("COGNOME"), 33);
    model->setColumns({QStringLiteral("NOME"), QStringLiteral("COGNOME")});
    EXPECT_EQ(grid->columnWidth(1), 33);
    EXPECT_GE(grid->columnWidth(0), 40 * carattere);
}

TEST_F(BoundForm, TitleClicksOrderAndTurnTheOrdering)
{
    const int surnameColumn = grid->datasetModel()->columnOf(query->fieldByName("COGNOME"));
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionViewportPosition(surnameColumn) + 5, 5));
    EXPECT_EQ(query->orderingItemNo(), 2);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, surnameColumn)).toString(), QStringLiteral("100% SANO"));
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionViewportPosition(surnameColumn) + 5, 5));
    EXPECT_EQ(query->orderingItemNo(), -2);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, surnameColumn)).toString(), QStringLiteral("ROSSI"));
}

TEST_F(BoundForm, SearchTakesTheCriteriaFromTheControls)
{
    click(DatasetCommands::Command::Post); // disabled while browsing: nothing happens
    query->enterSearch();
    EXPECT_FALSE(surname->isReadOnly());
    EXPECT_EQ(surname->palette().color(QPalette::Base), StateColours::colourOf(DatasetState::Search, surname));
    EXPECT_EQ(bar->button(DatasetCommands::Command::Post)->text(), QStringLiteral("Conferma"));
    QTest::keyClicks(surname, "o'b");
    click(DatasetCommands::Command::Post);
    EXPECT_EQ(query->recordCount(), 1);
    EXPECT_EQ(surname->text(), QStringLiteral("O'BRIEN"));
}

TEST_F(BoundForm, IncrementalSearchAndNewCodesInTheLookup)
{
    IncSearch search(&source, &window);
    query->setOrderingItemNo(2);
    QTest::keyClicks(&search, "bia");
    EXPECT_EQ(query->fieldByName("CODICE")->asInteger(), 5);

    archive->run("INSERT INTO REPARTI VALUES (4, 'AMMINISTRAZIONE')");
    query->edit();
    EXPECT_TRUE(lookup->positionOn(4));
    EXPECT_EQ(query->fieldByName("C_REPARTO")->asInteger(), 4);
    EXPECT_EQ(department->currentText(), QStringLiteral("AMMINISTRAZIONE"));
    query->post();
    EXPECT_EQ(archiveRows("SELECT DES_REPARTO FROM LAVORATORI WHERE CODICE = 5"), QStringList{"AMMINISTRAZIONE"});
}

TEST_F(BoundForm, ADateIsStoredOnlyWhenWhole)
{
    query->edit();
    birth->setFocus();
    birth->selectAll();
    QTest::keyClicks(birth, "3102");
    EXPECT_TRUE(query->fieldByName("DATANASCITA")->isNull());
    QTest::keyClicks(birth, "2024");
    EXPECT_TRUE(query->fieldByName("DATANASCITA")->isNull()) << "31/02 is no date";
    EXPECT_FALSE(birth->toolTip().isEmpty()) << "a whole date that does not exist says why";
    birth->selectAll();
    QTest::keyClicks(birth, "29022024");
    EXPECT_EQ(query->fieldByName("DATANASCITA")->value().toDate(), QDate(2024, 2, 29));
    EXPECT_TRUE(birth->toolTip().isEmpty());
    birth->selectAll();
    QTest::keyClick(birth, Qt::Key_Delete);
    EXPECT_TRUE(query->fieldByName("DATANASCITA")->isNull());
}


// A company-owned lookup: its rows are keyed by the company and the code, and so is the record's
// reference to them. The same code exists in two companies.
// A lookup column of the grid: opening its editor and leaving it leaves the record as it was; a
// pick writes the key and the description into the record, which is then stored.
TEST_F(BoundForm, ALookupColumnOfTheGridPicksItsRowIntoTheRecord)
{
    auto* delegate = new LookupComboDelegate(&source, &departments, "DESCRIZIONE", {"CODICE=C_REPARTO"},
                                             {"DESCRIZIONE=DES_REPARTO"}, grid);
    delegate->setObjectName("LUReparto");
    grid->setEditable(true);
    const int column = grid->datasetModel()->columnOf(query->fieldByName("DES_REPARTO"));
    ASSERT_GE(column, 0);
    grid->setItemDelegateForColumn(column, delegate);
    const QModelIndex cell = grid->model()->index(1, column);
    grid->setCurrentIndex(cell);
    const QString prima = query->fieldByName("DES_REPARTO")->asString();

    grid->edit(cell);
    auto* combo = grid->findChild<LookupCombo*>("LUReparto");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), prima) << "the editor shows the record's row";
    EXPECT_EQ(query->state(), DatasetState::Edit);
    QTest::keyClick(combo, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(query->state(), DatasetState::Browse) << "left without a pick";
    EXPECT_EQ(query->fieldByName("DES_REPARTO")->asString(), prima);

    grid->edit(cell);
    combo = grid->findChild<LookupCombo*>("LUReparto");
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText("VUOTO"));
    emit combo->activated(combo->currentIndex());
    QTest::keyClick(combo, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(query->state(), DatasetState::Edit);
    EXPECT_EQ(query->fieldByName("C_REPARTO")->asInteger(), 3);
    query->post();
    EXPECT_EQ(archiveRows(QStringLiteral("SELECT C_REPARTO, DES_REPARTO FROM LAVORATORI WHERE CODICE = %1")
                              .arg(query->fieldByName("CODICE")->asInteger())),
              QStringList{"3|VUOTO"});
}

class CompanyLookup : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        archive->run(QStringList{
            "CREATE TABLE MANSIONI_AZ (SIGLA VARCHAR(10) NOT NULL, CODICE INTEGER NOT NULL, DESCRIZIONE VARCHAR(40),"
            " PRIMARY KEY (SIGLA, CODICE))",
            "CREATE TABLE LAV_MANSIONI (CODICE INTEGER NOT NULL PRIMARY KEY, SIGLA VARCHAR(10), C_MANSIONE INTEGER,"
            " DES_MANSIONE VARCHAR(40))",
            "INSERT INTO MANSIONI_AZ VALUES ('A', 1, 'AUTISTA A')",
            "INSERT INTO MANSIONI_AZ VALUES ('B', 1, 'AUTISTA B')",
            "INSERT INTO MANSIONI_AZ VALUES ('B', 2, 'SALDATORE B')",
            "INSERT INTO LAV_MANSIONI VALUES (1, 'B', 2, 'SALDATORE B')",
        });
        record.setTransaction(tran.get());
        record.setSql("SELECT * FROM LAV_MANSIONI ORDER BY CODICE");
        duties.setTransaction(tran.get());
        duties.setSql("SELECT * FROM MANSIONI_AZ ORDER BY SIGLA, CODICE");
        combo = new LookupCombo(&window);
        binder = new LookupComboBinder(combo, &source, &duties, "DESCRIZIONE", {"SIGLA=SIGLA", "CODICE=C_MANSIONE"},
                                       {"DESCRIZIONE=DES_MANSIONE"});
        record.open();
    }

    Dataset record;
    Dataset duties;
    DataSource source{&record};
    QWidget window;
    LookupCombo* combo;
    LookupComboBinder* binder;
};

TEST_F(CompanyLookup, ShowsAndPicksTheRowOfEveryKeyColumn)
{
    // A combo never shown costs no read of its lookup, also as its record moves.
    record.last();
    record.first();
    EXPECT_FALSE(duties.isOpen());
    EXPECT_EQ(combo->count(), 0);
    window.show();
    EXPECT_TRUE(duties.isOpen()) << "shown, the combo reads its lookup";
    EXPECT_EQ(combo->currentText(), QStringLiteral("SALDATORE B")) << "company B's code 2, not the first row of B";
    record.edit();
    EXPECT_TRUE(binder->positionOn(1)) << "code 1 of the record's own company";
    EXPECT_EQ(record.fieldByName("C_MANSIONE")->asInteger(), 1);
    EXPECT_EQ(record.fieldByName("SIGLA")->asString(), QStringLiteral("B"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("AUTISTA B"));
    EXPECT_FALSE(binder->positionOn(QVariantList{"A", 2})) << "no code 2 in company A";
    EXPECT_TRUE(binder->positionOn(QVariantList{"A", 1}));
    record.post();
    EXPECT_EQ(archiveRows("SELECT SIGLA, C_MANSIONE, DES_MANSIONE FROM LAV_MANSIONI"), QStringList{"A|1|AUTISTA A"});

    record.edit();
    record.fieldByName("SIGLA")->setValue("B");
    EXPECT_EQ(combo->currentText(), QStringLiteral("AUTISTA B")) << "a change of the other key column shows too";
    record.cancel();
}

} // namespace

// An empty panel keeps the height of a line of text, so a layout short of room cannot flatten it.
TEST(FieldPanelTest, AnEmptyPanelKeepsOneLineOfHeight)
{
    DataSource source;
    FieldPanel panel(&source, QStringLiteral("DES_REPARTO"));
    EXPECT_TRUE(panel.text().isEmpty());
    EXPECT_GE(panel.minimumSizeHint().height(), panel.fontMetrics().height() + 2 * panel.frameWidth());
    EXPECT_GE(panel.sizeHint().height(), panel.minimumSizeHint().height());
}

// A column the form stretches over the grid's free room keeps that width, however long its field.
TEST(DbGridTest, AStretchedColumnFillsTheGrid)
{
    MemDataset ds;
    ds.defineField(QStringLiteral("DESCRIZIONE"), FieldType::String, 100)->displayWidth = 40;
    ds.open();
    DataSource source(&ds);
    DbGrid grid;
    grid.resize(150, 200);
    grid.horizontalHeader()->setStretchLastSection(true);
    grid.setDataSource(&source);
    grid.show();
    EXPECT_EQ(grid.columnWidth(0), grid.viewport()->width());
}

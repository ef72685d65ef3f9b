#include "DatasetFixture.h"
#include "Impaginazione.h"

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

#include "core/ScriptedUi.h"

#include <QAbstractItemModelTester>
#include <QButtonGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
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

    grid->setColumnWidth(model->columnOf(query->fieldByName("COGNOME")), 133);
    query->close();
    query->open();
    EXPECT_EQ(larghezza("COGNOME"), 133);
    model->setColumns({QStringLiteral("NOME"), QStringLiteral("COGNOME")});
    EXPECT_EQ(grid->columnWidth(1), 133);
    EXPECT_GE(grid->columnWidth(0), 40 * carattere);
}

// A width the form gives that would cut its title widens to the title, for every kind of column,
// also after a requery; the user may still drag a column narrower. A flag shows as a check, ticked
// for "S", not as its letter.
TEST_F(BoundForm, AGivenWidthNarrowerThanItsTitleWidensToItAndAFlagShowsAsACheck)
{
    archive->run("UPDATE LAVORATORI SET FLAG_ATTIVO = 'N' WHERE CODICE = 2");
    query->refresh();
    query->fieldByName("FLAG_ATTIVO")->booleanSN = true;
    DatasetModel* model = grid->datasetModel();
    QHeaderView* header = grid->horizontalHeader();
    // The title's text in bold, as it shows while its column holds the selected row, and the
    // header's margins either side.
    const int margine = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QFont grassetto = header->font();
    grassetto.setBold(true);
    auto titolo = [&](const QString& testo) { return QFontMetrics(grassetto).horizontalAdvance(testo) + 2 * margine; };
    const struct {
        const char* campo;
        const char* titolo;
        int data;
    } colonne[] = {{"COGNOME", "Cognome del lavoratore", 20}, {"DATANASCITA", "Data di nascita", 30},
                   {"IMPORTO", "Importo scontato", 40}, {"FLAG_ATTIVO", "Attivo?", 10}};
    for (const auto& c : colonne) {
        SCOPED_TRACE(c.campo);
        query->fieldByName(c.campo)->displayLabel = QString::fromUtf8(c.titolo);
        const int colonna = model->columnOf(query->fieldByName(c.campo));
        grid->setColumnWidth(colonna, c.data);
        EXPECT_GE(grid->columnWidth(colonna), titolo(QString::fromUtf8(c.titolo)));
        query->close();
        query->open();
        EXPECT_GE(grid->columnWidth(colonna), titolo(QString::fromUtf8(c.titolo))) << "after a requery";
    }

    const int flag = model->columnOf(query->fieldByName("FLAG_ATTIVO"));
    EXPECT_EQ(model->data(model->index(0, flag), Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(model->data(model->index(1, flag), Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_EQ(model->data(model->index(0, flag)).toString(), QString());
    const int cognome = model->columnOf(query->fieldByName("COGNOME"));
    EXPECT_FALSE(model->data(model->index(0, cognome), Qt::CheckStateRole).isValid()) << "a text is no flag";

    // The user drags the surname's right edge to half its title.
    QWidget* titoli = header->viewport();
    const int bordo = header->sectionViewportPosition(cognome) + header->sectionSize(cognome) - 1;
    const int voluta = std::max(titolo(QStringLiteral("Cognome del lavoratore")) / 2, header->minimumSectionSize());
    const QPoint fine(bordo - header->sectionSize(cognome) + voluta, 5);
    QTest::mousePress(titoli, Qt::LeftButton, {}, QPoint(bordo, 5));
    QMouseEvent trascina(QEvent::MouseMove, fine, titoli->mapToGlobal(fine), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(titoli, &trascina);
    QTest::mouseRelease(titoli, Qt::LeftButton, {}, fine);
    EXPECT_EQ(grid->columnWidth(cognome), voluta);
    query->close();
    query->open();
    EXPECT_EQ(grid->columnWidth(cognome), voluta) << "the user's width stays";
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

// A control nothing can be typed into while the record is written says so: it keeps the browse
// colour, whether its field is read-only or the form holds it so (also when the form's rule runs
// after the state changed); the others take the state's colour.
TEST_F(BoundForm, AReadOnlyControlKeepsTheBrowseColourWhileTheRecordIsWritten)
{
    query->fieldByName("NOME")->readOnly = true;
    const auto colour = [](const QWidget* w) { return w->palette().color(QPalette::Base); };
    const QColor browse = StateColours::colourOf(DatasetState::Browse, surname);
    for (DatasetState state : {DatasetState::Edit, DatasetState::Insert}) {
        SCOPED_TRACE(int(state));
        if (state == DatasetState::Edit)
            query->edit();
        else
            query->insert();
        notes->setReadOnly(true);
        EXPECT_EQ(colour(surname), StateColours::colourOf(state, surname));
        EXPECT_EQ(colour(name), browse);
        EXPECT_EQ(colour(notes), browse);
        notes->setReadOnly(false);
        EXPECT_EQ(colour(notes), StateColours::colourOf(state, notes));
        query->cancel();
        EXPECT_EQ(colour(notes), browse);
    }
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
// A text put into an edit longer than its field is cut at the field's length, and the user is told
// which field: by its label, else by the field's caption; a key typed at the full length is refused
// without a word, as in any edit.
TEST_F(BoundForm, APasteLongerThanTheFieldIsCutAndSaid)
{
    ScriptedUi ui;
    auto* etichetta = new QLabel(QStringLiteral("&Cognome:"), &window);
    etichetta->setBuddy(surname);
    query->fieldByName("NOME")->displayLabel = QStringLiteral("Nome di battesimo");
    query->edit();
    const struct {
        const char* caso;
        QLineEdit* edit;
        const char* campo;
        int lunghezza;
        QString incollato;
        QString detto;
    } cases[] = {
        {"longer", surname, "COGNOME", 40, QString(10000, QLatin1Char('x')),
         QStringLiteral("Il testo è più lungo del campo \"Cognome\": ne sono stati tenuti i primi 40 caratteri.")},
        {"fits", surname, "COGNOME", 40, QString(40, QLatin1Char('y')), {}},
        {"no label", name, "NOME", 40, QString(41, QLatin1Char('z')),
         QStringLiteral("Il testo è più lungo del campo \"Nome di battesimo\": ne sono stati tenuti i primi 40 caratteri.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        c.edit->setFocus();
        const qsizetype prima = ui.messages().size();
        QApplication::clipboard()->setText(c.incollato);
        QTest::keyClick(c.edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c.edit, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(query->fieldByName(c.campo)->asString().toUpper(), c.incollato.left(c.lunghezza).toUpper());
        ASSERT_EQ(ui.messages().size(), prima + (c.detto.isEmpty() ? 0 : 1));
        if (!c.detto.isEmpty()) {
            EXPECT_EQ(ui.messages().constLast().text, c.detto);
        }
        QTest::keyClicks(c.edit, "ab");
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.messages().size(), prima + (c.detto.isEmpty() ? 0 : 1)) << "typing at the full length";
    }
}

// Tab leaves a memo for the next control and Ctrl+Tab writes a tab; Ctrl+Enter writes a line break.
TEST_F(BoundForm, TabLeavesAMemoAndCtrlTabWritesATab)
{
    QApplication::setActiveWindow(&window);
    QWidget::setTabOrder(notes, active);
    query->edit();
    notes->setFocus();
    QTest::keyClicks(notes, "a");
    QTest::keyClick(notes, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(notes, "b");
    QTest::keyClick(notes, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(notes, "c");
    QTest::keyClick(notes, Qt::Key_Tab);
    EXPECT_EQ(query->fieldByName("NOTE")->asString(), "a\tb\nc");
    EXPECT_EQ(QApplication::focusWidget(), active);
}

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

// The number and date controls of a record, in edits with their labels and in the grid's cells.
class TypedValues : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        archive->run(QStringList{"ALTER TABLE LAVORATORI ADD FREQUENZA INTEGER, ADD SCONTO NUMERIC(5,2)",
                                 "UPDATE LAVORATORI SET FREQUENZA = 1, SCONTO = 12.5, IMPORTO = 1234.5 WHERE CODICE = 1"});
        query = workers();
        source.setDataset(query.get());
        auto* form = new QFormLayout(&window);
        for (const auto& [name, label] : {std::pair{"FREQUENZA", "Frequenza"}, std::pair{"IMPORTO", "Importo"},
                                          std::pair{"SCONTO", "Sconto (%)"}, std::pair{"DATANASCITA", "Data nascita"}}) {
            auto* edit = new QLineEdit(&window);
            edit->setObjectName(QLatin1String(name));
            if (QLatin1String(name) == QLatin1String("DATANASCITA"))
                new DateEditBinder(edit, &source, name);
            else
                new LineEditBinder(edit, &source, name);
            form->addRow(QString::fromUtf8(label), edit);
        }
        grid = new DbGrid(&window);
        grid->setDataSource(&source);
        grid->setEditable(true);
        form->addRow(grid);
        query->open();
        window.show();
        QApplication::setActiveWindow(&window);
    }

    void TearDown() override
    {
        delete grid;
        query.reset();
        DatasetFixture::TearDown();
    }

    QLineEdit* edit(const char* field) { return window.findChild<QLineEdit*>(QLatin1String(field)); }
    QModelIndex cell(const char* field)
    {
        return grid->model()->index(query->recNo(), grid->datasetModel()->columnOf(query->fieldByName(field)));
    }

    // Types into the field's edit, or into its cell of the grid (committed with Enter), over what it shows.
    void type(bool inGrid, const char* field, const char* keys)
    {
        QLineEdit* target = edit(field);
        if (inGrid) {
            grid->setCurrentIndex(cell(field));
            grid->edit(cell(field));
            target = grid->viewport()->findChild<QLineEdit*>();
        }
        ASSERT_TRUE(target);
        target->setFocus();
        target->selectAll();
        QTest::keyClicks(target, keys);
        if (inGrid) {
            QTest::keyClick(target, Qt::Key_Return); // the delegate commits in a posted call
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    std::unique_ptr<Dataset> query;
    DataSource source;
    QWidget window;
    DbGrid* grid;
};

// Over every kind of number and date control: letters are not taken as typed, a value that does
// not convert refuses the post with a message naming the field and stays as typed (in the control
// and in the record's row of the grid), a value that converts is stored.
TEST_F(TypedValues, AValueThatDoesNotConvertRefusesThePostAndStaysAsTyped)
{
    struct Case {
        bool inGrid;
        const char* field;
        const char* keys;
        const char* shown;
        const char* stored; // nullptr: the post is refused and the archive keeps its value
        const char* named;  // the field as the message names it
    };
    const Case cases[] = {
        {false, "DATANASCITA", "31022026", "31/0_/____", nullptr, "Data nascita"},
        {false, "DATANASCITA", "3199", "31/__/____", nullptr, "Data nascita"},
        {false, "DATANASCITA", "0304", "03/04/____", nullptr, "Data nascita"},
        {false, "DATANASCITA", "03041985", "03/04/1985", "1985-04-03", ""},
        {false, "FREQUENZA", "tre", "1", "1", ""},
        {false, "FREQUENZA", "20ab27", "2027", "2027", ""},
        {false, "FREQUENZA", "1-2", "1-2", nullptr, "Frequenza"},
        {false, "IMPORTO", "22,5abc", "22,5", "22.5", ""},
        {false, "IMPORTO", "1,2,3", "1,2,3", nullptr, "Importo"},
        {false, "SCONTO", "9x9", "99", "99", ""},
        {false, "SCONTO", "-", "-", nullptr, "Sconto (%)"},
        {true, "FREQUENZA", "--", "--", nullptr, "FREQUENZA"},
        {true, "IMPORTO", "7,5x", "7,50", "7.5", ""},
        {true, "SCONTO", "2,5,", "2,5,", nullptr, "SCONTO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.inGrid ? "grid" : "edit", c.field, c.keys).toStdString());
        const QStringList before = archiveRows(QStringLiteral("SELECT %1 FROM LAVORATORI WHERE CODICE = 1").arg(c.field));
        if (!c.inGrid)
            query->edit();
        type(c.inGrid, c.field, c.keys);
        ASSERT_EQ(query->state(), DatasetState::Edit);
        EXPECT_EQ(grid->model()->data(cell(c.field)).toString(), c.stored ? query->fieldByName(c.field)->displayText() : c.shown);
        if (!c.inGrid) {
            EXPECT_EQ(edit(c.field)->displayText(), c.shown);
        }
        if (c.stored) {
            query->post();
            EXPECT_EQ(archiveRows(QStringLiteral("SELECT %1 FROM LAVORATORI WHERE CODICE = 1").arg(c.field)), QStringList{c.stored});
            continue;
        }
        try {
            query->post();
            ADD_FAILURE() << "the post went through";
        } catch (const DatasetError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("\"%1\" non è un valore valido per il campo \"%2\".").arg(c.shown, c.named));
        }
        EXPECT_EQ(query->state(), DatasetState::Edit);
        EXPECT_EQ(query->fieldByName(c.field)->editText(), c.shown);
        if (!c.inGrid) {
            EXPECT_EQ(edit(c.field)->displayText(), c.shown);
        }
        query->cancel();
        EXPECT_EQ(archiveRows(QStringLiteral("SELECT %1 FROM LAVORATORI WHERE CODICE = 1").arg(c.field)), before);
    }
}

// A date edit refuses, key by key, a day or a month that no date has and a whole date that is not
// one, and keeps what it held and the focus; Ctrl+A and typing replace the date it shows.
TEST_F(TypedValues, ADateEditRefusesAnImpossibleDayOrMonthAsItIsTyped)
{
    const struct {
        const char* keys;
        const char* shown;
    } cases[] = {
        {"01012027", "01/01/2027"}, {"2026", "20/__/____"}, {"32", "3_/__/____"},  {"4", "15/06/2026"},
        {"3104", "31/0_/____"},     {"3002", "30/0_/____"}, {"00", "0_/__/____"},  {"0113", "01/1_/____"},
        {"29022025", "29/02/202_"}, {"29022024", "29/02/2024"},
    };
    QLineEdit* data = edit("DATANASCITA");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        query->edit();
        query->fieldByName("DATANASCITA")->setValue(QDate(2026, 6, 15));
        ASSERT_EQ(data->displayText(), "15/06/2026");
        data->setFocus();
        QTest::keyClick(data, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(data, c.keys);
        EXPECT_EQ(data->displayText(), c.shown);
        EXPECT_TRUE(data->hasFocus());
        query->cancel();
    }
}

// A value a new record is given while its edit has the focus is replaced by what the user types.
TEST_F(TypedValues, TypingOverAPresetValueReplacesIt)
{
    QObject::connect(query.get(), &AbstractDataset::newRecord, [this] { query->fieldByName("FREQUENZA")->setValue(2026); });
    edit("FREQUENZA")->setFocus();
    ASSERT_TRUE(edit("FREQUENZA")->hasFocus());
    query->insert();
    EXPECT_EQ(edit("FREQUENZA")->text(), "2026");
    QTest::keyClicks(edit("FREQUENZA"), "20ab27");
    EXPECT_EQ(edit("FREQUENZA")->text(), "2027");
    EXPECT_EQ(query->fieldByName("FREQUENZA")->asInteger(), 2027);
    query->cancel();
}

// The archive's amounts (NUMERIC(15,2)) show both decimals in their edit as in the grid, the
// thousands only in the grid; a percentage keeps its general form.
TEST_F(TypedValues, AmountsShowTwoDecimalsInTheirEditAsInTheGrid)
{
    struct Case {
        const char* field;
        QVariant value;
        const char* inGrid;
        const char* inEdit;
    };
    const Case cases[] = {
        {"IMPORTO", 1234.5, "1.234,50", "1234,50"},
        {"IMPORTO", 7.5, "7,50", "7,50"},
        {"IMPORTO", 0, "0,00", "0,00"},
        {"IMPORTO", -9.9, "-9,90", "-9,90"},
        {"SCONTO", 12.5, "12,5", "12,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.field, c.value.toString()).toStdString());
        query->edit();
        query->fieldByName(c.field)->setValue(c.value);
        query->post();
        EXPECT_EQ(grid->model()->data(cell(c.field)).toString(), c.inGrid);
        EXPECT_EQ(edit(c.field)->text(), c.inEdit);
        grid->edit(cell(c.field));
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text(), c.inEdit) << "the grid's editor starts from the edit's text";
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(query->state(), DatasetState::Browse) << "an editor left unchanged starts no edit";
    }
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

// Short of room for every value, the short ones show whole and only the long one is cut.
TEST(DbGridTest, ShortOfRoomOnlyTheLongValueIsCut)
{
    MemDataset ds;
    for (const char* nome : {"A", "E", "L"})
        ds.defineField(QLatin1String(nome), FieldType::String, 100)->displayWidth = 40;
    ds.open();
    const QStringList valori{QStringLiteral("OFFICINE D'ANGELO S.R.L. - STABILIMENTO DI PESCARA"),
                             QStringLiteral("Audiometria tonale"), QStringLiteral("BIANCHI ANNA MARIA")};
    ds.appendRecord({valori[0], valori[1], valori[2]});
    DataSource source(&ds);
    QWidget finestra;
    auto* grid = new DbGrid(&finestra);
    grid->setDataSource(&source);
    grid->resize(470, 150);
    finestra.show();
    QCoreApplication::processEvents();
    const auto serve = [&](int c) { return grid->fontMetrics().horizontalAdvance(valori[c]); };
    EXPECT_LT(grid->columnWidth(0), serve(0));
    EXPECT_GT(grid->columnWidth(1), serve(1));
    EXPECT_GT(grid->columnWidth(2), serve(2));
    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());
}

class DropDownTable : public DatasetFixture {};

// A drop-down table shows every name whole beside columns of short texts, and all its columns in
// the list; a text column it names no width for is as wide as a grid shows its field, though every
// row holds a short text.
TEST_F(DropDownTable, ShowsEveryNameWholeBesideShortColumns)
{
    archive->run(QStringList{"INSERT INTO LAVORATORI (CODICE, C_REPARTO, COGNOME, NOME) "
                             "VALUES (6, 3, 'DELL''ACQUA SANTAMARIA', 'GIANFRANCESCO')"});
    std::unique_ptr<Dataset> elenco = workers();
    elenco->open();
    elenco->last();
    elenco->fieldByName("C_REPARTO")->displayLabel = QStringLiteral("Rep.");
    QWidget finestra;
    auto* combo = new LookupCombo(&finestra);
    combo->setDropDownColumns({"NOMINATIVO", "C_REPARTO=50", "DATANASCITA=90", "DES_REPARTO", "SIGLA"});
    combo->fill(*elenco, "NOMINATIVO", true);
    combo->setGeometry(0, 0, 150, 25);
    finestra.resize(400, 100);
    finestra.show();
    QCoreApplication::processEvents();
    combo->showPopup();
    QCoreApplication::processEvents();
    const QWidget& lista = *combo->view()->window();
    const QStringList difetti = ValoriTagliati(lista) + TitoliTagliati(lista);
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QLatin1Char('\n')).toStdString();
    const auto* tabella = static_cast<const QTableView*>(combo->view());
    EXPECT_LE(tabella->horizontalHeader()->length(), tabella->viewport()->width());
    EXPECT_GE(tabella->columnWidth(3), 40 * tabella->fontMetrics().averageCharWidth()) << "the departments' names are short";
    combo->hidePopup();
}

} // namespace

// Two lists side by side in a layout short of room for both: the one whose names are long gets the
// room the other does not need, so no name is cut while a grid beside it has room to spare.
TEST(DbGridTest, GridsSideBySideShareTheRoomByWhatTheyShow)
{
    MemDataset tipi, riepilogo;
    tipi.defineField(QStringLiteral("DESCRIZIONE"), FieldType::String, 100)->displayWidth = 40;
    for (const char* nome : {"DESCRIZIONE", "VALORE"})
        riepilogo.defineField(QLatin1String(nome), nome[0] == 'V' ? FieldType::Integer : FieldType::String, 100)->displayWidth = 40;
    tipi.open();
    riepilogo.open();
    for (const char* tipo : {"Visite preventive", "Visite dopo assenza per malattia superiore a 60 giorni"})
        tipi.appendRecord({QString::fromUtf8(tipo)});
    riepilogo.appendRecord({QStringLiteral("Visite preventive"), 3});
    DataSource sorgenteTipi(&tipi), sorgenteRiepilogo(&riepilogo);
    QWidget finestra;
    finestra.setObjectName(QStringLiteral("finestra"));
    auto* riga = new QHBoxLayout(&finestra);
    for (auto [nome, sorgente] : {std::pair{"Tipi", &sorgenteTipi}, std::pair{"Riepilogo", &sorgenteRiepilogo}}) {
        auto* grid = new DbGrid;
        grid->setObjectName(QLatin1String(nome));
        grid->setDataSource(sorgente);
        riga->addWidget(grid);
    }
    const auto* tipiGrid = finestra.findChild<DbGrid*>(QStringLiteral("Tipi"));
    const int nomeLungo = tipiGrid->fontMetrics().horizontalAdvance(
        QStringLiteral("Visite dopo assenza per malattia superiore a 60 giorni"));
    finestra.resize(nomeLungo + 300, 200);
    finestra.show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QStringList difetti = ValoriTagliati(finestra) + TitoliTagliati(finestra) + GriglieStrette(finestra);
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(tipiGrid->columnWidth(0), nomeLungo);
}

// Where the columns have more room than their own widths take, the last text column nobody sized
// takes the rest: the title row reaches the grid's edge, dates and numbers keep their widths.
TEST(DbGridTest, RoomBeyondTheColumnsGoesToTheLastTextColumn)
{
    MemDataset ds;
    ds.defineField(QStringLiteral("ANNO"), FieldType::Integer)->displayWidth = 10;
    ds.defineField(QStringLiteral("NOTEBREVI"), FieldType::String, 100)->displayWidth = 40;
    ds.defineField(QStringLiteral("DATA"), FieldType::Date)->displayWidth = 10;
    ds.open();
    ds.appendRecord({2026, QStringLiteral("Consegnata al datore di lavoro"), QDate(2026, 12, 1)});
    DataSource source(&ds);
    QWidget finestra;
    finestra.setObjectName(QStringLiteral("finestra"));
    auto* grid = new DbGrid(&finestra);
    grid->setObjectName(QStringLiteral("Griglia"));
    grid->setDataSource(&source);
    grid->resize(1200, 200);
    finestra.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ColonneCorte(finestra).isEmpty()) << ColonneCorte(finestra).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(grid->horizontalHeader()->length(), grid->viewport()->width());
    EXPECT_GT(grid->columnWidth(1), grid->columnWidth(0) + grid->columnWidth(2));
    EXPECT_LT(grid->columnWidth(2), 40 * grid->fontMetrics().averageCharWidth());
}

// An empty panel keeps the height of a line of text, so a layout short of room cannot flatten it.
TEST(FieldPanelTest, AnEmptyPanelKeepsOneLineOfHeight)
{
    DataSource source;
    FieldPanel panel(&source, QStringLiteral("DES_REPARTO"));
    EXPECT_TRUE(panel.text().isEmpty());
    EXPECT_GE(panel.minimumSizeHint().height(), panel.fontMetrics().height() + 2 * panel.frameWidth());
    EXPECT_GE(panel.sizeHint().height(), panel.minimumSizeHint().height());
}

// A name as long as its column gives way to a narrow window: cut with an ellipsis, the whole name in
// the tooltip, while the amount beside it stays whole; with room enough it shows whole again.
TEST(FieldPanelTest, ALongTextGivesWayAndTheAmountBesideItStaysWhole)
{
    MemDataset ds;
    ds.defineField(QStringLiteral("RAGIONESOCIALE"), FieldType::String, 100);
    ds.defineField(QStringLiteral("TOTALE"), FieldType::Currency)->alignment = FieldAlignment::Right;
    ds.open();
    const QString nome = QString(100, QLatin1Char('M'));
    ds.appendRecord({nome, 17361.82});
    DataSource source(&ds);
    QWidget finestra;
    finestra.setObjectName(QStringLiteral("finestra"));
    auto* riga = new QHBoxLayout(&finestra);
    auto* cliente = new FieldPanel(&source, QStringLiteral("RAGIONESOCIALE"), &finestra);
    auto* totale = new FieldPanel(&source, QStringLiteral("TOTALE"), &finestra);
    riga->addWidget(cliente, 1);
    riga->addWidget(totale);
    finestra.resize(400, 60);
    finestra.show();
    QCoreApplication::processEvents();

    EXPECT_LE(finestra.minimumSizeHint().width(), 400);
    EXPECT_LE(cliente->geometry().right() + 1, totale->x());
    EXPECT_LE(totale->geometry().right() + 1, finestra.width());
    const QStringList difetti = ControlliSchiacciati(finestra) + ControlliOltreIlBordo(finestra);
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cliente->toolTip().toStdString(), nome.toStdString());
    EXPECT_TRUE(totale->toolTip().isEmpty());
    EXPECT_GE(totale->width(), totale->fontMetrics().horizontalAdvance(totale->text()));

    finestra.resize(cliente->sizeHint().width() + totale->sizeHint().width() + 100, 60);
    QCoreApplication::processEvents();
    EXPECT_TRUE(cliente->toolTip().isEmpty());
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

// A grid whose columns are chosen after it was bound still shows the data set's row, and taking the
// focus leaves the data set where it was: a selection dialog over the main window's companies must
// not move the current company to the first one as it opens.
TEST(DbGridTest, ChoosingTheColumnsKeepsTheCurrentRowThroughTheFocus)
{
    MemDataset ds;
    ds.defineField(QStringLiteral("ANNO"), FieldType::Integer);
    ds.defineField(QStringLiteral("NOTEBREVI"), FieldType::String, 20);
    ds.open();
    for (int anno : {2024, 2025, 2026})
        ds.appendRecord({anno, QString()});
    ds.setRecNo(2);
    DataSource source(&ds);
    QWidget window;
    auto* grid = new DbGrid(&window);
    new QLineEdit(&window);
    grid->setDataSource(&source);
    grid->datasetModel()->setColumns({QStringLiteral("ANNO")});
    EXPECT_EQ(grid->currentIndex().row(), 2);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 2);
}

// A date shows whole; a name cut at the width the form gave takes the room that the stretched
// column beside it does not need, and gives it back when the grid narrows; no grid is narrower
// than its first column.
TEST(DbGridTest, DatesShowWholeAndACutNameTakesTheRoomTheGridHasToSpare)
{
    MemDataset ds;
    ds.defineField(QStringLiteral("DATA"), FieldType::DateTime)->displayWidth = 10;
    ds.defineField(QStringLiteral("AZIENDA"), FieldType::String, 100)->displayWidth = 40;
    ds.defineField(QStringLiteral("EVENTO"), FieldType::String, 100)->displayWidth = 40;
    ds.open();
    const QString nome = QStringLiteral("OFFICINE D'ANGELO S.R.L. - STABILIMENTO DI PESCARA");
    ds.appendRecord({QDateTime(QDate(2026, 12, 17), QTime(10, 0)), nome, QStringLiteral("Visita")});
    DataSource source(&ds);
    QWidget finestra;
    finestra.setObjectName(QStringLiteral("finestra"));
    auto* grid = new DbGrid(&finestra);
    grid->setObjectName(QStringLiteral("Griglia"));
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setDataSource(&source);
    grid->setColumnWidth(1, 160);
    finestra.resize(900, 200);
    grid->resize(900, 200);
    finestra.show();
    QCoreApplication::processEvents();
    const int serve = grid->fontMetrics().horizontalAdvance(nome);
    EXPECT_GT(grid->columnWidth(1), serve);
    EXPECT_GT(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(ds.fieldByName(QStringLiteral("DATA"))->displayText()));
    EXPECT_TRUE(ValoriTagliati(finestra).isEmpty()) << ValoriTagliati(finestra).join(QLatin1Char('\n')).toStdString();

    grid->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(1), 160);
    EXPECT_GE(grid->minimumSizeHint().width(), grid->columnWidth(0) + grid->verticalHeader()->width());
}

// Where the columns as wide as their fields do not fit the grid while their titles would, the text
// columns give way down to their titles: every column shows, a stretched one at least its title,
// dates and amounts whole, and a width the form gave stays where the grid has the room for it;
// wider again, the columns are back.
TEST(DbGridTest, ColumnsTooWideForTheGridGiveWaySoEveryColumnShows)
{
    const struct {
        const char* caso;
        int stretched; // the column the header stretches, -1 for none
        int given;     // the column the form gave 90 pixels, -1 for none
    } casi[] = {
        {"a stretched column among them", 2, -1},
        {"none stretched", -1, -1},
        {"one given its width", -1, 3},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        MemDataset ds;
        const struct {
            const char* nome;
            const char* titolo;
            FieldType tipo;
            int larghezza;
        } campi[] = {{"DATA", "Data", FieldType::Date, 10},          {"NUMERO", "N°", FieldType::Integer, 11},
                     {"CLIENTE", "Cliente", FieldType::String, 40}, {"INCASSO", "Incasso", FieldType::String, 40},
                     {"NOTE", "Note", FieldType::String, 40},       {"TOTALE", "Totale", FieldType::Float, 15}};
        for (const auto& campo : campi) {
            Field* f = ds.defineField(QLatin1String(campo.nome), campo.tipo, campo.tipo == FieldType::String ? 100 : 0);
            f->displayWidth = campo.larghezza;
            f->displayLabel = QString::fromUtf8(campo.titolo);
        }
        ds.open();
        ds.appendRecord({QDate(2026, 12, 17), 1234, QStringLiteral("OFFICINE D'ANGELO S.R.L. - STABILIMENTO DI PESCARA"),
                         QStringLiteral("Bonifico"), QString(), 98765.25});
        DataSource source(&ds);
        QWidget finestra;
        finestra.setObjectName(QStringLiteral("finestra"));
        auto* grid = new DbGrid(&finestra);
        grid->setObjectName(QStringLiteral("Griglia"));
        grid->setDataSource(&source);
        if (caso.stretched >= 0)
            grid->horizontalHeader()->setSectionResizeMode(caso.stretched, QHeaderView::Stretch);
        if (caso.given >= 0)
            grid->setColumnWidth(caso.given, 90);
        finestra.show();
        // Narrower than the name, and wide enough for it.
        for (const int larghezza : {560, 900}) {
            SCOPED_TRACE(larghezza);
            grid->resize(larghezza, 200);
            QCoreApplication::processEvents();
            const QStringList difetti = TitoliTagliati(finestra) + ValoriTagliati(finestra) + ColonneFuoriVista(finestra);
            EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QLatin1Char('\n')).toStdString();
        }

        grid->resize(2400, 200);
        QCoreApplication::processEvents();
        EXPECT_GE(grid->columnWidth(4), 40 * grid->fontMetrics().averageCharWidth());
        if (caso.given >= 0) {
            EXPECT_EQ(grid->columnWidth(caso.given), 90);
        }
    }
}

namespace {

// The texts a widget paints, in the order it paints them, as a printer or a screen would get them.
class TestiDipinti : public QPaintDevice {
public:
    explicit TestiDipinti(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_motore; }
    const QStringList& testi() const { return m_motore.testi; }

protected:
    int metric(PaintDeviceMetric metrica) const override
    {
        switch (metrica) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmNumColors: return INT_MAX;
        default: return 96; // the resolutions
        }
    }

private:
    struct Motore : QPaintEngine {
        QStringList testi;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& testo) override { testi << testo.text(); }
        Type type() const override { return User; }
    };
    mutable Motore m_motore;
    QSize m_size;
};

} // namespace

// An amount wider than its column (a width the form or the user gave, a grid short of room) shows
// its first digits and an ellipsis within the cell: its last digits alone would read as another
// amount. So does a text; what fits shows whole.
TEST(DbGridTest, AValueWiderThanItsCellIsCutOnTheRightWithAnEllipsis)
{
    MemDataset ds;
    ds.defineField(QStringLiteral("IMPORTO"), FieldType::Bcd, 15, 2)->displayFormat = QStringLiteral("#,##0.00");
    ds.defineField(QStringLiteral("NOME"), FieldType::String, 100);
    ds.open();
    ds.appendRecord({9999999999.99, QStringLiteral("OFFICINE MECCANICHE RIUNITE")});
    ds.appendRecord({50, QStringLiteral("ROSSI")});
    DataSource source(&ds);
    DbGrid grid;
    grid.setDataSource(&source);
    grid.show();
    grid.setColumnWidth(0, 70);
    grid.setColumnWidth(1, 90);
    // No room beyond the widths given.
    grid.resize(grid.verticalHeader()->width() + 160 + grid.verticalScrollBar()->sizeHint().width() + 2 * grid.frameWidth(), 150);
    QCoreApplication::processEvents();
    const QStringList valori{QStringLiteral("9.999.999.999,99"), QStringLiteral("OFFICINE MECCANICHE RIUNITE"), QStringLiteral("50,00"),
                             QStringLiteral("ROSSI")};
    ASSERT_EQ(grid.model()->index(0, 0).data().toString(), valori[0]);
    for (int colonna : {0, 1})
        ASSERT_LT(grid.columnWidth(colonna), grid.fontMetrics().horizontalAdvance(valori[colonna]));
    TestiDipinti dipinti(grid.viewport()->size());
    grid.viewport()->render(&dipinti);
    ASSERT_EQ(dipinti.testi().size(), valori.size()) << dipinti.testi().join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < valori.size(); ++i) {
        const QString& testo = dipinti.testi()[i];
        SCOPED_TRACE(testo.toStdString());
        const int colonna = i % 2;
        EXPECT_LE(grid.fontMetrics().horizontalAdvance(testo), grid.columnWidth(colonna));
        if (i < 2) {
            EXPECT_TRUE(testo.endsWith(QChar(0x2026)));
            EXPECT_GE(testo.size(), 4);
            EXPECT_TRUE(valori[i].startsWith(testo.chopped(1)));
        } else {
            EXPECT_EQ(testo, valori[i]);
        }
    }
}

// A refused post puts the cursor in the control of the field it names, on its page,
// wherever the cursor was: the user mends the value at once.
TEST(RefusedValue, TheCursorGoesToTheFieldOnItsPage)
{
    MemDataset dati;
    dati.defineField("NOME", FieldType::String, 30);
    dati.defineField("DATA", FieldType::Date);
    dati.defineField("IMPORTO", FieldType::Bcd, 15, 2);
    dati.fieldByName("NOME")->required = true;
    dati.open();
    dati.appendRecord({"ROSSI", QDate(2026, 1, 2), 10});
    DataSource sorgente(&dati);

    QTabWidget schede;
    auto* generale = new QWidget;
    auto* altro = new QWidget;
    schede.addTab(generale, "Generale");
    schede.addTab(altro, "Altro");
    auto* nome = new QLineEdit(generale);
    auto* data = new QLineEdit(altro);
    auto* importo = new QLineEdit(altro);
    new LineEditBinder(nome, &sorgente, "NOME");
    new DateEditBinder(data, &sorgente, "DATA");
    new LineEditBinder(importo, &sorgente, "IMPORTO");
    auto* fuori = new QLineEdit(generale);
    fuori->move(0, 40);
    schede.show();
    QApplication::setActiveWindow(&schede);

    struct Case {
        const char* label;
        QLineEdit* control;
        int page;
        const char* keys;
    };
    const Case cases[] = {
        {"an incomplete date", data, 1, "0304"},
        {"an amount that is not one", importo, 1, "1,2,3"},
        {"a required field left empty", nome, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dati.edit();
        schede.setCurrentIndex(c.page);
        c.control->setFocus();
        c.control->selectAll();
        if (*c.keys)
            QTest::keyClicks(c.control, c.keys);
        else
            QTest::keyClick(c.control, Qt::Key_Delete);
        // The user goes elsewhere before saving.
        schede.setCurrentIndex(1 - c.page);
        schede.setCurrentIndex(0);
        fuori->setFocus();
        EXPECT_THROW(dati.post(), DatasetError);
        EXPECT_EQ(schede.currentIndex(), c.page);
        EXPECT_EQ(QApplication::focusWidget(), c.control);
        dati.cancel();
    }
}

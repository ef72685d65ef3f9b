/*
 * Checks the navigation, update and search bars and the shared dataset actions. A parameterised
 * suite finds each button by object name and toggles its caption off and on. Another test counts
 * each bar's actions against the same caption table and passes their icons to
 * ExpectPicturesOfTheirOwn. The remaining tests attach bars or actions to a DataSource over a
 * two-row MemDataset and watch enablement, captions and shortcuts follow the data set's state.
 * makeBar is the single mapping from a bar name to a widget, so both table-driven tests build bars
 * the same way.
 */
#include "db/MemDataset.h"
#include "db/ui/DatasetActions.h"
#include "db/ui/NavigationBar.h"
#include "db/ui/SearchBar.h"
#include "db/ui/UpdateBar.h"

#include "IconPixels.h"

#include <QAction>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using DatasetCommands::Command;

// One row of the caption table: the bar's object name, the child button's object name, and the
// caption expected under its glyph.
struct CaptionCase {
    const char* bar;
    const char* button;
    const char* caption;
};

// gtest calls this to print a failing case as "bar.button", which is enough to find its row in
// kCaptions.
void PrintTo(const CaptionCase& c, std::ostream* os)
{
    *os << c.bar << "." << c.button;
}

// Builds a fresh bar for each case so caption toggling in one case never leaks into the next.
std::unique_ptr<DataBar> makeBar(const std::string& name)
{
    if (name == "NavBar")
        return std::make_unique<NavigationBar>();
    if (name == "UpdBar")
        return std::make_unique<UpdateBar>();
    // Any name other than the first two falls through to a SearchBar. The objectName check in the
    // caption test is what tells the name in the table apart from the bar actually built.
    return std::make_unique<SearchBar>();
}

class BarCaptions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(BarCaptions, ShowTheCaptionUnderTheGlyphAndHideItWhenAsked)
{
    const CaptionCase& c = GetParam();
    auto bar = makeBar(c.bar);
    EXPECT_EQ(bar->objectName(), QString::fromLatin1(c.bar));
    auto* button = bar->findChild<QToolButton*>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr);
    // Captions are expected on for a newly built bar.
    EXPECT_TRUE(bar->showCaptions());
    EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Turning captions off must clear the text and switch to icon-only. Turning them back on must
    // bring back the very same caption, so the bar has to hold each caption apart from the
    // button's text.
    bar->setShowCaptions(false);
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    bar->setShowCaptions(true);
    EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
}

// Six navigation, eight update and six search buttons. The icon test counts rows per bar here, so
// a new button needs a row in this table.
const CaptionCase kCaptions[] = {
    {"NavBar", "nbFirst", "Primo"},      {"NavBar", "nbJumpBck", "Indietro"},   {"NavBar", "nbPrior", "Preced."},
    {"NavBar", "nbNext", "Success."},    {"NavBar", "nbJumpFwd", "Avanti"},     {"NavBar", "nbLast", "Ultimo"},
    {"UpdBar", "ubEdit", "Modifica"},    {"UpdBar", "ubInsert", "Inserisci"},   {"UpdBar", "ubDelete", "Elimina"},
    {"UpdBar", "ubPost", "Salva"},       {"UpdBar", "ubCancel", "Annulla"},     {"UpdBar", "ubRefreshAll", "Aggiorna"},
    {"UpdBar", "ubRefreshKeys", "Agg. Chiavi"}, {"UpdBar", "ubRefreshRows", "Agg. Righe"},
    {"SrchBar", "sbOrder", "Ordina"},    {"SrchBar", "sbSearch", "Cerca"},      {"SrchBar", "sbSave", "Salva Ric."},
    {"SrchBar", "sbClear", "Pulisci"},   {"SrchBar", "sbRecall", "Richiama"},   {"SrchBar", "sbCount", "Conta"},
};

// Each case is named after its button, so button names must stay unique across all three bars.
INSTANTIATE_TEST_SUITE_P(Captions, BarCaptions, ::testing::ValuesIn(kCaptions),
                         [](const auto& info) { return std::string(info.param.button); });

TEST(DataBars, EachButtonShowsAPictureOfItsOwn)
{
    for (const char* name : {"NavBar", "UpdBar", "SrchBar"}) {
        SCOPED_TRACE(name);
        auto bar = makeBar(name);
        QList<std::pair<QString, QIcon>> buttons;
        for (const QAction* a : bar->actions())
            buttons.append({a->objectName(), a->icon()});
        // The bar's action count must match its rows in kCaptions; for UpdBar that is eight.
        EXPECT_EQ(buttons.size(), std::count_if(std::begin(kCaptions), std::end(kCaptions),
                                                [name](const CaptionCase& c) { return std::strcmp(c.bar, name) == 0; }));
        ExpectPicturesOfTheirOwn(buttons);
    }
}

// A one-field MemDataset with two rows, left open on the first row so that First and Prior start
// disabled and Next starts enabled.
struct Workers {
    Workers()
    {
        ds.defineField(QStringLiteral("NOME"), FieldType::String, 20);
        ds.open();
        ds.appendRecord({QStringLiteral("ANNA")});
        ds.appendRecord({QStringLiteral("BRUNO")});
        ds.first();
    }
    MemDataset ds;
    // Declared after ds, so it is built after the data set it wraps and destroyed before it.
    DataSource source{&ds};
};

TEST(UpdateBar, PostCaptionFollowsTheStateOfTheDataSet)
{
    Workers w;
    UpdateBar bar;
    bar.setDataSource(&w.source);
    // The caption of Post depends on state: "Salva" in browse, "Cancella" while a delete waits to
    // be posted, and "Salva" again once the delete is cancelled.
    QToolButton* post = bar.button(Command::Post);
    EXPECT_EQ(post->text(), QStringLiteral("Salva"));
    w.ds.deleteRecord();
    EXPECT_EQ(post->text(), QStringLiteral("Cancella"));
    w.ds.cancel();
    EXPECT_EQ(post->text(), QStringLiteral("Salva"));
}

TEST(DataBars, EnableTheButtonsByState)
{
    Workers w;
    NavigationBar nav;
    UpdateBar upd;
    // With no data source attached, the update actions start disabled.
    EXPECT_FALSE(upd.action(Command::Edit)->isEnabled()) << "no data source";
    nav.setDataSource(&w.source);
    upd.setDataSource(&w.source);
    EXPECT_FALSE(nav.action(Command::First)->isEnabled());
    EXPECT_TRUE(nav.action(Command::Next)->isEnabled());
    EXPECT_TRUE(upd.action(Command::Edit)->isEnabled());
    EXPECT_FALSE(upd.action(Command::Post)->isEnabled());

    // Last on two rows lands on record number 1, since record numbers start at zero.
    nav.button(Command::Last)->click();
    EXPECT_EQ(w.ds.recNo(), 1);
    EXPECT_FALSE(nav.action(Command::Next)->isEnabled());
    EXPECT_TRUE(nav.action(Command::Prior)->isEnabled());

    // In Edit, Edit and navigation turn off and Post turns on. Cancel then brings the data set
    // back to Browse.
    upd.button(Command::Edit)->click();
    EXPECT_EQ(w.ds.state(), DatasetState::Edit);
    EXPECT_FALSE(upd.action(Command::Edit)->isEnabled());
    EXPECT_FALSE(nav.action(Command::Prior)->isEnabled());
    EXPECT_TRUE(upd.action(Command::Post)->isEnabled());
    upd.button(Command::Cancel)->click();
    EXPECT_EQ(w.ds.state(), DatasetState::Browse);
}

TEST(DatasetActions, CarryTheFunctionKeysAndFollowTheDataSource)
{
    Workers w;
    DatasetActions actions;
    struct {
        Command command;
        const char* name;
        const char* key;
    } const expected[] = {{Command::Edit, "IB_ActionEdit", "F2"},     {Command::Insert, "IB_ActionNew", "F3"},
                          {Command::Delete, "IB_ActionDelete", "F4"}, {Command::Post, "IB_ActionPost", "F5"},
                          {Command::Cancel, "IB_ActionCancel", "F6"}, {Command::RefreshAll, "IB_ActionRefresh", "F7"},
                          {Command::Search, "IB_ActionSearchSearch", "F8"}};
    // Edit through Search map in order to F2 through F8, each action carrying the given object
    // name.
    for (const auto& e : expected) {
        QAction* a = actions.action(e.command);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->objectName(), QLatin1String(e.name));
        EXPECT_EQ(a->shortcut().toString(), QLatin1String(e.key));
    }
    // Before setDataSource the actions are disabled.
    EXPECT_FALSE(actions.action(Command::Edit)->isEnabled());
    actions.setDataSource(&w.source);
    // Triggering Insert moves the data set into Insert, which enables Cancel.
    actions.action(Command::Insert)->trigger();
    EXPECT_EQ(w.ds.state(), DatasetState::Insert);
    EXPECT_TRUE(actions.action(Command::Cancel)->isEnabled());
    actions.action(Command::Cancel)->trigger();
    // Cancelling the insert leaves the two original rows, so nothing was appended.
    EXPECT_EQ(w.ds.recordCount(), 2);
}

} // namespace

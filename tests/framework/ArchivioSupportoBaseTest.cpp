/*
 * Checks the catalogue support archive shown in the side panel of the uses form. A double click on
 * its grid copies the columns named by a map into the uses record being edited; when nothing may
 * be copied it shows an error instead. Its list also follows rows posted from another form. SetUp
 * installs a factory on the main window so that the fixture holds a guarded pointer to each
 * support form it creates. apriSupporto opens the uses form, asks it for support archive 1 with a
 * map, and moves the support query onto a catalogue code. doppioClic then double-clicks the centre
 * of the grid's current cell.
 */
#include "ArchivioFixture.h"

#include "db/ui/DbGrid.h"

#include <QtTest/QTest>

namespace {

struct ArchivioSupportoBaseTest : ArchivioFixture {
    void SetUp() override
    {
        ArchivioFixture::SetUp();
        // The lambda stores the new form in the fixture before returning it, so supporto becomes
        // non-null only when the uses form actually calls the factory. It captures this, so the
        // fixture must outlive any form it creates.
        master->supporto = [this](QWidget* owner) -> QWidget* { return supporto = new TfrmSupportoCatalogo(owner); };
    }
    // The support archive in the side panel of the uses' form, on the catalogue row given.
    void apriSupporto(const QString& mappa, int codice)
    {
        apri(usi);
        ASSERT_TRUE(usi);
        // Archive 1 is the catalogue; the map tells the support form what to copy and where.
        usi->ApriArchivioSupporto(1, mappa);
        ASSERT_TRUE(supporto);
        // Moves the support query's current row, which is the cell doppioClic will click.
        ASSERT_TRUE(supporto->Query->locate(QStringLiteral("CODICE"), {codice}));
    }
    void doppioClic()
    {
        DbGrid* g = supporto->Griglia;
        // The cell's rectangle comes from the grid's current index, so the click lands on the row
        // that locate selected. No modifiers are pressed.
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->currentIndex()).center());
    }

    QPointer<TfrmUsi> usi;
    QPointer<TfrmSupportoCatalogo> supporto;
};

// The map's lines are separated by CRLF. The DATASET line names the data source on the editing
// form. Each other line pairs a USI column on the left with a CATALOGO column on the right: the
// checks below show C_CATALOGO taking CODICE and DESCRIZIONE taking DESCRIZIONE.
const char* const Mappa = "DATASET=Ds\r\nC_CATALOGO=CODICE\r\nDESCRIZIONE=DESCRIZIONE";

} // namespace

TEST_F(ArchivioSupportoBaseTest, ADoubleClickCopiesTheMappedColumnsIntoTheRecordBeingEdited)
{
    apriSupporto(QString::fromLatin1(Mappa), 4);
    // The uses record with code 10 is edited; catalogue code 4 carries the description DELTA.
    ASSERT_TRUE(usi->Query->locate(QStringLiteral("CODICE"), {10}));
    usi->Query->edit();
    doppioClic();
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(usi->Query->fieldByName("C_CATALOGO")->asInteger(), 4);
    EXPECT_EQ(usi->Query->fieldByName("DESCRIZIONE")->asString(), "DELTA");
    usi->Query->post();
    EXPECT_EQ(righe(QStringLiteral("SELECT C_CATALOGO, DESCRIZIONE FROM USI WHERE CODICE = 10")), QStringList{"4|DELTA"});

    // A new record takes them too.
    usi->Query->insert();
    // The new record needs its own key. The support list then moves to code 1, so the copied
    // values (1, ALFA) differ from those of the first copy.
    usi->Query->fieldByName("CODICE")->setValue(12);
    ASSERT_TRUE(supporto->Query->locate(QStringLiteral("CODICE"), {1}));
    doppioClic();
    EXPECT_EQ(usi->Query->fieldByName("C_CATALOGO")->asInteger(), 1);
    EXPECT_EQ(usi->Query->fieldByName("DESCRIZIONE")->asString(), "ALFA");
}

TEST_F(ArchivioSupportoBaseTest, NothingIsCopiedWithoutARecordBeingEditedOrAMapThatNamesIt)
{
    const struct {
        const char* caso;
        const char* mappa;
        bool modifica;
    } casi[] = {
        {"browsing", Mappa, false},
        {"no DATASET line", "C_CATALOGO=CODICE\nDESCRIZIONE=DESCRIZIONE", true},
        {"no such data source", "DATASET=DsMancante\nC_CATALOGO=CODICE", true},
    };
    // The support form opens once; each case below swaps only the map.
    apriSupporto(QString::fromLatin1(Mappa), 4);
    ASSERT_TRUE(usi->Query->locate(QStringLiteral("CODICE"), {10}));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // The qualified call goes straight to the base class's setup, giving the already-open
        // support form a new map without opening it again.
        supporto->TfrmArchivioSupportoBASE::ImpostaArchivio(usi, 1, QString::fromLatin1(c.mappa));
        // The browsing case leaves the record in browse state, so there is no record being edited
        // to copy into.
        if (c.modifica)
            usi->Query->edit();
        const qsizetype prima = ui.messages().size();
        doppioClic();
        // Each refused double click adds exactly one message.
        ASSERT_EQ(ui.messages().size(), prima + 1);
        EXPECT_EQ(ui.messages().constLast().text, "Impossibile importare la registrazione");
        EXPECT_EQ(ui.messages().constLast().kind, MessageKind::Error);
        // Record 10 keeps its stored values (2 and USO DI BETA), which shows that nothing was
        // copied.
        EXPECT_EQ(usi->Query->fieldByName("C_CATALOGO")->asInteger(), 2);
        EXPECT_EQ(usi->Query->fieldByName("DESCRIZIONE")->asString(), "USO DI BETA");
        // Cancelling returns the query to browse state, so the next case starts from the same
        // record.
        if (c.modifica)
            usi->Query->cancel();
    }
}

TEST_F(ArchivioSupportoBaseTest, ItsListFollowsThePostsOfAnotherFormOnItsTable)
{
    apriSupporto(QString::fromLatin1(Mappa), 3);
    QPointer<TfrmCatalogo> catalogo;
    apri(catalogo);
    ASSERT_TRUE(catalogo);
    catalogo->Query->insert();
    catalogo->Query->fieldByName("CODICE")->setValue(5);
    catalogo->Query->fieldByName("DESCRIZIONE")->setValue(QStringLiteral("EPSILON"));
    catalogo->Query->post();
    // Events are processed twice before the check, because the update reaches the support list
    // through the event loop rather than at once.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Six rows: the five in the fixture plus EPSILON.
    EXPECT_EQ(supporto->Query->recordCount(), 6);
    // After the reload the support list stays on code 3, the row it was on.
    EXPECT_EQ(supporto->Query->fieldByName("CODICE")->asInteger(), 3);
}

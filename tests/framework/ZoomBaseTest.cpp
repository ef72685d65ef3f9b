/*
 * Tests the lookup windows that the main window hands out by kind, on the shared archive fixture.
 * SetUp gives the main window a factory that counts each window it makes, so a test can tell a
 * reused window from a new one. TearDown deletes every lookup left among the top-level windows
 * before the fixture's own teardown. The tests cover one window per kind and its freeing, a query
 * that cannot open, following another form's posts, and dragging a row out as MIME data.
 */
#include "ArchivioFixture.h"

#include "db/ui/DbGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

namespace {

struct ZoomBaseTest : ArchivioFixture {
    void SetUp() override
    {
        ArchivioFixture::SetUp();
        // Each call of the factory counts one, so creati says how many windows were really built
        // rather than reused.
        master->zoom = [this](QWidget* owner) -> QWidget* {
            ++creati;
            return new TfrmZoomCatalogo(owner);
        };
    }
    void TearDown() override
    {
        // Lookup windows have no owner: they go before the main window's connection.
        QList<QPointer<TfrmZoomBASE>> finestre;
        // Collected as QPointer, an entry turns null if deleting one window takes another with it,
        // and deleting null does nothing.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* z = qobject_cast<TfrmZoomBASE*>(w))
                finestre << z;
        qDeleteAll(finestre);
        ArchivioFixture::TearDown();
    }
    // GetFormZoom hands back a QWidget; qobject_cast gives null for anything that is not a lookup.
    TfrmZoomBASE* zoom(int tipo) { return qobject_cast<TfrmZoomBASE*>(master->GetFormZoom(tipo)); }

    int creati = 0;
};

// Walks the dataset from the first row to eof, collecting DESCRIZIONE, and leaves the cursor past
// the end.
QStringList descrizioni(AbstractDataset* q)
{
    QStringList r;
    for (q->first(); !q->eof(); q->next())
        r << q->fieldByName("DESCRIZIONE")->asString();
    return r;
}

// A press, moves and a release of the left button, as the mouse sends them.
void premi(QWidget* w, QPoint p)
{
    // The press reports the left button both as the cause and as held, as a real press does.
    QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &e);
}
void muovi(QWidget* w, QPoint p)
{
    // A move holds the left button down without causing a new press.
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &e);
}
void rilascia(QWidget* w, QPoint p)
{
    // After the release no button is held.
    QMouseEvent e(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &e);
}

} // namespace

// Kind 1 gives a visible, stay-on-top tool window showing the five catalogue rows, and asking
// again returns it without building another. Kind 7 builds a hidden window with no dataset. A
// closed window is freed, so the next request for its kind builds a new one, and ChiudiFormZoom
// frees all of them.
TEST_F(ZoomBaseTest, OneStayOnTopWindowPerKindUntilItCloses)
{
    QPointer<TfrmZoomBASE> prima = zoom(1);
    ASSERT_TRUE(prima);
    EXPECT_EQ(prima->Quale(), 1);
    EXPECT_TRUE(prima->isVisible());
    EXPECT_TRUE(prima->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(int(prima->windowType()), int(Qt::Tool));
    EXPECT_EQ(prima->windowTitle(), "ZoomBase");
    EXPECT_EQ(descrizioni(prima->Ds->dataset()), (QStringList{"ALFA", "BETA", "BLINDATO", "DELTA", "GAMMA"}));
    // The list alone: no page tabs, no status bar; a double click stays on the list.
    EXPECT_FALSE(prima->PageC->tabBar()->isVisible());
    EXPECT_FALSE(prima->FriendlyStatusBar1->isVisible());
    prima->GrigliaDblClick();
    EXPECT_EQ(prima->PageC->currentWidget(), prima->tsElenco);

    EXPECT_EQ(zoom(1), prima.data());
    EXPECT_EQ(creati, 1);

    // Another kind is another window; a kind it does not know shows nothing.
    QPointer<TfrmZoomBASE> vuota = zoom(7);
    ASSERT_TRUE(vuota);
    EXPECT_NE(vuota.data(), prima.data());
    EXPECT_FALSE(vuota->isVisible());
    EXPECT_EQ(vuota->Ds->dataset(), nullptr);
    EXPECT_EQ(creati, 2);

    prima->close();
    // Deletion after a close is deferred; sending the posted DeferredDelete events carries it out
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(prima) << "freed when closed";
    QPointer<TfrmZoomBASE> nuova = zoom(1);
    ASSERT_TRUE(nuova);
    EXPECT_EQ(creati, 3);
    EXPECT_EQ(zoom(7), vuota.data());

    // The main window's close closes them all.
    master->ChiudiFormZoom();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(nuova);
    EXPECT_FALSE(vuota);
}

// When the query cannot open, the call throws SilentAbort after exactly one message naming the
// missing table. The broken window is not kept: the next request builds a second one, which shows
// and adds no message.
TEST_F(ZoomBaseTest, ALookupWhoseQueryCannotOpenShowsWhyOnceAndIsNotKept)
{
    bool guasta = true;
    master->zoom = [this, &guasta](QWidget* owner) -> QWidget* {
        ++creati;
        auto* z = new TfrmZoomCatalogo(owner);
        if (guasta)
            z->qryCatalogo->setSql(QStringLiteral("SELECT CODICE, DESCRIZIONE FROM NON_ESISTE"));
        return z;
    };
    EXPECT_THROW(zoom(1), SilentAbort);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().text.contains(QLatin1String("NON_ESISTE"))) << ui.messages().first().text.toStdString();

    guasta = false;
    QPointer<TfrmZoomBASE> nuova = zoom(1);
    ASSERT_TRUE(nuova);
    EXPECT_EQ(creati, 2);
    EXPECT_TRUE(nuova->isVisible());
    EXPECT_EQ(ui.messages().size(), 1);
}

// The catalogue form inserts code 5 and then edits code 3. The lookup gains the sixth row while
// staying on code 3, and then shows the new description.
TEST_F(ZoomBaseTest, ItFollowsThePostsOfAnotherFormOnItsTable)
{
    QPointer<TfrmCatalogo> catalogo;
    apri(catalogo);
    ASSERT_TRUE(catalogo);
    QPointer<TfrmZoomBASE> lookup = zoom(1);
    ASSERT_TRUE(lookup);
    auto* elenco = qobject_cast<Dataset*>(lookup->Ds->dataset());
    ASSERT_TRUE(elenco);
    ASSERT_TRUE(elenco->locate(QStringLiteral("CODICE"), {3}));

    catalogo->Query->insert();
    catalogo->Query->fieldByName("CODICE")->setValue(5);
    catalogo->Query->fieldByName("DESCRIZIONE")->setValue(QStringLiteral("EPSILON"));
    catalogo->Query->post();
    // Pending events are run before checking, so the lookup's update has arrived even if it was
    // queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(elenco->recordCount(), 6);
    EXPECT_EQ(elenco->fieldByName("CODICE")->asInteger(), 3) << "back on its row";

    ASSERT_TRUE(catalogo->Query->locate(QStringLiteral("CODICE"), {3}));
    catalogo->Query->edit();
    catalogo->Query->fieldByName("DESCRIZIONE")->setValue(QStringLiteral("GAMMA NUOVA"));
    catalogo->Query->post();
    QCoreApplication::processEvents();
    EXPECT_EQ(elenco->fieldByName("DESCRIZIONE")->asString(), "GAMMA NUOVA");
    // No own-table test: its table name, which the map lacks, is never asked.
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ZoomBaseTest, ARowIsDraggedFromADataCellPastTheDragDistanceOnly)
{
    QPointer<TfrmZoomBASE> lookup = zoom(1);
    ASSERT_TRUE(lookup);
    lookup->resize(492, 408);
    QCoreApplication::processEvents();
    DbGrid* griglia = lookup->Griglia;
    QList<QByteArray> trascinati;
    QObject::connect(griglia, &DbGrid::dragStarted, griglia,
                     [&](const QMimeData* d) { trascinati << d->data(TfrmZoomBASE::TipoMime); });
    const int soglia = QApplication::startDragDistance();
    // The centre of row 1 is the second row, whose values (CODICE 2, BETA) the drag must carry.
    const QPoint cella = griglia->visualRect(griglia->model()->index(1, 0)).center();

    struct Caso {
        const char* dove;
        QWidget* widget;
        QPoint da;
        int spostamento;
        bool trascina;
    };
    // Only a press on a data cell followed by a move past the start-drag distance starts a drag.
    // The headers never start one, and soglia − 1 stays within the distance.
    const Caso casi[] = {
        {"title row", griglia->horizontalHeader()->viewport(), QPoint(20, 5), soglia + 10, false},
        {"indicator column", griglia->verticalHeader()->viewport(), QPoint(5, cella.y()), soglia + 10, false},
        {"data cell, within the distance", griglia->viewport(), cella, soglia - 1, false},
        {"data cell, past the distance", griglia->viewport(), cella, soglia + 10, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dove);
        trascinati.clear();
        premi(c.widget, c.da);
        // A first move of one pixel comes before the full move, as a real drag gives several
        // moves.
        muovi(c.widget, c.da + QPoint(1, 0));
        muovi(c.widget, c.da + QPoint(c.spostamento, 0));
        rilascia(c.widget, c.da + QPoint(c.spostamento, 0));
        EXPECT_EQ(trascinati.size(), c.trascina ? 1 : 0);
    }

    // The drag carries the window's kind and the pressed row's values.
    ASSERT_EQ(trascinati.size(), 1);
    // The captured bytes go into fresh MIME data under the window's own type, as a drop target
    // would receive them.
    QMimeData dati;
    dati.setData(TfrmZoomBASE::TipoMime, trascinati.constFirst());
    int tipo = 0;
    QVariantMap valori;
    ASSERT_TRUE(TfrmZoomBASE::LeggiRiga(&dati, tipo, valori));
    EXPECT_EQ(tipo, 1);
    EXPECT_EQ(valori.value("CODICE").toInt(), 2);
    EXPECT_EQ(valori.value("DESCRIZIONE").toString(), "BETA");

    QMimeData altro;
    altro.setText(QStringLiteral("BETA"));
    // Data that only carries text, without the lookup's type, is refused.
    EXPECT_FALSE(TfrmZoomBASE::LeggiRiga(&altro, tipo, valori));
}

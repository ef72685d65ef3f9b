/*
 * Tests the records clipboard window on its own and as the main window uses it. The free tests
 * build TfrmClipboardBASE directly, add items with AggiungiAppunto and read them back through
 * ListView and AppuntoDiElemento. They also check that deleting works by button and by Esc, and
 * that closing the window only hides it. Two tests go through the main window: one with a product
 * whose ClasseAppunti gives an empty form class, so GetAppunti is null, and one fixture run that
 * writes options, starts the master and finds the clipboard parented to it.
 */
#include "ClipboardBase.h"
#include "MasterFixture.h"
#include "MasterProva.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Reads the row texts in list order, so one EXPECT_EQ can compare the whole list.
QStringList descrizioni(const TfrmClipboardBASE& appunti)
{
    QStringList testi;
    for (int i = 0; i < appunti.ListView->count(); ++i)
        testi << appunti.ListView->item(i)->text();
    return testi;
}

// Its records clipboard is created at start by the framework's own hook.
using ClipboardMasterTest = MasterFixture<TMasterProva>;

// A product that has no records clipboard.
class TMasterSenzaAppunti : public TMasterProva {
public:
    // A default-constructed form class is what leaves this master with no clipboard; the test at
    // WithoutAClipboard relies on it.
    TClasseForm ClasseAppunti() override { return {}; }
};

} // namespace

TEST(ClipboardBase, AnItemKeepsWhatTheCallerGaveEvenWhenEmpty)
{
    // A default item holds these sentinel values, so the case {0, 0, "", ""} below shows whether
    // AggiungiAppunto keeps zeros and empty strings as given or swaps in the defaults.
    const TAppunto vuoto;
    EXPECT_EQ(vuoto.Tabella, -1);
    EXPECT_EQ(vuoto.Quantita, -1);
    EXPECT_EQ(vuoto.Descrizione, "<senza nome>");
    EXPECT_EQ(vuoto.Dati, "<vuoto>");

    const TAppunto casi[] = {
        {10, 1, "ROSSI MARIO", "SIGLAAZIENDA=A1\r\nCODICE=50\r\n"},
        {13, -1, "Visite", "SIGLAAZIENDA=A1\r\n"},
        {0, 0, "", ""},
    };
    TfrmClipboardBASE appunti;
    EXPECT_EQ(appunti.windowTitle(), "Gestore appunti");
    for (const TAppunto& caso : casi)
        EXPECT_TRUE(appunti.AggiungiAppunto(caso.Tabella, caso.Quantita, caso.Descrizione, caso.Dati));
    ASSERT_EQ(appunti.ListView->count(), 3);
    for (int i = 0; i < 3; ++i) {
        // AppuntoDiElemento maps a list row back to its stored item; rows follow insertion order,
        // so row i matches casi[i].
        const TAppunto& appunto = appunti.AppuntoDiElemento(appunti.ListView->item(i));
        EXPECT_EQ(appunto.Tabella, casi[i].Tabella);
        EXPECT_EQ(appunto.Quantita, casi[i].Quantita);
        EXPECT_EQ(appunto.Descrizione, casi[i].Descrizione);
        EXPECT_EQ(appunto.Dati, casi[i].Dati);
        // The row shows the description as given, empty text included.
        EXPECT_EQ(appunti.ListView->item(i)->text(), casi[i].Descrizione);
    }
}

TEST(ClipboardBase, EliminaRemovesOnlyTheSelectedItemAndNothingWithoutOne)
{
    TfrmClipboardBASE appunti;
    for (const char* d : {"A", "B", "C"})
        appunti.AggiungiAppunto(10, 1, QString::fromLatin1(d), QStringLiteral("CODICE=1"));
    // Both the selection and the current item are cleared, so Elimina has nothing to act on under
    // either rule and the list must stay A, B, C.
    appunti.ListView->clearSelection();
    appunti.ListView->setCurrentItem(nullptr);
    appunti.btnElimina->click();
    EXPECT_EQ(descrizioni(appunti), QStringList({"A", "B", "C"}));

    // Selecting row 1 ("B") and clicking Elimina leaves A, C.
    appunti.ListView->item(1)->setSelected(true);
    appunti.btnElimina->click();
    EXPECT_EQ(descrizioni(appunti), QStringList({"A", "C"}));

    // Esc is the same button, and leaves the window open.
    appunti.show();
    appunti.ListView->item(1)->setSelected(true);
    QTest::keyClick(&appunti, Qt::Key_Escape);
    EXPECT_EQ(descrizioni(appunti), QStringList({"A"}));
    EXPECT_TRUE(appunti.isVisible());
}

TEST(ClipboardBase, ClosingOnlyHidesAndKeepsTheItems)
{
    QWidget proprietario;
    // The QPointer turns null if the window is deleted, which lets the ASSERT_TRUE after close
    // tell hiding from destruction; the owner widget frees it at the end.
    QPointer<TfrmClipboardBASE> appunti = new TfrmClipboardBASE(&proprietario);
    appunti->AggiungiAppunto(10, 1, QStringLiteral("ROSSI MARIO"), QStringLiteral("CODICE=50"));
    appunti->show();
    EXPECT_TRUE(appunti->isVisible());
    EXPECT_TRUE(appunti->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    appunti->close();
    // Lets any deferred deletion run before the pointer is checked.
    QCoreApplication::processEvents();
    ASSERT_TRUE(appunti);
    EXPECT_FALSE(appunti->isVisible());
    appunti->show();
    EXPECT_EQ(descrizioni(*appunti), QStringList({"ROSSI MARIO"}));
}

TEST(ClipboardBase, WithoutAClipboardTheMainWindowRefusesTheItem)
{
    TMasterSenzaAppunti master;
    EXPECT_EQ(master.GetAppunti(), nullptr);
    EXPECT_FALSE(master.AggiungiAppunto(10, 1, QStringLiteral("ROSSI MARIO"), QStringLiteral("CODICE=50")));
    master.MostraAppunti(); // nothing to show, nothing fails
}

TEST_F(ClipboardMasterTest, TheMainWindowHandsItemsToItsClipboardAndShowsIt)
{
    // Options are written before avvia, which starts the master and so creates its clipboard.
    scriviOpzioni();
    avvia();
    auto* appunti = qobject_cast<TfrmClipboardBASE*>(master->GetAppunti());
    ASSERT_NE(appunti, nullptr);
    EXPECT_EQ(appunti->parentWidget(), master.get());
    // The clipboard starts hidden; MostraAppunti is what shows it.
    EXPECT_FALSE(appunti->isVisible());

    EXPECT_TRUE(master->AggiungiAppunto(13, -1, QStringLiteral("Visite"), QStringLiteral("SIGLAAZIENDA=A1\r\n")));
    ASSERT_EQ(appunti->ListView->count(), 1);
    EXPECT_EQ(appunti->AppuntoDiElemento(appunti->ListView->item(0)).Tabella, 13);
    master->MostraAppunti();
    EXPECT_TRUE(appunti->isVisible());
}

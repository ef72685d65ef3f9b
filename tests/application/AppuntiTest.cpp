/*
 * Checks that the products main window owns the records clipboard. After the options are written
 * and the window is started, one AggiungiAppunto call must add one list entry whose table,
 * quantity and data text come back unchanged from its item.
 */
#include "ClipboardBase.h"
#include "Master.h"
#include "TipiDatabase.h"
#include "../framework/MasterFixture.h"

#include <QListWidget>

using AppuntiTest = MasterFixture<TfrmMaster>;

TEST_F(AppuntiTest, TheProductsMainWindowKeepsTheRecordsClipboard)
{
    scriviOpzioni();
    avvia();
    auto* appunti = qobject_cast<TfrmClipboardBASE*>(master->GetAppunti());
    ASSERT_NE(appunti, nullptr);
    // The data is kept exactly as given, including the CRLF line ends.
    EXPECT_TRUE(master->AggiungiAppunto(TTabella::AziendeLavoratori, 1, QStringLiteral("ROSSI MARIO"),
                                        QStringLiteral("SIGLAAZIENDA=A1\r\nCODICE=50\r\n")));
    ASSERT_EQ(appunti->ListView->count(), 1);
    const TAppunto& appunto = appunti->AppuntoDiElemento(appunti->ListView->item(0));
    EXPECT_EQ(appunto.Tabella, TTabella::AziendeLavoratori);
    EXPECT_EQ(appunto.Quantita, 1);
    EXPECT_EQ(appunto.Dati, "SIGLAAZIENDA=A1\r\nCODICE=50\r\n");
}

/*
 * Checks the notices tree. Each node carries a notice with an optional check function, a resolve
 * callback and a state. A button reruns every check and recounts the open notices, and the resolve
 * button is enabled only on second-level nodes. Notizia builds a test notice whose details text
 * comes from its title. A second test uses a main window whose hooks report two notices. It checks
 * that, once started, that window fills the tree and shows the open count in its status label.
 */
#include "Avvisi.h"
#include "MasterFixture.h"
#include "MasterProva.h"

#include "Messaggi.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The details are built from the title, so "Versione" gets "Dettagli di Versione"; the first test
// reads exactly that text back from the memo. With no arguments, a notice has no check and state
// 0.
TAvviso Notizia(const char* titolo, std::function<std::uint8_t()> verifica = {}, std::uint8_t stato = 0)
{
    TAvviso avviso;
    avviso.Titolo = QString::fromLatin1(titolo);
    avviso.Dettagli = QStringLiteral("Dettagli di ") + avviso.Titolo;
    avviso.Verifica = std::move(verifica);
    avviso.Stato = stato;
    return avviso;
}

// A main window whose hooks name two notices, one of them open.
class TMasterAvvisi : public TMasterProva {
public:
    int ContaAvvisi() override { return 2; }
    TAvviso GetAvviso(int indice) override
    {
        // The two checks return different states. The status label is expected to show 1, so only
        // one of them counts as open.
        return indice == 0 ? Notizia("Copia di sicurezza", [] { return std::uint8_t(2); })
                           : Notizia("Archivio", [] { return std::uint8_t(1); });
    }
};

using AvvisiMaster = MasterFixture<TMasterAvvisi>;

} // namespace

TEST(Avvisi, ChecksCountsAndResolvesOnlyWhatItShould)
{
    TfrmAvvisi avvisi;
    // Counts OnCambio signals, so the test can tell how many nodes a refresh changed.
    QSignalSpy cambi(&avvisi, &TfrmAvvisi::OnCambio);
    QList<int> risolti;
    // A null parent makes a top-level heading. Its empty notice has no check.
    QTreeWidgetItem* gruppo = avvisi.Aggiungi(nullptr, QStringLiteral("Archivio"), TAvviso{});
    TAvviso aperto = Notizia("Backup vecchio", [] { return std::uint8_t(3); });
    // The callback records the parameter it receives; 42 must come back when this node is
    // resolved.
    aperto.Risolvi = [&](int p) { risolti << p; };
    aperto.ParametroRisolvi = 42;
    QTreeWidgetItem* nodoAperto = avvisi.Aggiungi(gruppo, aperto.Titolo, aperto);
    TAvviso risolto = Notizia("Versione", [] { return std::uint8_t(1); });
    risolto.Risolvi = [&](int p) { risolti << p; };
    QTreeWidgetItem* nodoRisolto = avvisi.Aggiungi(gruppo, risolto.Titolo, risolto);
    // Without a check it keeps its state (1) and picture when all are checked.
    QTreeWidgetItem* fisso = avvisi.Aggiungi(gruppo, QStringLiteral("Fisso"), Notizia("Fisso", {}, 1));
    // Keeps the cache key of the image in slot 3, to compare with the fixed node's icon after the
    // refresh.
    const qint64 immagineFissa = avvisi.ImageListAvvisi.value(3).cacheKey();
    // A check that returns 9, a state the test treats as neither open nor resolved.
    avvisi.Aggiungi(gruppo, QStringLiteral("Strano"), Notizia("Strano", [] { return std::uint8_t(9); }));

    // Before any check, the three nodes at state 0 count as open. The fixed node starts at 1, and
    // the heading is not counted.
    EXPECT_EQ(avvisi.ContaAperti(), 3) << "new notices start open (state 0); the heading never counts";
    avvisi.btnAggiornaAvvisi->click();
    // Only the three nodes with a check function are changed; the heading and the fixed node have
    // none.
    EXPECT_EQ(cambi.count(), 3) << "one change per checked node";
    EXPECT_EQ(avvisi.ContaAperti(), 1) << "state 9 is neither open nor resolved";
    EXPECT_EQ(avvisi.Avviso(fisso)->Stato, 1);
    EXPECT_EQ(fisso->icon(0).cacheKey(), immagineFissa);
    // After the refresh, the heading is expected to be shown in bold.
    EXPECT_TRUE(gruppo->font(0).bold());

    EXPECT_FALSE(avvisi.btnRisolviAvviso->isEnabled());
    avvisi.tvAvvisi->setCurrentItem(gruppo);
    // Selecting a node also fills the memo and updates the resolve button, as the following checks
    // show.
    EXPECT_FALSE(avvisi.btnRisolviAvviso->isEnabled()) << "a first-level node cannot be resolved";
    avvisi.tvAvvisi->setCurrentItem(nodoRisolto);
    EXPECT_TRUE(avvisi.btnRisolviAvviso->isEnabled());
    EXPECT_EQ(avvisi.MemoInfo->toPlainText(), "Dettagli di Versione");
    avvisi.btnRisolviAvviso->click();
    // Versione's check returned state 1, so clicking resolve must not call its callback.
    EXPECT_TRUE(risolti.isEmpty()) << "a resolved notice is not resolved again";
    avvisi.tvAvvisi->setCurrentItem(nodoAperto);
    avvisi.btnRisolviAvviso->click();
    // Only the open node's callback runs, and it gets its ParametroRisolvi.
    EXPECT_EQ(risolti, QList<int>{42});

    // Clearing removes every node, so the open count drops to 0.
    avvisi.Svuota();
    EXPECT_EQ(avvisi.tvAvvisi->topLevelItemCount(), 0);
    EXPECT_EQ(avvisi.ContaAperti(), 0);
}

TEST_F(AvvisiMaster, TheMainWindowFillsTheTreeFromItsHooksAndShowsTheOpenCount)
{
    // The options are written before the window starts.
    scriviOpzioni();
    avvia();
    // Lets the queued startup work, which fills the tree, run before the checks.
    QCoreApplication::processEvents();
    ASSERT_NE(master->FormAvvisi(), nullptr);
    EXPECT_EQ(master->FormAvvisi()->tvAvvisi->topLevelItemCount(), 2);
    // Of the two notices, one counts as open.
    EXPECT_EQ(master->stAvvisi->text(), "1");
}

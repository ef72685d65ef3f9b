/*
 * Tests the main window's menus through TMasterMenuProva, which builds TMenuProva as its menu
 * form. TMenuProva opens a plain named window for each command and records each set-up call
 * instead of running the real one. avviaPronto starts the window, drops the posted after-display
 * message and clears the busy flag, so each test begins idle and ready. The helpers read back the
 * side bar's pages and items, the tree's children, the toolbar rows inside ControlBar and the
 * windows opened as direct children of the main window. Tests compare these with menu captions.
 * occupato sets the ready and busy flags directly, so a test can check that commands are refused
 * during an operation.
 */
#include "Master.h"
#include "Menu.h"
#include "../framework/ComandiMenu.h"
#include "../framework/MasterFixture.h"

#include "DwnExpandPanel.h"
#include "IconPixels.h"
#include "Messaggi.h"
#include "OutlookBar.h"

#include <QCoreApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The product's menus, with a window class for every command and a count of the set-ups.
class TMenuProva : public TfrmMenu {
public:
    using TfrmMenu::TfrmMenu;
    // Every command gets a factory for a bare top-level widget named after the command's object
    // name, so finestra can find it by that name, e.g. mnuComuni.
    TClasseForm ClasseForm(const TVoceMenu* voce) const override
    {
        return [nome = voce->objectName()](QWidget* owner) {
            auto* form = new QWidget(owner, Qt::Window);
            form->setObjectName(nome);
            return form;
        };
    }
    void InizializzaArchivioGenerico(QWidget* form, const QVariantList& valori) override
    {
        // Records the window's name and the first set-up value; an empty list gives 0.
        archivi << std::pair{form->objectName(), valori.value(0).toInt()};
    }
    // One entry per set-up call, in call order.
    QList<std::pair<QString, int>> archivi;
};

class TMasterMenuProva : public TfrmMaster {
public:
    TClasseForm ClasseMenu() override
    {
        // The menu form is always a TMenuProva, which is what makes the static_cast in menu()
        // valid.
        return [](QWidget* owner) { return new TMenuProva(owner); };
    }
    TMenuProva* menu() const { return static_cast<TMenuProva*>(FFormMenu.data()); }
    void occupato(bool si)
    {
        // Marks the window ready and sets or clears the busy flag, which the command gate checks.
        FPronto = true;
        FOperazioneInCorso = si;
    }
};

class MenuTest : public MasterFixture<TMasterMenuProva> {
protected:
    TMasterMenuProva& avviaPronto()
    {
        scriviOpzioni();
        avvia();
        // Drops the posted after-display message so its handler cannot run midway through a test
        // and change the state being checked.
        QCoreApplication::removePostedEvents(master.get(), TMessaggio::Tipo(TMessaggio::DopoVisualizzazione));
        master->occupato(false);
        return *master;
    }
    QStringList pagine() const
    {
        QStringList testi;
        for (int i = 0; i < master->Outlook->count(); ++i)
            testi << master->Outlook->itemText(i);
        return testi;
    }
    QStringList voci(int pagina) const
    {
        QStringList testi;
        const QListWidget* lista = master->Outlook->Page(pagina);
        for (int i = 0; i < lista->count(); ++i)
            testi << lista->item(i)->text();
        return testi;
    }
    QStringList figli(const QTreeWidgetItem* nodo) const
    {
        QStringList testi;
        for (int i = 0; i < nodo->childCount(); ++i)
            testi << nodo->child(i)->text(0);
        return testi;
    }
    QList<QToolBar*> righe() const
    {
        QList<QToolBar*> barre;
        auto* layout = master->ControlBar->layout();
        // Only layout items that are toolbars count as rows; any other widget in ControlBar is
        // skipped.
        for (int i = 0; i < layout->count(); ++i)
            if (auto* barra = qobject_cast<QToolBar*>(layout->itemAt(i)->widget()))
                barre << barra;
        return barre;
    }
    QStringList bottoni(const QToolBar* barra) const
    {
        QStringList testi;
        // Only actions shown as tool buttons give a caption; actions without one are left out.
        for (QAction* a : barra->actions())
            if (const auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(a)))
                testi << b->text();
        return testi;
    }
    QWidget* finestra(const QString& nome) const
    {
        QWidget* trovata = nullptr;
        // Looks only at direct children that are windows and returns the last match, or nullptr
        // when none was opened.
        for (QWidget* w : master->findChildren<QWidget*>(nome, Qt::FindDirectChildrenOnly))
            if (w->isWindow())
                trovata = w;
        return trovata;
    }
};

// The first menu's captions in order, expected alike on the first side-bar page, the first tree
// branch and the first toolbar row.
const QStringList Archivi{"Aziende", "Comuni", "Esercizi", "Attività", "Descrizioni", "Esami", "DPI", "Limitazioni",
                          "Malattie", "Mansioni", "Prescrizioni", "Reparti", "Rischi", "Vaccini"};

} // namespace

TEST_F(MenuTest, TheProductsMenusStandLeftOfTheFrameworksEverywhere)
{
    avviaPronto();
    QStringList principali;
    for (const QAction* a : master->MainMenu->actions())
        principali << a->text().trimmed();
    EXPECT_EQ(principali, (QStringList{"Archivi", "Archivi aziendali", "Agenda", "Fatturazione", "Amministrazione",
                                        "Strumenti", "Finestre", "?"}));
    // The product's settings: the company and year selections, the templates; not the combined one.
    EXPECT_FALSE(master->TrovaVoceMenu(QStringLiteral("Selezione Azienda / Anno"))->isVisible());
    EXPECT_TRUE(master->TrovaVoceMenu(QStringLiteral("Gestione modelli"))->isVisible());

    // The page bar and the tree: no windows and help menus, no separators, no hidden items.
    EXPECT_EQ(pagine(), (QStringList{"Archivi", "Archivi aziendali", "Agenda", "Fatturazione", "Amministrazione",
                                     "Strumenti"}));
    // The side bar shows the same items as the menus, without the hidden ones, the separators and
    // the windows and help menus.
    EXPECT_EQ(voci(0), Archivi);
    EXPECT_EQ(voci(2), (QStringList{"Eventi in scadenza", "Riepilogo scadenze"}));
    EXPECT_EQ(voci(5), (QStringList{"Selezione Azienda", "Selezione Anno", "Opzioni", "Opzioni Utente",
                                    "Gestione modelli", "Seleziona archivio",
                                    "Crea copia sicurezza", "Crea copia sicurezza remota",
                                    "Apri cartella copie sicurezza", "Ripristina copia sicurezza", "Compatta archivio",
                                    "Crea nuovo archivio", "Converti archivio esistente", "Appunti",
                                    "Controllo coerenza", "Aggiornamenti applicati"}));
    // The tree has one root whose children repeat the side bar's pages; the root is current and
    // the second page's branch starts expanded.
    ASSERT_EQ(master->TreeView->topLevelItemCount(), 1);
    const QTreeWidgetItem* radice = master->TreeView->topLevelItem(0);
    EXPECT_EQ(radice->text(0), "Quorvata - Gestione medico del lavoro");
    EXPECT_EQ(figli(radice), pagine());
    EXPECT_EQ(figli(radice->child(0)), Archivi);
    EXPECT_EQ(figli(radice->child(5)), voci(5));
    EXPECT_EQ(master->TreeView->currentItem(), radice);
    EXPECT_TRUE(radice->child(1)->isExpanded());

    // The toolbar rows: the product's menus only, in menu order.
    const QList<QToolBar*> barre = righe();
    // Four rows only: the product's menus have toolbars, and the framework's menus have none.
    ASSERT_EQ(barre.size(), 4);
    EXPECT_EQ(barre[0]->windowTitle(), "Archivi");
    EXPECT_EQ(barre[3]->windowTitle(), "Fatturazione");
    EXPECT_EQ(bottoni(barre[0]), Archivi);
    EXPECT_EQ(bottoni(barre[3]), (QStringList{"Codici IVA", "Condizioni pagamento", "Fatture", "Statistiche fatture"}));
    for (const char* nascosta : {"Esami specialistici", "Sostanze Chimiche"})
        EXPECT_FALSE(master->TrovaVoceMenu(QString::fromUtf8(nascosta))->isVisible()) << nascosta;
}

TEST_F(MenuTest, EveryCommandShowsAPictureOfItsOwnInTheMenusTheSideBarTheTreeAndTheToolbars)
{
    avviaPronto();
    // Each menu command must have a picture not shared with another command, apart from the
    // exceptions listed.
    ExpectPicturesOfTheirOwn(ComandiConImmagine(*master->MainMenu), {{"mnuVaccini", "mnuVaccinazioni"}, ComandiStrumentiUtente});

    // The side bar, the tree and the toolbar rows show the picture of the command they run.
    const auto comeIlComando = [this](const QString& caption, const QIcon& icona) {
        const QAction* comando = master->TrovaVoceMenu(caption);
        ASSERT_NE(comando, nullptr) << caption.toStdString();
        EXPECT_EQ(IconPixels(icona), IconPixels(comando->icon())) << caption.toStdString();
    };
    for (int pagina = 0; pagina < master->Outlook->count(); ++pagina)
        for (int i = 0; i < master->Outlook->Page(pagina)->count(); ++i)
            comeIlComando(master->Outlook->Page(pagina)->item(i)->text(), master->Outlook->Page(pagina)->item(i)->icon());
    const QTreeWidgetItem* radice = master->TreeView->topLevelItem(0);
    EXPECT_FALSE(radice->icon(0).isNull()) << "the folder";
    for (int m = 0; m < radice->childCount(); ++m) {
        // Each page node shows the root's folder picture rather than a command's.
        EXPECT_EQ(IconPixels(radice->child(m)->icon(0)), IconPixels(radice->icon(0)));
        for (int i = 0; i < radice->child(m)->childCount(); ++i)
            comeIlComando(radice->child(m)->child(i)->text(0), radice->child(m)->child(i)->icon(0));
    }
    for (const QToolBar* barra : righe())
        for (const QToolButton* b : barra->findChildren<QToolButton*>())
            if (!b->text().isEmpty())
                comeIlComando(b->text(), b->icon());
}

TEST_F(MenuTest, EmptyMenusKeepTheirPlaceAndHiddenOrDisabledOnesHaveNone)
{
    avviaPronto();
    // Agenda loses every item, Fatturazione is disabled and Amministrazione hidden; CreaBarre then
    // rebuilds the side bar, tree and rows from the menus.
    for (QAction* voce : master->TrovaVoceMenu(QStringLiteral("Agenda"))->menu()->actions())
        voce->setVisible(false);
    master->TrovaVoceMenu(QStringLiteral("Fatturazione"))->setEnabled(false);
    master->TrovaVoceMenu(QStringLiteral("Amministrazione"))->setVisible(false);
    master->CreaBarre();
    // Agenda keeps its page, tree node and row, all empty, while the disabled and hidden menus
    // lose theirs.
    EXPECT_EQ(pagine(), (QStringList{"Archivi", "Archivi aziendali", "Agenda", "Strumenti"}));
    EXPECT_TRUE(voci(2).isEmpty());
    const QTreeWidgetItem* radice = master->TreeView->topLevelItem(0);
    EXPECT_EQ(figli(radice), pagine());
    EXPECT_TRUE(figli(radice->child(2)).isEmpty());
    const QList<QToolBar*> barre = righe();
    ASSERT_EQ(barre.size(), 3);
    EXPECT_EQ(barre[2]->windowTitle(), "Agenda");
    EXPECT_TRUE(bottoni(barre[2]).isEmpty());
}

TEST_F(MenuTest, TheSideBarRunsItsCommandUnlessBusyWhileAToolButtonMeetsTheGate)
{
    avviaPronto();
    // While busy, neither the side bar click by caption nor the toolbar button opens a window.
    master->occupato(true);
    emit master->Outlook->ItemClick(QStringLiteral("Archivi"), QStringLiteral("Comuni"));
    EXPECT_EQ(finestra(QStringLiteral("mnuComuni")), nullptr);
    QToolButton* comuni = nullptr;
    for (QToolButton* b : righe()[0]->findChildren<QToolButton*>())
        if (b->text() == QLatin1String("Comuni"))
            comuni = b;
    ASSERT_NE(comuni, nullptr);
    comuni->click();
    EXPECT_EQ(finestra(QStringLiteral("mnuComuni")), nullptr) << "refused by the gate";

    master->occupato(false);
    master->Outlook->setCurrentIndex(0);
    QListWidget* pagina = master->Outlook->Page(0);
    // Item 1 of the first page is Comuni, as in Archivi.
    emit pagina->itemClicked(pagina->item(1));
    ASSERT_NE(finestra(QStringLiteral("mnuComuni")), nullptr);
    EXPECT_TRUE(finestra(QStringLiteral("mnuComuni"))->isVisible());
    finestra(QStringLiteral("mnuComuni"))->hide();
    comuni->click();
    // A second request shows the existing hidden window again, and only one window with that name
    // exists.
    EXPECT_TRUE(finestra(QStringLiteral("mnuComuni"))->isVisible()) << "brought forward, the same window";
    EXPECT_EQ(master->findChildren<QWidget*>(QStringLiteral("mnuComuni")).size(), 1);
}

TEST_F(MenuTest, TheTreeRunsLeavesOnlyAndNeverCollapses)
{
    avviaPronto();
    QTreeWidgetItem* radice = master->TreeView->topLevelItem(0);
    QTreeWidgetItem* archivi = radice->child(0);
    const auto figliPrima = master->children().size();
    // Double-clicking the root or a page node opens nothing and shows no message, as they run no
    // command.
    for (QTreeWidgetItem* nodo : {radice, archivi}) {
        master->TreeView->setCurrentItem(nodo);
        emit master->TreeView->itemDoubleClicked(nodo, 0);
    }
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(master->children().size(), figliPrima) << "no window opened";
    // Attempts to collapse the nodes are undone, so both stay expanded.
    master->TreeView->collapseItem(archivi);
    master->TreeView->collapseItem(radice);
    EXPECT_TRUE(archivi->isExpanded());
    EXPECT_TRUE(radice->isExpanded());

    // The leaf's index comes from Archivi, the same order the tree uses.
    QTreeWidgetItem* vaccini = archivi->child(int(Archivi.indexOf(QStringLiteral("Vaccini"))));
    master->TreeView->setCurrentItem(vaccini);
    emit master->TreeView->itemDoubleClicked(vaccini, 0);
    EXPECT_NE(finestra(QStringLiteral("mnuVaccini")), nullptr);
}

TEST_F(MenuTest, TheSidePanelIsWiderWithTheTree)
{
    avviaPronto();
    // The side panel is 180 wide with the page bar and 360 with the tree; the buttons and the menu
    // items stay checked in step.
    EXPECT_EQ(master->pnlBarra->width(), 180);
    EXPECT_TRUE(master->mnuStileOutlook->isChecked());
    master->btnStileTreeView->click();
    EXPECT_EQ(master->pnlBarra->width(), 360);
    EXPECT_TRUE(master->TreeView->isVisibleTo(master->pnlBarra));
    EXPECT_FALSE(master->Outlook->isVisibleTo(master->pnlBarra));
    EXPECT_TRUE(master->mnuStileTreeView->isChecked());
    EXPECT_FALSE(master->mnuStileOutlook->isChecked());
    master->mnuStileOutlook->trigger();
    EXPECT_EQ(master->pnlBarra->width(), 180);
    EXPECT_TRUE(master->btnStileOutlook->isChecked());
    EXPECT_FALSE(master->btnStileTreeView->isChecked());
    EXPECT_TRUE(master->Outlook->isVisibleTo(master->pnlBarra));

    // Collapsed and expanded again, the panel shows the chosen style only.
    master->pnlBarra->SetExpandState(esCollapsed);
    master->pnlBarra->SetExpandState(esExpanded);
    EXPECT_TRUE(master->Outlook->isVisibleTo(master->pnlBarra));
    EXPECT_FALSE(master->TreeView->isVisibleTo(master->pnlBarra));
}

TEST_F(MenuTest, EachCommandHasItsOwnWindowAndItsSetUpRunsOnce)
{
    avviaPronto();
    TMenuProva* menu = master->menu();
    auto clic = [this](const char* caption) { master->TrovaVoceMenu(QString::fromUtf8(caption))->trigger(); };
    // Reparti opened twice runs its set-up once; Reparti Azienda gets a window of its own and
    // records no generic set-up; Malattie records value 5.
    clic("Reparti");
    clic("Reparti Azienda");
    clic("Reparti");
    clic("Malattie");
    ASSERT_NE(menu->frmReparti, nullptr);
    ASSERT_NE(menu->frmRepartiAzienda, nullptr);
    EXPECT_NE(menu->frmReparti.data(), menu->frmRepartiAzienda.data());
    EXPECT_EQ(menu->archivi, (QList<std::pair<QString, int>>{{"mnuReparti", 2}, {"mnuMalattie", 5}}));
    // Deleting the window clears the guarded pointer, so the next Reparti builds a new window and
    // runs its set-up again, the third entry.
    delete menu->frmReparti.data();
    EXPECT_TRUE(menu->frmReparti.isNull());
    clic("Reparti");
    EXPECT_EQ(menu->archivi.size(), 3);
}

TEST_F(MenuTest, InformazioniShowsTheProductsAboutBox)
{
    avviaPronto();
    // A single queued answer covers the first request; the second trigger, made while busy, raises
    // no dialog at all.
    ui.answerDialog(QDialog::Accepted);
    master->TrovaVoceMenu(QStringLiteral("Informazioni"))->trigger();
    ASSERT_EQ(ui.requests().size(), 1);
    EXPECT_EQ(ui.requests()[0].kind, ScriptedUi::Request::Dialog);
    master->occupato(true);
    master->TrovaVoceMenu(QStringLiteral("Informazioni"))->trigger();
    EXPECT_EQ(ui.requests().size(), 1) << "refused while busy";
}

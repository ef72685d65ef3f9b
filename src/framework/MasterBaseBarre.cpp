// TfrmMasterBASE: the side panel with the page bar and the tree, and the toolbar rows, all built from
// the main menu once the menu form has merged its menus into it.
#include "MasterBase.h"

#include "DwnExpandPanel.h"
#include "OutlookBar.h"
#include "core/CommandIcons.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Strips every ampersand and the surrounding blanks, so "&File " becomes "File"; captions are
// compared with the exclusion lists and shown on pages, nodes and buttons only in this form.
QString Pulita(const QString& caption)
{
    return QString(caption).remove(QLatin1Char('&')).trimmed();
}

// What a row of commands leaves out of the main menu.
struct TEsclusioni {
    // Principali is matched against the cleaned captions of top-level menus, Voci against the
    // cleaned captions of their items.
    QStringList Principali;
    QStringList Voci;
};

// The exclusions for the page bar and the tree, built once as a function-local static;
// CreaBarraOutlook and CreaAlbero both use them, so the two views list the same commands.
const TEsclusioni& EsclusioniBarra()
{
    static const TEsclusioni e{{QStringLiteral("Finestre"), QStringLiteral("?"), QStringLiteral("-")},
                               {QStringLiteral("Strumenti utente..."), QStringLiteral("-")}};
    return e;
}

// Compared with EsclusioniBarra, the toolbars also leave out the "Strumenti" and "Amministrazione"
// menus.
const TEsclusioni& EsclusioniToolbars()
{
    static const TEsclusioni e{{QStringLiteral("Finestre"), QStringLiteral("?"), QStringLiteral("Strumenti"),
                                QStringLiteral("Amministrazione"), QStringLiteral("-")},
                               {QStringLiteral("-"), QStringLiteral("Strumenti utente...")}};
    return e;
}

// The visible and enabled top-level menus and their visible items, in menu order, but those left out.
QList<std::pair<QAction*, QList<QAction*>>> Comandi(const QMenuBar* menu, const TEsclusioni& esclusioni)
{
    QList<std::pair<QAction*, QList<QAction*>>> comandi;
    // A top-level menu must be visible and enabled, but an item only needs to be visible. Disabled
    // items still come through and are shown disabled. A top-level action with no submenu still
    // yields an entry, with an empty item list.
    for (QAction* principale : menu->actions()) {
        if (!principale->isVisible() || !principale->isEnabled() || esclusioni.Principali.contains(Pulita(CaptionVoce(principale))))
            continue;
        QList<QAction*> voci;
        if (const QMenu* sotto = principale->menu())
            for (QAction* voce : sotto->actions())
                if (voce->isVisible() && !esclusioni.Voci.contains(Pulita(CaptionVoce(voce))))
                    voci << voce;
        comandi.append({principale, voci});
    }
    return comandi;
}

// Actions that are not TVoceMenu give -1, the index callers pass to ImgListMenu.value when there
// is no image.
int Immagine(const QAction* voce)
{
    const auto* v = qobject_cast<const TVoceMenu*>(voce);
    return v ? v->ImageIndex : -1;
}

} // namespace

// Builds the side panel's widgets and wiring. It must run before CreaBarre, which fills Outlook
// and TreeView. Outlook and TreeView are both client-aligned below the button row, and only one of
// them is shown at a time.
void TfrmMasterBASE::CreaBarraLaterale()
{
    pnlBarra->SetCaption(QStringLiteral("Barra laterale"));
    pnlBarra->SetPanelBorder(pbFrame);
    pnlBarra->SetHideChildren(true);
    pnlBarra->SetAllowResize(true);
    pnlBarra->SetAnimate(false);
    connect(pnlBarra, &TDwnExpandPanel::OnExpanded, this, &TfrmMasterBASE::pnlBarraExpanded);
    connect(pnlBarra, &TDwnExpandPanel::OnCollapsed, this, &TfrmMasterBASE::pnlBarraCollapsed);

    pnlBottoniBase = new QWidget(pnlBarra);
    pnlBottoniBase->setObjectName(QStringLiteral("pnlBottoniBase"));
    pnlBottoniBase->resize(pnlBottoniBase->width(), 31);
    auto* riga = new QHBoxLayout(pnlBottoniBase);
    riga->setContentsMargins(2, 2, 2, 2);
    auto stile = [this, riga](const char* nome, const char* suggerimento) {
        auto* b = new QToolButton(pnlBottoniBase);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(QString::fromUtf8(suggerimento));
        b->setIcon(CommandIcons::icon(b->objectName()));
        b->setAutoRaise(true);
        b->setCheckable(true);
        // Auto-exclusive buttons with the same parent act as a radio pair, so checking one
        // unchecks the other.
        b->setAutoExclusive(true);
        // Both buttons and both popup actions go to mnuStileOutlookClick, which tells them apart
        // by the sender.
        connect(b, &QToolButton::clicked, this, [this, b] { mnuStileOutlookClick(b); });
        riga->addWidget(b);
        return b;
    };
    btnStileOutlook = stile("btnStileOutlook", "Visualizza la barra a pagine");
    btnStileTreeView = stile("btnStileTreeView", "Visualizza l'albero");
    // The page style is the starting state, matching TreeView hidden below and mnuStileOutlook
    // checked further down.
    btnStileOutlook->setChecked(true);
    riga->addStretch();
    Vcl::SetAlign(pnlBottoniBase, Vcl::alTop);

    Outlook = new TOutlookBar(pnlBarra);
    Outlook->setObjectName(QStringLiteral("Outlook"));
    Vcl::SetAlign(Outlook, Vcl::alClient);
    connect(Outlook, &TOutlookBar::ItemClick, this, &TfrmMasterBASE::OutlookItemClick);

    TreeView = new QTreeWidget(pnlBarra);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setIndentation(35);
    TreeView->setRootIsDecorated(false);
    TreeView->setIconSize(QSize(32, 32));
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView->setExpandsOnDoubleClick(false);
    TreeView->setItemsExpandable(false);
    // No expand buttons: the tree is always fully expanded.
    TreeView->setStyleSheet(QStringLiteral("QTreeWidget { background: rgb(255, 255, 179); }"
                                           "QTreeWidget::branch { image: none; border-image: none; }"));
    Vcl::SetAlign(TreeView, Vcl::alClient);
    TreeView->hide();
    // A collapsed node is expanded again unless TreeViewCollapsing allows the collapse; since that
    // returns false, the tree stays fully expanded.
    connect(TreeView, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* nodo) {
        if (!TreeViewCollapsing(nodo))
            nodo->setExpanded(true);
    });
    // The root has no parent, so a double-click on it does nothing. A menu node passes the root
    // title and its own caption; an item passes its menu's caption and its own.
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] {
        const QTreeWidgetItem* nodo = TreeView->currentItem();
        if (nodo && nodo->parent())
            TreeViewDblClick(nodo->parent()->text(0), nodo->text(0));
    });

    pupBarra = new QMenu(this);
    pupBarra->setObjectName(QStringLiteral("pupBarra"));
    // A QActionGroup is exclusive by default, so the two style actions behave as radio items.
    auto* gruppo = new QActionGroup(pupBarra);
    mnuStileOutlook = pupBarra->addAction(QStringLiteral("Stile Outlook"));
    mnuStileOutlook->setObjectName(QStringLiteral("mnuStileOutlook"));
    mnuStileTreeView = pupBarra->addAction(QStringLiteral("Stile albero"));
    mnuStileTreeView->setObjectName(QStringLiteral("mnuStileTreeView"));
    for (QAction* voce : {mnuStileOutlook, mnuStileTreeView}) {
        voce->setCheckable(true);
        gruppo->addAction(voce);
        connect(voce, &QAction::triggered, this, [this, voce] { mnuStileOutlookClick(voce); });
    }
    mnuStileOutlook->setChecked(true);
    // One popup serves the panel and both views, opened at the click point mapped to screen
    // coordinates.
    for (QWidget* w : std::initializer_list<QWidget*>{pnlBarra, Outlook, TreeView}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& punto) { pupBarra->popup(w->mapToGlobal(punto)); });
    }
}

// Rebuilds the pages, the tree and the toolbars from MainMenu in that order; the result is always
// true.
bool TfrmMasterBASE::CreaBarre()
{
    CreaBarraOutlook();
    CreaAlbero();
    CreaToolbars();
    return true;
}

void TfrmMasterBASE::CreaBarraOutlook()
{
    // Clearing first lets the method run again without duplicating pages.
    Outlook->Clear();
    for (const auto& [principale, voci] : Comandi(MainMenu, EsclusioniBarra())) {
        const int pagina = Outlook->AddPage(Pulita(principale->text()));
        for (const QAction* voce : voci)
            Outlook->AddItem(pagina, Pulita(voce->text()), ImgListMenu.value(Immagine(voce)), voce->isEnabled());
    }
}

void TfrmMasterBASE::CreaAlbero()
{
    // The folder glyph for the root and menu nodes comes from the menu item found as
    // "DUMMY_FOLDER"; if none is found, the index is -1.
    const QAction* cartella = TrovaVoceMenu(QStringLiteral("DUMMY_FOLDER"));
    const QIcon glifo = ImgListMenu.value(cartella ? Immagine(cartella) : -1);
    TreeView->clear();
    auto* radice = new QTreeWidgetItem(TreeView, {GetTitolo()});
    radice->setIcon(0, glifo);
    for (const auto& [principale, voci] : Comandi(MainMenu, EsclusioniBarra())) {
        auto* menu = new QTreeWidgetItem(radice, {Pulita(principale->text())});
        menu->setIcon(0, glifo);
        for (const QAction* voce : voci)
            (new QTreeWidgetItem(menu, {Pulita(voce->text())}))->setIcon(0, ImgListMenu.value(Immagine(voce)));
    }
    // Users cannot expand items, so everything is expanded here once.
    TreeView->expandAll();
    TreeView->setCurrentItem(radice);
}

void TfrmMasterBASE::CreaToolbars()
{
    // Deleting a toolbar also removes it from ControlBar's layout, so rows are not duplicated on a
    // rebuild.
    qDeleteAll(FToolbars);
    FToolbars.clear();
    // The cast assumes ControlBar's layout is a QVBoxLayout.
    auto* righe = static_cast<QVBoxLayout*>(ControlBar->layout());
    righe->setContentsMargins(0, 0, 0, 0);
    righe->setSpacing(0);
    const auto comandi = Comandi(MainMenu, EsclusioniToolbars());
    // Made from the last menu to the first, each above the ones before: the rows read in menu order.
    for (auto i = comandi.size(); i-- > 0;) {
        const auto& [principale, voci] = comandi[i];
        auto* barra = new QToolBar(Pulita(principale->text()), ControlBar);
        barra->setObjectName(QStringLiteral("tb") + principale->objectName());
        barra->setMovable(false);
        barra->setFloatable(false);
        barra->setIconSize(QSize(32, 32));
        barra->setMinimumHeight(40);
        righe->insertWidget(0, barra, 0, Qt::AlignLeft);
        FToolbars.append(barra);
        for (QAction* voce : voci) {
            QToolButton* b = NuovoBottone(barra);
            b->setText(Pulita(voce->text()));
            b->setToolTip(b->text());
            // The enabled state and the icon are copied from the menu item once, at build time.
            b->setEnabled(voce->isEnabled());
            b->setIcon(ImgListMenu.value(Immagine(voce)));
            // Only TVoceMenu items get a click handler. Using the item as the connection context
            // drops the link if the item is destroyed.
            if (auto* comando = qobject_cast<TVoceMenu*>(voce))
                connect(b, &QToolButton::clicked, comando, [comando, b] { comando->Click(b); });
        }
    }
}

// Icon-only buttons; the text set by the caller also serves as the tooltip.
QToolButton* TfrmMasterBASE::NuovoBottone(QToolBar* barra)
{
    auto* b = new QToolButton(barra);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setAutoRaise(true);
    barra->addWidget(b);
    return b;
}

void TfrmMasterBASE::mnuStileOutlookClick(QObject* Sender)
{
    // A sender that is none of the four makes both flags false, which hides both views.
    const bool albero = Sender == mnuStileTreeView || Sender == btnStileTreeView;
    const bool pagine = Sender == mnuStileOutlook || Sender == btnStileOutlook;
    Outlook->setVisible(pagine);
    TreeView->setVisible(albero);
    mnuStileOutlook->setChecked(pagine);
    mnuStileTreeView->setChecked(albero);
    btnStileOutlook->setChecked(pagine);
    btnStileTreeView->setChecked(albero);
    // The tree gets twice the width of the page bar: 360 against 180.
    pnlBarra->resize(albero ? 360 : 180, pnlBarra->height());
    // The parent is realigned first so it takes up the panel's new width before the panel lays out
    // its own children.
    Vcl::Realign(pnlBarra->parentWidget());
    Vcl::Realign(pnlBarra);
}

void TfrmMasterBASE::pnlBarraExpanded()
{
    // The style is read back from the popup's check marks, which mnuStileOutlookClick keeps in
    // step with the buttons.
    Outlook->setVisible(mnuStileOutlook->isChecked());
    TreeView->setVisible(mnuStileTreeView->isChecked());
    Vcl::Realign(pnlBarra);
    update();
}

void TfrmMasterBASE::pnlBarraCollapsed()
{
    update();
}

// Returning true here would let a node stay collapsed; returning false makes the itemCollapsed
// handler expand it again.
bool TfrmMasterBASE::TreeViewCollapsing(QTreeWidgetItem* nodo)
{
    Q_UNUSED(nodo);
    return false;
}

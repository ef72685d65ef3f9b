/*
 * Shows a tree of notices inside a frameless captioned panel, where each tree node is keyed in
 * FAvvisi to its TAvviso. Nodes with an empty title are bold headings; the others get a state
 * picture and a colour. Aggiungi adds and draws a node, Verifica takes a new state from the
 * notice's Verifica callback, redraws the node and emits OnCambio, and Risolvi calls the notice's
 * Risolvi callback. The caption button, both push buttons and a double click all reach
 * KXpnlAvvisiBtnClick, while the current node drives the resolve button and the detail memo.
 * Closing empties both the map and the tree.
 */
#include "Avvisi.h"

#include "KxCapPnl.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The pictures of the states: 3 resolved, 4 to 6 open (warning, error, to check).
TImageList ImmaginiAvvisi()
{
    // Each colour becomes a transparent 16×16 picture with a 10-pixel dot outlined in a darker
    // shade; the position in the list is the picture number that Immagine returns.
    const QColor colori[] = {Qt::gray, Qt::gray, Qt::gray, QColor(0, 160, 0), QColor(230, 160, 0), QColor(200, 0, 0),
                             QColor(0, 90, 200)};
    TImageList immagini;
    for (const QColor& colore : colori) {
        QPixmap punto(16, 16);
        punto.fill(Qt::transparent);
        QPainter p(&punto);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colore);
        p.setPen(colore.darker());
        p.drawEllipse(3, 3, 10, 10);
        immagini << QIcon(punto);
    }
    return immagini;
}

bool Aperto(std::uint8_t stato)
{
    // States 0, 2 and 3 count as open; Disegna draws state 1 as resolved, and any other state as
    // neither.
    return stato == 0 || stato == 2 || stato == 3;
}

// The picture of a state; -1 for a state that has none.
int Immagine(std::uint8_t stato)
{
    // For example, state 2 gives picture 4 (amber) and state 1 gives picture 3 (green), while
    // state 7 gives -1, so the node gets no icon.
    switch (stato) {
    case 0: return 6;
    case 1: return 3;
    case 2: return 4;
    case 3: return 5;
    default: return -1;
    }
}

void PerOgniNodo(QTreeWidgetItem* nodo, const std::function<void(QTreeWidgetItem*)>& azione)
{
    // Visits the node itself before its children, recursing through the whole subtree.
    azione(nodo);
    for (int i = 0; i < nodo->childCount(); ++i)
        PerOgniNodo(nodo->child(i), azione);
}

} // namespace

TfrmAvvisi::TfrmAvvisi(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint), ImageListAvvisi(ImmaginiAvvisi())
{
    setObjectName(QStringLiteral("frmAvvisi"));
    KXpnlAvvisi = new TKXCaptionPanel(this);
    KXpnlAvvisi->setObjectName(QStringLiteral("KXpnlAvvisi"));
    KXpnlAvvisi->SetCaption(QStringLiteral(" Avvisi"));
    auto* contenuto = new QWidget(KXpnlAvvisi);
    Vcl::SetAlign(contenuto, Vcl::alClient);

    tvAvvisi = new QTreeWidget(contenuto);
    tvAvvisi->setObjectName(QStringLiteral("tvAvvisi"));
    tvAvvisi->setHeaderHidden(true);
    tvAvvisi->setRootIsDecorated(false);
    tvAvvisi->setItemsExpandable(false);
    tvAvvisi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvAvvisi->setIndentation(12);

    auto* basso = new QWidget(contenuto);
    btnAggiornaAvvisi = new QPushButton(QStringLiteral("Aggiorna"), basso);
    btnAggiornaAvvisi->setObjectName(QStringLiteral("btnAggiornaAvvisi"));
    btnRisolviAvviso = new QPushButton(QStringLiteral("Risolvi selezionato"), basso);
    btnRisolviAvviso->setObjectName(QStringLiteral("btnRisolviAvviso"));
    btnRisolviAvviso->setEnabled(false);
    auto* pulsanti = new QHBoxLayout(basso);
    pulsanti->setContentsMargins(0, 0, 0, 0);
    pulsanti->addWidget(btnAggiornaAvvisi);
    pulsanti->addWidget(btnRisolviAvviso);
    pulsanti->addStretch();

    pnlInfoAvviso = new QWidget(contenuto);
    pnlInfoAvviso->setObjectName(QStringLiteral("pnlInfoAvviso"));
    MemoInfo = new QPlainTextEdit(pnlInfoAvviso);
    MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
    MemoInfo->setReadOnly(true);
    MemoInfo->setMaximumHeight(80);
    (new QVBoxLayout(pnlInfoAvviso))->addWidget(MemoInfo);
    pnlInfoAvviso->layout()->setContentsMargins(0, 0, 0, 0);

    auto* colonna = new QVBoxLayout(contenuto);
    colonna->addWidget(tvAvvisi, 1);
    colonna->addWidget(basso);
    colonna->addWidget(pnlInfoAvviso);
    auto* tutto = new QVBoxLayout(this);
    tutto->setContentsMargins(0, 0, 0, 0);
    tutto->addWidget(KXpnlAvvisi);

    // All four sources share one handler, and each lambda passes the widget itself as the sender
    // so the handler can tell them apart.
    connect(KXpnlAvvisi, &TKXCustomCaptionPanel::OnBtnClick, this, [this] { KXpnlAvvisiBtnClick(KXpnlAvvisi); });
    connect(btnAggiornaAvvisi, &QPushButton::clicked, this, [this] { KXpnlAvvisiBtnClick(btnAggiornaAvvisi); });
    connect(btnRisolviAvviso, &QPushButton::clicked, this, [this] { KXpnlAvvisiBtnClick(btnRisolviAvviso); });
    connect(tvAvvisi, &QTreeWidget::itemDoubleClicked, this, [this] { KXpnlAvvisiBtnClick(tvAvvisi); });
    connect(tvAvvisi, &QTreeWidget::currentItemChanged, this, &TfrmAvvisi::tvAvvisiChange);
}

QTreeWidgetItem* TfrmAvvisi::Aggiungi(QTreeWidgetItem* Padre, const QString& Testo, const TAvviso& Avviso)
{
    // Without a parent, the node is added at the top level of the tree.
    auto* nodo = Padre ? new QTreeWidgetItem(Padre, {Testo}) : new QTreeWidgetItem(tvAvvisi, {Testo});
    // The map is keyed by the node pointer, and the entry stays until Svuota clears both the map
    // and the tree.
    FAvvisi.insert(nodo, Avviso);
    Disegna(nodo);
    return nodo;
}

const TAvviso* TfrmAvvisi::Avviso(const QTreeWidgetItem* Nodo) const
{
    const auto trovato = FAvvisi.constFind(Nodo);
    return trovato == FAvvisi.constEnd() ? nullptr : &trovato.value();
}

int TfrmAvvisi::ContaAperti() const
{
    int aperti = 0;
    // Headings (empty title) are never counted, even if their state is open.
    for (const TAvviso& avviso : FAvvisi)
        aperti += !avviso.Titolo.isEmpty() && Aperto(avviso.Stato);
    return aperti;
}

void TfrmAvvisi::Verifica(QTreeWidgetItem* Nodo)
{
    // A null node means the whole tree. PerOgniNodo calls Verifica on every node, so OnCambio is
    // emitted once for each notice that gets checked.
    if (!Nodo) {
        for (int i = 0; i < tvAvvisi->topLevelItemCount(); ++i)
            PerOgniNodo(tvAvvisi->topLevelItem(i), [this](QTreeWidgetItem* n) { Verifica(n); });
        return;
    }
    const auto trovato = FAvvisi.find(Nodo);
    // Headings, nodes not in the map and notices without a Verifica callback are skipped, and
    // nothing is emitted for them.
    if (trovato == FAvvisi.end() || trovato->Titolo.isEmpty() || !trovato->Verifica)
        return;
    trovato->Stato = trovato->Verifica();
    Disegna(Nodo);
    emit OnCambio(this);
}

void TfrmAvvisi::Risolvi(QTreeWidgetItem* Nodo)
{
    const TAvviso* avviso = Avviso(Nodo);
    // A notice already in state 1 is not resolved again; the new state and picture only appear
    // after Verifica runs.
    if (avviso && avviso->Risolvi && avviso->Stato != 1)
        avviso->Risolvi(avviso->ParametroRisolvi);
}

void TfrmAvvisi::EspandiPrimo()
{
    if (QTreeWidgetItem* primo = tvAvvisi->topLevelItem(0))
        PerOgniNodo(primo, [](QTreeWidgetItem* n) { n->setExpanded(true); });
}

void TfrmAvvisi::Svuota()
{
    // Repaints are paused so the tree is not redrawn for each item it removes. The map is cleared
    // together with the tree, so no key is left pointing at a deleted item.
    tvAvvisi->setUpdatesEnabled(false);
    FAvvisi.clear();
    tvAvvisi->clear();
    tvAvvisi->setUpdatesEnabled(true);
}

void TfrmAvvisi::KXpnlAvvisiBtnClick(QObject* Sender)
{
    if (Sender == KXpnlAvvisi) {
        // The caption button hides the containing widget rather than this panel.
        if (QWidget* contenitore = parentWidget())
            contenitore->hide();
    } else if (Sender == btnRisolviAvviso || Sender == tvAvvisi) {
        Risolvi(tvAvvisi->currentItem());
    } else if (Sender == btnAggiornaAvvisi) {
        Aggiorna();
    }
}

void TfrmAvvisi::tvAvvisiChange()
{
    QTreeWidgetItem* nodo = tvAvvisi->currentItem();
    // Only a child node can be resolved from the button; a top-level node leaves the button
    // disabled.
    btnRisolviAvviso->setEnabled(nodo && nodo->parent());
    const TAvviso* avviso = Avviso(nodo);
    // With no current node, or a node without a notice, the memo is emptied.
    MemoInfo->setPlainText(avviso ? avviso->Dettagli : QString());
}

void TfrmAvvisi::Disegna(QTreeWidgetItem* Nodo)
{
    const TAvviso* avviso = Avviso(Nodo);
    if (!avviso)
        return;
    QFont carattere = tvAvvisi->font();
    // Headings are bold and stop here, so they never get an icon or a colour.
    carattere.setBold(avviso->Titolo.isEmpty());
    Nodo->setFont(0, carattere);
    if (avviso->Titolo.isEmpty())
        return;
    const int immagine = Immagine(avviso->Stato);
    Nodo->setIcon(0, immagine >= 0 ? ImageListAvvisi.value(immagine) : QIcon());
    // Every state sets a colour, falling back to the palette's text colour, so redrawing after a
    // state change replaces any earlier colour.
    if (avviso->Stato == 1)
        Nodo->setForeground(0, QColor(0, 128, 0));
    else if (Aperto(avviso->Stato))
        Nodo->setForeground(0, Qt::red);
    else
        Nodo->setForeground(0, tvAvvisi->palette().text());
}

void TfrmAvvisi::closeEvent(QCloseEvent* event)
{
    // The notices are discarded before the base class handles the close.
    Svuota();
    QWidget::closeEvent(event);
}

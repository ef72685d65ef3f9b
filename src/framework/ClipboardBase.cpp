/*
 * Keeps a small always-on-top dialog of records copied to the clipboard. Each entry is a list item
 * that carries its own TAppunto. AggiungiAppunto adds an entry, and AppuntoDiElemento reads the
 * record back from an item the user picked or dragged. The list only starts drags, for other
 * windows to accept. Deleting the selected item, by the Elimina button or by Escape, drops its
 * record with it.
 */
#include "ClipboardBase.h"

#include "KxCapPnl.h"
#include "core/Vcl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

// A list item that owns its clipboard record: it goes when the item is deleted.
class TElementoAppunto : public QListWidgetItem {
public:
    // Marks the items made here, so AppuntoDiElemento can tell them from any other list item.
    static constexpr int Tipo = QListWidgetItem::UserType + 1;

    TElementoAppunto(const TAppunto& appunto, const QIcon& icona)
        : QListWidgetItem(icona, appunto.Descrizione, nullptr, Tipo), Appunto(appunto)
    {
    }

    // Held by value inside the item, so a reference returned by AppuntoDiElemento lasts only as
    // long as the item does.
    TAppunto Appunto;
};

} // namespace

TfrmClipboardBASE::TfrmClipboardBASE(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmClipboardBASE"));
    // Order matters: the layout step configures the controls the first step makes, and signals are
    // connected once the button exists.
    createControls();
    layoutControls();
    connectSignals();
}

void TfrmClipboardBASE::createControls()
{
    pnlElenco = new TKXCaptionPanel(this);
    pnlElenco->setObjectName(QStringLiteral("pnlElenco"));
    ListView = new QListWidget(pnlElenco);
    ListView->setObjectName(QStringLiteral("ListView"));
    pnlBottom = new Vcl::Panel(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    btnElimina = new QPushButton(pnlBottom);
    btnElimina->setObjectName(QStringLiteral("btnElimina"));
}

void TfrmClipboardBASE::layoutControls()
{
    setWindowTitle(QStringLiteral("Gestore appunti"));
    // A single border: the window keeps its size.
    setFixedSize(265, 340);

    auto* docking = new Vcl::AlignLayout(this);
    docking->setContentsMargins(0, 0, 0, 0);

    pnlElenco->SetCaption(QStringLiteral("Elenco appunti"));
    pnlElenco->SetButtonVisible(false);
    Vcl::SetAlign(pnlElenco, Vcl::alClient);
    ListView->setFrameShape(QFrame::NoFrame);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list only starts drags: the archive grids accept them.
    ListView->setDragEnabled(true);
    ListView->setDragDropMode(QAbstractItemView::DragOnly);
    Vcl::SetAlign(ListView, Vcl::alClient);

    pnlBottom->resize(pnlBottom->width(), 35);
    pnlBottom->SetBevelOuter(Vcl::bvNone);
    Vcl::SetAlign(pnlBottom, Vcl::alBottom);
    btnElimina->setText(QStringLiteral("Elimina"));
    btnElimina->setAutoDefault(false);
    // The designed width, or what the caption needs in the desktop's style.
    btnElimina->resize(std::max(75, btnElimina->minimumSizeHint().width()), 25);
    Vcl::SetAlign(btnElimina, Vcl::alRight);
}

void TfrmClipboardBASE::connectSignals()
{
    connect(btnElimina, &QPushButton::clicked, this, &TfrmClipboardBASE::btnEliminaClick);
}

bool TfrmClipboardBASE::AggiungiAppunto(int Tabella, int Quantita, const QString& Descrizione, const QString& Dati)
{
    const QIcon icona = style()->standardIcon(QStyle::SP_FileIcon);
    // Every entry gets the same standard file icon, and the add always reports success.
    ListView->addItem(new TElementoAppunto(TAppunto{Tabella, Quantita, Descrizione, Dati}, icona));
    return true;
}

const TAppunto& TfrmClipboardBASE::AppuntoDiElemento(const QListWidgetItem* Item) const
{
    Q_ASSERT_X(Item && Item->type() == TElementoAppunto::Tipo && Item->listWidget() == ListView,
               "TfrmClipboardBASE::AppuntoDiElemento", "not an item of the clipboard");
    return static_cast<const TElementoAppunto*>(Item)->Appunto;
}

void TfrmClipboardBASE::btnEliminaClick()
{
    const QList<QListWidgetItem*> scelti = ListView->selectedItems();
    if (!scelti.isEmpty())
        delete scelti.first();
}

void TfrmClipboardBASE::keyPressEvent(QKeyEvent* event)
{
    // Escape deletes the selected entry instead of closing the dialog as QDialog would; Escape
    // with any modifier still goes to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnElimina->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

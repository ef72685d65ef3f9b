/*
 * A path field: a line edit with a "..." button that opens a folder or file picker, depending on
 * the type, and writes the choice into the edit. When SetAccettaFile(true) is set, the first local
 * file dropped on the widget fills the edit.
 */
#include "EditPercorso.h"

#include "core/UiServices.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QToolButton>

TEditPercorso::TEditPercorso(TTipo Tipo, const QString& Titolo, QWidget* parent)
    : QWidget(parent), Edit(new QLineEdit(this)), Pulsante(new QToolButton(this)), FTipo(Tipo), FTitolo(Titolo)
{
    Pulsante->setText(QStringLiteral("..."));
    // Tab moves on from the edit without stopping on the button.
    Pulsante->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Edit, 1);
    layout->addWidget(Pulsante);
    setFocusProxy(Edit);
    connect(Pulsante, &QToolButton::clicked, this, &TEditPercorso::Scegli);
}

QString TEditPercorso::Text() const
{
    return Edit->text();
}

void TEditPercorso::SetText(const QString& testo)
{
    Edit->setText(testo);
}

void TEditPercorso::SetAccettaFile(bool accetta)
{
    // The edit refuses drops when the widget takes them, so a dropped file reaches dropEvent here
    // instead of being inserted as text by the edit.
    setAcceptDrops(accetta);
    Edit->setAcceptDrops(!accetta);
}

void TEditPercorso::Scegli()
{
    const QString attuale = Edit->text();
    UiServices& ui = UiServices::instance();
    QString scelto;
    if (FTipo == Cartella) {
        scelto = ui.folderName(FTitolo, attuale.isEmpty() ? FCartellaIniziale : attuale);
    } else {
        // The picker opens in the folder of the current file, or in FCartellaIniziale when the
        // edit is empty.
        const QString cartella = attuale.isEmpty() ? FCartellaIniziale : QFileInfo(attuale).absolutePath();
        scelto = ui.openFileName(FTitolo, cartella, FFiltro);
    }
    // An empty result leaves the text unchanged.
    if (!scelto.isEmpty())
        Edit->setText(scelto);
}

void TEditPercorso::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the first URL counts, and it must be a local file.
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().value(0).isLocalFile())
        event->acceptProposedAction();
}

void TEditPercorso::dropEvent(QDropEvent* event)
{
    const QUrl url = event->mimeData()->urls().value(0);
    if (url.isLocalFile()) {
        Edit->setText(url.toLocalFile());
        event->acceptProposedAction();
    }
}

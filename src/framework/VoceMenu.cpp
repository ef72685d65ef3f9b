/*
 * Turns menu commands into actions. A caption of '-' makes a separator, which CaptionVoce gives
 * back as '-', and triggering calls OnClick when one is set. ImmaginiComandi gathers icons from
 * CommandIcons by object name and records each command's index.
 */
#include "VoceMenu.h"

#include "core/CommandIcons.h"

#include <QMenu>

TVoceMenu::TVoceMenu(const QString& nome, const QString& caption, int immagine, QObject* parent)
    : QAction(caption == QLatin1String("-") ? QString() : caption, parent), ImageIndex(immagine)
{
    setObjectName(nome);
    setSeparator(caption == QLatin1String("-"));
    connect(this, &QAction::triggered, this, [this] { Click(this); });
}

void TVoceMenu::Click(QObject* Sender)
{
    if (OnClick)
        OnClick(Sender);
}

QString CaptionVoce(const QAction* Voce)
{
    return Voce->isSeparator() ? QStringLiteral("-") : Voce->text();
}

namespace {

void AggiungiImmagini(const QMenu& menu, TImageList& lista)
{
    for (QAction* voce : menu.actions()) {
        auto* comando = qobject_cast<TVoceMenu*>(voce);
        if (!comando)
            continue;
        const QIcon icona = CommandIcons::icon(comando->objectName());
        // Set to -1 when no icon exists for the name. Only found icons are appended, so the
        // indices stay consecutive.
        comando->ImageIndex = icona.isNull() ? -1 : int(lista.size());
        comando->setIcon(icona);
        if (!icona.isNull())
            lista << icona;
        if (const QMenu* sotto = comando->menu())
            AggiungiImmagini(*sotto, lista);
    }
}

} // namespace

TImageList ImmaginiComandi(std::initializer_list<QMenu*> popup)
{
    TImageList lista;
    // Only the submenus of each popup's top-level entries are walked; the top-level entries get no
    // icon.
    for (const QMenu* menu : popup)
        for (const QAction* principale : menu->actions())
            if (const QMenu* comandi = principale->menu())
                AggiungiImmagini(*comandi, lista);
    return lista;
}

#include "VoceMenu.h"

#include <QApplication>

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

TImageList ImmaginiStandard(std::initializer_list<QStyle::StandardPixmap> immagini)
{
    TImageList lista;
    // Glyphs of 32 x 32: the style's smaller pictures are scaled up.
    for (const QStyle::StandardPixmap immagine : immagini)
        lista << QIcon(QApplication::style()->standardIcon(immagine).pixmap(32, 32).scaled(
            32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return lista;
}

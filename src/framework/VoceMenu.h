#pragma once

#include <QAction>
#include <QIcon>
#include <QList>

#include <functional>

// The pictures of a menu, by index.
using TImageList = QList<QIcon>;

// One command of the menus. Its copies in the main menu, and the side bar, the tree and the toolbar
// rows built from them, all run the same click handler; the handler gets what was clicked (this
// action, or a tool button) as its sender.
class QMenu;

class TVoceMenu : public QAction {
    Q_OBJECT
public:
    using TGestore = std::function<void(QObject* Sender)>;

    // A caption "-" makes a separator.
    TVoceMenu(const QString& nome, const QString& caption, int immagine, QObject* parent = nullptr);

    // Runs the click handler, when there is one.
    void Click(QObject* Sender);

    int ImageIndex = -1; // in the image list of the menu the item belongs to; -1 none
    int Tag = 0;
    TGestore OnClick;
};

// The item's caption, "-" for a separator (which carries no text, so menus draw a plain line).
QString CaptionVoce(const QAction* Voce);

// The image list of the commands of some popups: every item below their top-level items that has a
// picture of its own (CommandIcons) gets it, and its index in the list, in menu order; the others
// get none (-1).
TImageList ImmaginiComandi(std::initializer_list<QMenu*> popup);

#pragma once

#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

class QAction;

// The keys of the main menu, as a keyboard user reaches it: each menu and command underlines a
// letter of its caption chosen by the menu itself (the captions carry no marks), Alt or F10 enter
// the menu bar, and Alt with a menu's letter opens it. The forms the main window holds leave the
// menu's letters to it (Distingui), so that Alt with a letter has one meaning in the window.
namespace Mnemonici {

// The position in its caption of the letter of each visible command of the list: the first letter
// or digit not taken by a command above it; -1 for a separator or a caption with no free letter.
int Posizione(const QList<QAction*>& voci, const QAction* voce);
// The visible, enabled command whose letter that is; nullptr when none.
QAction* Voce(const QList<QAction*>& voci, QChar lettera);
// The letters of the visible commands, in capitals.
QSet<QChar> Lettere(const QList<QAction*>& voci);
// The letter a caption marks with '&' ("&&" is an ampersand), in capitals; null when none.
QChar Segnata(const QString& testo);
// The marked letters of the window's page tabs, buttons and labels made distinct from one another
// and from those already taken: each keeps its letter while it is free, else marks the first free
// letter of its caption, else none.
void Distingui(QWidget& finestra, QSet<QChar> prese);

} // namespace Mnemonici

// The main window's menu bar.
class TMenuPrincipale : public QMenuBar {
    Q_OBJECT
public:
    explicit TMenuPrincipale(QWidget* parent);

    // Opens the menu of that letter, its first command lit; false when no menu has it.
    bool ApriMenu(QChar lettera);
    // The same for the first menu, as F10 does.
    bool ApriPrimoMenu();

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Apri(QAction* voce);
};

// A menu of the main menu, and each of its submenus.
class TMenuComandi : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    void keyPressEvent(QKeyEvent* event) override;
};

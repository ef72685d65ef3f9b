#include "MenuPrincipale.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QSet>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTabBar>

#include <algorithm>

namespace {

bool Mostrata(const QAction* voce)
{
    return voce->isVisible() && !voce->isSeparator();
}

// The letter a key types, also with Alt held; a null character for any other key.
QChar Lettera(const QKeyEvent* tasto)
{
    const QString testo = tasto->text();
    if (testo.size() == 1 && testo.front().isLetterOrNumber())
        return testo.front();
    const int codice = tasto->key();
    if ((codice >= Qt::Key_A && codice <= Qt::Key_Z) || (codice >= Qt::Key_0 && codice <= Qt::Key_9))
        return QChar(codice);
    return {};
}

// The caption as the style draws it, its letter marked.
void Segna(QStyleOptionMenuItem* option, const QList<QAction*>& voci, const QAction* voce)
{
    const int posto = Mnemonici::Posizione(voci, voce);
    if (posto >= 0 && posto < option->text.size() && !option->text.contains(QLatin1Char('&')))
        option->text.insert(posto, QLatin1Char('&'));
}

// Alt pressed and released alone enters the menu bar, as F10 does.
class StileMenuPrincipale : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Alt with a menu's letter and F10 typed anywhere in the menu bar's window, once no control of
// the window took them as its own shortcut (a line edit would otherwise type the letter).
class TastiMenu : public QObject {
public:
    explicit TastiMenu(TMenuPrincipale* menu) : QObject(menu), m_menu(menu) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
            || static_cast<QWidget*>(watched)->window() != m_menu->window() || !m_menu->isVisible())
            return false;
        const auto* tasto = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modificatori = tasto->modifiers() & ~Qt::KeypadModifier;
        if (tasto->key() == Qt::Key_F10 && modificatori == Qt::NoModifier)
            return m_menu->ApriPrimoMenu();
        const QChar lettera = Lettera(tasto);
        return modificatori == Qt::AltModifier && !lettera.isNull() && m_menu->ApriMenu(lettera);
    }

private:
    TMenuPrincipale* m_menu;
};

} // namespace

namespace Mnemonici {

int Posizione(const QList<QAction*>& voci, const QAction* voce)
{
    QSet<QChar> prese;
    for (const QAction* v : voci) {
        if (!Mostrata(v))
            continue;
        const QString testo = v->text();
        int posto = -1;
        for (int i = 0; i < testo.size() && posto < 0; ++i)
            if (testo[i].isLetterOrNumber() && !prese.contains(testo[i].toUpper()))
                posto = i;
        if (posto >= 0)
            prese.insert(testo[posto].toUpper());
        if (v == voce)
            return posto;
    }
    return -1;
}

QSet<QChar> Lettere(const QList<QAction*>& voci)
{
    QSet<QChar> lettere;
    for (const QAction* v : voci)
        if (const int posto = Posizione(voci, v); posto >= 0)
            lettere.insert(v->text()[posto].toUpper());
    return lettere;
}

QChar Segnata(const QString& testo)
{
    for (qsizetype i = 0; i + 1 < testo.size(); ++i)
        if (testo[i] == QLatin1Char('&')) {
            if (testo[i + 1] != QLatin1Char('&'))
                return testo[i + 1].toUpper();
            ++i;
        }
    return {};
}

namespace {

// The caption with its mark on a letter free of those taken, which takes it; without a mark when
// none is free.
QString Rimarcata(const QString& testo, QSet<QChar>& prese)
{
    const QChar segnata = Segnata(testo);
    if (segnata.isNull() || !prese.contains(segnata)) {
        if (!segnata.isNull())
            prese.insert(segnata);
        return testo;
    }
    QString pulito;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] == QLatin1Char('&') && ++i == testo.size())
            break;
        pulito += testo[i];
    }
    qsizetype libera = 0;
    while (libera < pulito.size() && !(pulito[libera].isLetterOrNumber() && !prese.contains(pulito[libera].toUpper())))
        ++libera;
    if (libera < pulito.size())
        prese.insert(pulito[libera].toUpper());
    QString rimarcato;
    for (qsizetype i = 0; i < pulito.size(); ++i) {
        if (i == libera || pulito[i] == QLatin1Char('&'))
            rimarcato += QLatin1Char('&');
        rimarcato += pulito[i];
    }
    return rimarcato;
}

} // namespace

void Distingui(QWidget& finestra, QSet<QChar> prese)
{
    // In the order they were made: the page control's tabs come before the pages' controls.
    for (QWidget* w : finestra.findChildren<QWidget*>()) {
        if (auto* schede = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < schede->count(); ++i)
                schede->setTabText(i, Rimarcata(schede->tabText(i), prese));
        } else if (auto* pulsante = qobject_cast<QAbstractButton*>(w)) {
            pulsante->setText(Rimarcata(pulsante->text(), prese));
        } else if (auto* etichetta = qobject_cast<QLabel*>(w); etichetta && etichetta->buddy()) {
            etichetta->setText(Rimarcata(etichetta->text(), prese));
        } else if (auto* gruppo = qobject_cast<QGroupBox*>(w)) {
            gruppo->setTitle(Rimarcata(gruppo->title(), prese));
        }
    }
}

QAction* Voce(const QList<QAction*>& voci, QChar lettera)
{
    for (QAction* v : voci) {
        if (!v->isEnabled())
            continue;
        const int posto = Posizione(voci, v);
        if (posto >= 0 && v->text()[posto].toUpper() == lettera.toUpper())
            return v;
    }
    return nullptr;
}

} // namespace Mnemonici

TMenuPrincipale::TMenuPrincipale(QWidget* parent) : QMenuBar(parent)
{
    auto* stile = new StileMenuPrincipale(QStyleFactory::create(QApplication::style()->name()));
    stile->setParent(this);
    setStyle(stile);
    new TastiMenu(this);
}

bool TMenuPrincipale::ApriMenu(QChar lettera)
{
    return Apri(Mnemonici::Voce(actions(), lettera));
}

bool TMenuPrincipale::ApriPrimoMenu()
{
    const QList<QAction*> voci = actions();
    const auto primo = std::find_if(voci.begin(), voci.end(), [](const QAction* v) { return Mostrata(v) && v->isEnabled(); });
    return Apri(primo == voci.end() ? nullptr : *primo);
}

bool TMenuPrincipale::Apri(QAction* voce)
{
    if (!voce)
        return false;
    setActiveAction(voce);
    // The first command lit, as Qt's own menus open from a letter.
    if (QMenu* sotto = voce->menu())
        for (QAction* comando : sotto->actions())
            if (Mostrata(comando) && comando->isEnabled()) {
                sotto->setActiveAction(comando);
                break;
            }
    return true;
}

void TMenuPrincipale::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenuBar::initStyleOption(option, action);
    Segna(option, actions(), action);
}

void TMenuPrincipale::keyPressEvent(QKeyEvent* event)
{
    // Entered with Alt or F10: a letter opens its menu.
    const QChar lettera = Lettera(event);
    if (!lettera.isNull() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && ApriMenu(lettera))
        return;
    QMenuBar::keyPressEvent(event);
}

void TMenuComandi::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    Segna(option, actions(), action);
}

void TMenuComandi::keyPressEvent(QKeyEvent* event)
{
    const QChar lettera = Lettera(event);
    const Qt::KeyboardModifiers modificatori = event->modifiers() & ~Qt::KeypadModifier;
    if (!lettera.isNull() && (modificatori & ~(Qt::AltModifier | Qt::ShiftModifier)) == Qt::NoModifier)
        if (QAction* voce = Mnemonici::Voce(actions(), lettera)) {
            // Qt's own Enter on the command lit: a submenu opens, a command runs and the menus close.
            setActiveAction(voce);
            QKeyEvent invio(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QMenu::keyPressEvent(&invio);
            return;
        }
    QMenu::keyPressEvent(event);
}

#include "TastoInvio.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

// The form around the control within its window: a dialog or message box a form opened keeps
// its own Enter, which presses its default button.
QWidget* FormDelTasto(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (w->findChild<TTastoInvio*>(QString(), Qt::FindDirectChildrenOnly))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool Accettabile(QWidget* w, QWidget* form)
{
    return w != form && form->isAncestorOf(w) && w->isVisibleTo(form) && w->isEnabled()
           && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

} // namespace

QWidget* PrimoControlloDi(QWidget* Contenitore)
{
    for (QWidget* w = Contenitore->nextInFocusChain(); w && w != Contenitore; w = w->nextInFocusChain())
        if (Accettabile(w, Contenitore))
            return w;
    return nullptr;
}

TTastoInvio::TTastoInvio(QWidget* Form, Eccezioni SenzaInvio)
    : QObject(Form), FForm(Form), FSenzaInvio(std::move(SenzaInvio))
{
    setObjectName(QStringLiteral("TastoInvio"));
    qApp->installEventFilter(this);
}

bool TTastoInvio::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* tasto = static_cast<QKeyEvent*>(event);
    if ((tasto->key() != Qt::Key_Return && tasto->key() != Qt::Key_Enter)
        || (tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // A key travels up the parents: it is taken once, where it was typed.
    auto* controllo = qobject_cast<QWidget*>(watched);
    if (!controllo || controllo != controllo->window()->focusWidget() || FormDelTasto(controllo) != FForm)
        return false;
    if (FSenzaInvio)
        for (QWidget* c : FSenzaInvio())
            if (c && (c == controllo || c->isAncestorOf(controllo)))
                return false;
    const bool indietro = tasto->modifiers() & Qt::ShiftModifier;
    // In a memo being written Shift+Enter is a line break, as Ctrl+Enter.
    if (const auto* memo = qobject_cast<QPlainTextEdit*>(controllo); indietro && memo && !memo->isReadOnly())
        return false;
    return Sposta(controllo, !indietro);
}

bool TTastoInvio::Sposta(QWidget* controllo, bool avanti)
{
    QWidget* w = controllo;
    for (;;) {
        w = avanti ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == controllo)
            return true;
        if (Accettabile(w, FForm)) {
            // Moved as Tab moves it, so the style draws the focus on buttons and check boxes too.
            w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            w->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

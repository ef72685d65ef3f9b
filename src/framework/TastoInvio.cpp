#include "TastoInvio.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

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

// Controls that arrange their own parts (an edit inside a combo, a grid's editors): one stop.
bool Composto(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QTabBar*>(w) || qobject_cast<const QAbstractItemView*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

bool PrimaSulloSchermo(const QWidget* a, const QWidget* b)
{
    const QPoint pa = a->mapTo(a->window(), QPoint());
    const QPoint pb = b->mapTo(b->window(), QPoint());
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
}

// The widgets of a layout as they are read: a form's rows, a grid's rows and columns, a box in
// its direction; a layout of another kind by where it placed them.
void LayoutInLettura(QLayout* layout, QList<QWidget*>& figli)
{
    struct Posto {
        int riga, colonna;
        QLayoutItem* elemento;
    };
    QList<Posto> posti;
    const auto* modulo = qobject_cast<QFormLayout*>(layout);
    const auto* griglia = qobject_cast<QGridLayout*>(layout);
    const auto* scatola = qobject_cast<QBoxLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        Posto p{0, i, layout->itemAt(i)};
        if (modulo) {
            QFormLayout::ItemRole ruolo;
            modulo->getItemPosition(i, &p.riga, &ruolo);
            p.colonna = int(ruolo);
        } else if (griglia) {
            int righe = 0, colonne = 0;
            griglia->getItemPosition(i, &p.riga, &p.colonna, &righe, &colonne);
        } else if (scatola && (scatola->direction() == QBoxLayout::RightToLeft || scatola->direction() == QBoxLayout::BottomToTop)) {
            p.colonna = -i;
        } else if (!scatola && !qobject_cast<QStackedLayout*>(layout)) {
            const QRect r = p.elemento->geometry();
            p = Posto{r.y(), r.x(), p.elemento};
        }
        posti << p;
    }
    std::stable_sort(posti.begin(), posti.end(),
                     [](const Posto& a, const Posto& b) { return a.riga != b.riga ? a.riga < b.riga : a.colonna < b.colonna; });
    for (const Posto& p : posti) {
        if (QWidget* w = p.elemento->widget())
            figli << w;
        else if (QLayout* sotto = p.elemento->layout())
            LayoutInLettura(sotto, figli);
    }
}

// Visti: the stops of Ordine, looked up for each widget of a form of hundreds.
void WidgetInLettura(QWidget* w, QList<QWidget*>& ordine, QSet<QWidget*>& visti)
{
    QWidget* fermata = w;
    while (fermata->focusProxy())
        fermata = fermata->focusProxy();
    if ((fermata->focusPolicy() & Qt::TabFocus) && !visti.contains(fermata)) {
        visti.insert(fermata);
        ordine << fermata;
    }
    if (Composto(w))
        return;
    QList<QWidget*> figli;
    if (auto* pagine = qobject_cast<QTabWidget*>(w)) {
        figli << pagine->tabBar();
        for (int i = 0; i < pagine->count(); ++i)
            figli << pagine->widget(i);
    } else if (QLayout* layout = w->layout()) {
        LayoutInLettura(layout, figli);
    }
    // What no layout places, by where it stands.
    const QSet<QWidget*> posti(figli.cbegin(), figli.cend());
    QList<QWidget*> liberi;
    for (QObject* o : w->children())
        if (auto* figlio = qobject_cast<QWidget*>(o); figlio && !figlio->isWindow() && !posti.contains(figlio))
            liberi << figlio;
    std::stable_sort(liberi.begin(), liberi.end(), PrimaSulloSchermo);
    for (QWidget* figlio : std::as_const(figli) + liberi)
        WidgetInLettura(figlio, ordine, visti);
}

} // namespace

void OrdinaComeLetto(QWidget* Form)
{
    QList<QWidget*> ordine;
    QSet<QWidget*> visti;
    WidgetInLettura(Form, ordine, visti);
    ordine.removeOne(Form);
    for (qsizetype i = 1; i < ordine.size(); ++i)
        QWidget::setTabOrder(ordine[i - 1], ordine[i]);
}

QWidget* PrimoControlloDi(QWidget* Contenitore, const std::function<bool(const QWidget*)>& Ammesso)
{
    for (QWidget* w = Contenitore->nextInFocusChain(); w && w != Contenitore; w = w->nextInFocusChain())
        if (Accettabile(w, Contenitore) && (!Ammesso || Ammesso(w)))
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
    // Shown, and each page as it shows: once laid out, and once what the form builds as a page first
    // shows is in place.
    if (event->type() == QEvent::Show)
        if (auto* w = qobject_cast<QWidget*>(watched);
            (w == FForm || (w && qobject_cast<QStackedWidget*>(w->parentWidget()) && FForm->isAncestorOf(w))) && !FDaOrdinare) {
            // The form and its page show together: one walk over the form for both.
            FDaOrdinare = true;
            QMetaObject::invokeMethod(this, [this] {
                FDaOrdinare = false;
                OrdinaComeLetto(FForm);
            }, Qt::QueuedConnection);
        }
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

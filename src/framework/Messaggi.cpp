/*
 * Wraps numbered messages as events of type QEvent::User plus the number. Posting queues a heap
 * event that the event loop delivers later; sending builds one on the stack and delivers it at
 * once.
 */
#include "Messaggi.h"

#include "Applicazione.h"

#include <QCoreApplication>

TMessaggio::TMessaggio(int numero, qintptr wParam, qintptr lParam)
    : QEvent(Tipo(numero)), WParam(wParam), LParam(lParam)
{
}

int TMessaggio::Numero(const QEvent* event)
{
    const int n = int(event->type()) - int(QEvent::User);
    // The dynamic_cast turns away any other event whose type happens to fall in the User range, so
    // that event reads as 0.
    return dynamic_cast<const TMessaggio*>(event) ? n : 0;
}

void PostaMessaggio(QObject* receiver, int numero, qintptr wParam, qintptr lParam)
{
    QCoreApplication::postEvent(receiver, new TMessaggio(numero, wParam, lParam));
}

void InviaMessaggio(QObject* receiver, int numero, qintptr wParam, qintptr lParam)
{
    TMessaggio messaggio(numero, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &messaggio);
}

bool TMessaggio::RiceviDatiCambiati(QEvent* event, const std::function<void(int, int)>& Ricevi)
{
    if (Numero(event) != DatiCambiati)
        return false;
    const auto* messaggio = static_cast<TMessaggio*>(event);
    try {
        // The event carries its numbers as qintptr, and they are narrowed to int for the handler.
        Ricevi(int(messaggio->WParam), int(messaggio->LParam));
    } catch (const std::exception& e) {
        TApplicazione::GestisciEccezione(e);
    }
    return true;
}

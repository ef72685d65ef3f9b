#pragma once

#include <QEvent>

#include <functional>

class QObject;

// The messages between the program's forms (the original's WM_USER+n), posted as events of type
// QEvent::User + n so that the receiver acts after the sender's handler has finished.
class TMessaggio : public QEvent {
public:
    static constexpr int DatiCambiati = 1;        // WM_USER+1: table number, posted state (4, 5, 6)
    static constexpr int ModalitaSchermate = 2;   // WM_USER+2: the new screen mode
    static constexpr int DopoCreazione = 3;       // WM_USER+3
    static constexpr int DopoVisualizzazione = 4; // WM_USER+4: the login cycle
    static constexpr int RotellaGriglia = 5;      // WM_USER+5
    static constexpr int AggiornaDettagli = 6;    // WM_USER+6

    explicit TMessaggio(int numero, qintptr wParam = 0, qintptr lParam = 0);

    static QEvent::Type Tipo(int numero) { return QEvent::Type(QEvent::User + numero); }
    // The message number n of a WM_USER+n event; 0 for any other event.
    static int Numero(const QEvent* event);
    // A data-changed message goes to Ricevi (table number, posted state); an exception it raises goes
    // to the application's handler, never into the event loop. True when the event was that message.
    static bool RiceviDatiCambiati(QEvent* event, const std::function<void(int Tabella, int Stato)>& Ricevi);

    qintptr WParam;
    qintptr LParam;
};

// Queued: the receiver gets it from the event loop.
void PostaMessaggio(QObject* receiver, int numero, qintptr wParam = 0, qintptr lParam = 0);
// At once, as a sent message.
void InviaMessaggio(QObject* receiver, int numero, qintptr wParam = 0, qintptr lParam = 0);

#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The program's application object, with Qt's own texts in Italian. No exception crosses the event
// loop: whatever a handler throws is caught in notify() and handed to the exception handler the
// main window installs (TfrmMasterBASE::AppException); without one the standard message is shown.
class TApplicazione : public QApplication {
    Q_OBJECT
public:
    using GestoreEccezioni = std::function<void(const std::exception&)>;

    TApplicazione(int& argc, char** argv);
    ~TApplicazione() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // The application-wide exception handler; an empty one puts the standard message back.
    static void ImpostaGestoreEccezioni(GestoreEccezioni gestore);
    // Hands an exception to the handler (or shows the standard message).
    static void GestisciEccezione(const std::exception& e);

    // "Si è verificato un errore: " + line break + the message, through UiServices; a database error
    // is logged and gives its message of ErroriArchivio.
    static void MostraErrore(const std::exception& e);
    // The user's text of an exception: the server's lines for a database error.
    static QString MessaggioEccezione(const std::exception& e);
};

/*
 * Provides the application object, which wraps every event dispatch in try/catch and sends what it
 * catches to one process-wide exception handler. The handler lives in a function-local static
 * std::function. It is set through ImpostaGestoreEccezioni and cleared by the destructor, and
 * GestisciEccezione falls back to MostraErrore when it is empty.
 */
#include "Applicazione.h"

#include "ErroriArchivio.h"
#include "core/DesktopUi.h"
#include "core/UiServices.h"
#include "db/AbstractDataset.h"
#include "db/fb/Error.h"

#include <QDebug>

namespace {

TApplicazione::GestoreEccezioni& gestore()
{
    // Created on first use and shared by every static member that reads or sets the handler.
    static TApplicazione::GestoreEccezioni g;
    return g;
}

} // namespace

TApplicazione::TApplicazione(int& argc, char** argv) : QApplication(argc, argv)
{
    DesktopUi::installItalianQtTexts();
}

TApplicazione::~TApplicazione()
{
    // Clearing the handler means anything handled after this object is gone gets the standard
    // message.
    ImpostaGestoreEccezioni({});
}

bool TApplicazione::notify(QObject* receiver, QEvent* event)
{
    try {
        // The event is reported as not handled (false) whenever an exception is caught.
        // SilentAbort is swallowed without a message.
        return QApplication::notify(receiver, event);
    } catch (const SilentAbort&) {
        // Already reported to the user.
    } catch (const std::exception& e) {
        GestisciEccezione(e);
    } catch (...) {
        GestisciEccezione(std::runtime_error("errore sconosciuto"));
    }
    return false;
}

void TApplicazione::ImpostaGestoreEccezioni(GestoreEccezioni g)
{
    gestore() = std::move(g);
}

void TApplicazione::GestisciEccezione(const std::exception& e)
{
    // The check is repeated here for callers that reach this outside notify().
    if (dynamic_cast<const SilentAbort*>(&e))
        return;
    // The handler itself must not throw into the event loop either.
    try {
        if (gestore())
            gestore()(e);
        else
            MostraErrore(e);
    } catch (const std::exception& inner) {
        qCritical("Errore nella gestione di un'eccezione: %s", inner.what());
    }
}

void TApplicazione::MostraErrore(const std::exception& e)
{
    UiServices::instance().error(QStringLiteral("Si è verificato un errore: \n") + MessaggioErrore(e));
}

QString TApplicazione::MessaggioEccezione(const std::exception& e)
{
    // A database error with an empty message falls back to the exception's what() text.
    if (const auto* db = dynamic_cast<const fb::Error*>(&e))
        return db->message().isEmpty() ? QString::fromUtf8(db->what()) : db->message();
    if (const auto* ds = dynamic_cast<const DatasetError*>(&e))
        return ds->message();
    return QString::fromUtf8(e.what());
}

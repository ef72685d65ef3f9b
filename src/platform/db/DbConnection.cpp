/*
 * Keeps one engine attachment, the parameters of the last successful attach, and whether the
 * attachment was lost. check() pings before a command and marks the attachment lost when the
 * engine reports the connection gone; restore() then attaches again with the saved parameters. On
 * that path listeners are told to drop their old work before the detach, and to carry on only
 * after the new attach succeeds.
 */
#include "DbConnection.h"

#include "fb/Database.h"
#include "fb/Error.h"

#include <QDebug>

DbConnection::DbConnection(QObject* parent) : QObject(parent), m_database(std::make_unique<fb::Database>()) {}

DbConnection::~DbConnection() = default;

bool DbConnection::isConnected() const
{
    return m_database->isAttached();
}

void DbConnection::attach(const fb::ConnectionParams& params)
{
    const bool restoring = m_lost;
    // What was prepared or started on the lost attachment goes before it does.
    if (restoring)
        m_listeners.lost();
    detach();
    m_database->attach(params);
    // Saved, and m_lost cleared, only after a successful attach; if attach throws, the connection
    // stays lost and a later restore() tries again.
    m_params = params;
    m_lost = false;
    if (restoring)
        m_listeners.restored();
}

void DbConnection::restore()
{
    if (m_lost)
        attach(m_params);
}

void DbConnection::check()
{
    if (!m_lost && isConnected()) {
        try {
            m_database->ping();
        } catch (const fb::Error& e) {
            if (!e.isConnectionLost())
                throw;
            m_lost = true;
        }
    }
    restore();
}

void DbConnection::detach()
{
    try {
        m_database->detach();
    } catch (const fb::Error& e) {
        qWarning("Chiusura della connessione: %s", qPrintable(e.message()));
    }
}

#include "DbConnection.h"

#include "DbTransaction.h"
#include "fb/Database.h"
#include "fb/Error.h"

#include <QDebug>
#include <QPointer>

DbConnection::DbConnection(QObject* parent) : QObject(parent), m_database(std::make_unique<fb::Database>()) {}

DbConnection::~DbConnection()
{
    for (DbTransaction* t : m_transactions)
        t->m_connection = nullptr;
}

bool DbConnection::isConnected() const
{
    return m_database->isAttached();
}

void DbConnection::attach(const fb::ConnectionParams& params)
{
    const bool restoring = m_lost;
    // What was prepared or started on the lost attachment goes before it does.
    if (restoring)
        for (DbTransaction* t : m_transactions)
            t->abandon();
    detach();
    m_database->attach(params);
    m_params = params;
    m_lost = false;
    if (restoring)
        for (const QPointer<DbTransaction>& t : QList<QPointer<DbTransaction>>(m_transactions.begin(), m_transactions.end()))
            if (t)
                t->resume();
}

void DbConnection::restore()
{
    if (m_lost)
        attach(m_params);
}

void DbConnection::detach()
{
    try {
        m_database->detach();
    } catch (const fb::Error& e) {
        qWarning("Chiusura della connessione: %s", qPrintable(e.message()));
    }
}

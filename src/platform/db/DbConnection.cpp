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
    detach();
    m_database->attach(params);
}

void DbConnection::detach()
{
    try {
        m_database->detach();
    } catch (const fb::Error& e) {
        qWarning("Chiusura della connessione: %s", qPrintable(e.message()));
    }
}

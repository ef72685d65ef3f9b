/*
 * Static helpers map a transaction to the program's connection, then mark that connection lost,
 * attach it again or check it. With no connection each helper does nothing. An instance only
 * remembers that a rerun is due: restored() sets it, ran() clears it, and runIfDue() clears it
 * before running. After a failed rerun, runIfDue() does nothing until restored() marks it due
 * again.
 */
#include "ConnectionRecovery.h"

#include "DbConnection.h"
#include "DbTransaction.h"
#include "fb/Error.h"

#include <QDebug>

ConnectionRecovery::ConnectionRecovery(const QObject& owner, std::function<void()> rerun)
    : m_owner(owner), m_rerun(std::move(rerun))
{
}

DbConnection* ConnectionRecovery::connectionOf(const DbTransaction* transaction)
{
    return transaction ? transaction->connection() : nullptr;
}

bool ConnectionRecovery::isLost(const DbTransaction* transaction)
{
    const DbConnection* connection = connectionOf(transaction);
    return connection && connection->isLost();
}

void ConnectionRecovery::noteError(const DbTransaction* transaction, const fb::Error& error)
{
    // Only an error that says the attachment is gone marks the connection. Other errors leave it
    // as it is.
    if (DbConnection* connection = connectionOf(transaction); connection && error.isConnectionLost())
        connection->setLost();
}

void ConnectionRecovery::reattach(const DbTransaction* transaction)
{
    // A connection that is not marked lost is left alone, with no round trip to the server.
    if (isLost(transaction))
        connectionOf(transaction)->restore();
}

void ConnectionRecovery::check(const DbTransaction* transaction)
{
    if (DbConnection* connection = connectionOf(transaction))
        connection->check();
}

void ConnectionRecovery::runIfDue(bool allowed)
{
    if (!m_due || !allowed)
        return;
    // Cleared first, so an exception thrown by the rerun cannot leave it due.
    m_due = false;
    try {
        m_rerun();
    } catch (const std::exception& e) {
        qWarning("%s: re-opening on the new connection failed: %s", qPrintable(m_owner.objectName()), e.what());
    }
}

/*
 * Wraps one engine transaction that stays open while the object lives. Each post runs inside a
 * savepoint and is committed retaining at once, unless startTransaction() set explicit mode;
 * commit() and rollback() end that mode. Built on a DbConnection, it registers as that
 * connection's listener. It relays lost and restored to its own listeners, and rolls back the dead
 * handle in between.
 */
#include "DbTransaction.h"

#include "DbConnection.h"
#include "fb/Error.h"
#include "fb/Transaction.h"

#include <QDebug>

DbTransaction::DbTransaction(fb::Database& database, QObject* parent)
    : QObject(parent), m_transaction(std::make_unique<fb::Transaction>(database))
{
}

DbTransaction::DbTransaction(DbConnection& connection, QObject* parent) : DbTransaction(connection.database(), parent)
{
    m_connection = &connection;
    connection.addListener(this);
}

DbTransaction::~DbTransaction()
{
    emit ending();
    if (m_connection)
        m_connection->removeListener(this);
}

DbConnection* DbTransaction::connection() const
{
    return m_connection;
}

void DbTransaction::connectionLost()
{
    // The data sets release their statements before the handle they live on is rolled back.
    m_listeners.lost();
    // Explicit work is gone with the attachment, so later posts commit at once again.
    m_explicit = false;
    try {
        // On a dead attachment this is expected to fail, so the error is only logged.
        m_transaction->rollback();
    } catch (const fb::Error& e) {
        qWarning("Transazione sulla connessione interrotta: %s", qPrintable(e.message()));
    }
}

void DbTransaction::connectionRestored()
{
    m_listeners.restored();
}

void DbTransaction::startTransaction()
{
    m_transaction->ensureStarted();
    m_explicit = true;
}

void DbTransaction::commit()
{
    // Explicit mode ends even when nothing was started.
    m_explicit = false;
    if (m_transaction->isActive())
        m_transaction->commitRetaining();
}

void DbTransaction::rollback()
{
    m_explicit = false;
    if (!m_transaction->isActive())
        return;
    m_transaction->rollbackRetaining();
    emit rolledBack();
}

void DbTransaction::savepoint(const QString& name)
{
    m_transaction->savepoint(name);
}

void DbTransaction::releaseSavepoint(const QString& name)
{
    m_transaction->releaseSavepoint(name);
}

void DbTransaction::rollbackToSavepoint(const QString& name)
{
    m_transaction->rollbackToSavepoint(name);
}

void DbTransaction::post(const std::function<void()>& write)
{
    static const QString Savepoint = QStringLiteral("QV_POST");
    // In either mode each post is bracketed by this savepoint, so a failure undoes only the post's
    // own work.
    m_transaction->savepoint(Savepoint);
    try {
        write();
        if (m_explicit)
            m_transaction->releaseSavepoint(Savepoint);
        else
            m_transaction->commitRetaining(); // ends the savepoint with the rest
    } catch (...) {
        try {
            // Rolling back keeps the savepoint and releasing then removes it, so no QV_POST
            // savepoint is left for the next post.
            m_transaction->rollbackToSavepoint(Savepoint);
            m_transaction->releaseSavepoint(Savepoint);
        } catch (const fb::Error& e) {
            // The original error is what the user is told; this one only goes to the log.
            qWarning("Annullamento di una scrittura non riuscita: %s", qPrintable(e.message()));
        }
        throw;
    }
}

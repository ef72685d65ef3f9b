#include "DbTransaction.h"

#include "Dataset.h"
#include "DbConnection.h"
#include "fb/Error.h"
#include "fb/Transaction.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

DbTransaction::DbTransaction(fb::Database& database, QObject* parent)
    : QObject(parent), m_transaction(std::make_unique<fb::Transaction>(database))
{
}

DbTransaction::DbTransaction(DbConnection& connection, QObject* parent) : DbTransaction(connection.database(), parent)
{
    m_connection = &connection;
    connection.m_transactions.push_back(this);
}

DbTransaction::~DbTransaction()
{
    // A data set's close runs the handlers of its state change (a detail's re-query, a bar), whose
    // failure must not leave a destructor: it is logged, already reported to the user when it was
    // a database error.
    for (Dataset* ds : std::vector<Dataset*>(m_datasets)) {
        try {
            ds->setTransaction(nullptr);
        } catch (const std::exception& e) {
            qWarning("%s: closing with its transaction: %s", qPrintable(ds->objectName()), e.what());
        }
    }
    if (m_connection)
        std::erase(m_connection->m_transactions, this);
}

void DbTransaction::abandon()
{
    for (Dataset* ds : m_datasets)
        ds->dropStatements();
    m_explicit = false;
    try {
        m_transaction->rollback();
    } catch (const fb::Error& e) {
        qWarning("Transazione sulla connessione interrotta: %s", qPrintable(e.message()));
    }
}

void DbTransaction::resume()
{
    for (const QPointer<Dataset>& ds : QList<QPointer<Dataset>>(m_datasets.begin(), m_datasets.end()))
        if (ds)
            ds->resume();
}

void DbTransaction::startTransaction()
{
    m_transaction->ensureStarted();
    m_explicit = true;
}

void DbTransaction::commit()
{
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
    for (Dataset* ds : m_datasets)
        if (ds->isOpen())
            ds->refresh();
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
    m_transaction->savepoint(Savepoint);
    try {
        write();
        if (m_explicit)
            m_transaction->releaseSavepoint(Savepoint);
        else
            m_transaction->commitRetaining(); // ends the savepoint with the rest
    } catch (...) {
        try {
            m_transaction->rollbackToSavepoint(Savepoint);
            m_transaction->releaseSavepoint(Savepoint);
        } catch (const fb::Error& e) {
            // The original error is what the user is told; this one only goes to the log.
            qWarning("Annullamento di una scrittura non riuscita: %s", qPrintable(e.message()));
        }
        throw;
    }
}

void DbTransaction::attach(Dataset* dataset)
{
    if (std::find(m_datasets.begin(), m_datasets.end(), dataset) == m_datasets.end())
        m_datasets.push_back(dataset);
}

void DbTransaction::detach(Dataset* dataset)
{
    m_datasets.erase(std::remove(m_datasets.begin(), m_datasets.end(), dataset), m_datasets.end());
}

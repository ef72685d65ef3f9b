#include "DbTransaction.h"

#include "Dataset.h"
#include "fb/Error.h"
#include "fb/Transaction.h"

#include <algorithm>

DbTransaction::DbTransaction(fb::Database& database, QObject* parent)
    : QObject(parent), m_transaction(std::make_unique<fb::Transaction>(database))
{
}

DbTransaction::~DbTransaction()
{
    for (Dataset* ds : std::vector<Dataset*>(m_datasets))
        ds->setTransaction(nullptr);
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

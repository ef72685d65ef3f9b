/*
 * Ties a unit of work to a scope. The constructor starts the transaction when it is inactive, and
 * commit() commits before marking the guard done. A destructor that finds it not done rolls back,
 * logging an Error instead of throwing.
 */
#include "Transaction.h"

#include "Api.h"
#include "Error.h"

namespace fb {

TransactionGuard::TransactionGuard(Transaction& transaction) : m_transaction(transaction)
{
    m_transaction.ensureStarted();
}

TransactionGuard::~TransactionGuard()
{
    if (m_done)
        return;
    try {
        m_transaction.rollback();
    } catch (const Error& error) {
        qCWarning(lcFb).noquote() << "rollback of an unfinished unit of work failed:" << error.message();
    }
}

void TransactionGuard::commit()
{
    m_transaction.commit();
    // Set only after commit returns, so a commit that throws is still rolled back by the
    // destructor.
    m_done = true;
}

} // namespace fb

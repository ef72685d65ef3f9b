/*
 * Wraps one Firebird transaction handle on an attachment. start turns the options into a
 * transaction parameter block and asks the attachment for a handle. commit and rollback give the
 * handle up and count the end in m_ends, while the retaining forms keep it. Savepoint calls and
 * execute run a single SQL statement on the handle, and execute first starts the transaction when
 * it is inactive. The destructor rolls back a handle that is still active.
 */
#include "Transaction.h"

#include "Api.h"
#include "Database.h"
#include "Error.h"
#include "Identifier.h"

namespace fb {

Transaction::Transaction(Database& database, TransactionOptions options)
    : m_database(database), m_options(options)
{
}

Transaction::~Transaction()
{
    // An inactive transaction owns no handle, so there is nothing to end.
    if (!m_transaction)
        return;
    api::Status status;
    m_transaction->rollback(&status);
    // A successful rollback frees the handle itself. Only a failed one leaves it to be released by
    // hand.
    if (status.failed()) {
        status.logFailure("rollback of a transaction on destruction failed:");
        m_transaction->release();
    }
}

void Transaction::start()
{
    // Starting again would overwrite and lose the live handle, so a second start is refused.
    if (m_transaction)
        throw Error(QStringLiteral("The transaction is already active"));
    // After a lost attachment that could not be made again: the caller hears of it as a loss.
    if (!m_database.isAttached())
        throw Error(QStringLiteral("The database is not attached"), {Error::ConnectionLost}, -902);

    api::ParameterBlock tpb(Firebird::IXpbBuilder::TPB); // the builder writes the version itself
    // Any isolation other than ReadCommitted gets concurrency, the snapshot mode. ReadCommitted
    // with rec_version reads the latest committed version of a record.
    tpb.tag(m_options.readOnly ? isc_tpb_read : isc_tpb_write);
    if (m_options.isolation == TransactionOptions::Isolation::ReadCommitted) {
        tpb.tag(isc_tpb_read_committed);
        tpb.tag(isc_tpb_rec_version);
    } else {
        tpb.tag(isc_tpb_concurrency);
    }
    // For example, 0 gives nowait, and the default 10 gives wait plus a 10 second lock_timeout. A
    // negative value gives wait with no timeout item, so it waits without limit.
    if (m_options.lockTimeout == 0) {
        tpb.tag(isc_tpb_nowait);
    } else {
        tpb.tag(isc_tpb_wait);
        if (m_options.lockTimeout > 0)
            tpb.integer(isc_tpb_lock_timeout, m_options.lockTimeout);
    }
    if (m_options.noUndoLog)
        tpb.tag(isc_tpb_no_auto_undo);

    api::Status status;
    Firebird::ITransaction* transaction = m_database.handle()->startTransaction(&status, tpb.length(), tpb.buffer());
    // check throws before the handle is stored, so a failed start leaves the transaction inactive.
    status.check();
    m_transaction = transaction;
}

void Transaction::ensureStarted()
{
    if (!m_transaction)
        start();
}

void Transaction::commit()
{
    if (!m_transaction)
        return;
    api::Status status;
    m_transaction->commit(&status);
    status.check();
    m_transaction = nullptr; // released by the successful commit
    ++m_ends;
}

void Transaction::commitRetaining()
{
    // The retaining forms keep the handle and leave m_ends alone, because the open cursors survive
    // them.
    if (!m_transaction)
        return;
    api::Status status;
    m_transaction->commitRetaining(&status);
    status.check();
}

void Transaction::rollback()
{
    if (!m_transaction)
        return;
    api::Status status;
    m_transaction->rollback(&status);
    // A refused rollback (the attachment is lost) leaves nothing to end: the handle goes in every
    // case, so that a new attachment starts a new transaction.
    if (status.failed())
        m_transaction->release();
    // The handle is cleared and the end counted before check can throw. Statements therefore see
    // the end even when the server refused the rollback.
    m_transaction = nullptr;
    ++m_ends;
    status.check();
}

void Transaction::rollbackRetaining()
{
    if (!m_transaction)
        return;
    api::Status status;
    m_transaction->rollbackRetaining(&status);
    status.check();
}

void Transaction::savepoint(const QString& name)
{
    // The name goes through quoteIdentifier, so it reaches the server as one identifier whatever
    // its characters.
    execute(QStringLiteral("SAVEPOINT ") + quoteIdentifier(name));
}

void Transaction::releaseSavepoint(const QString& name)
{
    execute(QStringLiteral("RELEASE SAVEPOINT ") + quoteIdentifier(name));
}

void Transaction::rollbackToSavepoint(const QString& name)
{
    execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + quoteIdentifier(name));
}

void Transaction::execute(const QString& sql)
{
    // Needs a live handle, so a savepoint call on an inactive transaction also starts it.
    ensureStarted();
    const QByteArray text = sql.toUtf8();
    api::Status status;
    // Passes null metadata and buffers, so the statement takes no input parameters and returns no
    // row.
    m_database.handle()->execute(&status, m_transaction, unsigned(text.size()), text.constData(), 3,
                                 nullptr, nullptr, nullptr, nullptr);
    status.check();
}

} // namespace fb

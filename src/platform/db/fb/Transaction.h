#pragma once

#include <QString>

namespace Firebird { class ITransaction; }

namespace fb {

class Database;

struct TransactionOptions {
    enum class Isolation {
        ReadCommitted, // record version: reads the last committed version, sees others' commits at once
        Snapshot,      // a stable view taken at start (reports, consistent exports)
    };
    Isolation isolation = Isolation::ReadCommitted;
    bool readOnly = false;
    // Seconds to wait for a lock held by another transaction before the update conflict is
    // reported; 0 = do not wait, negative = wait without limit.
    int lockTimeout = 10;
    // No undo log of the transaction's changes (a bulk load): far less work per row and at the
    // commit; a rollback leaves the changes to the garbage collection, never visible.
    bool noUndoLog = false;
};

// A transaction on one attachment; an attachment may carry several at once. Starts inactive.
// Statements made on it must be destroyed before it. Commit and rollback do nothing while it is
// inactive, so a form may call them unconditionally.
class Transaction {
public:
    explicit Transaction(Database& database, TransactionOptions options = {});
    ~Transaction(); // rolls back when still active; an error is logged, never thrown
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Database& database() const { return m_database; }
    const TransactionOptions& options() const { return m_options; }

    // Starts the transaction; throws when already active or the database is not attached.
    void start();
    // Starts the transaction unless it is already active.
    void ensureStarted();
    bool isActive() const { return m_transaction != nullptr; }

    void commit();
    // Commits and keeps the transaction (and its open cursors) active with a new snapshot.
    void commitRetaining();
    // Ended in every case: a rollback the server refuses (a lost attachment) still gives the
    // handle up before the error is thrown.
    void rollback();
    void rollbackRetaining();

    // Savepoints inside the active transaction; names are identifiers (quoted for the server).
    void savepoint(const QString& name);
    void releaseSavepoint(const QString& name);
    // Undoes the work done since the savepoint; the savepoint stays.
    void rollbackToSavepoint(const QString& name);

    // Runs one statement without parameters or result (DDL, SET GENERATOR...); starts the
    // transaction when inactive.
    void execute(const QString& sql);

    Firebird::ITransaction* handle() const { return m_transaction; }
    // How many times it has ended (committed or rolled back, not retaining). The engine closes the
    // open cursors when it ends, so a statement tells from this whether its cursor is still there.
    quint64 ends() const { return m_ends; }

private:
    Database& m_database;
    TransactionOptions m_options;
    Firebird::ITransaction* m_transaction = nullptr;
    quint64 m_ends = 0;
};

// Scoped unit of work: starts the transaction when inactive and rolls it back on destruction unless
// commit() was called, so an exception leaves the archive unchanged.
class TransactionGuard {
public:
    explicit TransactionGuard(Transaction& transaction);
    ~TransactionGuard(); // rollback errors are logged, never thrown
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void commit();

private:
    Transaction& m_transaction;
    bool m_done = false;
};

} // namespace fb

#pragma once

#include "ConnectionListener.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace fb { class Database; class Transaction; }
class DbConnection;

// A form's transaction on the shared attachment. Each post of its data sets is committed at once
// (commit retaining, so open cursors stay usable) unless the form started the transaction
// explicitly with startTransaction(): then the posts wait for commit() or rollback().
// The physical transaction stays open for the life of the form, as the data sets' cursors need it;
// being read committed, it sees every commit of the others at once.
//
// On the program's connection it listens to the attachment's state, and passes it on to its own
// listeners, the data sets on it.
class DbTransaction : public QObject, public ConnectionListener {
    Q_OBJECT
public:
    explicit DbTransaction(fb::Database& database, QObject* parent = nullptr);
    // On the program's connection: its data sets carry on across a lost attachment.
    explicit DbTransaction(DbConnection& connection, QObject* parent = nullptr);
    ~DbTransaction() override; // the data sets on it are told first (ending), and let it go

    fb::Transaction& handle() const { return *m_transaction; }

    void startTransaction();
    bool isExplicit() const { return m_explicit; }
    // End an explicit transaction (or commit pending work); the data sets keep their cursors.
    void commit();
    // Undoes everything since the last commit; the data sets on it re-read their rows (rolledBack).
    void rollback();

    // Savepoints inside an explicit transaction: one step of a longer unit of work undone alone.
    void savepoint(const QString& name);
    void releaseSavepoint(const QString& name);
    // Undoes the work since the savepoint, which stays; the data sets keep their rows.
    void rollbackToSavepoint(const QString& name);

    // Runs a data set's write (and its re-read of the row) as one step: when anything in it fails,
    // the work done since its start is undone before the error goes on, so nothing of a failed post
    // is left for the next commit; when it succeeds it is committed at once unless the transaction
    // is explicit.
    void post(const std::function<void()>& write);

    DbConnection* connection() const;

    // The data sets on it, in the order they joined.
    void addListener(ConnectionListener* listener) { m_listeners.add(listener); }
    void removeListener(ConnectionListener* listener) { m_listeners.remove(listener); }
    const std::vector<ConnectionListener*>& listeners() const { return m_listeners.all(); }

signals:
    // The work since the last commit was undone.
    void rolledBack();
    // It is being destroyed: what was prepared on it must go now.
    void ending();

private:
    // The attachment was lost: the listeners give up their statements and the transaction its
    // handle, with the work not yet committed.
    void connectionLost() override;
    // On the new attachment: the listeners carry on.
    void connectionRestored() override;

    std::unique_ptr<fb::Transaction> m_transaction;
    ConnectionListeners m_listeners;
    QPointer<DbConnection> m_connection;
    bool m_explicit = false;
};

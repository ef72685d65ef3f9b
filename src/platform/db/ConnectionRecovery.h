#pragma once

#include <functional>

namespace fb { class Error; }
class DbConnection;
class DbTransaction;
class QObject;

// A data set's recovery after a lost attachment of the program's connection (DbConnection): an
// answer of the server that says the attachment is gone marks it lost; the data set attaches again
// before it asks the server anything more; on the new attachment an open data set runs again where
// it was, once no change is being typed or searched for.
class ConnectionRecovery {
public:
    // Rerun runs the data set again where it was; Owner names it in the log.
    ConnectionRecovery(const QObject& owner, std::function<void()> rerun);

    // The program's connection under the transaction; none for a transaction on an attachment of
    // its own.
    static DbConnection* connectionOf(const DbTransaction* transaction);
    static bool isLost(const DbTransaction* transaction);
    // An error of the server: the connection is lost when it says so.
    static void noteError(const DbTransaction* transaction, const fb::Error& error);
    // Attaches again when lost; throws fb::Error while the server does not answer.
    static void reattach(const DbTransaction* transaction);
    // As reattach(), after asking the server whether the attachment is still there.
    static void check(const DbTransaction* transaction);

    // Attached again: an open data set is due to run again.
    void restored(bool open) { m_due = m_due || open; }
    // It ran meanwhile (a re-query), which is what was due.
    void ran() { m_due = false; }
    // Runs again when due and Allowed; a failure leaves the rows as they were and is logged: the
    // next refresh runs it again.
    void runIfDue(bool allowed);

private:
    const QObject& m_owner;
    std::function<void()> m_rerun;
    bool m_due = false;
};

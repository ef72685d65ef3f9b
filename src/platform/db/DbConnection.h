#pragma once

#include "ConnectionListener.h"
#include "fb/ConnectionParams.h"

#include <QObject>

#include <memory>

namespace fb { class Database; }

// The program's one attachment to its archive as a component of the main window ("Conn"): every
// form's transaction lives on it. The attachment object stays the same across reconnections, so
// transactions made on it stay valid; they must be ended before it is detached.
//
// A lost attachment (the server stopped or the network went) is marked by the data sets that meet
// it, or found by the check before a command; the next open, refresh or post of a data set, or that
// check, attaches again, and only then: its listeners (the transactions, and through them their
// data sets) give up what lived on the dead attachment, and carry on on the new one.
class DbConnection : public QObject {
    Q_OBJECT
public:
    explicit DbConnection(QObject* parent = nullptr);
    ~DbConnection() override;

    fb::Database& database() const { return *m_database; }
    bool isConnected() const;
    // Throws fb::Error when the attach fails; attaching while connected detaches first. After a
    // lost attachment, the listeners carry on on the new one.
    void attach(const fb::ConnectionParams& params);
    // Detached in every case; a refusal by the engine is logged.
    void detach();

    bool isLost() const { return m_lost; }
    void setLost() { m_lost = true; }
    // Attaches again with the last parameters when lost; throws fb::Error while the server does not
    // answer (the attachment stays lost).
    void restore();
    // Before a user's command: a ping finds an attachment that the server dropped unseen (it stopped
    // and started again), which is then attached again as restore() does, so the command runs on the
    // new one. Throws fb::Error while the server does not answer.
    void check();

    void addListener(ConnectionListener* listener) { m_listeners.add(listener); }
    void removeListener(ConnectionListener* listener) { m_listeners.remove(listener); }

private:
    std::unique_ptr<fb::Database> m_database;
    fb::ConnectionParams m_params;
    ConnectionListeners m_listeners;
    bool m_lost = false;
};

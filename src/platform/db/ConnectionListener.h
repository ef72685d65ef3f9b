#pragma once

#include <vector>

// What the program's connection tells those working on its attachment: a form's transaction hears
// it from the connection, and a data set from its transaction. The lower unit knows its listeners
// only through this, never the units above it.
class ConnectionListener {
public:
    // The attachment was lost: whatever was prepared or started on it is given up.
    virtual void connectionLost() = 0;
    // Attached again after a loss: the work carries on on the new attachment.
    virtual void connectionRestored() = 0;

protected:
    ~ConnectionListener() = default;
};

// The listeners of a connection or of a transaction, told in the order they joined. One that
// leaves while they are told (a data set deleted by the handler of another's re-query) is told no
// more.
class ConnectionListeners {
public:
    void add(ConnectionListener* listener);
    void remove(ConnectionListener* listener);
    const std::vector<ConnectionListener*>& all() const { return m_listeners; }

    void lost() const { tell(&ConnectionListener::connectionLost); }
    void restored() const { tell(&ConnectionListener::connectionRestored); }

private:
    void tell(void (ConnectionListener::*event)()) const;

    std::vector<ConnectionListener*> m_listeners;
};

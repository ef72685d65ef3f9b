/*
 * Keeps the listeners of a connection or transaction without duplicates. tell() walks a copy of
 * the list, so a listener may leave during the calls, and it skips any listener that left before
 * its turn.
 */
#include "ConnectionListener.h"

#include <algorithm>

void ConnectionListeners::add(ConnectionListener* listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void ConnectionListeners::remove(ConnectionListener* listener)
{
    std::erase(m_listeners, listener);
}

void ConnectionListeners::tell(void (ConnectionListener::*event)()) const
{
    for (ConnectionListener* listener : std::vector<ConnectionListener*>(m_listeners))
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            (listener->*event)();
}

#pragma once

#include <QString>

namespace fb {

// Stops the client library and the embedded engine of this process: every attachment still open
// is closed and the engine's threads end. Call once, at the end of the program (or of a test
// program), after the last Database was destroyed; errors are logged.
void shutdownEngine() noexcept;

// Whether the embedded engine (the Engine12 provider) is installed among the client's plugins, so a
// local archive can be opened inside this process without a server.
bool embeddedEngineAvailable();

// The client library this process uses: its full file name and its version ("3.0.11" from the
// file's name, else the client's own major.minor); both empty when it cannot be found.
struct ClientLibrary {
    QString file;
    QString version;
};
ClientLibrary clientLibrary();

} // namespace fb

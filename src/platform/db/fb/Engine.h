#pragma once

namespace fb {

// Stops the client library and the embedded engine of this process: every attachment still open
// is closed and the engine's threads end. Call once, at the end of the program (or of a test
// program), after the last Database was destroyed; errors are logged.
void shutdownEngine() noexcept;

} // namespace fb

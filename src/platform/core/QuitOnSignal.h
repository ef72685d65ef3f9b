#pragma once

// SIGINT and SIGTERM end the event loop, so the program leaves main() the ordinary way. The signals
// are blocked in every thread and taken by one thread of ours: the Firebird client would otherwise
// catch them and shut its engine down under a running attach, which can hang the program.
// Call it first in main(), before any thread exists, so every thread inherits the mask.
void InstallaUscitaSuSegnale();

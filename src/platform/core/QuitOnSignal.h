#pragma once

// SIGINT and SIGTERM end the event loop, so the program leaves main() the ordinary way. The signals
// are blocked in every thread and taken by one thread of ours: the Firebird client would otherwise
// catch them and shut its engine down under a running attach, which can hang the program.
// Call it first in main(), before any thread exists, so every thread inherits the mask.
void InstallaUscitaSuSegnale();
// True once a signal asked the program to end. The request ends every event loop that runs, a
// modal one before the main loop included (the splash); main() checks this before starting the
// main loop, which would otherwise run on.
bool UscitaRichiesta();

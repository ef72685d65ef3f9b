#pragma once

// SIGINT and SIGTERM end the event loop, so the program leaves main() the ordinary way. The Firebird
// client's own handler only shuts its engine down and would leave the program running idle.
void InstallaUscitaSuSegnale();

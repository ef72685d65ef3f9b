#pragma once

#include <exception>

class QCoreApplication;

// The optional exception reporter VARIE.DLL in the program folder. Its export CreaEccezione reports
// an unhandled exception its own way; without it the standard message is shown.
// The library exports it with C linkage.
using TCreaEccezione = void (*)(QCoreApplication* application, const std::exception* exception);

// Loads the library when the program folder holds it ("VARIE.DLL", or the Linux build of it
// "libvarie.so", either without regard to case) and looks up CreaEccezione. False when there is
// none or it cannot be loaded; a library without the export still answers true.
bool CaricaVarieDLL();
void ScaricaVarieDLL();
// The export's address; nullptr when the library is not loaded or lacks it.
TCreaEccezione CreaEccezione();

/*
 * Answers the probe set by install when there is one, otherwise a single Linux probe built on
 * first call and kept for the program's life.
 */
#include "SystemProbe.h"

#include "LinuxSystemProbe.h"

namespace {

SystemProbe* installed = nullptr;

} // namespace

SystemProbe::~SystemProbe() = default;

SystemProbe& SystemProbe::instance()
{
    static LinuxSystemProbe probe;
    return installed ? *installed : probe;
}

SystemProbe* SystemProbe::install(SystemProbe* probe)
{
    SystemProbe* previous = installed;
    installed = probe;
    return previous;
}

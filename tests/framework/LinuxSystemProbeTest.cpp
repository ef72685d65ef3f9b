/*
 * Checks LinuxSystemProbe against the running test process and its host. The process list must
 * contain this process with its truncated name and its executable. The host name must match
 * QSysInfo. Executable lookup must find sh and miss a made-up name. An unknown unit must not be
 * listed as active. The embedded engine must be reported available.
 */
#include "LinuxSystemProbe.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

TEST(LinuxSystemProbe, SeesThisProcessAndThisMachine)
{
    LinuxSystemProbe probe;
    const QList<SystemProbe::Process> processes = probe.processes();
    // The process is found by pid, since names can repeat.
    const auto self = std::find_if(processes.begin(), processes.end(), [](const SystemProbe::Process& p) {
        return p.id == QCoreApplication::applicationPid();
    });
    ASSERT_NE(self, processes.end());
    // The kernel keeps 15 characters of the name.
    EXPECT_EQ(self->name, QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(15));
    // Comparing QFileInfo objects rather than strings accepts different spellings of the same
    // file.
    EXPECT_EQ(QFileInfo(self->executable), QFileInfo(QCoreApplication::applicationFilePath()));

    EXPECT_EQ(probe.hostName(), QSysInfo::machineHostName());
    EXPECT_FALSE(probe.findExecutable(QStringLiteral("sh")).isEmpty());
    EXPECT_TRUE(probe.findExecutable(QStringLiteral("no-such-program-here")).isEmpty());
    EXPECT_TRUE(probe.activeServices({QStringLiteral("no-such-unit.service")}).isEmpty());
    // The tests open their archives with the embedded engine, so it is installed.
    EXPECT_TRUE(probe.embeddedEngineAvailable());
}

} // namespace

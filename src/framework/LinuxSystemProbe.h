#pragma once

#include "SystemProbe.h"

// The probe of a Linux machine: processes from /proc, units through systemctl, the embedded
// engine among the Firebird client's plugins, the host name from QSysInfo.
class LinuxSystemProbe : public SystemProbe {
public:
    QList<Process> processes() override;
    QSet<QString> activeServices(const QStringList& units) override;
    bool embeddedEngineAvailable() override;
    QString hostName() override;
    QString findExecutable(const QString& program) override;
};

#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What the start-up actions ask of the operating system: running processes, service states, the
// embedded engine, the computer's name and programs on the PATH. Production code calls instance();
// tests install a probe of their own.
class SystemProbe {
public:
    struct Process {
        qint64 id = 0;
        QString name;       // the executable's file name, as the kernel reports it
        QString executable; // full path; empty when the process belongs to a user we may not inspect
    };

    virtual ~SystemProbe();

    static SystemProbe& instance();
    // Makes probe the instance (not owned); nullptr puts the Linux one back. Answers the one
    // installed before (nullptr for the Linux one).
    static SystemProbe* install(SystemProbe* probe);

    virtual QList<Process> processes() = 0;
    // Which of the systemd units (for instance "firebird3.0.service") are active, asked at once.
    virtual QSet<QString> activeServices(const QStringList& units) = 0;
    virtual bool embeddedEngineAvailable() = 0;
    virtual QString hostName() = 0;
    // The full path of program found on the PATH; empty when it is not there.
    virtual QString findExecutable(const QString& program) = 0;
};

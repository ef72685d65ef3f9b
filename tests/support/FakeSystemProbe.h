#pragma once

#include "SystemProbe.h"

#include <QFileInfo>
#include <QSet>

// A machine described by the test: its processes, active units, embedded engine, name and PATH.
// Installs itself while it lives.
class FakeSystemProbe : public SystemProbe {
public:
    FakeSystemProbe() : m_previous(SystemProbe::install(this)) {}
    ~FakeSystemProbe() override { SystemProbe::install(m_previous); }
    FakeSystemProbe(const FakeSystemProbe&) = delete;
    FakeSystemProbe& operator=(const FakeSystemProbe&) = delete;

    QList<Process> running;
    QSet<QString> activeUnits;
    bool embedded = false;
    QString host = QStringLiteral("studio");
    QString path; // one folder searched for programs
    int servicesAsked = 0; // the times the units' states were asked

    void addProcess(const QString& name, const QString& executable = QString())
    {
        running.append({qint64(1000 + running.size()), name, executable});
    }

    QList<Process> processes() override { return running; }
    QSet<QString> activeServices(const QStringList& units) override
    {
        ++servicesAsked;
        const QSet<QString> asked(units.begin(), units.end());
        return asked & activeUnits;
    }
    bool embeddedEngineAvailable() override { return embedded; }
    QString hostName() override { return host; }
    QString findExecutable(const QString& program) override
    {
        const QString candidate = path + QLatin1Char('/') + program;
        return !path.isEmpty() && QFileInfo(candidate).isExecutable() ? candidate : QString();
    }

private:
    SystemProbe* m_previous;
};

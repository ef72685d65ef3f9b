#include "LinuxSystemProbe.h"

#include "db/fb/Engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>

QList<SystemProbe::Process> LinuxSystemProbe::processes()
{
    QList<Process> result;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 id = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        // comm is readable for every process, the exe link only for our own.
        QFile comm(QStringLiteral("/proc/%1/comm").arg(entry));
        if (!comm.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        Process process;
        process.id = id;
        process.name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        process.executable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).symLinkTarget();
        result.append(process);
    }
    return result;
}

QSet<QString> LinuxSystemProbe::activeServices(const QStringList& units)
{
    // Without systemd as init (a container, another init) no unit runs: sd_booted()'s test, which
    // spares starting systemctl only to hear so.
    if (units.isEmpty() || !QFileInfo(QStringLiteral("/run/systemd/system")).isDir())
        return {};
    QProcess systemctl;
    systemctl.start(QStringLiteral("systemctl"), QStringList{QStringLiteral("is-active")} + units);
    if (!systemctl.waitForStarted(2000) || !systemctl.waitForFinished(5000) || systemctl.exitStatus() != QProcess::NormalExit)
        return {};
    // One line a unit, in the order asked.
    const QList<QByteArray> states = systemctl.readAllStandardOutput().split('\n');
    QSet<QString> active;
    for (qsizetype i = 0; i < units.size() && i < states.size(); ++i)
        if (states[i].trimmed() == "active")
            active.insert(units[i]);
    return active;
}

bool LinuxSystemProbe::embeddedEngineAvailable()
{
    return fb::embeddedEngineAvailable();
}

QString LinuxSystemProbe::hostName()
{
    return QSysInfo::machineHostName();
}

QString LinuxSystemProbe::findExecutable(const QString& program)
{
    return QStandardPaths::findExecutable(program);
}

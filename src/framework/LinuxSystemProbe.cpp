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

bool LinuxSystemProbe::serviceActive(const QString& unit)
{
    QProcess systemctl;
    systemctl.start(QStringLiteral("systemctl"), {QStringLiteral("is-active"), QStringLiteral("--quiet"), unit});
    // No systemd (a container, another init): no service runs.
    if (!systemctl.waitForStarted(2000) || !systemctl.waitForFinished(5000))
        return false;
    return systemctl.exitStatus() == QProcess::NormalExit && systemctl.exitCode() == 0;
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

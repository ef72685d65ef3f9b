/*
 * Runs the program as a child process with a chosen Qt platform and keeps its merged output in
 * m_output. Output reaches m_output only when output() is called, which waitForOutput and
 * waitForExit both do. The program ends by SIGTERM, by its own exit, or by a kill in the
 * destructor.
 */
#include "RunningProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <csignal>

RunningProgram::RunningProgram(const QString& folder, const QString& platform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    m_process.setProcessEnvironment(env);
    // Standard error joins the stream that readAll drains.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(path(), {QStringLiteral("--dir"), folder});
}

RunningProgram::~RunningProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString RunningProgram::path()
{
    const QFileInfo newGbk(qEnvironmentVariable("QV_NEW_GBK"));
    return newGbk.dir().absoluteFilePath(QStringLiteral("../quorvata"));
}

QString RunningProgram::output()
{
    // readAll returns each byte once, so earlier output is kept by appending.
    m_output += QString::fromUtf8(m_process.readAll());
    return m_output;
}

bool RunningProgram::waitForOutput(const QString& text, int timeoutMs)
{
    // qWaitFor processes events while polling, letting QProcess read new bytes.
    return QTest::qWaitFor([&] { return output().contains(text); }, timeoutMs);
}

int RunningProgram::terminate()
{
    ::kill(pid_t(m_process.processId()), SIGTERM);
    return waitForExit(30000);
}

int RunningProgram::waitForExit(int timeoutMs)
{
    const bool ended = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
    output();
    // A crash also gives -1, like a timeout.
    return ended && m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

#pragma once

#include <QProcess>
#include <QString>

// The real program, started on a program folder with the given Qt platform; killed when the object
// goes while it still runs.
class RunningProgram {
public:
    RunningProgram(const QString& folder, const QString& platform);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // The built program beside files/NEW.GBK (QV_NEW_GBK).
    static QString path();

    QProcess& process() { return m_process; }
    // Everything it wrote so far, standard output and error together.
    QString output();
    bool waitForOutput(const QString& text, int timeoutMs);
    // SIGTERM must end it the ordinary way: its exit code, -1 when it did not end in time.
    int terminate();
    // Its exit code once it ended on its own, -1 when it did not end in time.
    int waitForExit(int timeoutMs);

private:
    QProcess m_process;
    QString m_output;
};

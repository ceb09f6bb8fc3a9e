#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// The environment of the programs that a test starts, the browser engine's sandbox switched
// off for root as in every test.
QProcessEnvironment TestEnvironment();

// A real program as a process of its own, killed when the test leaves it running.
class ProgramProcess
{
public:
    // Runs in the child before the program starts, e.g. to set a resource limit.
    using ChildSetUp = std::function<void()>;

    explicit ProgramProcess(const QString &path, const QStringList &arguments = {},
                            const QProcessEnvironment &environment = TestEnvironment(), const ChildSetUp &setUp = {});
    ~ProgramProcess();

    qint64 pid() const { return m_process.processId(); }

    // Waits while serving this process's events (the clipboard among them).
    bool ended(int timeoutMs = 30000);
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    // The exit code, or -1000 when the process did not exit by itself.
    int exitStatus() const;
    // Where the process stands, for a failure's message: running, never started and why, or
    // ended and how; exitStatus() alone says 0 for a process that never started.
    QString state() const;
    QString errors();
    // The memory that the process holds in RAM, in bytes; -1 once it has ended.
    qint64 residentBytes() const;
    // Waits, serving this process's events, until the process has used almost no processor
    // time for half a second: whatever it was busy with, a run's insertions into a box among
    // them, is done.
    bool settled(int timeoutMs = 600000);

private:
    // User and system time used so far, in clock ticks.
    long long processorTime() const;

    QProcess m_process;
};

/*
 * Starts a program as a child process and watches it from outside: QProcess tells its state and
 * exit, while memory and processor use are looked up by pid. The constructor blocks until the
 * child has started or failed to, and the destructor kills and reaps one still running. The timed
 * waits poll through QTest::qWaitFor, whose event processing also lets QProcess notice the child's
 * end.
 */
#include "programprocess.h"

#include "enginesandbox.h"
#include "processorticks.h"

#include <QElapsedTimer>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

QProcessEnvironment TestEnvironment()
{
    // Switched off in this process, which starts no engine of its own, the sandbox is off in
    // every program it starts.
    SwitchOffEngineSandboxForRoot();
    return QProcessEnvironment::systemEnvironment();
}

ProgramProcess::ProgramProcess(const QString &path, const QStringList &arguments,
                               const QProcessEnvironment &environment, const ChildSetUp &setUp)
{
    // The environment and the modifier must be in place before start(), which launches the child
    // with them.
    m_process.setProcessEnvironment(environment);
    if (setUp)
        m_process.setChildProcessModifier(setUp);
    m_process.start(path, arguments);
    m_process.waitForStarted();
}

ProgramProcess::~ProgramProcess()
{
    if (running()) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool ProgramProcess::ended(int timeoutMs)
{
    return QTest::qWaitFor([&] { return !running(); }, timeoutMs);
}

int ProgramProcess::exitStatus() const
{
    // -1000 lies outside the 0 to 255 of a normal exit, so it cannot be mistaken for one.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1000;
}

QString ProgramProcess::state() const
{
    // Checked first, because a process that never started is also not running and would otherwise
    // pass for one that ended.
    if (m_process.error() == QProcess::FailedToStart)
        return u"not started: "_s + m_process.errorString();
    if (running())
        return u"running"_s;
    if (m_process.exitStatus() == QProcess::CrashExit)
        return u"killed by a signal"_s;
    return u"ended with status %1"_s.arg(m_process.exitCode());
}

QString ProgramProcess::errors()
{
    return QString::fromUtf8(m_process.readAllStandardError());
}

qint64 ProgramProcess::residentBytes() const
{
    QFile statm(u"/proc/%1/statm"_s.arg(pid()));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    // The second field counts resident pages: 1200 pages of 4096 bytes give 4915200.
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() < 2 ? -1 : pages[1].toLongLong() * sysconf(_SC_PAGESIZE);
}

long long ProgramProcess::processorTime() const
{
    return ProcessorTicks(pid());
}

bool ProgramProcess::settled(int timeoutMs)
{
    constexpr int QuietMs = 500;
    constexpr long long QuietTicks = 3; // of 100 a second: a twentieth of a core at most
    QElapsedTimer quiet;
    quiet.start();
    long long quietSince = processorTime();
    return QTest::qWaitFor(
        [&] {
            const long long now = processorTime();
            if (now < 0)
                return true; // ended: nothing more will happen in it
            // Use adds up against one mark, so slow work counts too: at one tick every 100 ms the
            // fourth tick exceeds the limit and the half second starts again.
            if (now - quietSince > QuietTicks) {
                quietSince = now;
                quiet.restart();
                return false;
            }
            return quiet.elapsed() >= QuietMs;
        },
        timeoutMs);
}

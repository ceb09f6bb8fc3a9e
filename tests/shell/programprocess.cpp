/*
 * Starts a program as a child, polls it through this process's event loop until it ends, and reads
 * back its exit code, error output and thread count; the destructor kills a child still running.
 */
#include "programprocess.h"

#include <QDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

QProcessEnvironment TestEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (geteuid() == 0)
        environment.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    return environment;
}

ProgramProcess::ProgramProcess(const QString &path, const QStringList &arguments,
                               const QProcessEnvironment &environment, const ChildSetUp &setUp)
{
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
    // Means something only after the child has finished, so ended() comes first; -1000 lies
    // outside the 0 to 255 of a normal exit.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1000;
}

QString ProgramProcess::errors()
{
    return QString::fromUtf8(m_process.readAllStandardError());
}

int ProgramProcess::threadCount() const
{
    // The kernel keeps one directory per thread here.
    return int(QDir(u"/proc/%1/task"_s.arg(pid())).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

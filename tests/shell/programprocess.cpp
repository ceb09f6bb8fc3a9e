#include "programprocess.h"

#include <QTest>

ProgramProcess::ProgramProcess(const QString &path, const QStringList &arguments)
{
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
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1000;
}

QString ProgramProcess::errors()
{
    return QString::fromUtf8(m_process.readAllStandardError());
}

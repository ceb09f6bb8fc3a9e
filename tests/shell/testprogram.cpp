/*
 * Runs an edition as a child process and drives its window from outside through wmctrl and
 * xdotool. X() runs each tool to its end and returns its output, which WaitForWindow() turns into
 * the window id that the clicks and the activation need. Keys() takes no id, so Activate() or a
 * click has to come first.
 */
#include "testprogram.h"

#include <QDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

TestProgram::TestProgram(const QString &path, const QStringList &arguments, ChildSetUp setUp)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The full edition's browser engine starts as root only without its sandbox.
    if (geteuid() == 0)
        environment.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    m_process.setProcessEnvironment(environment);
    // The modifier runs between fork and exec, so it must be in place before start().
    if (setUp)
        m_process.setChildProcessModifier(setUp);
    m_process.start(path, arguments);
    m_process.waitForStarted();
}

TestProgram::~TestProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool TestProgram::ended(int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
}

int TestProgram::exitStatus() const
{
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1000;
}

QString TestProgram::errors()
{
    return QString::fromUtf8(m_process.readAllStandardError());
}

const Edition &PlainEdition()
{
    static const Edition plain{QString::fromUtf8(LINESIFT_PLAIN), u"Linesift"_s, false, QPoint(192, 248)};
    return plain;
}

const Edition &FullEdition()
{
    static const Edition full{QString::fromUtf8(LINESIFT_FULL), u"QuorvaneLinesiftV3"_s, true, QPoint(428, 150)};
    return full;
}

QString X(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // Blocks without turning the event loop, for at most ten seconds; a tool that cannot start
    // gives an empty string.
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString WaitForWindow(const QString &title, int timeoutMs)
{
    QString id;
    [[maybe_unused]] const bool found = QTest::qWaitFor([&] {
        const QString managed = X(u"wmctrl"_s, {u"-l"_s});
        id = X(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^"_s + title + u"$"_s}).section(u'\n', 0, 0);
        // xdotool prints ids in decimal, wmctrl in hex padded to eight digits: 20971523 is looked
        // up as 0x01400003. A window can be visible before the window manager lists it, so both
        // must agree.
        return !id.isEmpty() && managed.contains(u"0x%1"_s.arg(id.toULongLong(), 8, 16, QChar(u'0')));
    }, timeoutMs);
    return id;
}

void CloseWindow(const QString &id)
{
    X(u"wmctrl"_s, {u"-i"_s, u"-c"_s, id});
}

void ClickAt(const QString &window, QPoint point)
{
    X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, window, QString::number(point.x()), QString::number(point.y()),
                     u"click"_s, u"1"_s});
}

void Activate(const QString &window)
{
    // With --sync the tool returns only once the window is active, so keys sent next do not reach
    // the window focused before.
    X(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, window});
}

void Keys(const QStringList &keys)
{
    X(u"xdotool"_s, QStringList{u"key"_s, u"--clearmodifiers"_s} + keys);
}

int ThreadCount(qint64 pid)
{
    return int(QDir(u"/proc/%1/task"_s.arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

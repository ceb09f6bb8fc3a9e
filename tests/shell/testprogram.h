#pragma once

#include <QMetaType>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// One of the real programs started as a process of its own, and the X tools that drive its
// window as a user would: through the window manager, the pointer, the keyboard and the
// clipboard. Everything waits by bounded polling while serving this process's own events, so
// that the clipboard this process owns can be pasted from meanwhile.
class TestProgram
{
public:
    // Runs before exec in the child, e.g. to set a resource limit.
    using ChildSetUp = std::function<void()>;

    explicit TestProgram(const QString &path, const QStringList &arguments = {}, ChildSetUp setUp = {});
    ~TestProgram();

    qint64 pid() const { return m_process.processId(); }

    bool ended(int timeoutMs = 60000);
    // The exit code after a normal exit, -1000 after a crash.
    int exitStatus() const;
    QString errors();

private:
    QProcess m_process;
};

struct Edition
{
    QString path;
    QString caption;
    bool full;
    QPoint start; // the centre of 按钮1 in the client area
};

Q_DECLARE_METATYPE(Edition)

const Edition &PlainEdition();
const Edition &FullEdition();

// Runs an X tool and gives its standard output.
QString X(const QString &tool, const QStringList &arguments);

// The window with exactly this title, once it is mapped and managed; empty when none came in
// time.
QString WaitForWindow(const QString &title, int timeoutMs = 30000);

// Asks the window manager to close the window, as its close button does.
void CloseWindow(const QString &id);

// A click at a point of the window's client area.
void ClickAt(const QString &window, QPoint point);

// Raises the window and gives it the focus, as a click on its title would.
void Activate(const QString &window);

// Key presses as xdotool names them ("ctrl+v"), typed into the window that has the focus.
void Keys(const QStringList &keys);

int ThreadCount(qint64 pid);

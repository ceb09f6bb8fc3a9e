#include "recordingbrowser.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray EndOfStart = "--end-of-start--";

// Whether a process that this one adopted or started is still running. A zombie has ended:
// whatever it was to write is written.
bool ChildIsRunning()
{
    const QByteArray self = QByteArray::number(getpid());
    for (const QString &process : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(u"/proc/%1/stat"_s.arg(process));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The name in parentheses may hold spaces; the state and the parent follow it.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == self && fields[0] != "Z")
            return true;
    }
    return false;
}

} // namespace

RecordingBrowser::RecordingBrowser(const QString &name)
    : m_name(name)
{
    // A browser is started detached: the process in between ends at once and leaves the browser
    // to the nearest ancestor that adopts orphans. This process takes that part, so that every
    // start stays its child until it has ended, whichever process of the test made it.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    QFile script(program());
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Shell built-ins only: the script runs with whatever PATH the test gives.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" '" + EndOfStart + "' >> '" + recordPath().toUtf8() + "'\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QString RecordingBrowser::program() const
{
    return m_directory.filePath(m_name);
}

QString RecordingBrowser::recordPath() const
{
    return m_directory.filePath(u"starts"_s);
}

bool RecordingBrowser::settled() const
{
    // Not the script's command line: a start returns once the script is being executed, and for
    // a while after that the new process shows none yet.
    return QTest::qWaitFor([] { return !ChildIsRunning(); }, 30000);
}

QList<QStringList> RecordingBrowser::starts() const
{
    settled();
    QFile record(recordPath());
    QList<QStringList> starts;
    if (!record.open(QIODevice::ReadOnly))
        return starts;
    QList<QByteArray> lines = record.readAll().split('\n');
    lines.removeLast(); // what follows the last line break
    QStringList arguments;
    for (const QByteArray &line : lines) {
        if (line == EndOfStart) {
            starts << arguments;
            arguments.clear();
        } else {
            arguments << QString::fromUtf8(line);
        }
    }
    return starts;
}

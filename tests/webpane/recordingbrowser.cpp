#include "recordingbrowser.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray EndOfStart = "--end-of-start--";

bool ScriptIsRunning(const QString &script)
{
    const QByteArray wanted = script.toUtf8();
    for (const QString &process : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile commandLine(u"/proc/%1/cmdline"_s.arg(process));
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().split('\0').contains(wanted))
            return true;
    }
    return false;
}

} // namespace

RecordingBrowser::RecordingBrowser(const QString &name)
    : m_name(name)
{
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
    // A started program has been executed by the time its start returns, so once none runs
    // the script, every start has written its record.
    return QTest::qWaitFor([&] { return !ScriptIsRunning(program()); }, 30000);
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

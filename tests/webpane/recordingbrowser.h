#pragma once

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for the user's browser: a script in a directory of its own that records the
// arguments of each start.
class RecordingBrowser
{
public:
    explicit RecordingBrowser(const QString &name);

    QString directory() const { return m_directory.path(); }
    QString program() const;

    // The arguments of every start so far, once no start is still writing its record.
    QList<QStringList> starts() const;
    // Waits until no start is running any more, nor any other program that this process
    // started.
    bool settled() const;

private:
    QString recordPath() const;

    QTemporaryDir m_directory;
    QString m_name;
};

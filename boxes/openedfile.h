#pragma once

#include <QString>

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>

// A file opened for reading as the regular file that it turned out to be. It is opened first and
// looked at afterwards, on the descriptor: a path looked at and then opened may name something
// else by then, and a FIFO swapped in would block the window at its first read, a device might
// never end. The open itself never waits (O_NONBLOCK: a FIFO without a writer), never makes a
// terminal the program's own (O_NOCTTY), and the descriptor is not passed to programs started
// later (O_CLOEXEC).
//
// A file that changes while it is read is noticed by its end: it reads short or long against
// the size it had when it was opened, or at the end its size or modification time differ, or
// its path names another file (device and inode), one put in its place.
class OpenedFile
{
public:
    explicit OpenedFile(const QString &path);
    ~OpenedFile();
    OpenedFile(const OpenedFile &) = delete;
    OpenedFile &operator=(const OpenedFile &) = delete;

    // Why the file cannot be read, in words for the user; empty while all is well.
    const QString &problem() const { return m_problem; }
    // Its size when it was opened.
    std::uint64_t size() const { return m_size; }

    // Reads up to length bytes from offset on; gives how many, 0 at the end of the file. A read
    // that fails, or ends before the size or goes beyond it, sets problem() and gives 0.
    std::size_t read(std::uint64_t offset, char *into, std::size_t length);
    // The same from any thread, several at once: a problem goes to problem, and the file is
    // left as it is for the others.
    std::size_t read(std::uint64_t offset, char *into, std::size_t length, QString &problem) const;
    // At the end of the reading: false, with problem() set, if the file is not as it was opened.
    bool unchanged();

private:
    void fail(const QString &why);

    QString m_path;
    int m_descriptor = -1;
    QString m_problem;
    std::uint64_t m_size = 0;
    timespec m_modified{};
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

#include "inputfile.h"

#include "failure.h"
#include "standardstreams.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

std::string InputName(const std::string &path)
{
    return path == "-" ? "standard input" : path;
}

InputFile::InputFile(const std::string &path)
    : m_name(InputName(path))
{
    if (path == "-") {
        RequireStandardStream(STDIN_FILENO);
        m_fd = STDIN_FILENO;
    } else {
        m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            throw FileFailure(m_name, errno);
        m_ownsFd = true;
    }
    // A directory opens, and only its first read would fail: say so before anything is written.
    struct stat status
    {
    };
    const int error = fstat(m_fd, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
    if (error != 0) {
        if (m_ownsFd)
            close(m_fd);
        throw FileFailure(m_name, error);
    }
    m_identity = FileIdentity(status);
    m_size = static_cast<std::size_t>(status.st_size);
    // Standard input may stand anywhere in a file that the shell gave it.
    if (m_identity.regular)
        m_start = std::max<off_t>(lseek(m_fd, 0, SEEK_CUR), 0);
}

InputFile::~InputFile()
{
    if (m_ownsFd)
        close(m_fd);
}

std::size_t InputFile::readSome(char *into, std::size_t room)
{
    for (;;) {
        const ssize_t got = read(m_fd, into, room);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw FileFailure(m_name, errno);
    }
}

bool InputFile::moreReady() const
{
    if (m_identity.regular)
        return true;
    pollfd ready{m_fd, POLLIN, 0};
    // Also ready: the writer has gone (POLLHUP), and a read finds the end.
    return poll(&ready, 1, 0) != 0;
}

bool InputFile::rewind()
{
    return m_identity.regular && lseek(m_fd, m_start, SEEK_SET) == m_start;
}

ByteBuffer InputFile::readAll()
{
    // A regular file's size is known: room for exactly that, and a last read that finds the
    // end. A pipe's text doubles its room as it comes and gives back what it did not use; the
    // room is never written ahead, so it costs no memory until bytes come.
    ByteBuffer bytes;
    std::size_t room = m_identity.regular ? m_size + 1 : std::size_t(1) << 16;
    for (;;) {
        const std::size_t got = readSome(bytes.room(room), room);
        if (got == 0)
            break;
        bytes.grow(got);
        room = bytes.capacity() > bytes.size() ? bytes.capacity() - bytes.size() : bytes.size();
    }
    bytes.fit();
    return bytes;
}

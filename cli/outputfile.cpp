/*
 * Sends bytes to one descriptor, which is standard output, a device or pipe opened in place, or a
 * temporary file beside the target. The constructor picks the case and two strings record it: an
 * empty m_path means standard output, an empty m_aside means there is nothing to rename. After the
 * last write(), commit() finishes the job; destruction without it unlinks the temporary file.
 */
#include "outputfile.h"

#include "asidefiles.h"
#include "failure.h"
#include "standardstreams.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

OutputFile::OutputFile()
    : m_name("standard output")
    , m_fd(STDOUT_FILENO)
{
    RequireStandardStream(STDOUT_FILENO);
}

OutputFile::OutputFile(const std::string &path)
    : m_name(path)
    , m_path(path)
{
    struct stat existing
    {
    };
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        throw FileFailure(m_name, EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        // m_aside stays empty on this path, so commit() just closes the descriptor, with no fsync
        // or rename.
        m_fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (m_fd < 0)
            throw FileFailure(m_name, errno);
        return;
    }

    // A link to a file is followed, as the shell's > follows it: the file it names is written
    // aside and replaced, not the link. (-o /dev/stdout into a file replaced /dev/stdout.)
    std::error_code unresolved;
    const std::filesystem::path resolved
        = exists ? std::filesystem::canonical(path, unresolved) : std::filesystem::path(path);
    const std::filesystem::path final = unresolved ? std::filesystem::path(path) : resolved;
    m_path = final.string();
    const std::filesystem::path folder = final.has_parent_path() ? final.parent_path() : ".";
    // For logs/a.txt the template is logs/.a.txt.XXXXXX: the same folder, since rename() cannot
    // cross filesystems.
    std::string asideName = ".";
    asideName += final.filename().string();
    asideName += ".XXXXXX";
    m_aside = (folder / asideName).string();
    m_fd = CreateAsideFile(m_aside.data());
    if (m_fd < 0) {
        const int error = errno;
        m_aside.clear();
        throw FileFailure(m_name, error);
    }
    // The replacement keeps an old file's permissions; a new file gets the usual ones.
    mode_t mode = 0;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        // umask() can be read only by setting it, so the second call puts it back. A mask of 022
        // gives a new file 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(m_fd, mode) != 0) {
        const int error = errno;
        // The destructor does not run when a constructor throws, so the cleanup is done here, with
        // errno saved before close() and unlink() can change it.
        removeAside();
        throw FileFailure(m_name, error);
    }
}

OutputFile::~OutputFile()
{
    if (!m_path.empty())
        removeAside();
}

void OutputFile::removeAside()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (m_aside.empty())
        return;
    // Removed first and forgotten after, so that a signal in between finds it gone.
    unlink(m_aside.c_str());
    ForgetAsideFile(m_aside.c_str());
    m_aside.clear();
}

void OutputFile::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written >= 0) {
            // A write may take fewer bytes than offered; the loop goes on with the rest.
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno == EPIPE && m_path.empty())
            throw OutputClosed();
        throw FileFailure(m_name, errno);
    }
}

void OutputFile::commit()
{
    if (m_path.empty())
        return;
    if (!m_aside.empty() && fsync(m_fd) != 0)
        throw FileFailure(m_name, errno);
    const int fd = m_fd;
    // Given up before close(), so that the destructor cannot close the same number again, even
    // when close() fails.
    m_fd = -1;
    if (close(fd) != 0)
        throw FileFailure(m_name, errno);
    if (m_aside.empty())
        return;
    if (std::rename(m_aside.c_str(), m_path.c_str()) != 0)
        throw FileFailure(m_name, errno);
    ForgetAsideFile(m_aside.c_str());
    m_aside.clear();
}

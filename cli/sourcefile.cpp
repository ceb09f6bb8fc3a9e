#include "sourcefile.h"

#include "failure.h"
#include "standardstreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct stat CheckedStatus(const std::string &path)
{
    struct stat status
    {
    };
    if (path == "-") {
        RequireStandardStream(STDIN_FILENO);
        if (fstat(STDIN_FILENO, &status) != 0)
            throw FileFailure("standard input", errno);
        return status;
    }
    if (stat(path.c_str(), &status) != 0)
        throw FileFailure(path, errno);
    if (S_ISDIR(status.st_mode))
        throw FileFailure(path, EISDIR);
    // With the effective user's rights, as open() will ask.
    if (faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0)
        throw FileFailure(path, errno);
    return status;
}

} // namespace

SourceFile::SourceFile(const std::string &path)
    : m_path(path)
    , m_identity(CheckedStatus(path))
{
}

std::size_t SourceFile::readSome(char *into, std::size_t room)
{
    if (m_ended)
        return 0;
    if (!m_file)
        m_file = std::make_unique<InputFile>(m_path);
    const std::size_t got = m_file->readSome(into, room);
    if (got == 0) {
        m_file.reset();
        m_ended = true;
    }
    return got;
}

bool SourceFile::moreReady() const
{
    return !m_file || m_file->moreReady();
}

#include "openedfile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

QString WhyNotOpened(int error)
{
    switch (error) {
    case ENOENT:
        return u"文件已不存在。"_s;
    case EACCES:
    case EPERM:
        return u"无法读取：没有读取它的权限。"_s;
    default:
        return u"无法读取（%1）。"_s.arg(qt_error_string(error));
    }
}

// Why what was opened is not a file to read a text from, or nothing if it is one.
QString WhyNotARegularFile(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return u"这是文件夹，不是文件。"_s;
    if (S_ISFIFO(mode))
        return u"这是管道（FIFO），不是普通文件。"_s;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return u"这是设备，不是普通文件。"_s;
    return u"这不是普通文件。"_s;
}

bool SameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

OpenedFile::OpenedFile(const QString &path)
    : m_path(path)
{
    m_descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_descriptor < 0) {
        m_problem = WhyNotOpened(errno);
        return;
    }
    struct stat status
    {
    };
    if (::fstat(m_descriptor, &status) != 0) {
        fail(WhyNotOpened(errno));
        return;
    }
    if (const QString why = WhyNotARegularFile(status.st_mode); !why.isEmpty()) {
        fail(why);
        return;
    }
    m_size = std::uint64_t(status.st_size);
    m_modified = status.st_mtim;
    m_device = status.st_dev;
    m_inode = status.st_ino;
}

OpenedFile::~OpenedFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::size_t OpenedFile::read(std::uint64_t offset, char *into, std::size_t length)
{
    if (!m_problem.isEmpty())
        return 0;
    QString problem;
    const std::size_t got = read(offset, into, length, problem);
    if (!problem.isEmpty())
        fail(problem);
    return got;
}

std::size_t OpenedFile::read(std::uint64_t offset, char *into, std::size_t length, QString &problem) const
{
    ssize_t got = 0;
    do {
        got = ::pread(m_descriptor, into, length, off_t(offset));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        problem = u"读取时出错（%1）。"_s.arg(qt_error_string(errno));
        return 0;
    }
    if (got == 0 && offset < m_size) {
        problem = u"文件在读入时变短了。"_s;
        return 0;
    }
    if (offset + std::uint64_t(got) > m_size) {
        problem = u"文件在读入时变长了。"_s;
        return 0;
    }
    return std::size_t(got);
}

bool OpenedFile::unchanged()
{
    if (!m_problem.isEmpty())
        return false;
    struct stat now
    {
    };
    if (::fstat(m_descriptor, &now) != 0 || std::uint64_t(now.st_size) != m_size
        || !SameTime(now.st_mtim, m_modified)) {
        fail(u"文件在读入时被改动了。"_s);
        return false;
    }
    struct stat named
    {
    };
    if (::stat(QFile::encodeName(m_path).constData(), &named) != 0 || named.st_dev != m_device
        || named.st_ino != m_inode) {
        fail(u"文件在读入时被移走或替换了。"_s);
        return false;
    }
    return true;
}

void OpenedFile::fail(const QString &why)
{
    m_problem = why;
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

/*
 * Handles descriptors 0 to 2 by access mode: one function fills the gaps, the other rejects a
 * descriptor that cannot serve its direction.
 */
#include "standardstreams.h"

#include "failure.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool ReserveStandardStreams()
{
    // In order, so that each open takes the lowest number that is free: the one missing.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int reserved = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (reserved != fd) {
            if (reserved >= 0)
                close(reserved);
            return false;
        }
    }
    return true;
}

void RequireStandardStream(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    const int unusable = fd == STDIN_FILENO ? O_WRONLY : O_RDONLY;
    // A descriptor opened O_RDWR, as terminals often are, equals neither unusable mode and passes.
    if (flags == -1 || (flags & O_ACCMODE) == unusable)
        throw FileFailure(fd == STDIN_FILENO ? "standard input" : "standard output", EBADF);
}

#include "asidefiles.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <unistd.h>

namespace {

constexpr std::array EndingSignals{SIGINT, SIGTERM, SIGHUP};

// One a file written aside: -o and --removed.
std::array<std::atomic<const char *>, 2> AsideFiles{};
static_assert(std::atomic<const char *>::is_always_lock_free);

// Only what is safe in a signal handler: lock-free loads, unlink and raise.
extern "C" void RemoveAndEnd(int signal)
{
    for (std::atomic<const char *> &file : AsideFiles) {
        if (const char *path = file.load())
            unlink(path);
    }
    // The handler was reset to the default on entry (SA_RESETHAND) and the signal is held
    // until it returns: raised again, it ends the process once the handler is done.
    raise(signal);
}

sigset_t EndingSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : EndingSignals)
        sigaddset(&set, signal);
    return set;
}

} // namespace

void RemoveAsideFilesOnSignals()
{
    for (int signal : EndingSignals) {
        struct sigaction current
        {
        };
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction removing
        {
        };
        removing.sa_handler = RemoveAndEnd;
        removing.sa_flags = SA_RESETHAND;
        sigemptyset(&removing.sa_mask);
        sigaction(signal, &removing, nullptr);
    }
}

int CreateAsideFile(char *pattern)
{
    const sigset_t ending = EndingSignalSet();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    const int fd = mkstemp(pattern);
    const int error = errno;
    if (fd >= 0) {
        for (std::atomic<const char *> &file : AsideFiles) {
            const char *vacant = nullptr;
            if (file.compare_exchange_strong(vacant, pattern))
                break;
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return fd;
}

void ForgetAsideFile(const char *pattern)
{
    for (std::atomic<const char *> &file : AsideFiles) {
        const char *listed = pattern;
        file.compare_exchange_strong(listed, nullptr);
    }
}

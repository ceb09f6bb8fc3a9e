#include "noroomforthreads.h"

#include <unistd.h>

#include <fstream>

namespace {

constexpr std::size_t LargeStack = std::size_t{1024} * 1024 * 1024;
constexpr rlim_t RoomLeft = rlim_t{256} * 1024 * 1024;

} // namespace

NoRoomForThreads::NoRoomForThreads()
{
    if (pthread_getattr_default_np(&m_defaults) != 0)
        return;
    pthread_attr_getstacksize(&m_defaults, &m_savedStack);
    rlim_t mappedPages = 0;
    std::ifstream("/proc/self/statm") >> mappedPages;
    if (mappedPages > 0 && getrlimit(RLIMIT_AS, &m_savedLimit) == 0
        && pthread_attr_setstacksize(&m_defaults, LargeStack) == 0 && pthread_setattr_default_np(&m_defaults) == 0) {
        rlimit tight = m_savedLimit;
        tight.rlim_cur = mappedPages * rlim_t(sysconf(_SC_PAGESIZE)) + RoomLeft;
        m_holds = setrlimit(RLIMIT_AS, &tight) == 0;
    }
    if (!m_holds) {
        pthread_attr_setstacksize(&m_defaults, m_savedStack);
        pthread_setattr_default_np(&m_defaults);
        pthread_attr_destroy(&m_defaults);
    }
}

NoRoomForThreads::~NoRoomForThreads()
{
    if (!m_holds)
        return;
    setrlimit(RLIMIT_AS, &m_savedLimit);
    pthread_attr_setstacksize(&m_defaults, m_savedStack);
    pthread_setattr_default_np(&m_defaults);
    pthread_attr_destroy(&m_defaults);
}

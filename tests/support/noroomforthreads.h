#pragma once

#include <pthread.h>
#include <sys/resource.h>

#include <cstddef>

// While it lives, the process has too little address space left for a thread's stack, so that
// starting a thread fails as it does on a system out of threads or memory; 256 MiB beyond what
// is mapped now stays for everything else. The default stack is made larger than any that an
// ended thread left in the C library's cache of stacks for reuse, which a new thread would take
// without mapping anything. The end puts both limits back.
//
// A sanitizer's shadow memory counts against the limit: its builds skip the tests that use this.
class NoRoomForThreads
{
public:
    NoRoomForThreads();
    ~NoRoomForThreads();
    NoRoomForThreads(const NoRoomForThreads &) = delete;
    NoRoomForThreads &operator=(const NoRoomForThreads &) = delete;

    // Whether the limits are in place: a call that failed left everything as it was.
    bool holds() const { return m_holds; }

private:
    pthread_attr_t m_defaults{};
    std::size_t m_savedStack = 0;
    rlimit m_savedLimit{};
    bool m_holds = false;
};

#include "outofmemory.h"

#include <cstdlib>
#include <new>

// The replaceable allocation functions, so that a failed allocation anywhere in the process
// (Qt's included) reports the size it asked for instead of throwing.
//
// Sanitizer builds leave this file out (shell/CMakeLists.txt) and keep the sanitizer's own
// operator new and delete: ASan's check that new pairs with delete and new[] with delete[],
// which a replacement on malloc and free hides, and TSan's view of who allocates. TSan can see
// no synchronisation inside Qt's libraries, so it is told to leave their calls alone; with the
// allocation functions defined here, every allocation Qt makes would look like ours, and each
// object Qt hands between its own threads would be reported as a race.
void *operator new(std::size_t bytes)
{
    if (void *memory = std::malloc(bytes == 0 ? 1 : bytes))
        return memory;
    ReportOutOfMemory(bytes);
}

void *operator new[](std::size_t bytes)
{
    return ::operator new(bytes);
}

void *operator new(std::size_t bytes, const std::nothrow_t &) noexcept
{
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void *operator new[](std::size_t bytes, const std::nothrow_t &) noexcept
{
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory, std::size_t) noexcept
{
    std::free(memory);
}

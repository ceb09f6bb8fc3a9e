#include "outofmemory.h"

#include <cstdlib>
#include <new>

// The process's allocation functions, so that a failed allocation anywhere in the process
// reports the size it asked for instead of going on with nothing. Qt's own code asks malloc
// and realloc directly in places and does not always look at the answer: under a limit on
// memory, the text document's block map once dereferenced a failed realloc and the program
// died of a segmentation fault instead of reporting. These forward to the C library's
// allocator, so free() and the rest of it are unchanged.
//
// Sanitizer builds leave this file out (shell/CMakeLists.txt) and keep the sanitizer's own
// allocator: ASan's check that new pairs with delete and new[] with delete[], which a
// replacement on malloc and free hides, and TSan's view of who allocates. TSan can see no
// synchronisation inside Qt's libraries, so it is told to leave their calls alone; with the
// allocation functions defined here, every allocation Qt makes would look like ours, and each
// object Qt hands between its own threads would be reported as a race.

extern "C" {
void *__libc_malloc(std::size_t bytes);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *memory, std::size_t bytes);

void *malloc(std::size_t bytes) noexcept
{
    if (void *memory = __libc_malloc(bytes))
        return memory;
    ReportOutOfMemory(bytes);
}

void *calloc(std::size_t count, std::size_t size) noexcept
{
    if (void *memory = __libc_calloc(count, size))
        return memory;
    std::size_t bytes = 0;
    // A product that overflows asks for more than there can be; the report names no size.
    ReportOutOfMemory(__builtin_mul_overflow(count, size, &bytes) ? 0 : bytes);
}

void *realloc(void *memory, std::size_t bytes) noexcept
{
    void *moved = __libc_realloc(memory, bytes);
    // With no bytes, realloc frees the memory and gives null: that is no failure.
    if (moved || (memory && bytes == 0))
        return moved;
    ReportOutOfMemory(bytes);
}
}

void *operator new(std::size_t bytes)
{
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void *operator new[](std::size_t bytes)
{
    return ::operator new(bytes);
}

// Callers of the nothrow forms look at the answer themselves.
void *operator new(std::size_t bytes, const std::nothrow_t &) noexcept
{
    return __libc_malloc(bytes == 0 ? 1 : bytes);
}

void *operator new[](std::size_t bytes, const std::nothrow_t &) noexcept
{
    return __libc_malloc(bytes == 0 ? 1 : bytes);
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

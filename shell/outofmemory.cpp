#include "outofmemory.h"

#include "program.h"

#include <QString>

#include <cstdlib>
#include <exception>
#include <new>

using namespace Qt::StringLiterals;

void ReportOutOfMemory(std::size_t bytes)
{
    ReportFatalError(bytes > 0 ? u"内存不足：无法分配 %1 字节。"_s.arg(bytes) : u"内存不足。"_s);
}

// The replaceable allocation functions, so that a failed allocation anywhere in the process
// (Qt's included) reports the size it asked for.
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

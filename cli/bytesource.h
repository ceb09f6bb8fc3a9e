#pragma once

#include <cstddef>

// Where a source's bytes come from: a file or a pipe in the program, a string in tests.
class ByteSource
{
public:
    virtual ~ByteSource() = default;

    // Reads at most `room` bytes into `into`; 0 only at the end, and again after it. Throws
    // Failure on an error.
    virtual std::size_t readSome(char *into, std::size_t room) = 0;

    // Whether a read now would bring bytes (or the end) without waiting; false while a pipe or
    // a terminal has nothing more for the moment.
    virtual bool moreReady() const { return true; }
};

#pragma once

#include "bytesink.h"
#include "bytesource.h"

#include <algorithm>
#include <cstring>
#include <string>

// A source of a string that gives at most `chunk` bytes a read, as a pipe may; a `pausing`
// one has nothing more ready after each read, as a pipe that lines trickle through.
class StringSource final : public ByteSource
{
public:
    StringSource(std::string bytes, std::size_t chunk, bool pausing = false)
        : m_bytes(std::move(bytes))
        , m_chunk(chunk)
        , m_pausing(pausing)
    {
    }

    std::size_t readSome(char *into, std::size_t room) override
    {
        const std::size_t count = std::min({room, m_chunk, m_bytes.size() - m_read});
        std::memcpy(into, m_bytes.data() + m_read, count);
        m_read += count;
        return count;
    }

    bool moreReady() const override { return !m_pausing; }

private:
    std::string m_bytes;
    std::size_t m_chunk;
    bool m_pausing;
    std::size_t m_read = 0;
};

class StringSink final : public ByteSink
{
public:
    void write(std::string_view bytes) override { m_bytes.append(bytes); }
    const std::string &bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

/*
 * Collects a line in m_line and, at its LF, moves it to m_text if it held a non-ASCII byte, else
 * drops it. Blocks may split a line anywhere, so the line and its flag last between calls, and
 * finish() must follow the last feed().
 */
#include "samplelines.h"

#include "utf8.h"

#include <algorithm>
#include <cstring>

namespace {

std::size_t NonAsciiIn(std::string_view bytes)
{
    return std::size_t(
        std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
}

bool HasNonAscii(std::string_view bytes)
{
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        if ((LoadWord(bytes.data() + at) & 0x8080808080808080) != 0)
            return true;
    }
    return NonAsciiIn(bytes.substr(at)) > 0;
}

} // namespace

SampleLines::SampleLines(std::size_t limit)
    : m_limit(limit)
{
}

void SampleLines::feed(std::string_view bytes)
{
    while (!bytes.empty() && !full()) {
        const void *lineFeed = std::memchr(bytes.data(), '\n', bytes.size());
        const std::size_t length
            = lineFeed ? std::size_t(static_cast<const char *>(lineFeed) - bytes.data()) + 1 : bytes.size();
        const std::string_view piece = bytes.substr(0, length);
        m_lineHasNonAscii = m_lineHasNonAscii || HasNonAscii(piece);
        // Only what can still go into the sample is kept of a line.
        const std::size_t room = m_limit - m_text.size();
        // The loop runs only while the sample is short of its limit, so room is at least 1. With a
        // limit of 10 and 7 bytes taken, a line of 5 keeps 3.
        if (m_line.size() < room)
            m_line.append(piece.substr(0, room - m_line.size()));
        if (lineFeed)
            takeLine();
        bytes.remove_prefix(length);
    }
}

void SampleLines::finish()
{
    takeLine();
}

void SampleLines::takeLine()
{
    if (m_lineHasNonAscii) {
        m_text += m_line;
        // Counted on the kept part, so the count matches m_text.
        m_nonAscii += NonAsciiIn(m_line);
    }
    m_line.clear();
    m_lineHasNonAscii = false;
}

#include "referencetextbuffer.h"

std::size_t ReferenceTextBuffer::lineCount() const
{
    std::size_t lines = 1;
    for (std::size_t at = m_text.find("\r\n"); at != std::string::npos; at = m_text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

std::size_t ReferenceTextBuffer::lineStart(std::size_t line) const
{
    std::size_t at = 0;
    for (; line > 0; --line)
        at = m_text.find("\r\n", at) + 2;
    return at;
}

std::size_t ReferenceTextBuffer::lineEnd(std::size_t line) const
{
    const std::size_t end = m_text.find("\r\n", lineStart(line));
    return end == std::string::npos ? size() : end;
}

std::size_t ReferenceTextBuffer::lineOf(std::size_t offset) const
{
    std::size_t line = 0;
    for (std::size_t at = m_text.find("\r\n"); at != std::string::npos && at + 2 <= offset;
         at = m_text.find("\r\n", at + 2))
        ++line;
    return line;
}

std::vector<std::size_t> ReferenceTextBuffer::lineStarts() const
{
    std::vector<std::size_t> starts{0};
    for (std::size_t at = m_text.find("\r\n"); at != std::string::npos; at = m_text.find("\r\n", at + 2))
        starts.push_back(at + 2);
    return starts;
}

namespace {

// A character counts at its first byte: two units when it needs four bytes, one otherwise; a
// line break counts at its CR, and an LF counts nothing.
std::size_t UnitsAt(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0xF0 && byte <= 0xF7)
        return 2;
    return byte != '\n' && (byte < 0x80 || byte >= 0xC0) ? 1 : 0;
}

} // namespace

std::size_t ReferenceTextBuffer::positionOf(std::size_t offset) const
{
    std::size_t position = 0;
    for (std::size_t at = 0; at < offset; ++at)
        position += UnitsAt(m_text[at]);
    return position;
}

std::vector<std::size_t> ReferenceTextBuffer::positions() const
{
    std::vector<std::size_t> positions{0};
    for (const char c : m_text)
        positions.push_back(positions.back() + UnitsAt(c));
    return positions;
}

bool ReferenceTextBuffer::insideACharacter(std::size_t at) const
{
    // Never inside a character, nor between a CR and its LF.
    const auto byte = static_cast<unsigned char>(m_text[at]);
    return (byte >= 0x80 && byte < 0xC0) || (byte == '\n' && at > 0 && m_text[at - 1] == '\r');
}

std::size_t ReferenceTextBuffer::offsetOfPosition(std::size_t position) const
{
    // No unit before the start: nothing there to be inside of, whatever byte comes first.
    if (position == 0)
        return 0;
    if (position >= positionOf(size()))
        return size();
    std::size_t offset = 0;
    for (std::size_t units = 0; units < position; ++offset)
        units += UnitsAt(m_text[offset]);
    while (offset < size() && insideACharacter(offset))
        ++offset;
    return offset;
}

std::vector<std::size_t> ReferenceTextBuffer::offsetsOfPositions() const
{
    const std::vector<std::size_t> units = positions();
    std::vector<std::size_t> offsets{0};
    std::size_t offset = 0;
    for (std::size_t position = 1; position < units.back(); ++position) {
        while (units[offset] < position)
            ++offset;
        std::size_t place = offset;
        while (place < size() && insideACharacter(place))
            ++place;
        offsets.push_back(place);
    }
    // The last place, or any after it, is the end.
    if (units.back() > 0)
        offsets.push_back(size());
    return offsets;
}

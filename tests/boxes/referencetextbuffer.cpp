/*
 * Finds lines by searching the string for CR LF; a lone CR or LF is an ordinary byte.
 */
#include "referencetextbuffer.h"

std::size_t ReferenceTextBuffer::lineCount() const
{
    std::size_t lines = 1;
    for (std::size_t at = m_text.find("\r\n"); at != std::string::npos; at = m_text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

// line must be below lineCount(), since each step counts on finding one more break.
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

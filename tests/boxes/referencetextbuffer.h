#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A box's text as plainly as it can be held, to check the real buffer against: one string,
// every lookup a scan from the start. It shares no code with the buffer.
class ReferenceTextBuffer
{
public:
    std::size_t size() const { return m_text.size(); }
    const std::string &text() const { return m_text; }

    std::size_t lineCount() const;
    std::size_t lineStart(std::size_t line) const;
    std::size_t lineEnd(std::size_t line) const;
    std::size_t lineOf(std::size_t offset) const;
    // Every line's start, in one pass.
    std::vector<std::size_t> lineStarts() const;

    void insert(std::size_t offset, const std::string &bytes) { m_text.insert(offset, bytes); }
    void remove(std::size_t from, std::size_t to) { m_text.erase(from, to - from); }

private:
    std::string m_text;
};

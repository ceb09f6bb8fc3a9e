#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What tells one encoding from another in a file: its lines that hold a byte of 0x80 or more
// (a line of ASCII reads the same in all the encodings that a detector weighs), in order, each
// with its LF, up to a limit, the last one cut there if need be. Gathered block by block from a
// file in an ASCII-compatible encoding.
class SampleLines
{
public:
    explicit SampleLines(std::size_t limit);

    void feed(std::string_view bytes);
    // At the end of the file: its last line, if it has no LF.
    void finish();

    bool full() const { return m_text.size() >= m_limit; }
    const std::string &text() const { return m_text; }
    // The sample's bytes of 0x80 or more: how much the detectors have to go on.
    std::size_t nonAsciiBytes() const { return m_nonAscii; }

private:
    void takeLine();

    std::size_t m_limit;
    std::string m_text;
    std::string m_line; // the line being read, as far as it fits
    bool m_lineHasNonAscii = false;
    std::size_t m_nonAscii = 0;
};

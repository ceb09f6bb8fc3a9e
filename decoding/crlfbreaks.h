#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Gives every line break of a text the form CR LF, block by block: CR LF, a lone CR and a lone
// LF each become one CR LF, as text coming into a box takes its breaks. A CR at the end of a
// block waits for the next, which may begin with its LF. A block that is CR LF already is copied
// whole; any other is scanned at memchr's speed and copied from one break to the next.
//
// The breaks of each kind are counted, so that a text's own form can be offered again when it
// is saved.
class CrLfBreaks
{
public:
    struct Counts
    {
        std::uint64_t crLf = 0;
        std::uint64_t lf = 0;
        std::uint64_t cr = 0;
    };

    CrLfBreaks() = default;
    // Goes on after a text whose breaks were counted elsewhere.
    explicit CrLfBreaks(const Counts &counts)
        : m_counts(counts)
    {
    }

    void append(std::string_view text, std::string &out);
    // At the end of the text: a CR held back from the last block is a break of its own.
    void finish(std::string &out);

    const Counts &counts() const { return m_counts; }

private:
    bool m_heldCr = false;
    Counts m_counts;
};

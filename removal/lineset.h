#pragma once

#include "linehash.h"
#include "linerule.h"

#include <cstdint>
#include <new>
#include <string_view>
#include <vector>

// A text longer than a line set can address. It is a bad_alloc because the set cannot be
// made, so the windows' out-of-memory report shows it as it shows any other.
class TextTooLarge : public std::bad_alloc
{
public:
    const char *what() const noexcept override { return "text too large for a line set"; }
};

// The set of lines of a text, for deciding membership in constant time with SameText's
// equality. Open addressing over the lines' byte offsets in the text, which the set borrows
// (the text must outlive it): the set is a table of eight-byte slots at most two thirds full,
// 12 to 24 bytes a line next to the text, and no list of the lines.
//
// A slot holds the line's offset plus one in its low bits (0: an empty slot) and the upper
// bits of the line's keyed hash in the rest, so that most mismatches skip the byte compare;
// the lower bits choose the slot where a line's probe starts (linear probing). A text
// longer than the offsets can address is refused with TextTooLarge, so that no offset can
// wrap round to an empty slot and leave its line out of the set.
class LineSet
{
public:
    static constexpr unsigned DefaultOffsetBits = 40; // texts up to 1 TiB

    // The set of the text's lines under the rule, built on up to `threads` threads.
    // `offsetBits` is narrower only where a test reaches the limit with a small text, and a
    // hash of another key only where a test compares keys.
    LineSet(std::string_view text, LineRule rule, unsigned threads = 1, unsigned offsetBits = DefaultOffsetBits,
            LineHash hash = LineHash());

    // Whether `line`, a line as the same rule splits a text, is one of the set's lines.
    bool contains(std::string_view line) const;

    // The same in two steps, for a loop over many lines (LinesAhead): the first gives the
    // line's hash and starts fetching its first slot, so that the second, a few lines later,
    // finds it in the cache.
    std::uint64_t startLookup(std::string_view line) const;
    bool contains(std::string_view line, std::uint64_t hash) const;

    // How many slots contains(line) reads: 1 when the line's first slot decides. What lines
    // cost to look up, counted instead of timed.
    std::size_t probeLength(std::string_view line) const;

    // The longest text that a set of this width can hold.
    static std::uint64_t largestText(unsigned offsetBits) { return (std::uint64_t(1) << offsetBits) - 1; }

private:
    struct Probed
    {
        std::size_t index;
        std::uint64_t slot; // as it was read there: 0 for an empty slot
    };
    // The slot that holds the line, or the first empty slot, looking from `from` on.
    Probed probe(std::string_view line, std::uint64_t hash, std::size_t from) const;
    bool holds(std::uint64_t slot, std::string_view line, std::uint64_t hash) const;
    void insertLines(std::size_t begin, std::size_t end);
    void insert(std::size_t offset, std::string_view line, std::uint64_t hash);
    std::uint64_t load(std::size_t index) const;

    std::string_view m_text;
    LineRule m_rule;
    LineHash m_hash;
    std::uint64_t m_offsetMask;
    std::vector<std::uint64_t> m_slots;
    std::size_t m_mask = 0;
};

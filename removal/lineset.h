#pragma once

#include "linelist.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The set of lines of a LineList, for deciding membership in constant time with SameText's
// equality. Open addressing over line positions keeps it to eight bytes a slot next to the
// list, which it borrows: the list must outlive the set.
class LineSet
{
public:
    explicit LineSet(const LineList &lines);

    bool contains(std::string_view line) const;

private:
    struct Slot
    {
        std::uint32_t position = 0; // 0: empty slot
        std::uint32_t hashTag = 0;  // upper hash bits, so most mismatches skip the byte compare
    };

    static std::uint64_t hashOf(std::string_view line);
    static std::uint32_t tagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
    // The slot that holds the line, or the empty slot where it belongs.
    std::size_t probe(std::string_view line, std::uint64_t hash) const;

    const LineList &m_lines;
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
};

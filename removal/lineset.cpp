#include "lineset.h"

#include <bit>
#include <functional>

LineSet::LineSet(const LineList &lines)
    : m_lines(lines)
{
    // At most half full, so probe runs stay short.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(2 * lines.count(), 16));
    m_slots.resize(capacity);
    m_mask = capacity - 1;

    for (std::size_t position = 1; position <= lines.count(); ++position) {
        const std::string_view line = lines.at(position);
        const std::uint64_t hash = hashOf(line);
        Slot &slot = m_slots[probe(line, hash)];
        // A repeated removal line finds its first copy and changes nothing.
        if (slot.position == 0)
            slot = {static_cast<std::uint32_t>(position), tagOf(hash)};
    }
}

bool LineSet::contains(std::string_view line) const
{
    return m_slots[probe(line, hashOf(line))].position != 0;
}

std::size_t LineSet::probe(std::string_view line, std::uint64_t hash) const
{
    const std::uint32_t tag = tagOf(hash);
    for (std::size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
        const Slot &slot = m_slots[i];
        if (slot.position == 0 || (slot.hashTag == tag && SameText(m_lines.at(slot.position), line)))
            return i;
    }
}

std::uint64_t LineSet::hashOf(std::string_view line)
{
    return std::hash<std::string_view>{}(line);
}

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
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t i = slotOf(hash);; i = (i + 1) & m_mask) {
            Slot &slot = m_slots[i];
            if (slot.position == 0) {
                slot = {static_cast<std::uint32_t>(position), tag};
                break;
            }
            if (slot.hashTag == tag && SameText(m_lines.at(slot.position), line))
                break; // a repeated removal line changes nothing
        }
    }
}

bool LineSet::contains(std::string_view line) const
{
    const std::uint64_t hash = hashOf(line);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t i = slotOf(hash);; i = (i + 1) & m_mask) {
        const Slot &slot = m_slots[i];
        if (slot.position == 0)
            return false;
        if (slot.hashTag == tag && SameText(m_lines.at(slot.position), line))
            return true;
    }
}

std::uint64_t LineSet::hashOf(std::string_view line)
{
    return std::hash<std::string_view>{}(line);
}

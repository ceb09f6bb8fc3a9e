#include "linefeeds.h"

#include <cstring>

std::uint64_t CountLineFeeds(std::string_view text)
{
    constexpr std::uint64_t Lows = 0x7F7F7F7F7F7F7F7F;
    constexpr std::uint64_t LineFeeds = 0x0A0A0A0A0A0A0A0A;
    std::uint64_t count = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        // A byte's high bit set where it is zero after the XOR, exactly (no borrow between bytes).
        const std::uint64_t x = word ^ LineFeeds;
        const std::uint64_t zeros = ~(((x & Lows) + Lows) | x | Lows);
        // One bit a byte; the multiplication adds the bytes up into the top one.
        count += ((zeros >> 7) * 0x0101010101010101) >> 56;
    }
    for (; at < text.size(); ++at)
        count += text[at] == '\n';
    return count;
}

#include "utf16offsets.h"

namespace {

// The bytes and the UTF-16 units of the character that starts with lead.
struct CharacterSize
{
    std::size_t bytes;
    std::size_t units;
};

CharacterSize SizeOf(unsigned char lead, std::size_t left)
{
    CharacterSize size{1, 1};
    if (lead >= 0xF8 || lead < 0xC0)
        size = {1, 1};
    else if (lead >= 0xF0)
        size = {4, 2};
    else if (lead >= 0xE0)
        size = {3, 1};
    else
        size = {2, 1};
    return size.bytes > left ? CharacterSize{1, 1} : size;
}

} // namespace

std::size_t Utf16Length(std::string_view utf8)
{
    // Byte by byte, so that a stretch may start or end inside a character: each byte that
    // starts a character is a unit, and one of four bytes a second.
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0) != 0x80 ? 1 : 0;
        units += byte >= 0xF0 && byte < 0xF8 ? 1 : 0;
    }
    return units;
}

std::size_t Utf8Length(std::string_view utf8, std::size_t units)
{
    std::size_t at = 0;
    while (at < utf8.size()) {
        const CharacterSize size = SizeOf(static_cast<unsigned char>(utf8[at]), utf8.size() - at);
        if (size.units > units)
            break;
        units -= size.units;
        at += size.bytes;
    }
    return at;
}

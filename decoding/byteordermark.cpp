/*
 * Finds a mark by trying MarkOf() for each candidate in a fixed order.
 */
#include "byteordermark.h"

#include <array>

namespace {

// UTF-32 LE before UTF-16 LE, whose mark begins it.
constexpr std::array Marks{Encoding::Utf8, Encoding::Utf32LE, Encoding::Utf32BE, Encoding::Utf16LE, Encoding::Utf16BE};

} // namespace

std::optional<ByteOrderMark> ByteOrderMarkOf(std::string_view head)
{
    // FF FE 00 00 gives Utf32LE with size 4; FF FE 41 00 falls through to Utf16LE with size 2.
    for (const Encoding encoding : Marks) {
        const std::string_view mark = MarkOf(encoding);
        if (head.starts_with(mark))
            return ByteOrderMark{encoding, mark.size()};
    }
    return std::nullopt;
}

std::string_view MarkOf(Encoding encoding)
{
    using namespace std::string_view_literals;
    switch (encoding) {
    case Encoding::Utf8:
        return "\xEF\xBB\xBF"sv;
    case Encoding::Utf16LE:
        return "\xFF\xFE"sv;
    case Encoding::Utf16BE:
        return "\xFE\xFF"sv;
    case Encoding::Utf32LE:
        // The sv suffix keeps the NUL bytes in the length, 4 here.
        return "\xFF\xFE\0\0"sv;
    case Encoding::Utf32BE:
        return "\0\0\xFE\xFF"sv;
    default:
        // Every text starts with an empty mark, so such an encoding must stay out of Marks.
        return {};
    }
}

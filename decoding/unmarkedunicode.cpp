#include "unmarkedunicode.h"

#include "binarycontrols.h"
#include "decoder.h"

namespace {

// At least one unit in this many is ASCII in a UTF-16 text.
constexpr std::size_t AsciiShare = 128;

bool DecodesAsText(Encoding form, std::string_view head, bool whole)
{
    Decoder decoder(form);
    std::string text;
    if (!decoder.decode(head, text) || (whole && !decoder.finish(text)))
        return false;
    return !HoldsBinaryControls(text);
}

// The UTF-16 units of one byte order that are ASCII characters, and those of them that are
// spaces and line breaks. Read in the other order, ASCII characters are units with a zero low
// byte, and so are CJK characters such as 一 (U+4E00) read in the right one: but those never
// turn into spaces or line breaks, since no CJK character's high byte is below 0x30.
struct AsciiUnits
{
    std::size_t spaces = 0;
    std::size_t all = 0;
    std::size_t printablePairs = 0; // units of two printable ASCII bytes, in either order

    AsciiUnits(std::string_view head, bool bigEndian)
    {
        for (std::size_t at = 0; at + 1 < head.size(); at += 2) {
            const auto high = static_cast<unsigned char>(head[bigEndian ? at : at + 1]);
            const auto low = static_cast<unsigned char>(head[bigEndian ? at + 1 : at]);
            if (high == 0 && low != 0 && low < 0x80) {
                ++all;
                spaces += low == ' ' || low == '\t' || low == '\n' || low == '\r';
            }
            printablePairs += high >= 0x20 && high < 0x7F && low >= 0x20 && low < 0x7F;
        }
    }

    bool operator<(const AsciiUnits &other) const
    {
        return spaces != other.spaces ? spaces < other.spaces : all < other.all;
    }
};

} // namespace

std::optional<Encoding> UnmarkedUnicodeForm(std::string_view head, bool whole)
{
    for (const Encoding form : {Encoding::Utf32LE, Encoding::Utf32BE}) {
        if (DecodesAsText(form, head, whole))
            return form;
    }
    const AsciiUnits littleEndian(head, false);
    const AsciiUnits bigEndian(head, true);
    const bool big = littleEndian < bigEndian;
    const Encoding form = big ? Encoding::Utf16BE : Encoding::Utf16LE;
    const AsciiUnits &units = big ? bigEndian : littleEndian;
    const std::size_t unitCount = head.size() / 2;
    if (units.spaces > 0 && units.all * AsciiShare >= unitCount && units.printablePairs * 8 <= unitCount * 7
        && DecodesAsText(form, head, whole))
        return form;
    return std::nullopt;
}

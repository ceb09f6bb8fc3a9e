#include "widedecoding.h"

#include "utf8.h"

namespace {

using Kind = TextProblem::Kind;

char32_t Unit16(const char *at, bool bigEndian)
{
    const auto first = static_cast<unsigned char>(at[0]);
    const auto second = static_cast<unsigned char>(at[1]);
    return bigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
}

char32_t Unit32(const char *at, bool bigEndian)
{
    char32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(at[bigEndian ? i : 3 - i]);
    return value;
}

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The step's end where the input ran out inside a character.
DecodeStep CutOff(std::size_t used, bool atEnd)
{
    return {used, atEnd ? std::optional(Kind::TruncatedCharacter) : std::nullopt};
}

} // namespace

DecodeStep DecodeUtf16(std::string_view bytes, bool bigEndian, bool atEnd, std::string &out)
{
    const std::size_t start = out.size();
    // A unit of two bytes gives at most three bytes of UTF-8, a pair of four bytes four.
    out.resize(start + bytes.size() / 2 * 3);
    char *to = out.data() + start;
    std::size_t at = 0;
    DecodeStep step;
    for (;;) {
        if (bytes.size() - at < 2) {
            if (at < bytes.size())
                step = CutOff(at, atEnd);
            else
                step.used = at;
            break;
        }
        const char32_t unit = Unit16(bytes.data() + at, bigEndian);
        char32_t c = unit;
        std::size_t length = 2;
        if (IsHighSurrogate(unit)) {
            if (bytes.size() - at < 4) {
                step = CutOff(at, atEnd);
                break;
            }
            const char32_t low = Unit16(bytes.data() + at + 2, bigEndian);
            if (!IsLowSurrogate(low)) {
                step = {at, Kind::InvalidSequence};
                break;
            }
            c = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            length = 4;
        } else if (IsLowSurrogate(unit)) {
            step = {at, Kind::InvalidSequence};
            break;
        } else if (unit == 0) {
            step = {at, Kind::NulCharacter};
            break;
        }
        to = PutUtf8(c, to);
        at += length;
    }
    out.resize(std::size_t(to - out.data()));
    return step;
}

DecodeStep DecodeUtf32(std::string_view bytes, bool bigEndian, bool atEnd, std::string &out)
{
    const std::size_t start = out.size();
    out.resize(start + bytes.size());
    char *to = out.data() + start;
    std::size_t at = 0;
    DecodeStep step;
    for (;; at += 4) {
        if (bytes.size() - at < 4) {
            if (at < bytes.size())
                step = CutOff(at, atEnd);
            else
                step.used = at;
            break;
        }
        const char32_t c = Unit32(bytes.data() + at, bigEndian);
        if (c == 0) {
            step = {at, Kind::NulCharacter};
            break;
        }
        if (c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) {
            step = {at, Kind::InvalidSequence};
            break;
        }
        to = PutUtf8(c, to);
    }
    out.resize(std::size_t(to - out.data()));
    return step;
}

#include "utf8.h"

namespace {

using Kind = TextProblem::Kind;

// The length of the sequence that `lead` begins, and the range of its second byte (Unicode's
// table of well-formed UTF-8, which leaves out overlong forms, surrogates and values beyond
// U+10FFFF); 0 for a byte that begins none.
struct Lead
{
    int length;
    unsigned char low;
    unsigned char high;
};

Lead LeadOf(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

DecodeStep ScanUtf8(std::string_view bytes, bool atEnd)
{
    const char *const begin = bytes.data();
    const char *const end = begin + bytes.size();
    const char *at = begin;
    while (at < end) {
        if (end - at >= 16 && IsTextAscii(LoadWord(at)) && IsTextAscii(LoadWord(at + 8))) {
            at += 16;
            continue;
        }
        const auto lead = static_cast<unsigned char>(*at);
        if (lead < 0x80) {
            if (lead == 0)
                return {std::size_t(at - begin), Kind::NulCharacter};
            ++at;
            continue;
        }
        const Lead form = LeadOf(lead);
        if (form.length == 0)
            return {std::size_t(at - begin), Kind::InvalidSequence};
        const std::ptrdiff_t available = std::min<std::ptrdiff_t>(form.length, end - at);
        for (std::ptrdiff_t i = 1; i < available; ++i) {
            const auto byte = static_cast<unsigned char>(at[i]);
            const bool fits = i == 1 ? byte >= form.low && byte <= form.high : IsContinuation(byte);
            if (!fits)
                return {std::size_t(at - begin), Kind::InvalidSequence};
        }
        if (available < form.length)
            return {std::size_t(at - begin), atEnd ? std::optional(Kind::TruncatedCharacter) : std::nullopt};
        at += form.length;
    }
    return {bytes.size(), std::nullopt};
}

char32_t NextUtf8(const char *&at)
{
    const auto lead = static_cast<unsigned char>(*at++);
    if (lead < 0x80)
        return lead;
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t c = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        c = (c << 6) | (static_cast<unsigned char>(*at++) & 0x3F);
    return c;
}

#include "utf8.h"

#include <array>

namespace {

using Kind = TextProblem::Kind;

// For each byte above ASCII as the lead of a sequence: its length (0 for a byte that begins
// none) and the range of the second byte (Unicode's table of well-formed UTF-8, which leaves out
// overlong forms, surrogates and values beyond U+10FFFF).
struct Lead
{
    unsigned char length;
    unsigned char low;
    unsigned char high;
};

constexpr std::array<Lead, 256> Leads = [] {
    std::array<Lead, 256> leads{};
    for (int byte = 0xC2; byte <= 0xDF; ++byte)
        leads[byte] = {2, 0x80, 0xBF};
    for (int byte = 0xE0; byte <= 0xEF; ++byte)
        leads[byte] = {3, 0x80, 0xBF};
    leads[0xE0].low = 0xA0;
    leads[0xED].high = 0x9F;
    for (int byte = 0xF0; byte <= 0xF4; ++byte)
        leads[byte] = {4, 0x80, 0xBF};
    leads[0xF0].low = 0x90;
    leads[0xF4].high = 0x8F;
    return leads;
}();

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

DecodeStep ScanUtf8(std::string_view bytes, bool atEnd)
{
    const auto *const begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *const end = begin + bytes.size();
    const unsigned char *at = begin;
    while (at < end) {
        // Chinese, a character at a time without the table: E1-EC and EE-EF take any two
        // continuation bytes. With the table, this takes text of Chinese names, places and
        // numbers at about 1 GB/s, a third faster than a branch for each kind of lead.
        while (end - at >= 3 && (at[0] & 0xF0) == 0xE0 && at[0] != 0xE0 && at[0] != 0xED && IsContinuation(at[1])
               && IsContinuation(at[2]))
            at += 3;
        // Runs of plain ASCII a word at a time, then a byte at a time to the next character
        // beyond it: in text that mixes Chinese with digits and short words, the runs are short.
        while (end - at >= 8 && IsTextAscii(LoadWord(reinterpret_cast<const char *>(at))))
            at += 8;
        while (at < end && *at < 0x80) {
            if (*at == 0)
                return {std::size_t(at - begin), Kind::NulCharacter};
            ++at;
        }
        if (at == end)
            break;
        const Lead form = Leads[*at];
        if (form.length == 0)
            return {std::size_t(at - begin), Kind::InvalidSequence};
        if (end - at >= form.length) {
            // Whole: the second byte in its range, the others continuations.
            bool fits = at[1] >= form.low && at[1] <= form.high;
            for (int i = 2; i < form.length; ++i)
                fits = fits && IsContinuation(at[i]);
            if (!fits)
                return {std::size_t(at - begin), Kind::InvalidSequence};
            at += form.length;
            continue;
        }
        // Cut off by the end of the bytes: invalid already, or to be completed by what follows.
        for (std::ptrdiff_t i = 1; i < end - at; ++i) {
            const bool fits = i == 1 ? at[1] >= form.low && at[1] <= form.high : IsContinuation(at[i]);
            if (!fits)
                return {std::size_t(at - begin), Kind::InvalidSequence};
        }
        return {std::size_t(at - begin), atEnd ? std::optional(Kind::TruncatedCharacter) : std::nullopt};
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

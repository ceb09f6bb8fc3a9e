#include "utf8.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The check a character at a time, from at, a character's start.
DecodeStep ScanFrom(const unsigned char *begin, const unsigned char *at, const unsigned char *end, bool atEnd)
{
    while (at < end) {
        // Chinese, a character at a time without the table: E1-EC and EE-EF take any two
        // continuation bytes. With the table, this takes text of Chinese names, places and
        // numbers at about 1 GB/s, a quarter faster than a branch for each kind of lead.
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
    return {std::size_t(end - begin), std::nullopt};
}

#if defined(__SSE2__)
__m128i AtLeast(__m128i bytes, unsigned char value)
{
    return _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(char(value))), bytes);
}

__m128i Equal(__m128i bytes, unsigned char value)
{
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(char(value)));
}

// How far from begin the bytes are valid UTF-8 without a NUL, checked 16 bytes at a time: a
// character's start, short of the first 16 that hold a problem or of the last few. Each byte is
// a continuation exactly where a lead up to three bytes before it asks for one, and no lead
// takes a second byte outside its range. About 3 GB/s, against 1 GB/s a character at a time
// for text that mixes Chinese with digits.
std::size_t CheckedStretch(const unsigned char *begin, std::size_t size)
{
    __m128i previous = _mm_setzero_si128();
    std::size_t at = 0;
    for (; at + 16 <= size; at += 16) {
        __m128i bytes;
        std::memcpy(&bytes, begin + at, sizeof bytes);
        const __m128i before1 = _mm_or_si128(_mm_slli_si128(bytes, 1), _mm_srli_si128(previous, 15));
        const __m128i before2 = _mm_or_si128(_mm_slli_si128(bytes, 2), _mm_srli_si128(previous, 14));
        const __m128i before3 = _mm_or_si128(_mm_slli_si128(bytes, 3), _mm_srli_si128(previous, 13));
        const __m128i continuation = Equal(_mm_and_si128(bytes, _mm_set1_epi8(char(0xC0))), 0x80);
        const __m128i asked
            = _mm_or_si128(AtLeast(before1, 0xC0), _mm_or_si128(AtLeast(before2, 0xE0), AtLeast(before3, 0xF0)));
        __m128i wrong = _mm_xor_si128(continuation, asked);
        wrong = _mm_or_si128(wrong, Equal(bytes, 0));
        wrong = _mm_or_si128(wrong, _mm_andnot_si128(AtLeast(bytes, 0xC2), AtLeast(bytes, 0xC0)));
        wrong = _mm_or_si128(wrong, AtLeast(bytes, 0xF5));
        wrong = _mm_or_si128(wrong, _mm_andnot_si128(AtLeast(bytes, 0xA0), Equal(before1, 0xE0)));
        wrong = _mm_or_si128(wrong, _mm_and_si128(AtLeast(bytes, 0xA0), Equal(before1, 0xED)));
        wrong = _mm_or_si128(wrong, _mm_andnot_si128(AtLeast(bytes, 0x90), Equal(before1, 0xF0)));
        wrong = _mm_or_si128(wrong, _mm_and_si128(AtLeast(bytes, 0x90), Equal(before1, 0xF4)));
        if (_mm_movemask_epi8(wrong) != 0)
            break;
        previous = bytes;
    }
    // A character begun in the last bytes checked may go on beyond them.
    for (std::size_t back = 1; back <= 3 && back <= at; ++back) {
        if (Leads[begin[at - back]].length > back)
            return at - back;
    }
    return at;
}
#else
std::size_t CheckedStretch(const unsigned char *, std::size_t)
{
    return 0;
}
#endif

} // namespace

DecodeStep ScanUtf8(std::string_view bytes, bool atEnd)
{
    const auto *const begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *const end = begin + bytes.size();
    // Where the stretch checked many bytes at a time stops, the check a character at a time
    // finds the problem, if any, and says what it is.
    return ScanFrom(begin, begin + CheckedStretch(begin, bytes.size()), end, atEnd);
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

#pragma once

#include "decodestep.h"

#include <cstdint>
#include <cstring>
#include <string_view>

// The UTF-8 form of a character, written at `to`; gives the end of what it wrote (1-4 bytes).
inline char *PutUtf8(char32_t c, char *to)
{
    if (c < 0x80) {
        *to++ = char(c);
    } else if (c < 0x800) {
        *to++ = char(0xC0 | (c >> 6));
        *to++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *to++ = char(0xE0 | (c >> 12));
        *to++ = char(0x80 | ((c >> 6) & 0x3F));
        *to++ = char(0x80 | (c & 0x3F));
    } else {
        *to++ = char(0xF0 | (c >> 18));
        *to++ = char(0x80 | ((c >> 12) & 0x3F));
        *to++ = char(0x80 | ((c >> 6) & 0x3F));
        *to++ = char(0x80 | (c & 0x3F));
    }
    return to;
}

// Whether none of the eight bytes is 0x80 or above and none is NUL: a word of plain ASCII text.
inline bool IsTextAscii(std::uint64_t word)
{
    constexpr std::uint64_t Ones = 0x0101010101010101;
    constexpr std::uint64_t Highs = 0x8080808080808080;
    return ((word | ((word - Ones) & ~word)) & Highs) == 0;
}

inline std::uint64_t LoadWord(const char *at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Checks that `bytes` are UTF-8 without a NUL character, as far as they go: stops at the first
// invalid sequence or NUL, or, short of the end of the input (`atEnd` false), before a
// character that the bytes end inside. Plain ASCII passes eight bytes at a time.
DecodeStep ScanUtf8(std::string_view bytes, bool atEnd);

// The next character of valid UTF-8 at `at`, and `at` moved past it.
char32_t NextUtf8(const char *&at);

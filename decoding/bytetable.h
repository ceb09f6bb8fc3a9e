#pragma once

#include "encoding.h"

#include <array>
#include <cstdint>
#include <vector>

// The characters of one of the legacy encodings (every encoding but the Unicode forms) by their
// bytes, read out of ICU's converter once and kept for the life of the program: what each
// single byte stands for, and each pair of a lead byte and a trail byte. Decoding through the
// table is a lookup a character, two to four times the speed of ICU's converter here; what it
// does not hold (GB18030's four-byte sequences, EUC-JP's three-byte ones, invalid bytes) goes
// to the converter itself.
//
// An entry is the character's UTF-8 form in its low three bytes and their number in the top
// byte; 0 where the table has no character.
class ByteTable
{
public:
    // Built on first use, by whichever thread asks first.
    static const ByteTable &Of(Encoding encoding);

    std::uint32_t single(unsigned char byte) const { return m_single[byte]; }
    std::uint32_t pair(unsigned char lead, unsigned char trail) const
    {
        return m_pairs.empty() ? 0 : m_pairs[std::size_t(lead) << 8 | trail];
    }
    // Whether every byte below 0x80 is the ASCII character, so that runs of them can be copied.
    bool asciiIsAscii() const { return m_asciiIsAscii; }

private:
    explicit ByteTable(const char *converter);

    std::array<std::uint32_t, 256> m_single{};
    std::vector<std::uint32_t> m_pairs; // empty for the single-byte code pages
    bool m_asciiIsAscii = true;
};

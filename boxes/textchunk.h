#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// One of a text buffer's stores: a block of bytes of fixed capacity that is only ever appended
// to, so that a byte once written keeps its address and value for the chunk's whole life and
// pieces of text can refer to it instead of holding a copy.
//
// Beside the bytes the chunk keeps, for every block of BlockSize bytes, how many CR LF pairs
// lie before it. A pair here is two adjacent bytes of the chunk; the pieces that refer to the
// chunk count only the pairs that lie wholly inside them. With the index, counting the pairs
// of any stretch or finding the n-th one reads at most a block's bytes: 1.6 % of the text in
// memory, where a table of line starts would cost 16 % at the 25 bytes of an average line of
// the pasted lists that the benchmarks use.
//
// It keeps the same for units, the places that Qt and screen readers count (UnitsOf), so that
// turning a byte offset into such a place and back reads at most a block's bytes too.
class TextChunk
{
public:
    static constexpr std::size_t BlockSize = 256;
    // The index counts in 32 bits.
    static constexpr std::size_t LargestCapacity = std::size_t{1} << 30;

    explicit TextChunk(std::size_t capacity);

    std::size_t capacity() const { return m_capacity; }
    std::size_t size() const { return m_size; }
    std::size_t room() const { return m_capacity - m_size; }
    const char *data() const { return m_storage.get() + 1; }

    // Appends as much of bytes as there is room for; returns how many went in.
    std::size_t append(std::string_view bytes);

    // The number of CR LF pairs whose LF is at a position in [from, to), to <= size().
    std::size_t pairsBetween(std::size_t from, std::size_t to) const;
    // The position just after the LF of the n-th pair (from 1) whose LF is at or after from.
    // There must be that many pairs before size().
    std::size_t pairEnd(std::size_t from, std::size_t n) const;

    // The units of the bytes in [from, to), to <= size().
    std::size_t unitsBetween(std::size_t from, std::size_t to) const;
    // The position just after the byte at which the units from from on reach n, n >= 1. There
    // must be that many before size().
    std::size_t unitEnd(std::size_t from, std::size_t n) const;

private:
    // Pairs whose LF is before position.
    std::size_t pairsBefore(std::size_t position) const;
    std::size_t unitsBefore(std::size_t position) const;

    std::size_t m_capacity;
    std::size_t m_size = 0;
    // One byte that is never CR before the data, so that every position has a byte before it.
    std::unique_ptr<char[]> m_storage;
    // m_blockPairs[j]: the pairs whose LF is before block j, for every block that has begun;
    // m_blockUnits[j] the units before it.
    std::unique_ptr<std::uint32_t[]> m_blockPairs;
    std::unique_ptr<std::uint32_t[]> m_blockUnits;
};

// The places that one byte of UTF-8 adds where Qt counts places in UTF-16 units with a line
// break as one: a character outside the BMP two, its lead byte carrying both; any other
// character one, at its first byte; a line break's LF none, its CR the one. Counted byte by
// byte, a stretch's units are the sum of its bytes' wherever it is cut. (A lone LF, which a
// box never holds, would count none too.)
inline std::uint32_t UnitsOf(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return static_cast<std::uint32_t>((value & 0xC0) != 0x80) + static_cast<std::uint32_t>((value & 0xF8) == 0xF0)
           - static_cast<std::uint32_t>(value == '\n');
}

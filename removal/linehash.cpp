#include "linehash.h"

#include <bit>
#include <chrono>
#include <cstring>
#include <random>

namespace {

LineHash::Key DrawKey()
{
    try {
        std::random_device source;
        const auto word = [&] { return (std::uint64_t(source()) << 32) | source(); };
        return {word(), word()};
    } catch (const std::exception &) {
        // No random source: a key from the clock and where the program was loaded still
        // differs from run to run, which is what keeps a list from being made for it.
        const auto now = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
        return {now, std::uint64_t(reinterpret_cast<std::uintptr_t>(&DrawKey))};
    }
}

// Drawn when the program starts and the same for its whole life.
const LineHash::Key ProgramKey = DrawKey();

struct SipState
{
    std::uint64_t v0, v1, v2, v3;

    void round()
    {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }

    // One compression round a word, three to finish: SipHash-1-3, as hash tables use it.
    void absorb(std::uint64_t word)
    {
        v3 ^= word;
        round();
        v0 ^= word;
    }
};

std::uint64_t LittleEndianWord(const char *bytes)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

} // namespace

LineHash::LineHash()
    : m_key(ProgramKey)
{
}

LineHash::LineHash(Key key)
    : m_key(key)
{
}

std::uint64_t LineHash::operator()(std::string_view line) const
{
    SipState state{m_key.k0 ^ 0x736f6d6570736575ULL, m_key.k1 ^ 0x646f72616e646f6dULL, m_key.k0 ^ 0x6c7967656e657261ULL,
                   m_key.k1 ^ 0x7465646279746573ULL};
    const char *bytes = line.data();
    std::size_t left = line.size();
    for (; left >= 8; left -= 8, bytes += 8)
        state.absorb(LittleEndianWord(bytes));
    std::uint64_t last = std::uint64_t(line.size()) << 56;
    for (std::size_t i = 0; i < left; ++i)
        last |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    state.absorb(last);
    state.v2 ^= 0xff;
    state.round();
    state.round();
    state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

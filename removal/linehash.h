#pragma once

#include <cstdint>
#include <string_view>

// The hash of a line set: SipHash-1-3 under a 128-bit key. Without the key no one can tell
// which lines share a slot, so no list of lines can be made in advance whose lines all fall
// into one run of slots (with the unkeyed std::hash, 300k such lines made a run 850 times
// slower). Every set of the program uses the key drawn when it starts, unless a test gives
// one of its own.
class LineHash
{
public:
    struct Key
    {
        std::uint64_t k0 = 0;
        std::uint64_t k1 = 0;
    };

    LineHash(); // the program's key
    explicit LineHash(Key key);

    std::uint64_t operator()(std::string_view line) const;

private:
    Key m_key;
};

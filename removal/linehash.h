#pragma once

#include <cstdint>
#include <string_view>

// The hash of a line set: SipHash-1-3 under a 128-bit key. Without the key no one can tell
// which lines share a slot, so no list of lines can be made in advance whose lines all fall
// into one run of slots (with the unkeyed std::hash, 300k such lines made a run 90 to 850
// times slower). Every set of the program uses the key drawn when it starts, unless a test
// gives one of its own.
//
// The candidates, in instructions for the core's run of 1M x 300k lines: std::hash 671M,
// SipHash-1-3 757M, SipHash-2-4 840M, a multiply-mix under a random key in the style of
// wyhash 619M. The multiply-mix would be the fastest, but that no list can be made for it
// rests on no analysis; SipHash is a pseudorandom function of its key, and 1-3 is the form
// that hash tables use against such lists. Its cost is paid back by looking lines up ahead
// (LinesAhead).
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

/*
 * Collects the distinct control values in a bit set, so repeats add nothing, and stops at the
 * sixth.
 */
#include "binarycontrols.h"

#include <bitset>

namespace {

constexpr int BinaryKinds = 6;

bool IsTextControl(unsigned char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x1B;
}

} // namespace

bool HoldsBinaryControls(std::string_view text)
{
    std::bitset<32> seen;
    for (const char byte : text) {
        // Where char is signed, 0xE9 would be negative and pass as below 0x20.
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 && !IsTextControl(c)) {
            seen.set(c);
            if (int(seen.count()) >= BinaryKinds)
                return true;
        }
    }
    return false;
}

#pragma once

#include <algorithm>
#include <string_view>

// Whether the bytes are ASCII text: none is 0x80 or more, and none is NUL, which begins the
// ASCII characters of UTF-16 and UTF-32. Such bytes read the same in every ASCII-compatible
// encoding.
inline bool IsAsciiText(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte != 0 && byte < 0x80;
    });
}

#pragma once

#include <cstdint>
#include <string_view>

// How many LF bytes the text holds, eight bytes at a time: the line count of a problem's place
// is kept up to date over every block that is decoded or encoded.
std::uint64_t CountLineFeeds(std::string_view text);

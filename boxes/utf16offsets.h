#pragma once

#include <cstddef>
#include <string_view>

// The places in a stretch of UTF-8 that Qt counts in UTF-16 units, as input methods, text
// layouts and screen readers do: a character outside the BMP is two units, any other one. A
// byte that starts no valid character counts as one unit, as Qt's U+FFFD for it does.

// The units of the whole stretch, which may begin or end inside a character.
std::size_t Utf16Length(std::string_view utf8);
// The bytes of its first units; a place inside a character outside the BMP is its start.
std::size_t Utf8Length(std::string_view utf8, std::size_t units);

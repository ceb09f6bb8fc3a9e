#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// A text is a run of UTF-8 bytes. An absent text and the empty text are one value here: the
// empty string. Lines are separated by CR LF; a lone CR or LF is an ordinary byte.
using Text = std::string;

inline constexpr std::string_view LineBreak = "\r\n";

// Exact byte equality: no case folding, no trimming, no knowledge of the encoding.
bool SameText(std::string_view a, std::string_view b);

// The texts one after another, as a new text.
Text ConcatText(std::initializer_list<std::string_view> parts);

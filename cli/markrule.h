#pragma once

#include "linerule.h"

#include <string_view>

// The UTF-8 byte-order mark. Under the LF rule it is no part of a file's first line; the
// windows' rule takes a text's bytes as they are, as a box's text holds them.
inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

inline bool DropsMark(LineRule rule)
{
    return rule == LineRule::Lf;
}

// The text without the mark at its start, where the rule drops it.
inline std::string_view WithoutMark(std::string_view text, LineRule rule)
{
    return DropsMark(rule) && text.starts_with(ByteOrderMark) ? text.substr(ByteOrderMark.size()) : text;
}

#pragma once

#include "byteordermark.h"
#include "linerule.h"

#include <string_view>

// Whether a UTF-8 byte-order mark at a file's start is no part of its first line: under the LF
// rule on bytes. The windows' rule takes a text's bytes as they are, as a box's text holds them;
// decoded text comes without its mark, which the decoder has taken off (a second one is a
// character of the text, as it is in a box).
inline bool DropsMark(LineRule rule, bool decoded)
{
    return rule == LineRule::Lf && !decoded;
}

// The bytes without the mark at their start, where the rule drops it.
inline std::string_view WithoutMark(std::string_view bytes, LineRule rule)
{
    const std::string_view mark = MarkOf(Encoding::Utf8);
    return DropsMark(rule, false) && bytes.starts_with(mark) ? bytes.substr(mark.size()) : bytes;
}

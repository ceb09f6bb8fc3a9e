#pragma once

#include "encoding.h"

#include <optional>
#include <string_view>

// The Unicode form (UTF-16 or UTF-32, either byte order) that a file without a byte-order mark
// is in, judged from its head (its first bytes, or the whole file: `whole`), which holds NUL
// bytes: nullopt when it is none of them, and so binary.
//
// A form must decode the head without a problem (no NUL character, no lone surrogate) and
// without the control characters of binary data (HoldsBinaryControls). UTF-32's layout alone
// rules out nearly every other file. UTF-16's byte order is the one in which more units are
// spaces and line breaks, else more are ASCII characters (a zero high byte), and one unit in
// 128 at least must be ASCII. A text in another encoding with a stray NUL also decodes as
// UTF-16 (pairs of ASCII letters are CJK characters there) and is binary, not Chinese: it has
// too few ASCII units, or more than half its units are two printable ASCII bytes, which only
// one CJK character in five or so is.
// A UTF-16 text without any ASCII character, not even a line break, is not recognised.
std::optional<Encoding> UnmarkedUnicodeForm(std::string_view head, bool whole);

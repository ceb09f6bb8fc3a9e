#pragma once

#include "encoding.h"

#include <cstddef>
#include <optional>
#include <string_view>

struct ByteOrderMark
{
    Encoding encoding;
    std::size_t length;
};

// The mark that a file's first bytes begin with, if any. `head` must hold the file's first four
// bytes, or the whole file when it is shorter: FF FE begins the marks of UTF-16 LE and of
// UTF-32 LE alike.
std::optional<ByteOrderMark> ByteOrderMarkOf(std::string_view head);

// The bytes of the mark of a Unicode form; empty for the other encodings, which have none.
std::string_view MarkOf(Encoding encoding);

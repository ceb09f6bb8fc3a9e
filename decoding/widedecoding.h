#pragma once

#include "decodestep.h"

#include <string>
#include <string_view>

// UTF-16 and UTF-32 to UTF-8, in either byte order. A surrogate that is not one of a pair is an
// invalid sequence, as is a UTF-32 value that is no character; NUL is refused as everywhere.
// Like LegacyDecoder::decode, each stops at a problem or, short of the end of the input, before
// a character that the bytes end inside.
DecodeStep DecodeUtf16(std::string_view bytes, bool bigEndian, bool atEnd, std::string &out);
DecodeStep DecodeUtf32(std::string_view bytes, bool bigEndian, bool atEnd, std::string &out);

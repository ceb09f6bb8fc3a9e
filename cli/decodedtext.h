#pragma once

#include "bytebuffer.h"
#include "encoding.h"

#include <cstddef>
#include <string>
#include <string_view>

// A whole file's text, decoded from its bytes in memory as DecodedSource decodes a source: the
// removal file, which is held whole anyway.
struct DecodedText
{
    ByteBuffer bytes;
    std::size_t start = 0; // where the text begins in `bytes`

    std::string_view view() const { return bytes.view().substr(start); }
};

// The text of the file NAME, whose bytes are `bytes`, in `encoding`, with CR LF breaks where
// `crLfBreaks`. Where the text is the bytes themselves (UTF-8 with its breaks as they are) they
// are checked and kept, not copied, so that the removal set costs the file's bytes once, as
// without decoding. Throws the Failure of a problem in the bytes.
DecodedText DecodeWhole(ByteBuffer bytes, Encoding encoding, bool crLfBreaks, const std::string &name);

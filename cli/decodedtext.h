#pragma once

#include "bytebuffer.h"
#include "encoding.h"

#include <cstddef>
#include <optional>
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

// The text of the file NAME, whose bytes are `bytes`, in `encoding`, or where none is given in
// the one that the decoding rule decides on the whole, as the window decides it; with CR LF
// breaks where `crLfBreaks`. Where the text is the bytes themselves (UTF-8 with its breaks as
// they are) they are checked, once, and kept, not copied, so that the removal set costs the
// file's bytes once, as without decoding. Throws the Failure of a file that the rule refuses
// or would ask about, or of a problem in the bytes.
DecodedText DecodeWhole(ByteBuffer bytes, std::optional<Encoding> encoding, bool crLfBreaks, const std::string &name);

#pragma once

#include "bytetable.h"
#include "decodestep.h"

#include <memory>
#include <string>
#include <string_view>

struct UConverter;

// Decodes one of the legacy encodings to UTF-8: runs of ASCII eight bytes at a time, the
// other characters through the encoding's ByteTable, and what the table does not hold through
// ICU's converter, which also tells an invalid sequence from a character cut off at the end.
class LegacyDecoder
{
public:
    explicit LegacyDecoder(Encoding encoding);

    // Decodes `bytes`, appending the UTF-8 to `out`, up to a problem or, short of the end of
    // the input (`atEnd` false), up to a character that the bytes end inside.
    DecodeStep decode(std::string_view bytes, bool atEnd, std::string &out);

private:
    const ByteTable &m_table;
    std::unique_ptr<UConverter, void (*)(UConverter *)> m_converter;
};

#include "legacydecoder.h"

#include "utf8.h"

#include <unicode/ucnv.h>

#include <cstring>
#include <stdexcept>

namespace {

using Kind = TextProblem::Kind;

UConverter *OpenConverter(Encoding encoding)
{
    UErrorCode error = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(InfoOf(encoding).converter, &error);
    if (U_FAILURE(error))
        throw std::runtime_error(std::string("ICU has no converter ") + InfoOf(encoding).converter);
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    return converter;
}

// Writes a table entry's UTF-8 bytes: always three, of which those past its length are spare
// room that the next character overwrites.
char *PutEntry(std::uint32_t entry, char *to)
{
    to[0] = char(entry);
    to[1] = char(entry >> 8);
    to[2] = char(entry >> 16);
    return to + (entry >> 24);
}

} // namespace

LegacyDecoder::LegacyDecoder(Encoding encoding)
    : m_table(ByteTable::Of(encoding))
    , m_converter(OpenConverter(encoding), ucnv_close)
{
}

DecodeStep LegacyDecoder::decode(std::string_view bytes, bool atEnd, std::string &out)
{
    // No character is shorter than a third of its UTF-8 form, and none from the converter's
    // path is longer than four bytes.
    const std::size_t start = out.size();
    out.resize(start + 3 * bytes.size() + 4);
    char *to = out.data() + start;
    const char *const end = bytes.data() + bytes.size();
    const char *at = bytes.data();
    DecodeStep step;
    const bool copyAscii = m_table.asciiIsAscii();
    while (at < end) {
        if (copyAscii && end - at >= 8) {
            const std::uint64_t word = LoadWord(at);
            if (IsTextAscii(word)) {
                std::memcpy(to, &word, sizeof word);
                to += 8;
                at += 8;
                continue;
            }
        }
        const auto lead = static_cast<unsigned char>(*at);
        if (const std::uint32_t entry = m_table.single(lead)) {
            to = PutEntry(entry, to);
            ++at;
            continue;
        }
        if (end - at >= 2) {
            if (const std::uint32_t entry = m_table.pair(lead, static_cast<unsigned char>(at[1]))) {
                to = PutEntry(entry, to);
                at += 2;
                continue;
            }
        }
        // The converter's path: a longer sequence, a character cut off, or an invalid one.
        ucnv_reset(m_converter.get());
        UErrorCode error = U_ZERO_ERROR;
        const char *next = at;
        const UChar32 c = ucnv_getNextUChar(m_converter.get(), &next, end, &error);
        if (error == U_TRUNCATED_CHAR_FOUND) {
            if (atEnd)
                step.problem = Kind::TruncatedCharacter;
            break;
        }
        if (U_FAILURE(error)) {
            step.problem = Kind::InvalidSequence;
            break;
        }
        if (c == 0) {
            step.problem = Kind::NulCharacter;
            break;
        }
        to = PutUtf8(char32_t(c), to);
        at = next;
    }
    out.resize(std::size_t(to - out.data()));
    step.used = std::size_t(at - bytes.data());
    return step;
}

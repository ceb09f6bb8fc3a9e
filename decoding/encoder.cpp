/*
 * Checks UTF-8 text piece by piece and writes it out in the target encoding: UTF-8 is copied,
 * UTF-16 and UTF-32 are built from code points, and the legacy encodings copy ASCII and send the
 * rest through ICU. encode() carries a cut-off character over to the next block and finish()
 * settles what is left, so finish() must come last. The first problem is kept, and every later
 * call then returns false.
 */
#include "encoder.h"

#include "byteordermark.h"
#include "linefeeds.h"
#include "utf8.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Kind = TextProblem::Kind;

// This many bytes of the next block are enough to complete a carried character.
constexpr std::size_t LongestCharacter = 4;

// Null for the Unicode forms, which encodeValid() writes itself, returning before the converter is
// needed.
UConverter *OpenConverter(Encoding encoding)
{
    const char *name = InfoOf(encoding).converter;
    if (name == nullptr)
        return nullptr;
    UErrorCode error = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(name, &error);
    if (U_FAILURE(error))
        throw std::runtime_error(std::string("ICU has no converter ") + name);
    // Stop at a character without a mapping of its own: no substitute, and no fallback to a
    // look-alike (fallbacks are off by default).
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    return converter;
}

// Writes the low `bytes` bytes of the unit: 0xD83D in two bytes is D8 3D in big-endian order and
// 3D D8 in little-endian.
void PutUnit(std::string &out, std::uint32_t unit, int bytes, bool bigEndian)
{
    for (int i = 0; i < bytes; ++i)
        out += char(unit >> (8 * (bigEndian ? bytes - 1 - i : i)));
}

// The end of the ASCII that starts at `at`, or `at` itself if there is none. Eight bytes are
// tested at once by their top bits; the second loop finds the exact end within the last word. It
// looks at the whole text given, so a caller with a shorter limit must clip the result.
std::size_t AsciiRun(std::string_view text, std::size_t at)
{
    while (at + 8 <= text.size() && (LoadWord(text.data() + at) & 0x8080808080808080) == 0)
        at += 8;
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
        ++at;
    return at;
}

} // namespace

Encoder::Encoder(Encoding encoding, Mark mark)
    : m_encoding(encoding)
    , m_converter(OpenConverter(encoding), ucnv_close)
    , m_markOwed(mark == Mark::With)
{
}

bool Encoder::encode(std::string_view text, std::string &out)
{
    if (m_problem)
        return false;
    // Paid on the first call, whichever it is: finish() does the same, so that an empty text still
    // gets its mark.
    if (std::exchange(m_markOwed, false))
        out += MarkOf(m_encoding);
    if (!m_carry.empty()) {
        // The carried start of a character and the first bytes of this block, on their own.
        std::string joined = m_carry + std::string(text.substr(0, LongestCharacter));
        std::size_t used = 0;
        if (!encodePiece(joined, false, out, used))
            return false;
        if (used < m_carry.size()) {
            m_carry = std::move(joined); // still cut off: the block was shorter than a character
            return true;
        }
        // What was used beyond the carry came from this block and must not be encoded twice. With
        // two bytes carried and six used, four are removed.
        text.remove_prefix(used - m_carry.size());
        m_carry.clear();
    }
    std::size_t used = 0;
    if (!encodePiece(text, false, out, used))
        return false;
    m_carry.assign(text.substr(used));
    return true;
}

bool Encoder::finish(std::string &out)
{
    if (m_problem)
        return false;
    if (std::exchange(m_markOwed, false))
        out += MarkOf(m_encoding);
    std::size_t used = 0;
    return m_carry.empty() || encodePiece(m_carry, true, out, used);
}

// Finds how far the piece is valid, encodes that much and only then moves the counts on. `used` is
// set on success alone, and whatever follows it is a character cut off at the piece's end.
bool Encoder::encodePiece(std::string_view piece, bool atEnd, std::string &out, std::size_t &used)
{
    // Valid UTF-8 as far as it goes; a NUL is a character like any other here.
    std::size_t valid = 0;
    for (;;) {
        const DecodeStep scanned = ScanUtf8(piece.substr(valid), atEnd);
        valid += scanned.used;
        // The scan stops at a NUL without using it, so it is stepped over by hand and the scan
        // goes on behind it.
        if (scanned.problem == Kind::NulCharacter) {
            ++valid;
            continue;
        }
        if (scanned.problem) {
            refuse(*scanned.problem, piece, valid);
            return false;
        }
        break;
    }
    // Must run before the counts below move: refuse() adds a position within the piece to m_offset
    // and m_lineFeeds, which have to stand at the piece's start.
    if (!encodeValid(piece, valid, out))
        return false;
    m_lineFeeds += CountLineFeeds(piece.substr(0, valid));
    m_offset += valid;
    used = valid;
    return true;
}

bool Encoder::encodeValid(std::string_view piece, std::size_t length, std::string &out)
{
    const bool bigEndian = m_encoding == Encoding::Utf16BE || m_encoding == Encoding::Utf32BE;
    switch (m_encoding) {
    case Encoding::Utf8:
        out.append(piece.substr(0, length));
        return true;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        for (const char *at = piece.data(); at < piece.data() + length;) {
            const char32_t c = NextUtf8(at);
            // A surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits give D83D and
            // lower ten bits DE00.
            if (c >= 0x10000) {
                PutUnit(out, 0xD800 + ((c - 0x10000) >> 10), 2, bigEndian);
                PutUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), 2, bigEndian);
            } else {
                PutUnit(out, c, 2, bigEndian);
            }
        }
        return true;
    case Encoding::Utf32LE:
    case Encoding::Utf32BE:
        for (const char *at = piece.data(); at < piece.data() + length;)
            PutUnit(out, NextUtf8(at), 4, bigEndian);
        return true;
    default:
        break;
    }
    // ASCII is itself in every legacy encoding; the runs between go through ICU's converter.
    for (std::size_t at = 0; at < length;) {
        // AsciiRun() may read on past `length`, hence the min.
        const std::size_t asciiEnd = std::min(AsciiRun(piece, at), length);
        out.append(piece.substr(at, asciiEnd - at));
        std::size_t runEnd = asciiEnd;
        // In valid UTF-8 every byte of a character beyond ASCII is 0x80 or more, so the run ends
        // between characters.
        while (runEnd < length && static_cast<unsigned char>(piece[runEnd]) >= 0x80)
            ++runEnd;
        if (runEnd > asciiEnd && !encodeLegacy(piece, asciiEnd, runEnd, out))
            return false;
        at = runEnd;
    }
    return true;
}

// Converts one run by way of UTF-16, which ICU's converter takes. If a character is refused, those
// before it stay in `out`, and its place is worked out backwards from the UTF-16 units to the
// UTF-8 bytes.
bool Encoder::encodeLegacy(std::string_view piece, std::size_t from, std::size_t to, std::string &out)
{
    std::vector<UChar> units;
    units.reserve(to - from);
    for (const char *at = piece.data() + from; at < piece.data() + to;) {
        const char32_t c = NextUtf8(at);
        if (c >= 0x10000) {
            units.push_back(UChar(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(UChar(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(UChar(c));
        }
    }
    // No character takes more than four bytes in any of the encodings.
    const std::size_t start = out.size();
    out.resize(start + 4 * units.size() + 4);
    char *target = out.data() + start;
    const UChar *source = units.data();
    UErrorCode error = U_ZERO_ERROR;
    // Flushing makes each run complete in itself, with nothing left in the converter for the next.
    ucnv_fromUnicode(m_converter.get(), &target, out.data() + out.size(), &source, units.data() + units.size(), nullptr,
                     true, &error);
    // Cuts the generous space down to the bytes written, on failure too.
    out.resize(std::size_t(target - out.data()));
    if (U_SUCCESS(error))
        return true;
    // The converter stopped just after the character it could not take.
    UChar invalid[2];
    std::int8_t invalidLength = 2;
    UErrorCode ignored = U_ZERO_ERROR;
    ucnv_getInvalidUChars(m_converter.get(), invalid, &invalidLength, &ignored);
    ucnv_resetFromUnicode(m_converter.get());
    // The units ahead of the refused character: if the converter has read five and the last two
    // are a surrogate pair it refused, three remain.
    const std::size_t before
        = std::size_t(source - units.data()) - std::size_t(std::max<std::int8_t>(invalidLength, 1));
    const char *at = piece.data() + from;
    // Walks the UTF-8 again until as many units have passed, two for a character from U+10000 up.
    for (std::size_t unit = 0; unit < before;)
        unit += NextUtf8(at) >= 0x10000 ? 2 : 1;
    // Kept apart because NextUtf8() moves `at` on while the arguments below are evaluated, in no
    // fixed order.
    const char *character = at;
    refuse(Kind::Unencodable, piece, std::size_t(character - piece.data()), NextUtf8(at));
    return false;
}

// `at` counts from the start of the piece, where m_offset stands as well, even when the piece
// begins with the carry. Lines count from 1.
void Encoder::refuse(Kind kind, std::string_view piece, std::size_t at, char32_t character)
{
    m_problem = TextProblem{kind, m_offset + at, 1 + m_lineFeeds + CountLineFeeds(piece.substr(0, at)), character};
}

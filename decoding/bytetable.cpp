/*
 * Asks ICU's converter what each byte from 1 to 255 stands for, then each pair begun by a high
 * byte that was no character alone, and stores the answers as ready-made UTF-8. Of() does this
 * once for an encoding, under a once flag; after that its callers share the finished table, which
 * no longer changes.
 */
#include "bytetable.h"

#include "utf8.h"

#include <unicode/ucnv.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace {

// U+00E9, in UTF-8 C3 A9, becomes 0x0200A9C3. A fourth byte would land on the length, so the
// character must be below 0x10000.
std::uint32_t Packed(char32_t c)
{
    char bytes[4];
    const auto length = std::uint32_t(PutUtf8(c, bytes) - bytes);
    std::uint32_t entry = length << 24;
    for (std::uint32_t i = 0; i < length; ++i)
        entry |= std::uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return entry;
}

// The one character that exactly these bytes are, or 0.
char32_t CharacterOf(UConverter *converter, const char *bytes, std::size_t length)
{
    ucnv_reset(converter);
    UErrorCode error = U_ZERO_ERROR;
    const char *at = bytes;
    const UChar32 c = ucnv_getNextUChar(converter, &at, bytes + length, &error);
    // A pair whose first byte is a character by itself leaves the second unread, and so is
    // refused.
    if (U_FAILURE(error) || at != bytes + length || c <= 0 || c >= 0x10000)
        return 0;
    return char32_t(c);
}

} // namespace

const ByteTable &ByteTable::Of(Encoding encoding)
{
    static std::array<std::once_flag, EncodingCount> built;
    static std::array<std::unique_ptr<ByteTable>, EncodingCount> tables;
    const auto index = std::size_t(encoding);
    // If the constructor throws, the flag stays unset and the next caller tries again.
    std::call_once(built.at(index), [&] { tables.at(index).reset(new ByteTable(InfoOf(encoding).converter)); });
    return *tables.at(index);
}

ByteTable::ByteTable(const char *converterName)
{
    UErrorCode error = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(converterName, &error), ucnv_close);
    if (U_FAILURE(error))
        throw std::runtime_error(std::string("ICU has no converter ") + converterName);
    // ICU's default would give U+FFFD for invalid bytes, and that would be stored as a character.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);

    std::vector<unsigned char> leads;
    // NUL is left out, so that it always reaches the converter's path and is refused there.
    for (unsigned byte = 1; byte < 256; ++byte) {
        const char bytes[1] = {char(byte)};
        if (const char32_t c = CharacterOf(converter.get(), bytes, 1)) {
            m_single[byte] = Packed(c);
            if (byte < 0x80 && c != byte)
                m_asciiIsAscii = false;
        } else if (byte >= 0x80) {
            leads.push_back(static_cast<unsigned char>(byte));
        } else {
            m_asciiIsAscii = false;
        }
    }
    for (const unsigned char lead : leads) {
        for (unsigned trail = 1; trail < 256; ++trail) {
            const char bytes[2] = {char(lead), char(trail)};
            if (const char32_t c = CharacterOf(converter.get(), bytes, 2)) {
                // Allocated at the first pair found, since pair() takes an empty table to mean a
                // single-byte code page. The pair 81 40 lands at 0x8140.
                if (m_pairs.empty())
                    m_pairs.resize(std::size_t(1) << 16);
                m_pairs[std::size_t(lead) << 8 | trail] = Packed(c);
            }
        }
    }
}

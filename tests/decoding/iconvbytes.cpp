/*
 * Converts UTF-8 text with iconv in a single call, into a buffer large enough for the worst case
 * that is then cut to the bytes written. IconvName supplies the target name that iconv_open is
 * given.
 */
#include "iconvbytes.h"

#include <iconv.h>

#include <stdexcept>
#include <string>

namespace {

// The C library's names; its code pages 950, 932 and 949 are the ones that Windows writes.
std::string IconvName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16LE:
        return "UTF-16LE";
    case Encoding::Utf16BE:
        return "UTF-16BE";
    case Encoding::Utf32LE:
        return "UTF-32LE";
    case Encoding::Utf32BE:
        return "UTF-32BE";
    case Encoding::Big5:
        return "CP950";
    case Encoding::ShiftJis:
        return "CP932";
    case Encoding::EucKr:
        return "CP949";
    default:
        break;
    }
    const std::string name(EncodingName(encoding));
    // "Windows-" has 8 characters, so Windows-1252 becomes CP1252. Other names pass unchanged.
    return name.starts_with("Windows-") ? "CP" + name.substr(8) : name;
}

} // namespace

std::string IconvBytes(std::string_view utf8, Encoding encoding)
{
    const iconv_t converter = iconv_open(IconvName(encoding).c_str(), "UTF-8");
    if (converter == iconv_t(-1))
        throw std::runtime_error("iconv has no " + IconvName(encoding));
    // One ASCII byte becomes four in UTF-32, the largest growth here, so four times the input is
    // enough.
    std::string bytes(utf8.size() * 4 + 8, '\0');
    // iconv takes a pointer to non-const input but does not write through it.
    char *in = const_cast<char *>(utf8.data());
    std::size_t inLeft = utf8.size();
    char *out = bytes.data();
    std::size_t outLeft = bytes.size();
    const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    // Closed before the result is checked, so that the throw below does not leak the converter.
    iconv_close(converter);
    if (converted == std::size_t(-1))
        throw std::runtime_error("iconv cannot write this text in " + IconvName(encoding));
    // iconv lowers outLeft as it writes. For "abc" in UTF-16LE the buffer has 20 bytes, 14 stay
    // unused and 6 are kept.
    bytes.resize(bytes.size() - outLeft);
    return bytes;
}

#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// The encodings that files are read in and saved in: the Unicode forms, the legacy encodings
// of Chinese, Japanese and Korean, the Windows code pages and the ISO and KOI8 encodings that
// the detector answers.
enum class Encoding {
    Utf8,
    Utf16LE,
    Utf16BE,
    Utf32LE,
    Utf32BE,
    Gb18030,
    Big5,
    ShiftJis,
    EucJp,
    EucKr,
    Windows1250,
    Windows1251,
    Windows1252,
    Windows1253,
    Windows1254,
    Windows1255,
    Windows1256,
    Windows1257,
    Windows1258,
    Iso8859_2,
    Iso8859_5,
    Iso8859_7,
    Iso8859_8,
    Iso8859_15,
    Koi8R,
};
inline constexpr std::size_t EncodingCount = 25;

struct EncodingInfo
{
    Encoding encoding;
    // As users know it, and as the command line takes it: "UTF-16 LE", "GB18030", "Big5".
    std::string_view name;
    // For the windows' menus: the script and the name, "简体中文 (GB18030)".
    std::string_view label;
    // ICU's converter, for the encodings that are not Unicode forms.
    const char *converter;
};

// Every encoding, in the order a menu lists them: Unicode first, then Chinese, Japanese and
// Korean, then the Windows code pages and the rest.
std::span<const EncodingInfo> Encodings();

const EncodingInfo &InfoOf(Encoding encoding);

inline std::string_view EncodingName(Encoding encoding)
{
    return InfoOf(encoding).name;
}

// The encoding that a user's or a detector's name stands for, ignoring case, spaces, '-' and
// '_': the names above and the usual others ("utf16le", "GBK", "CP936", "SJIS", "CP1252",
// "latin1", "UHC"). A name that covers a larger encoding gives that one: GBK and GB2312 are
// read as GB18030, which holds them; ISO-8859-1 as Windows-1252, which differs from it only
// in control characters that no text holds.
std::optional<Encoding> EncodingNamed(std::string_view name);

// Whether every character is one of the bytes 0-0x7F or starts with a byte of 0x80 or more,
// and a byte below 0x80 always is the ASCII character: every encoding but UTF-16 and UTF-32.
bool IsAsciiCompatible(Encoding encoding);

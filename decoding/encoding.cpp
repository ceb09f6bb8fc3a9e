/*
 * Holds the one table that ties each encoding to its name, menu label and ICU converter, and
 * answers lookups in it by encoding or by name. Names are folded before they are compared, then
 * tried against the table, the Windows code page numbers and the aliases, in that order. All the
 * data is constant, so references and views into it stay valid for the whole program.
 */
#include "encoding.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// ICU's converters are chosen for the files that users have: Big5 as Windows writes it
// (code page 950), Shift_JIS as Windows' code page 932, and EUC-KR as Windows' code page 949
// (Unified Hangul), which holds EUC-KR and adds the syllables that it lacks.
constexpr std::array<EncodingInfo, EncodingCount> Table{{
    {Encoding::Utf8, "UTF-8", "Unicode (UTF-8)", nullptr},
    {Encoding::Utf16LE, "UTF-16 LE", "Unicode (UTF-16 LE)", nullptr},
    {Encoding::Utf16BE, "UTF-16 BE", "Unicode (UTF-16 BE)", nullptr},
    {Encoding::Utf32LE, "UTF-32 LE", "Unicode (UTF-32 LE)", nullptr},
    {Encoding::Utf32BE, "UTF-32 BE", "Unicode (UTF-32 BE)", nullptr},
    {Encoding::Gb18030, "GB18030", "简体中文 (GB18030)", "GB18030"},
    {Encoding::Big5, "Big5", "繁体中文 (Big5)", "windows-950-2000"},
    {Encoding::ShiftJis, "Shift_JIS", "日文 (Shift_JIS)", "ibm-943_P15A-2003"},
    {Encoding::EucJp, "EUC-JP", "日文 (EUC-JP)", "euc-jp-2007"},
    {Encoding::EucKr, "EUC-KR", "韩文 (EUC-KR)", "windows-949-2000"},
    {Encoding::Windows1250, "Windows-1250", "中欧 (Windows-1250)", "windows-1250"},
    {Encoding::Windows1251, "Windows-1251", "西里尔文 (Windows-1251)", "windows-1251"},
    {Encoding::Windows1252, "Windows-1252", "西欧 (Windows-1252)", "windows-1252"},
    {Encoding::Windows1253, "Windows-1253", "希腊文 (Windows-1253)", "windows-1253"},
    {Encoding::Windows1254, "Windows-1254", "土耳其文 (Windows-1254)", "windows-1254"},
    {Encoding::Windows1255, "Windows-1255", "希伯来文 (Windows-1255)", "windows-1255"},
    {Encoding::Windows1256, "Windows-1256", "阿拉伯文 (Windows-1256)", "windows-1256"},
    {Encoding::Windows1257, "Windows-1257", "波罗的海文 (Windows-1257)", "windows-1257"},
    {Encoding::Windows1258, "Windows-1258", "越南文 (Windows-1258)", "windows-1258"},
    {Encoding::Iso8859_2, "ISO-8859-2", "中欧 (ISO-8859-2)", "ISO-8859-2"},
    {Encoding::Iso8859_5, "ISO-8859-5", "西里尔文 (ISO-8859-5)", "ISO-8859-5"},
    {Encoding::Iso8859_7, "ISO-8859-7", "希腊文 (ISO-8859-7)", "ISO-8859-7"},
    {Encoding::Iso8859_8, "ISO-8859-8", "希伯来文 (ISO-8859-8)", "ISO-8859-8"},
    {Encoding::Iso8859_15, "ISO-8859-15", "西欧 (ISO-8859-15)", "ISO-8859-15"},
    {Encoding::Koi8R, "KOI8-R", "西里尔文 (KOI8-R)", "KOI8-R"},
}};

struct Alias
{
    std::string_view name; // folded: lower case, without spaces, '-' and '_'
    Encoding encoding;
};

// Names that neither the table nor the code page rule yields. They are compared as they stand, so
// each must be written already folded: an entry "ISO-8859-1" would never match.
constexpr std::array Aliases{
    Alias{"gbk", Encoding::Gb18030},          Alias{"gb2312", Encoding::Gb18030},
    Alias{"cp936", Encoding::Gb18030},        Alias{"euccn", Encoding::Gb18030},
    Alias{"cp950", Encoding::Big5},           Alias{"sjis", Encoding::ShiftJis},
    Alias{"cp932", Encoding::ShiftJis},       Alias{"windows31j", Encoding::ShiftJis},
    Alias{"cp949", Encoding::EucKr},          Alias{"uhc", Encoding::EucKr},
    Alias{"windows949", Encoding::EucKr},     Alias{"latin1", Encoding::Windows1252},
    Alias{"iso88591", Encoding::Windows1252}, Alias{"iso88599", Encoding::Windows1254},
    Alias{"latin5", Encoding::Windows1254},   Alias{"latin2", Encoding::Iso8859_2},
    Alias{"latin9", Encoding::Iso8859_15},    Alias{"iso88598i", Encoding::Iso8859_8},
};

// "UTF-16 LE" and "utf_16le" both become "utf16le". Only A to Z are lowered, whatever the locale,
// and other bytes pass through unchanged.
std::string Folded(std::string_view name)
{
    std::string folded;
    for (const char c : name) {
        if (c == ' ' || c == '-' || c == '_')
            continue;
        folded += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return folded;
}

} // namespace

// The span looks into the static table, so callers may keep it.
std::span<const EncodingInfo> Encodings()
{
    return Table;
}

// Searches by the encoding field, so rows may be reordered for the menus without regard to the
// enum. The result is dereferenced unchecked: every enumerator needs its row.
const EncodingInfo &InfoOf(Encoding encoding)
{
    return *std::find_if(Table.begin(), Table.end(),
                         [&](const EncodingInfo &info) { return info.encoding == encoding; });
}

// Nothing comes back for a name that no pass knows, nor for one that folds to nothing, such as ""
// or "--".
std::optional<Encoding> EncodingNamed(std::string_view name)
{
    const std::string folded = Folded(name);
    for (const EncodingInfo &info : Table) {
        if (Folded(info.name) == folded)
            return info.encoding;
    }
    // The Windows code pages by number alone: "CP1251", "1251".
    for (const EncodingInfo &info : Table) {
        const std::string own = Folded(info.name);
        // "windows" is seven letters, so "windows1251" leaves "1251". The prefix is tested first
        // because substr(7) throws on a name shorter than that, such as "big5".
        if (own.starts_with("windows") && (folded == "cp" + own.substr(7) || folded == own.substr(7)))
            return info.encoding;
    }
    // "cp936" and "cp949" get here because their rows are not named after Windows. The bare
    // numbers "936" and "949" are not accepted.
    for (const Alias &alias : Aliases) {
        if (alias.name == folded)
            return alias.encoding;
    }
    return std::nullopt;
}

// Names the exceptions, so an encoding added to the enum counts as compatible unless it is listed
// here. The Decoder relies on this to choose its legacy path.
bool IsAsciiCompatible(Encoding encoding)
{
    return encoding != Encoding::Utf16LE && encoding != Encoding::Utf16BE && encoding != Encoding::Utf32LE
           && encoding != Encoding::Utf32BE;
}

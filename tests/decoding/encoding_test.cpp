/*
 * Checks how encodings are recognised, from a written name by EncodingNamed and from the first
 * bytes of a file by ByteOrderMarkOf. Both give an empty optional when they recognise nothing, and
 * the tables hold such cases next to the successful ones. A further test walks the list from
 * Encodings(), so an encoding added there is checked without a change here.
 */
#include "byteordermark.h"
#include "encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EncodingNamed, TakesTheNamesUsersAndDetectorsWrite)
{
    const struct
    {
        const char *name;
        // Several names may share one encoding: GBK and GB2312 give Gb18030, which contains both,
        // and latin1 gives Windows1252. Case, spaces, hyphens and underscores make no difference
        // in these rows.
        std::optional<Encoding> encoding;
    } cases[] = {
        {"UTF-8", Encoding::Utf8},
        {"utf8", Encoding::Utf8},
        {"UTF-16 LE", Encoding::Utf16LE},
        {"utf-16le", Encoding::Utf16LE},
        {"UTF_32BE", Encoding::Utf32BE},
        {"gb18030", Encoding::Gb18030},
        {"GBK", Encoding::Gb18030},
        {"GB2312", Encoding::Gb18030},
        {"BIG5", Encoding::Big5},
        {"CP950", Encoding::Big5},
        {"Shift_JIS", Encoding::ShiftJis},
        {"SJIS", Encoding::ShiftJis},
        {"EUC-KR", Encoding::EucKr},
        {"UHC", Encoding::EucKr},
        {"windows-1251", Encoding::Windows1251},
        {"CP1258", Encoding::Windows1258},
        {"1250", Encoding::Windows1250},
        {"ISO-8859-1", Encoding::Windows1252},
        {"latin1", Encoding::Windows1252},
        {"ISO-8859-8-I", Encoding::Iso8859_8},
        {"koi8-r", Encoding::Koi8R},
        // A byte order must be named: a mark decides it, not a guess.
        {"UTF-16", std::nullopt},
        {"EUC-TW", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EncodingNamed(c.name), c.encoding) << c.name;
}

TEST(EncodingNamed, KnowsEveryEncodingByItsOwnNameAndHasALabelForIt)
{
    for (const EncodingInfo &info : Encodings()) {
        EXPECT_EQ(EncodingNamed(info.name), info.encoding) << info.name;
        // The label may hold more than the name, but the name must appear in it exactly as
        // spelled.
        EXPECT_NE(std::string(info.label).find(info.name), std::string::npos) << info.label;
    }
}

TEST(ByteOrderMarkOf, ReadsEachMarkAndUtf32LittleEndianBeforeUtf16)
{
    const struct
    {
        // FF FE 00 00 also begins with the UTF-16 LE mark FF FE, so the longer mark has to win:
        // length 4, not 2. The UTF-32 rows give their size because the zeros belong to the mark
        // and would otherwise end the literal.
        std::string head;
        std::optional<Encoding> encoding;
        std::size_t length;
    } cases[] = {
        {"\xEF\xBB\xBFtext", Encoding::Utf8, 3},
        {"\xFF\xFEt\0", Encoding::Utf16LE, 2},
        {"\xFE\xFF\0t", Encoding::Utf16BE, 2},
        {std::string("\xFF\xFE\0\0t\0\0\0", 8), Encoding::Utf32LE, 4},
        {std::string("\0\0\xFE\xFF", 4), Encoding::Utf32BE, 4},
        {"\xEF\xBB", std::nullopt, 0},
        {"text", std::nullopt, 0},
    };
    for (const auto &c : cases) {
        const auto mark = ByteOrderMarkOf(c.head);
        // Both must be present or both absent before anything is dereferenced. In rows without an
        // encoding the length is not compared.
        ASSERT_EQ(mark.has_value(), c.encoding.has_value()) << c.head;
        if (mark) {
            EXPECT_EQ(mark->encoding, *c.encoding);
            EXPECT_EQ(mark->length, c.length);
        }
    }
}

} // namespace

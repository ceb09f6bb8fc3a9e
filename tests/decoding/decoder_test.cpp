/*
 * Checks Decoder against bytes whose text is known. Either IconvBytes makes the bytes from a text,
 * so that the text itself is the right answer, or they are written out by hand together with the
 * problem expected in them. DecodeInBlocks cuts the bytes into blocks, collects what the calls
 * decode in one string and then takes the decoder's problem. Where several block sizes are tried,
 * the result has to be the same for each, since a character or a mark may be split between two
 * calls. Two tests call the decoder directly: one starts it partway into a file, the other goes on
 * calling it after a problem.
 */
#include "decoder.h"
#include "iconvbytes.h"
#include "sampletexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using Kind = TextProblem::Kind;

// After a problem, the text is what was decoded ahead of it; without one, the problem is empty and
// the text is that of the whole input.
struct Decoded
{
    std::string text;
    std::optional<TextProblem> problem;
};

// The bytes decoded in blocks of `block` bytes, as a file is read.
Decoded DecodeInBlocks(Encoding encoding, std::string_view bytes, std::size_t block)
{
    Decoder decoder(encoding);
    Decoded decoded;
    bool fine = true;
    // The first false ends the loop, so no block is decoded after a problem.
    for (std::size_t at = 0; fine && at < bytes.size(); at += block)
        fine = decoder.decode(bytes.substr(at, block), decoded.text);
    // Only the end of the input shows that a character is cut short, so a truncated one comes to
    // light in this call and not in the loop. It is left out after a failed block, whose problem
    // is already set.
    if (fine)
        decoder.finish(decoded.text);
    decoded.problem = decoder.problem();
    return decoded;
}

// One byte at a time splits each longer sequence at every place; 3, 5 and 7 fall out of step with
// units of two and four bytes. In blocks of 2, the mark EF BB BF comes as EF BB and then BF. The
// largest size passes the byte strings written out in these tests in a single call.
constexpr std::size_t BlockSizes[] = {1, 2, 3, 5, 7, 64, 1 << 20};

TEST(Decoder, DecodesRealTextInEveryEncodingWhereverTheBlocksEnd)
{
    for (const SampleText &sample : SampleTexts()) {
        for (const Encoding encoding : sample.encodings) {
            const std::string bytes = IconvBytes(sample.text, encoding);
            for (const std::size_t block : BlockSizes) {
                const Decoded decoded = DecodeInBlocks(encoding, bytes, block);
                EXPECT_FALSE(decoded.problem) << sample.language << " in " << EncodingName(encoding);
                EXPECT_EQ(decoded.text, sample.text)
                    << sample.language << " in " << EncodingName(encoding) << ", blocks of " << block;
            }
        }
    }
}

TEST(Decoder, DecodesTheLongerSequencesAndCharactersBeyondTheBasicPlane)
{
    // GB18030's four-byte sequences, EUC-JP's three-byte ones (JIS X 0212), surrogate pairs.
    const struct
    {
        Encoding encoding;
        std::string_view text;
    } cases[] = {
        {Encoding::Gb18030, "€ 😀 ḿ 𠀀 ㊣ 丂\n"}, {Encoding::EucJp, "丂 ｱ 漢字\n"}, {Encoding::Utf16LE, "😀 𠀀 a\n"},
        {Encoding::Utf16BE, "😀 𠀀 a\n"},         {Encoding::Utf32LE, "😀 𠀀 a\n"},  {Encoding::Utf8, "😀 𠀀 a\n"},
    };
    for (const auto &c : cases) {
        const std::string bytes = IconvBytes(c.text, c.encoding);
        // A sequence that failed would leave the text short, so comparing the text also catches a
        // problem.
        for (const std::size_t block : BlockSizes)
            EXPECT_EQ(DecodeInBlocks(c.encoding, bytes, block).text, c.text) << EncodingName(c.encoding);
    }
}

TEST(Decoder, DropsAUnicodeMarkAtTheStartAndKeepsALaterOne)
{
    const struct
    {
        Encoding encoding;
        // Bytes that hold a NUL are given with their length, since a string made from the bare
        // literal would end at the first NUL. Some literals are split after an escape because a
        // hex escape takes in all the hex digits that follow: "\xBFa" would be read as one escape,
        // not as BF and the letter a.
        std::string bytes;
        std::string_view text;
    } cases[] = {
        {Encoding::Utf8,
         "\xEF\xBB\xBF"
         "a\xEF\xBB\xBF",
         "a\xEF\xBB\xBF"},
        {Encoding::Utf16LE,
         std::string("\xFF\xFE"
                     "a\0",
                     4),
         "a"},
        {Encoding::Utf16BE, std::string("\xFE\xFF\0a\xFE\xFF", 6), "a\xEF\xBB\xBF"},
        {Encoding::Utf32LE, std::string("\xFF\xFE\0\0a\0\0\0", 8), "a"},
        {Encoding::Utf32BE, std::string("\0\0\xFE\xFF\0\0\0a", 8), "a"},
        // Only the Unicode forms have a mark: GB18030's U+FEFF is a character of the text.
        {Encoding::Gb18030,
         "\x84\x31\x95\x33"
         "a",
         "\xEF\xBB\xBF"
         "a"},
    };
    for (const auto &c : cases) {
        for (const std::size_t block : BlockSizes)
            EXPECT_EQ(DecodeInBlocks(c.encoding, c.bytes, block).text, c.text) << EncodingName(c.encoding);
    }
}

// After 10 bytes of ASCII in 3 lines that went on as they were.
TEST(Decoder, TakenUpInTheMiddleKeepsAMarkAndPlacesProblemsFromTheFilesStart)
{
    Decoder decoder(Encoding::Utf8, 10, 3);
    std::string text;
    EXPECT_FALSE(decoder.decode("\xEF\xBB\xBF"
                                "a\n\xFF",
                                text));
    EXPECT_EQ(text, "\xEF\xBB\xBF"
                    "a\n");
    ASSERT_TRUE(decoder.problem());
    EXPECT_EQ(decoder.problem()->offset, 15U);
    EXPECT_EQ(decoder.problem()->line, 5U);
}

TEST(Decoder, StopsAtEachProblemWithItsOffsetAndLineWhereverTheBlocksEnd)
{
    const struct
    {
        const char *what;
        Encoding encoding;
        std::string bytes;
        // A sequence broken by a byte that cannot follow is invalid; one that the end of the input
        // breaks is truncated.
        Kind kind;
        std::uint64_t offset;
        std::uint64_t line;
        std::string_view before;
    } cases[] = {
        {"a byte that no UTF-8 starts with", Encoding::Utf8, "ab\r\ncd\n\xFF", Kind::InvalidSequence, 7, 3,
         "ab\r\ncd\n"},
        {"an overlong form", Encoding::Utf8, "a\xC0\xAF", Kind::InvalidSequence, 1, 1, "a"},
        {"a surrogate in UTF-8", Encoding::Utf8, "\xED\xA0\x80", Kind::InvalidSequence, 0, 1, ""},
        {"UTF-8 ending inside a character", Encoding::Utf8, "a\n\xE4\xB8", Kind::TruncatedCharacter, 2, 2, "a\n"},
        {"NUL after a mark", Encoding::Utf8, std::string("\xEF\xBB\xBFok\n\0", 7), Kind::NulCharacter, 6, 2, "ok\n"},
        {"a GB18030 lead byte before a line break", Encoding::Gb18030, "\xD6\xD0\n\x81\n", Kind::InvalidSequence, 3, 2,
         "中\n"},
        {"GB18030 cut inside a four-byte sequence", Encoding::Gb18030, "\x81\x30\x81", Kind::TruncatedCharacter, 0, 1,
         ""},
        {"NUL in GB18030", Encoding::Gb18030, std::string("\xD6\xD0\0", 3), Kind::NulCharacter, 2, 1, "中"},
        {"Big5 ending on a lead byte", Encoding::Big5, "\xA4\xA4\n\xA4", Kind::TruncatedCharacter, 3, 2, "中\n"},
        {"a byte that Shift_JIS has no character for", Encoding::ShiftJis, "a\xA0", Kind::InvalidSequence, 1, 1, "a"},
        {"a byte undefined in Windows-1253", Encoding::Windows1253, "\xE1\n\xD2", Kind::InvalidSequence, 2, 2, "α\n"},
        {"a lone high surrogate", Encoding::Utf16LE,
         std::string("a\0\n\0\x3D\xD8"
                     "b\0",
                     8),
         Kind::InvalidSequence, 4, 2, "a\n"},
        {"a lone low surrogate", Encoding::Utf16BE, std::string("\0a\xDE\x00", 4), Kind::InvalidSequence, 2, 1, "a"},
        {"a high surrogate at the end", Encoding::Utf16LE, std::string("a\0\x3D\xD8", 4), Kind::TruncatedCharacter, 2,
         1, "a"},
        {"UTF-16 with an odd byte over", Encoding::Utf16LE, std::string("a\0b", 3), Kind::TruncatedCharacter, 2, 1,
         "a"},
        {"a NUL character in UTF-16", Encoding::Utf16LE, std::string("a\0\0\0", 4), Kind::NulCharacter, 2, 1, "a"},
        {"a UTF-32 value beyond U+10FFFF", Encoding::Utf32LE, std::string("a\0\0\0\0\0\x11\0", 8),
         Kind::InvalidSequence, 4, 1, "a"},
    };
    for (const auto &c : cases) {
        for (const std::size_t block : BlockSizes) {
            const Decoded decoded = DecodeInBlocks(c.encoding, c.bytes, block);
            // The checks below read the problem, so a missing one has to end the test here.
            ASSERT_TRUE(decoded.problem) << c.what;
            EXPECT_EQ(decoded.problem->kind, c.kind) << c.what << ", blocks of " << block;
            EXPECT_EQ(decoded.problem->offset, c.offset) << c.what << ", blocks of " << block;
            EXPECT_EQ(decoded.problem->line, c.line) << c.what << ", blocks of " << block;
            EXPECT_EQ(decoded.text, c.before) << c.what << ", blocks of " << block;
        }
    }
}

// Long texts are checked many bytes at a time: each edge of UTF-8's table, valid and not, at
// every place in a long text of characters of every length, found where it is.
TEST(Decoder, FindsEachUtf8ProblemWhereverItIsInALongText)
{
    // The escapes are characters at the edges of what UTF-8 allows: U+0080, U+0800, U+D7FF,
    // U+10000, U+10FFFF and U+FFFF. Several cases below lie just past such an edge: ED 9F BF is
    // the last character before the surrogates, ED A0 80 the first surrogate.
    const std::string text = "ab中\xC2\x80é\xF0\x9F\x98\x80 12\xE0\xA0\x80\xED\x9F\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"
                             "\xEF\xBF\xBF文字\r\nxyz\n\n0123456789 末\n";
    const struct
    {
        std::string_view bytes;
        // Without a kind, the bytes are a valid character and the whole text has to come through.
        std::optional<Kind> kind;
    } cases[] = {
        {"\xE4\xB8\xAD", std::nullopt},
        {std::string_view("\0", 1), Kind::NulCharacter},
        {"\x80", Kind::InvalidSequence},
        {"\xC1\xBF", Kind::InvalidSequence},
        {"\xE0\x9F\xBF", Kind::InvalidSequence},
        {"\xED\xA0\x80", Kind::InvalidSequence},
        {"\xF0\x8F\xBF\xBF", Kind::InvalidSequence},
        {"\xF4\x90\x80\x80", Kind::InvalidSequence},
        {"\xF5\x80\x80\x80", Kind::InvalidSequence},
        {"\xE4\xB8x", Kind::InvalidSequence},
        {"\xC2\x80\x80", Kind::InvalidSequence},
    };
    for (const auto &c : cases) {
        for (std::size_t at = 0; at <= text.size(); ++at) {
            // A byte of the form 10xxxxxx continues a character. Inserting ahead of it would split
            // that character, and the problem would then start before `at`. The end of the text
            // has no byte to look at but is tried as well.
            if (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
                continue;
            const std::string bytes = text.substr(0, at) + std::string(c.bytes) + text.substr(at);
            // One block holds it all, so that the decoder can check long stretches at once.
            const Decoded decoded = DecodeInBlocks(Encoding::Utf8, bytes, 1 << 20);
            if (!c.kind) {
                EXPECT_FALSE(decoded.problem) << "at " << at;
                EXPECT_EQ(decoded.text, bytes) << "at " << at;
                continue;
            }
            ASSERT_TRUE(decoded.problem) << "at " << at;
            EXPECT_EQ(decoded.problem->kind, *c.kind) << "at " << at;
            // The last case is a whole character and then a continuation over.
            EXPECT_EQ(decoded.problem->offset, at + (c.bytes == "\xC2\x80\x80" ? 2 : 0)) << "at " << at;
            // The inserted bytes hold no line break, so only the breaks ahead of them count.
            EXPECT_EQ(decoded.problem->line, 1 + std::ranges::count(text.substr(0, at), '\n')) << "at " << at;
        }
    }
}

// A problem is final: later calls, finish among them, return false and add nothing, so the text
// stays at the "a" that came before FF.
TEST(Decoder, DecodesNothingMoreAfterAProblem)
{
    Decoder decoder(Encoding::Utf8);
    std::string text;
    EXPECT_FALSE(decoder.decode("a\xFF", text));
    EXPECT_FALSE(decoder.decode("more", text));
    EXPECT_FALSE(decoder.finish(text));
    EXPECT_EQ(text, "a");
}

} // namespace

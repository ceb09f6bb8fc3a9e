/*
 * Converts text to a target encoding through Encoder and checks the bytes written and the problem
 * reported. EncodeInBlocks feeds the UTF-8 text in pieces of a chosen size and gathers both
 * results in an Encoded. Most checks repeat over BlockSizes, so an answer that depended on where
 * the input was cut would fail. The round trip starts from bytes made by IconvBytes, turns them
 * into text with Decoder, and expects Encoder to give the same bytes back.
 */
#include "decoder.h"
#include "encoder.h"
#include "iconvbytes.h"
#include "sampletexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = TextProblem::Kind;

// On a refusal, bytes still holds what was written before the problem, and the tests compare that
// too.
struct Encoded
{
    std::string bytes;
    std::optional<TextProblem> problem;
};

// The block must be above zero, or the loop would never advance through a text that is not empty.
Encoded EncodeInBlocks(Encoding encoding, std::string_view text, std::size_t block,
                       Encoder::Mark mark = Encoder::Mark::Without)
{
    Encoder encoder(encoding, mark);
    Encoded encoded;
    bool fine = true;
    // Cuts go by bytes, so a piece may end inside a UTF-8 character and the encoder has to carry
    // the rest over. substr shortens the last piece by itself, and the loop stops at the first
    // refusal.
    for (std::size_t at = 0; fine && at < text.size(); at += block)
        fine = encoder.encode(text.substr(at, block), encoded.bytes);
    // An empty text skips the loop but still reaches finish, which is how a mark can come out with
    // no text after it.
    if (fine)
        encoder.finish(encoded.bytes);
    // Read after finish, because a character cut off by the end of the text can only be told from
    // one still arriving once the input has ended.
    encoded.problem = encoder.problem();
    return encoded;
}

std::string Decoded(Encoding encoding, std::string_view bytes)
{
    Decoder decoder(encoding);
    std::string text;
    // EXPECT rather than ASSERT, since an ASSERT needs a function that returns void. A failed
    // decode is reported with the encoding's name and the text so far is still returned.
    EXPECT_TRUE(decoder.decode(bytes, text) && decoder.finish(text)) << EncodingName(encoding);
    return text;
}

// A block of 1 splits every multibyte character, 2, 3 and 5 move the cuts around within
// characters, and 1 << 20 takes a whole sample at once.
constexpr std::size_t BlockSizes[] = {1, 2, 3, 5, 64, 1 << 20};

TEST(Encoder, WritesAFileBackInItsOwnEncodingByteForByte)
{
    for (const SampleText &sample : SampleTexts()) {
        for (const Encoding encoding : sample.encodings) {
            const std::string file = IconvBytes(sample.text, encoding);
            // The decoder's output, not sample.text, goes into the encoder, so the comparison
            // covers the way from file to text and back.
            const std::string text = Decoded(encoding, file);
            for (const std::size_t block : BlockSizes) {
                const Encoded encoded = EncodeInBlocks(encoding, text, block);
                EXPECT_FALSE(encoded.problem) << sample.language << " in " << EncodingName(encoding);
                EXPECT_EQ(encoded.bytes, file)
                    << sample.language << " in " << EncodingName(encoding) << ", blocks of " << block;
            }
        }
    }
}

TEST(Encoder, WritesAMarkOnlyWhenAsked)
{
    const struct
    {
        Encoding encoding;
        Encoder::Mark mark;
        // The literals are split before "a" because a \x escape takes in all hex digits that
        // follow, and a is one. Values with zero bytes give their length, since a plain literal
        // would end at the first zero.
        std::string bytes;
    } cases[] = {
        {Encoding::Utf8, Encoder::Mark::Without, "a"},
        {Encoding::Utf8, Encoder::Mark::With,
         "\xEF\xBB\xBF"
         "a"},
        {Encoding::Utf16LE, Encoder::Mark::With,
         std::string("\xFF\xFE"
                     "a\0",
                     4)},
        {Encoding::Utf16BE, Encoder::Mark::Without, std::string("\0a", 2)},
        {Encoding::Utf32BE, Encoder::Mark::With, std::string("\0\0\xFE\xFF\0\0\0a", 8)},
        {Encoding::Gb18030, Encoder::Mark::With, "a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EncodeInBlocks(c.encoding, "a", 1, c.mark).bytes, c.bytes) << EncodingName(c.encoding);
    // An empty text with a mark is the mark alone.
    EXPECT_EQ(EncodeInBlocks(Encoding::Utf16LE, "", 1, Encoder::Mark::With).bytes, "\xFF\xFE");
}

TEST(Encoder, RefusesACharacterThatTheEncodingCannotHoldWithItsLine)
{
    const struct
    {
        Encoding encoding;
        std::string_view text;
        char32_t character;
        // Counted in bytes of the UTF-8 input, not in characters or output bytes. In the first
        // case "café\r\n" takes 7 bytes and "naïve\r\n" 8, so 中 stands at 15, although only 13
        // bytes were written before it.
        std::uint64_t offset;
        std::uint64_t line;
        std::string before;
    } cases[] = {
        {Encoding::Windows1252, "café\r\nnaïve\r\n中文", U'中', 15, 3, "caf\xE9\r\nna\xEFve\r\n"},
        {Encoding::Big5, "繁體\n简体", U'简', 7, 2, "\xC1\x63\xC5\xE9\n"},
        {Encoding::ShiftJis, "日本語 한국어", U'한', 10, 1, "\x93\xFA\x96\x7B\x8C\xEA "},
        {Encoding::EucKr, "a\nb\nc\n😀", U'😀', 6, 4, "a\nb\nc\n"},
        {Encoding::Windows1251, "Привет, Ελλάδα", U'Ε', 14, 1, "\xCF\xF0\xE8\xE2\xE5\xF2, "},
        {Encoding::Iso8859_2, "zażółć €", U'€', 11, 1, "za\xBF\xF3\xB3\xE6 "},
    };
    for (const auto &c : cases) {
        for (const std::size_t block : BlockSizes) {
            const Encoded encoded = EncodeInBlocks(c.encoding, c.text, block);
            // ASSERT, because the lines below dereference the optional.
            ASSERT_TRUE(encoded.problem) << EncodingName(c.encoding);
            EXPECT_EQ(encoded.problem->kind, Kind::Unencodable) << EncodingName(c.encoding);
            EXPECT_EQ(encoded.problem->character, c.character) << EncodingName(c.encoding);
            EXPECT_EQ(encoded.problem->offset, c.offset) << EncodingName(c.encoding) << ", blocks of " << block;
            EXPECT_EQ(encoded.problem->line, c.line) << EncodingName(c.encoding) << ", blocks of " << block;
            EXPECT_EQ(encoded.bytes, c.before) << EncodingName(c.encoding) << ", blocks of " << block;
        }
    }
}

TEST(Encoder, RefusesATextThatIsNotUtf8)
{
    for (const std::size_t block : BlockSizes) {
        const Encoded invalid = EncodeInBlocks(Encoding::Gb18030, "ab\n\xFF", block);
        ASSERT_TRUE(invalid.problem);
        EXPECT_EQ(invalid.problem->kind, Kind::InvalidSequence);
        EXPECT_EQ(invalid.problem->offset, 3U);
        EXPECT_EQ(invalid.problem->line, 2U);
        // E4 opens a three-byte character and only two bytes are there. The expected offset is 1,
        // where the character starts, not 3, where the text ends.
        const Encoded cut = EncodeInBlocks(Encoding::Utf16LE, "a\xE4\xB8", block);
        ASSERT_TRUE(cut.problem);
        EXPECT_EQ(cut.problem->kind, Kind::TruncatedCharacter);
        EXPECT_EQ(cut.problem->offset, 1U);
    }
}

} // namespace

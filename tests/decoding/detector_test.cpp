/*
 * Runs EncodingDetector over files of known content and checks which of three outcomes it gives:
 * an encoding decided on, a question with likely encodings, or a binary file with the problem
 * found. Detect feeds a file in blocks until the detector has enough or the file ends, and then
 * takes the result from finish. For real texts the judge is often Decoder: DecodedAs reads the
 * file in the encoding chosen or offered, and the outcome is right if the original text comes
 * back. Other tests call feed themselves to see how much of a file is read before the detector is
 * satisfied.
 */
#include "decoder.h"
#include "encodingdetector.h"
#include "iconvbytes.h"
#include "sampletexts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace {

using Outcome = Detection::Outcome;
using Kind = TextProblem::Kind;

// A true from feed means that no more blocks are needed. The result comes from finish either way,
// also for an empty file, for which feed is not called at all.
Detection Detect(std::string_view file, std::size_t block = 4096)
{
    EncodingDetector detector;
    for (std::size_t at = 0; at < file.size(); at += block) {
        if (detector.feed(file.substr(at, block)))
            break;
    }
    return detector.finish();
}

// A reading that meets a problem gives nothing rather than the part before it, so that it cannot
// pass for a text that happens to equal that part.
std::optional<std::string> DecodedAs(Encoding encoding, std::string_view file)
{
    Decoder decoder(encoding);
    std::string text;
    if (!decoder.decode(file, text) || !decoder.finish(text))
        return std::nullopt;
    return text;
}

std::string Repeated(std::string_view text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// The line keeps its break. A text without a break gives an empty string, since npos + 1 wraps
// round to 0, so a sample needs at least one.
std::string FirstLine(std::string_view text)
{
    return std::string(text.substr(0, text.find('\n') + 1));
}

// Whether the right reading of the file is among those offered (under whichever encoding reads
// it so first), shown on a line of the text.
bool Offers(const Detection &detection, std::string_view file, std::string_view text)
{
    // The first encoding that gives back the whole text settles the answer, whatever comes after
    // it. Its preview must not be empty, and the preview's first line must occur in the text; a
    // preview without a break is looked up whole.
    for (const LikelyEncoding &likely : detection.likely) {
        if (DecodedAs(likely.encoding, file) == text)
            return !likely.preview.empty()
                   && text.find(likely.preview.substr(0, likely.preview.find('\n'))) != text.npos;
    }
    return false;
}

// The text made into `encoding`'s bytes is either read right or asked about with its right
// reading offered.
void ExpectReadRightOrOffered(std::string_view language, const std::string &text, Encoding encoding)
{
    const std::string file = IconvBytes(text, encoding);
    const Detection detection = Detect(file);
    const std::string what = std::string(language) + " in " + std::string(EncodingName(encoding)) + ", "
                             + std::to_string(file.size()) + " bytes";
    // A failure here leaves only this function, so the caller goes on to its next text.
    ASSERT_NE(detection.outcome, Outcome::Binary) << what;
    // The texts are compared and not the encodings, because several encodings may read the same
    // bytes alike: "café" has the same bytes in Windows-1252 and ISO-8859-15, and either answer is
    // right.
    if (detection.outcome == Outcome::Decided)
        EXPECT_EQ(DecodedAs(detection.encoding, file), text) << what << ": " << EncodingName(detection.encoding);
    else
        EXPECT_TRUE(Offers(detection, file, text)) << what;
}

// The short files (one line), the texts as they are and four times as long, each in every
// encoding it is tried in, with the encodings that detection decides on the longest.
TEST(EncodingDetector, ReadsEveryRealTextRightOrAsksWithTheRightEncodingOffered)
{
    for (const SampleText &sample : SampleTexts()) {
        for (const Encoding encoding : sample.encodings) {
            for (const std::string &text : {FirstLine(sample.text), std::string(sample.text), Repeated(sample.text, 4)})
                ExpectReadRightOrOffered(sample.language, text, encoding);
        }
    }
}

// A Hebrew catalogue of which most entries are still in English: Windows-1255 writes the
// typographic quotes and apostrophes where Windows-1252 does, so uchardet takes the file for
// Windows-1252 and ICU's English model agrees with it, and the Hebrew would show as accented
// Latin letters.
TEST(EncodingDetector, DoesNotTakeHebrewAmongEnglishForWindows1252)
{
    const std::string text = "The “default” profile is used when the device doesn’t name one of its own.\n"
                             "Set the key to “flat” for a constant factor, or to “adaptive” to follow the movement.\n"
                             "A “\\n” separated list of “name:value” pairs, as given by the “color-scheme” setting.\n"
                             "If the file can’t be read, the “last good” copy is restored and a warning is shown.\n"
                             "The window’s “compact” layout hides the toolbar until the pointer reaches the top.\n"
                             "<b>עדכונים אוטומטיים</b>\n"
                             "שגיאה בקריאת הקובץ\n"
                             "בחר קובץ לפתיחה\n"
                             "שמור את השינויים לפני היציאה\n"
                             "לא ניתן למחוק את הקובץ שבחרת.\n"
                             "הגדרות מתקדמות\n"
                             "When “autosave” is on, the document is written back every few minutes without asking.\n"
                             "The list of recent files keeps the last twenty entries; older ones are dropped first.\n"
                             "Choose “system” to follow the desktop’s theme, or “light” and “dark” to keep one.\n"
                             "Lines that end in a backslash are joined to the next before the key is read.\n"
                             "The pointer speed is a number between -1 and 1, where 0 is the device’s own speed.\n"
                             "Whether the clock shows seconds; this costs a little power on laptops.\n"
                             "The name of the font used for the “monospace” family in terminals and editors.\n"
                             "If “true”, the screen is locked when the lid is closed or the system goes to sleep.\n";
    // Six of the 19 lines are Hebrew, and repeating the text keeps that share in a longer file.
    // Deciding on Windows-1255 and asking with it offered both pass; deciding on Windows-1252
    // fails, as the Hebrew lines would not come back.
    for (const std::string &fixture : {text, Repeated(text, 8)})
        ExpectReadRightOrOffered("Hebrew among English", fixture, Encoding::Windows1255);
}

TEST(EncodingDetector, DecidesTheLongTextsOfEveryEncodingButTheLatinOnesItCannotTellApart)
{
    // Detection cannot tell Windows-1257 and Windows-1258 from the other Latin code pages, nor
    // ISO-8859-15 from Windows-1252 where they differ; those files ask.
    const std::set<Encoding> asking{Encoding::Windows1257, Encoding::Windows1258};
    for (const SampleText &sample : SampleTexts()) {
        for (const Encoding encoding : sample.encodings) {
            const std::string text = Repeated(sample.text, 4);
            const Detection detection = Detect(IconvBytes(text, encoding));
            // The check works both ways: a long text in one of the asking encodings that came out
            // as decided would fail too, so the set has to follow any change in what detection can
            // tell apart.
            const Outcome expected = asking.contains(encoding) ? Outcome::Ask : Outcome::Decided;
            EXPECT_EQ(detection.outcome, expected) << sample.language << " in " << EncodingName(encoding);
        }
    }
}

// So few bytes leave several readings open: "你好\n" is only five bytes in GB18030. The detector
// must therefore not decide, yet the right reading has to be among at most five that it offers.
TEST(EncodingDetector, AsksAboutShortFilesWithTheLikelyReadingsOfTheirFirstLines)
{
    const struct
    {
        std::string_view text;
        Encoding encoding;
    } cases[] = {
        {"繁體中文\n", Encoding::Big5},
        {"你好\n", Encoding::Gb18030},
        {"價格表\r\n第二行\r\n", Encoding::Big5},
        {"ファイル\n", Encoding::ShiftJis},
        {"café\n", Encoding::Windows1252},
        {"Le cœur de l'œuvre coûte 20 €.\n", Encoding::Iso8859_15},
        {"Šis įrankis palygina eilutes.\n", Encoding::Windows1257},
    };
    for (const auto &c : cases) {
        const std::string file = IconvBytes(c.text, c.encoding);
        const Detection detection = Detect(file);
        ASSERT_EQ(detection.outcome, Outcome::Ask) << c.text;
        EXPECT_TRUE(Offers(detection, file, c.text)) << c.text;
        EXPECT_LE(detection.likely.size(), 5U);
    }
}

TEST(EncodingDetector, TakesTheEncodingOfAByteOrderMark)
{
    const struct
    {
        Encoding encoding;
        // The UTF-32LE mark begins with the two bytes of the UTF-16LE one. After FF FE the file
        // may still be either, and only the next two bytes, or the end of the file, can tell.
        std::string mark;
    } cases[] = {
        {Encoding::Utf8, "\xEF\xBB\xBF"},
        {Encoding::Utf16LE, "\xFF\xFE"},
        {Encoding::Utf16BE, "\xFE\xFF"},
        {Encoding::Utf32LE, std::string("\xFF\xFE\0\0", 4)},
        {Encoding::Utf32BE, std::string("\0\0\xFE\xFF", 4)},
    };
    for (const auto &c : cases) {
        // The empty text makes a file of the mark alone, which has to be enough to decide.
        for (const std::string_view text : {"", "中文 text\n", "Ελλάδα\n"}) {
            const std::string file = c.mark + IconvBytes(text, c.encoding);
            // Blocks of one byte split each of the marks, so the detector has to put the mark
            // together across calls.
            const Detection detection = Detect(file, 1);
            ASSERT_EQ(detection.outcome, Outcome::Decided) << EncodingName(c.encoding);
            EXPECT_EQ(detection.encoding, c.encoding);
            EXPECT_TRUE(detection.marked);
            // Decoder drops the mark at the start, so the text comes back without it.
            EXPECT_EQ(DecodedAs(detection.encoding, file), text);
        }
    }
    // Without a mark, a file of ASCII is UTF-8.
    const Detection plain = Detect("plain text\n");
    EXPECT_EQ(plain.encoding, Encoding::Utf8);
    EXPECT_FALSE(plain.marked);
}

TEST(EncodingDetector, ReadsUtf8ThroughToTheEndBeforeDecidingOnIt)
{
    // A byte that is not UTF-8 at the very end makes the file another encoding's.
    const std::string ascii = Repeated("an ordinary line of text\r\n", 100'000);
    const std::string file
        = ascii + IconvBytes("最后一行是简体中文的文本内容，用来测试检测是否会读到文件的末尾。\n", Encoding::Gb18030);
    EncodingDetector detector;
    // The ASCII part is 100,000 lines of 26 bytes, or 2,600,000 bytes, so of the 40 blocks only
    // the last, from byte 2,555,904 on, holds any Chinese. ASCII is valid UTF-8 too, so a detector
    // that was satisfied sooner would miss the line that rules UTF-8 out.
    for (std::size_t at = 0; at < file.size(); at += 65536)
        EXPECT_FALSE(detector.feed(std::string_view(file).substr(at, 65536)));
    const Detection detection = detector.finish();
    ASSERT_EQ(detection.outcome, Outcome::Decided);
    EXPECT_EQ(detection.encoding, Encoding::Gb18030);
}

TEST(EncodingDetector, JudgesAFileInAnotherEncodingOnItsHeadWithoutReadingTheWhole)
{
    const std::string file = IconvBytes(Repeated(SampleTexts().front().text, 2000), Encoding::Gb18030);
    EncodingDetector detector;
    std::size_t fed = 0;
    // The count grows only after a block that left the detector wanting more, so it ends at the
    // start of the block that satisfied it. If none did, it reaches the size of the file and the
    // check below fails.
    while (fed < file.size() && !detector.feed(std::string_view(file).substr(fed, 4096)))
        fed += 4096;
    EXPECT_LT(fed, file.size() / 2);
    EXPECT_EQ(detector.finish().encoding, Encoding::Gb18030);
}

std::string RandomBytesWithoutNul(std::size_t count)
{
    // The fixed seed gives the same bytes on every run, so the outcome cannot change from one run
    // to the next.
    std::mt19937 random(7);
    std::string bytes;
    while (bytes.size() < count) {
        // A zero byte makes the condition false and is dropped without being counted. With no NUL
        // in the file, the detector has to refuse it for its other control characters.
        if (const char byte = char(random() & 0xFF))
            bytes += byte;
    }
    return bytes;
}

std::string OwnProgram()
{
    // On Linux this path is the running executable, which serves as a real binary file without a
    // fixture of its own.
    std::ifstream program("/proc/self/exe", std::ios::binary);
    return {std::istreambuf_iterator<char>(program), {}};
}

TEST(EncodingDetector, RefusesBinaryFilesWithOrWithoutAMark)
{
    const std::string ascii = Repeated("line of text\n", 100'000);
    const std::string program = OwnProgram();
    const struct
    {
        const char *what;
        std::string file;
        Kind kind;
        // Offsets count from the start of the file with a mark included: "first line\n" is 11
        // bytes and "second" 6, so the NUL is at 17, or at 20 after the three bytes of a UTF-8
        // mark. After the UTF-16 mark, the zero at offset 3 is half of the letter a; the NUL
        // character is the pair of zeros from 4 on.
        std::uint64_t offset;
    } cases[] = {
        {"NUL in text", std::string("first line\nsecond\0line\n", 23), Kind::NulCharacter, 17},
        {"NUL in text after a UTF-8 mark",
         std::string("\xEF\xBB\xBF"
                     "first line\nsecond\0line\n",
                     26),
         Kind::NulCharacter, 20},
        // Read as UTF-16, the NUL after the space makes a space unit: what tells is that nearly
        // every other unit is two printable ASCII bytes.
        {"NUL after a space", std::string("first line \0of text that goes on for a while\n", 45), Kind::NulCharacter,
         11},
        {"NUL after a megabyte of text", ascii + std::string("\0", 1) + ascii, Kind::NulCharacter, ascii.size()},
        {"a NUL character after a UTF-16 mark",
         std::string("\xFF\xFE"
                     "a\0\0\0",
                     6),
         Kind::NulCharacter, 4},
        {"random bytes without NUL", RandomBytesWithoutNul(300), Kind::ControlCharacters, 0},
        {"this program", program, Kind::NulCharacter, program.find('\0')},
    };
    for (const auto &c : cases) {
        const Detection detection = Detect(c.file);
        // The kind and offset below describe why a file is binary, so another outcome ends the
        // test first.
        ASSERT_EQ(detection.outcome, Outcome::Binary) << c.what;
        EXPECT_EQ(detection.problem.kind, c.kind) << c.what;
        EXPECT_EQ(detection.problem.offset, c.offset) << c.what;
    }
}

// Control characters alone must not make a file binary, as they do for the random bytes above. The
// literals are split after some escapes because a hex escape would take in a following a or b as
// another digit.
TEST(EncodingDetector, TakesTextWithTheFewControlsThatTextUses)
{
    // Fields and records separated by controls, form feeds, ESC of terminal colours.
    for (const std::string_view text : {"1\x01"
                                        "alice\x01"
                                        "beijing\x02"
                                        "x\n2\x01"
                                        "bob\x01"
                                        "shanghai\x03\n",
                                        "page one\fpage two\n", "\x1B[1mbold\x1B[0m\n"}) {
        const Detection detection = Detect(text);
        EXPECT_EQ(detection.outcome, Outcome::Decided) << text;
    }
}

} // namespace

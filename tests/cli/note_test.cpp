/*
 * Checks the note that the command prints when it compares files byte for byte and their encodings
 * differ. The texts here are UTF-8 and are converted for each row of the table; the parameterised
 * test writes them to files, runs the command and compares the kept lines with a reference run
 * over the same bytes. A last test sends the source through a pipe to a running process instead.
 */
#include "clirun.h"
#include "encoding.h"
#include "iconvbytes.h"
#include "referencecli.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first two lines are also the second and fourth of Source, so they are removed when both
// files share an encoding and kept when the bytes differ.
const std::string Removal
    = "李四，上海市浦东新区世纪大道100号\n赵六，深圳市南山区科技园南区\n周九，武汉市洪山区珞喻路1037号\n";
const std::string Source
    = "张三，北京市海淀区中关村大街27号\n李四，上海市浦东新区世纪大道100号\n王五，广州市天河区体育西路189号\n"
      "赵六，深圳市南山区科技园南区\n钱七，杭州市西湖区文三路478号\n";
// One row uses this text on both sides, in UTF-8 and Big5: every line is equal as text, yet none
// matches as bytes.
const std::string Traditional = "陳大文，台北市信義區松仁路100號\n林美玲，新竹市東區光復路二段101號\n"
                                "黃志明，台中市西屯區台灣大道三段\n張家豪，高雄市前鎮區成功二路\n";
// These lines have the same bytes in UTF-8, GB18030 and Big5, so there is no difference to report.
const std::string Ascii = "alice@example.com\nbob@example.com\n";

std::string In(Encoding encoding, const std::string &text)
{
    return IconvBytes(text, encoding);
}

struct NoteCase
{
    const char *name;
    std::string removal;
    std::vector<std::string> sources;
    std::string note; // the whole of standard error
};

void PrintTo(const NoteCase &c, std::ostream *out)
{
    *out << c.name;
}

class CliEncodingNoteTest : public testing::TestWithParam<NoteCase>
{
};

std::string Note(const std::string &removal, const char *removalEncoding, const std::string &source,
                 const char *sourceEncoding)
{
    return "linesift-cli: " + removal + " is in " + removalEncoding + " and " + source + " in " + sourceEncoding
           + ": compared as bytes, their lines with other characters than ASCII never match; --decode compares "
             "them as text\n";
}

} // namespace

// Compared as bytes, files plainly in different encodings get one note on standard error, and the
// result and the status are what they are without it.
TEST_P(CliEncodingNoteTest, SaysOnceWhereTheFilesAreInDifferentEncodings)
{
    const NoteCase &c = GetParam();
    const ScratchFolder folder;
    folder.write("removal.txt", c.removal);
    std::vector<std::string> arguments{"removal.txt"};
    // File names count from 1, as the expected notes do: sources[1] becomes source2.txt.
    for (std::size_t i = 0; i < c.sources.size(); ++i) {
        arguments.push_back("source" + std::to_string(i + 1) + ".txt");
        folder.write(arguments.back(), c.sources[i]);
    }
    const CliRun run = RunCli(arguments, folder.path());
    EXPECT_EQ(run.status, 0);
    // The reference gets the encoded bytes, not the UTF-8 texts, because the command compares
    // bytes here.
    EXPECT_EQ(run.out, ReferenceLfRule(c.removal, c.sources).kept);
    // Equality also rules out a second note: with GB18030, UTF-8 and Big5 sources against a
    // GB18030 removal, only source2.txt is named.
    EXPECT_EQ(run.err, c.note);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, CliEncodingNoteTest,
    testing::Values(
        NoteCase{"gb18030_removal_utf8_source", In(Encoding::Gb18030, Removal), {Source},
                 Note("removal.txt", "GB18030", "source1.txt", "UTF-8")},
        NoteCase{"utf8_removal_big5_source", Traditional, {In(Encoding::Big5, Traditional)},
                 Note("removal.txt", "UTF-8", "source1.txt", "Big5")},
        NoteCase{"marked_utf16_removal_utf8_source", In(Encoding::Utf16LE, "\uFEFF" + Removal), {Source},
                 Note("removal.txt", "UTF-16 LE", "source1.txt", "UTF-8")},
        NoteCase{"once_for_the_first_source_that_differs", In(Encoding::Gb18030, Removal),
                 {In(Encoding::Gb18030, Source), Source, In(Encoding::Big5, Traditional)},
                 Note("removal.txt", "GB18030", "source2.txt", "UTF-8")},
        NoteCase{"same_encoding", In(Encoding::Gb18030, Removal), {In(Encoding::Gb18030, Source)}, ""},
        NoteCase{"utf8_with_and_without_a_mark", "\uFEFF" + Removal, {Source}, ""},
        NoteCase{"ascii_removal", Ascii, {In(Encoding::Gb18030, Source)}, ""},
        NoteCase{"ascii_source", In(Encoding::Gb18030, Removal), {Ascii}, ""},
        NoteCase{"source_not_certain", In(Encoding::Gb18030, Removal), {In(Encoding::Big5, "陳大文\n")}, ""}),
    [](const testing::TestParamInfo<NoteCase> &info) { return std::string(info.param.name); });
// clang-format on

// The note judges what the command reads anyway: a source through a pipe, as it comes.
TEST(CliEncodingNoteTest, JudgesASourceThroughAPipe)
{
    const ScratchFolder folder;
    folder.write("removal.txt", In(Encoding::Gb18030, Removal));
    CliProcess cli({"removal.txt"}, folder.path());
    cli.write(Source);
    cli.closeInput();
    // This is the end of Source's last line, which is kept because its UTF-8 bytes match nothing
    // in the GB18030 removal file.
    ASSERT_TRUE(cli.readUntil("文三路478号\n"));
    EXPECT_EQ(cli.wait().status, 0);
    EXPECT_EQ(cli.err(), Note("removal.txt", "GB18030", "standard input", "UTF-8"));
}

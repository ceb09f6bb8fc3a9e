/*
 * Runs linesift-cli on files and pipes in many encodings and compares its output, messages and
 * exit status with what is expected. The lists are written here in UTF-8; IconvBytes turns them
 * into the bytes the command reads, while the expected result is computed from the UTF-8 text, so
 * a wrong decoding shows as a difference. Two tables of cases drive the runs that must succeed and
 * those that must end with status 2. The pipe tests use CliProcess instead, because there it
 * matters what is written before the input has ended.
 */
#include "clirun.h"
#include "encoding.h"
#include "iconvbytes.h"
#include "referencecli.h"
#include "runremoval.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Lists as users keep them, each a source and the lines of it to remove, in the scripts of the
// encodings the files are made in.
struct List
{
    // Both texts are UTF-8 here. Case() converts them for the files, and the expected output is
    // computed from them as they stand.
    std::string source;
    std::string removal;
};

// The source's second line comes again as its eighth, while the removal has it once, so this list
// also compares how repeated lines are treated.
const List SimplifiedChinese{
    "张三，北京市海淀区中关村大街27号\n李四，上海市浦东新区世纪大道100号\n王五，广州市天河区体育西路189号\n"
    "赵六，深圳市南山区科技园南区\n钱七，杭州市西湖区文三路478号\n孙八，成都市武侯区人民南路四段\n"
    "周九，武汉市洪山区珞喻路1037号\n李四，上海市浦东新区世纪大道100号\n",
    "李四，上海市浦东新区世纪大道100号\n赵六，深圳市南山区科技园南区\n周九，武汉市洪山区珞喻路1037号\n"};
const List TraditionalChinese{
    "陳大文，台北市信義區松仁路100號\n林美玲，新竹市東區光復路二段101號\n黃志明，台中市西屯區台灣大道三段\n"
    "張家豪，高雄市前鎮區成功二路\n李淑芬，香港九龍旺角彌敦道\n王建國，台南市中西區民族路二段\n",
    "林美玲，新竹市東區光復路二段101號\n張家豪，高雄市前鎮區成功二路\n李淑芬，香港九龍旺角彌敦道\n"};
const List Japanese{
    "山田太郎、東京都千代田区丸の内一丁目\n佐藤花子、大阪府大阪市北区梅田三丁目\n鈴木一郎、愛知県名古屋市中村区名駅\n"
    "高橋美咲、福岡県福岡市博多区博多駅前\n田中健太、北海道札幌市中央区北五条西\n",
    "佐藤花子、大阪府大阪市北区梅田三丁目\n鈴木一郎、愛知県名古屋市中村区名駅\n高橋美咲、福岡県福岡市博多区博多駅前\n"
    "田中健太、北海道札幌市中央区北五条西\n"};
const List Korean{
    "김철수, 서울특별시 강남구 테헤란로 152\n이영희, 부산광역시 해운대구 우동\n박민수, 대구광역시 중구 동성로\n"
    "최지은, 인천광역시 연수구 송도동\n정현우, 광주광역시 서구 상무대로\n",
    "이영희, 부산광역시 해운대구 우동\n최지은, 인천광역시 연수구 송도동\n정현우, 광주광역시 서구 상무대로\n"};
const List Russian{
    "Иванов Иван Иванович, Москва, улица Тверская, дом 7\nПетрова Мария Сергеевна, Санкт-Петербург, Невский проспект\n"
    "Сидоров Алексей Петрович, Новосибирск, Красный проспект\nКузнецова Ольга Викторовна, Екатеринбург, улица Ленина\n",
    "Петрова Мария Сергеевна, Санкт-Петербург, Невский проспект\nКузнецова Ольга Викторовна, Екатеринбург, улица "
    "Ленина\n"};
// Too few accented letters for a detector to be sure of the code page: given with --encoding.
const List Portuguese{"José Gonçalves, Rua das Flores 12, São Paulo\r\nMaria Antónia, Avenida da Liberdade, Lisboa\r\n"
                      "João Araújo, Praça da Sé, Salvador\r\nInês Conceição, Rua Augusta, Coimbra\r\n",
                      "Maria Antónia, Avenida da Liberdade, Lisboa\nInês Conceição, Rua Augusta, Coimbra\n"};

// Lines with breaks of every kind, and a lone CR inside a line, which a box takes for a break.
const List MixedBreaks{
    "张三，北京市海淀区中关村大街27号\r\n李四，上海市浦东新区世纪大道100号\n王五，广州市\r天河区体育西路\r\n"
    "赵六，深圳市南山区科技园南区\r\n钱七，杭州市西湖区文三路478号",
    "李四，上海市浦东新区世纪大道100号\r\n天河区体育西路\n钱七，杭州市西湖区文三路478号\n"};

// The text in the encoding with its byte-order mark.
std::string Marked(Encoding encoding, const std::string &text)
{
    // U+FEFF is converted along with the text and so becomes the mark of that encoding: EF BB BF
    // in UTF-8, FF FE in UTF-16LE.
    return IconvBytes("\uFEFF" + text, encoding);
}

// One set of inputs for CliDecodeTest. `list` stays in UTF-8 as the base of the expected output;
// the two files and the standard input hold the bytes that the command reads.
struct DecodeCase
{
    const char *name;
    List list;
    std::string removal; // the removal file's bytes
    std::string source;  // the source file's bytes
    // These follow the options that the test sets itself, and the removal is named before the
    // source. With no source named, the command takes it from standard input; "-" puts the removal
    // there.
    std::vector<std::string> arguments = {"removal.txt", "source.txt"};
    std::string input = {}; // standard input
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure, not the
// raw bytes of the struct.
void PrintTo(const DecodeCase &c, std::ostream *out)
{
    *out << c.name;
}

class CliDecodeTest : public testing::TestWithParam<DecodeCase>
{
};

// For the plain cases: both lists in files, the default arguments and nothing on standard input.
DecodeCase Case(const char *name, const List &list, Encoding removal, Encoding source)
{
    return {name, list, IconvBytes(list.removal, removal), IconvBytes(list.source, source)};
}

} // namespace

// The files made by iconv in their encodings, the command run with --decode under each rule:
// the result is the reference's on the lists' UTF-8 forms, and under --window-rule the window's
// run on the texts as boxes would hold them.
TEST_P(CliDecodeTest, ComparesTheTextsOfFilesInAnyEncoding)
{
    const DecodeCase &c = GetParam();
    const ScratchFolder folder;
    // Both files are written even when a case feeds one of them through standard input; that file
    // is then empty and not named in the arguments.
    folder.write("removal.txt", c.removal);
    folder.write("source.txt", c.source);
    // The same bytes are run under both rules, as the rules can differ on them. In MixedBreaks,
    // 天河区体育西路 follows a lone CR: for the window it is a line of its own, which the removal names,
    // while under the LF rule it is the rest of a longer line, which the removal does not name.
    for (const bool windowRule : {false, true}) {
        std::vector<std::string> arguments{"--decode", "--removed", "removed.txt"};
        if (windowRule)
            arguments.push_back("--window-rule");
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliRun run = RunCli(arguments, folder.path(), c.input);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        if (windowRule) {
            // The lists get the boxes' line breaks first, since the window's run works on text in
            // that form. The file of removed lines is compared under the other rule alone.
            EXPECT_EQ(run.out, RemainingText(WithBoxBreaks(c.list.source), WithBoxBreaks(c.list.removal)));
        } else {
            const ReferenceOutput expected = ReferenceLfRule(c.list.removal, {c.list.source}, true);
            EXPECT_EQ(run.out, expected.kept);
            EXPECT_EQ(folder.read("removed.txt"), expected.removed);
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Encodings, CliDecodeTest,
    testing::Values(
        Case("gb18030_removal_utf8_source", SimplifiedChinese, Encoding::Gb18030, Encoding::Utf8),
        Case("utf8_removal_gb18030_source", SimplifiedChinese, Encoding::Utf8, Encoding::Gb18030),
        Case("big5_removal_utf16be_source", TraditionalChinese, Encoding::Big5, Encoding::Utf16BE),
        Case("gb18030_traditional_removal_big5_source", TraditionalChinese, Encoding::Gb18030, Encoding::Big5),
        Case("shift_jis_removal_euc_jp_source", Japanese, Encoding::ShiftJis, Encoding::EucJp),
        Case("euc_kr_removal_utf16le_source", Korean, Encoding::EucKr, Encoding::Utf16LE),
        Case("windows1251_removal_koi8r_source", Russian, Encoding::Windows1251, Encoding::Koi8R),
        Case("mixed_breaks_gb18030_removal_utf8_source", MixedBreaks, Encoding::Gb18030, Encoding::Utf8),
        DecodeCase{"marked_utf8_removal_marked_utf16le_source", SimplifiedChinese,
                   Marked(Encoding::Utf8, SimplifiedChinese.removal), Marked(Encoding::Utf16LE, SimplifiedChinese.source)},
        DecodeCase{"encoding_given_for_the_removal_alone", Portuguese,
                   IconvBytes(Portuguese.removal, Encoding::Windows1252), Portuguese.source,
                   {"--encoding", "latin1", "removal.txt", "--encoding", "auto", "source.txt"}},
        DecodeCase{"encoding_given_for_both", Portuguese, IconvBytes(Portuguese.removal, Encoding::Windows1252),
                   IconvBytes(Portuguese.source, Encoding::Windows1252), {"--encoding", "cp1252", "removal.txt", "source.txt"}},
        DecodeCase{"source_on_standard_input", SimplifiedChinese, IconvBytes(SimplifiedChinese.removal, Encoding::Utf8),
                   "", {"removal.txt"}, IconvBytes(SimplifiedChinese.source, Encoding::Gb18030)},
        DecodeCase{"removal_on_standard_input", Korean, "", IconvBytes(Korean.source, Encoding::Utf8),
                   {"-", "source.txt"}, IconvBytes(Korean.removal, Encoding::EucKr)}),
    [](const testing::TestParamInfo<DecodeCase> &info) { return std::string(info.param.name); });
// clang-format on

namespace {

// A list long enough that the detectors judge it on its head and sample without reading as far
// as the line that is not GB18030 (where the line "bad" is), which the decoding meets later.
struct LongList
{
    std::string bytes;
    std::uint64_t badOffset = 0;
    std::uint64_t badLine = 0;
};

LongList GbListWithABadByte()
{
    LongList list;
    for (int i = 1; i <= 12000; ++i) {
        if (i == 9000) {
            // Taken before the line is appended: the size so far is where the line starts, and
            // "bad " puts four bytes before the FF. Offsets count from 0, lines from 1.
            list.badOffset = list.bytes.size() + 4;
            list.badLine = std::uint64_t(i);
            list.bytes += "bad \xFF\n";
            continue;
        }
        list.bytes += IconvBytes("第" + std::to_string(i) + "行，北京市海淀区中关村大街\n", Encoding::Gb18030);
    }
    return list;
}

struct DecodeErrorCase
{
    const char *name;
    // Written by name into the folder, next to the list.txt and out.txt that the test puts there
    // for each case.
    std::map<std::string, std::string> files;
    std::vector<std::string> arguments;
    // The whole of standard error after "linesift-cli: "; a '*' stands for any text.
    std::string message;
};

void PrintTo(const DecodeErrorCase &c, std::ostream *out)
{
    *out << c.name;
}

class CliDecodeErrorTest : public testing::TestWithParam<DecodeErrorCase>
{
};

// Compares the part before the first star with the start of the text, then looks for each later
// piece in turn; the last piece must end the text. For "axxbyyc" and "a*b*c" it drops the "a",
// finds "b" in "xxbyyc" and calls itself with "byyc" and "b*c", where "c" ends the text. A star
// may stand for nothing, and a pattern without one must equal the text.
bool Matches(std::string_view text, std::string_view pattern)
{
    const std::size_t star = pattern.find('*');
    if (star == pattern.npos)
        return text == pattern;
    if (!text.starts_with(pattern.substr(0, star)))
        return false;
    text.remove_prefix(star);
    pattern.remove_prefix(star + 1);
    const std::size_t next = pattern.find('*');
    const std::string_view piece = pattern.substr(0, next);
    if (next == pattern.npos)
        return text.ends_with(piece);
    // The leftmost place is enough, as it leaves the most text for the pieces still to come. The
    // pattern passed on still begins with this piece, so the next call checks it again as its
    // start.
    const std::size_t found = text.find(piece);
    return found != text.npos && Matches(text.substr(found), pattern);
}

const std::string OldOutput = "the old output\n";
// Built from SimplifiedChinese while the program starts. Such constants are set up in the order
// they are written in a file, so this one has to stay below that list.
const std::string Gb18030List = IconvBytes(SimplifiedChinese.source, Encoding::Gb18030);
const LongList BadGbList = GbListWithABadByte();

} // namespace

// Status 2, one line that names the file and says what is wrong and where, and nothing written:
// out.txt as it was and no file aside left.
TEST_P(CliDecodeErrorTest, EndsWithStatusTwoAndLeavesTheOldOutput)
{
    const DecodeErrorCase &c = GetParam();
    const ScratchFolder folder;
    folder.write("out.txt", OldOutput);
    folder.write("list.txt", Gb18030List);
    for (const auto &[name, bytes] : c.files)
        folder.write(name, bytes);
    // Taken after the inputs are written and before the run, so that a removed.txt or a temporary
    // file left behind shows as an extra name.
    const std::vector<std::string> before = folder.names();
    std::vector<std::string> arguments{"-o", "out.txt", "--removed", "removed.txt"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CliRun run = RunCli(arguments, folder.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Matches(run.err, "linesift-cli: " + c.message + "\n")) << run.err;
    EXPECT_EQ(folder.read("out.txt"), OldOutput);
    EXPECT_EQ(folder.names(), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, CliDecodeErrorTest,
    testing::Values(
        DecodeErrorCase{"removal_not_certain", {{"short.txt", IconvBytes("李四\n", Encoding::Gb18030)}}, {"--decode", "short.txt", "list.txt"},
                        "short.txt: its encoding is not certain, likely *GB18030*: name it with --encoding before the file (linesift-cli --list-encodings)"},
        DecodeErrorCase{"source_not_certain", {{"short.txt", IconvBytes("陳大文\n", Encoding::Big5)}}, {"--decode", "list.txt", "short.txt"},
                        "short.txt: its encoding is not certain, likely *Big5*: name it with --encoding before the file (linesift-cli --list-encodings)"},
        DecodeErrorCase{"binary_source", {{"photo.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)}}, {"--decode", "list.txt", "photo.png"},
                        "photo.png: a binary file, not text: a NUL character at byte offset 8, line 3"},
        DecodeErrorCase{"nul_in_utf8", {{"nul.txt", std::string("line\nli\0ne\n", 11)}}, {"--decode", "list.txt", "nul.txt"},
                        "nul.txt: a binary file, not text: a NUL character at byte offset 7, line 2"},
        DecodeErrorCase{"invalid_sequence_past_the_detectors_reading", {{"long.txt", BadGbList.bytes}}, {"--decode", "list.txt", "long.txt"},
                        "long.txt: not valid GB18030 at byte offset " + std::to_string(BadGbList.badOffset) + ", line " + std::to_string(BadGbList.badLine)
                        + "; name the file's encoding with --encoding before it"},
        DecodeErrorCase{"invalid_sequence_in_the_encoding_given", {{"utf8.txt", SimplifiedChinese.source}}, {"--encoding", "big5", "list.txt", "utf8.txt"},
                        "utf8.txt: not valid Big5 at byte offset *, line 1; name the file's encoding with --encoding before it"},
        DecodeErrorCase{"ends_inside_a_character", {{"cut.txt", IconvBytes("张三\n李", Encoding::Gb18030).substr(0, 6)}}, {"--encoding", "gbk", "list.txt", "cut.txt"},
                        "cut.txt: ends inside a character of GB18030 at byte offset 5, line 2"},
        DecodeErrorCase{"unknown_encoding", {}, {"--encoding", "klingon", "list.txt", "list.txt"},
                        "unknown encoding klingon; linesift-cli --list-encodings shows the known ones"},
        DecodeErrorCase{"unknown_output_encoding", {}, {"--output-encoding", "auto", "list.txt", "list.txt"},
                        "unknown encoding auto; linesift-cli --list-encodings shows the known ones"},
        DecodeErrorCase{"encoding_without_its_name", {}, {"list.txt", "list.txt", "--encoding"},
                        "option --encoding needs a NAME; see linesift-cli --help"},
        DecodeErrorCase{"encoding_after_the_last_file", {}, {"list.txt", "list.txt", "--encoding", "gbk"},
                        "--encoding gbk is given after the last file; it applies to the files named after it"},
        DecodeErrorCase{"character_the_output_encoding_cannot_hold", {{"removal.txt", "Maria\n"}}, {"--output-encoding", "windows-1252", "removal.txt", "list.txt"},
                        "out.txt: line 1 holds U+5F20 张, which Windows-1252 cannot hold"},
        DecodeErrorCase{"removed_line_the_output_encoding_cannot_hold", {{"removal.txt", "Jos\xE9\nCa\xF1on\n"}, {"source.txt", "Ana\nCa\xC3\xB1on\n"}},
                        {"--output-encoding", "iso-8859-5", "--encoding", "latin1", "removal.txt", "--encoding", "utf-8", "source.txt"},
                        "removed.txt: line 1 holds U+00F1 \xC3\xB1, which ISO-8859-5 cannot hold"}),
    [](const testing::TestParamInfo<DecodeErrorCase> &info) { return std::string(info.param.name); });
// clang-format on

// A pipe is read once: lines of ASCII go on as they come without deciding anything, lines of
// UTF-8 that come on their own decide UTF-8 and go on, and the rest waits for the detectors.
TEST(CliDecodePipeTest, LinesThatTrickleAreWrittenAsTheyCome)
{
    const ScratchFolder folder;
    folder.write("removal.txt", "2,李四\n");
    // No source is named, so the command reads it from the pipe that the test writes.
    CliProcess cli({"--decode", "removal.txt"}, folder.path());
    for (const auto &[sent, written] : std::vector<std::pair<std::string, std::string>>{
             {"id,name\r\n", "id,name\r\n"}, {"1,张三\n", "1,张三\n"}, {"2,李四\n3,王五\n", "3,王五\n"}}) {
        // A copy, because out() refers to the string that readUntil extends. Waiting for all of
        // the output so far, not just the new piece, also catches a line that should have been
        // removed: 2,李四 before 3,王五 would keep the ending from matching.
        const std::string before = cli.out();
        cli.write(sent);
        ASSERT_TRUE(cli.readUntil(before + written)) << "written so far: " << cli.out();
    }
    // Without the end of its input the command would go on waiting for lines, and wait() would run
    // into its time limit.
    cli.closeInput();
    EXPECT_EQ(cli.wait().status, 0) << cli.err();
}

TEST(CliDecodePipeTest, ListsWhoseFirstLinesAreAsciiAreJudgedOnTheirOtherLines)
{
    const ScratchFolder folder;
    folder.write("removal.txt", SimplifiedChinese.removal);
    CliProcess cli({"--decode", "removal.txt"}, folder.path());
    cli.write("name,address\n");
    // Seeing this line come out before more is sent proves that it was not held back, and that the
    // bytes below arrive after the ASCII line was passed on.
    ASSERT_TRUE(cli.readUntil("name,address\n"));
    cli.write(IconvBytes(SimplifiedChinese.source, Encoding::Gb18030));
    cli.closeInput();
    // The expected lines are in UTF-8 although the source goes in as GB18030: without
    // --output-encoding, the decoded text is written as UTF-8.
    const std::string kept = ReferenceLfRule(SimplifiedChinese.removal, {SimplifiedChinese.source}).kept;
    ASSERT_TRUE(cli.readUntil("name,address\n" + kept)) << cli.err();
    EXPECT_EQ(cli.wait().status, 0) << cli.err();
}

// Once UTF-8 is decided on the lines that came, a byte that is not UTF-8 ends the run, placed
// from the stream's start; -o leaves the old file.
TEST(CliDecodePipeTest, ABytePastTheDecisionThatIsNotUtf8EndsTheRun)
{
    const ScratchFolder folder;
    folder.write("removal.txt", "x\n");
    folder.write("out.txt", OldOutput);
    CliProcess cli({"--decode", "-o", "out.txt", "removal.txt"}, folder.path());
    // With -o the lines gather in a file named .out.txt. and more, beside the real one, so there
    // is no pipe to read from. This waits until such a file holds exactly `lines`, which shows
    // that the command has dealt with what was sent.
    const auto asideHolds = [&](const std::string &lines) {
        return WaitUntil([&] {
            for (const std::string &name : folder.names()) {
                if (name.starts_with(".out.txt.") && folder.read(name) == lines)
                    return true;
            }
            return false;
        });
    };
    cli.write("id\n");
    ASSERT_TRUE(asideHolds("id\n"));
    // The first characters outside ASCII. The wait that follows makes sure UTF-8 has been decided
    // before the bad byte is sent; sent together, they could be judged as one piece.
    cli.write("1,张三\n");
    ASSERT_TRUE(asideHolds("id\n1,张三\n"));
    cli.write("\xFF\n");
    cli.closeInput();
    EXPECT_EQ(cli.wait().status, 2);
    EXPECT_EQ(cli.err(), "linesift-cli: standard input: not valid UTF-8 at byte offset 12, line 3; name the file's "
                         "encoding with --encoding before it\n");
    // The file that held the lines so far has to be gone as well.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"out.txt", "removal.txt"}));
    EXPECT_EQ(folder.read("out.txt"), OldOutput);
}

// Every name listed is one that --encoding and --output-encoding take.
TEST(CliEncodingListTest, ListsEveryEncodingByANameThatTheOptionsTake)
{
    const ScratchFolder folder;
    folder.write("list.txt", "a\nb\n");
    const CliRun list = RunCli({"--list-encodings"}, folder.path());
    ASSERT_EQ(list.status, 0);
    std::string expected;
    for (const EncodingInfo &info : Encodings())
        expected += std::string(info.name) + "\n";
    EXPECT_EQ(list.out, expected);
    for (const EncodingInfo &info : Encodings()) {
        const std::string name(info.name);
        // --encoding stands after list.txt and so applies to standard input alone; list.txt keeps
        // its plain ASCII bytes. The line "a" is in the list and goes, which leaves "c", expected
        // in the bytes of the same encoding. A name that either option refused would show as a
        // status other than 0.
        const CliRun run = RunCli({"list.txt", "--encoding", name, "--output-encoding", name, "-"}, folder.path(),
                                  IconvBytes("a\nc\n", info.encoding));
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        EXPECT_EQ(run.out, IconvBytes("c\n", info.encoding)) << name;
    }
}

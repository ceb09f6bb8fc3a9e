#include "clirun.h"
#include "iconvbytes.h"
#include "referencecli.h"
#include "runremoval.h"
#include "siftstrings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

const std::string Mark = "\xEF\xBB\xBF";
// Lines longer than the command's blocks of 128 KiB, which each grows its block.
const std::string LongA(300'000, 'a');
const std::string LongB = std::string(200'000, 'b') + "\r";

struct RuleCase
{
    const char *name;
    bool windowRule;
    std::string removal;
    std::vector<std::string> sources; // none: the source is standard input
    std::string input = {};
};

void PrintTo(const RuleCase &c, std::ostream *out)
{
    *out << c.name;
}

class CliRuleTest : public testing::TestWithParam<RuleCase>
{
};

} // namespace

// The real command, with its kept and its removed lines, against the reference; under the
// windows' rule also against the core's own run over the same two texts.
TEST_P(CliRuleTest, WritesWhatTheRuleSays)
{
    const RuleCase &c = GetParam();
    const ScratchFolder folder;
    folder.write("removal.txt", c.removal);
    std::vector<std::string> arguments{"--removed", "removed.txt", "removal.txt"};
    if (c.windowRule)
        arguments.insert(arguments.begin(), "--window-rule");
    for (std::size_t i = 0; i < c.sources.size(); ++i) {
        const std::string name = "source" + std::to_string(i) + ".txt";
        folder.write(name, c.sources[i]);
        arguments.push_back(name);
    }
    const std::vector<std::string> sources = c.sources.empty() ? std::vector<std::string>{c.input} : c.sources;

    const CliRun run = RunCli(arguments, folder.path(), c.input);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const ReferenceOutput expected
        = c.windowRule ? ReferenceWindowRule(c.removal, sources) : ReferenceLfRule(c.removal, sources);
    EXPECT_EQ(run.out, expected.kept);
    EXPECT_EQ(folder.read("removed.txt"), expected.removed);
    if (c.windowRule) {
        EXPECT_EQ(run.out, RemainingText(JoinForWindowRule(sources), c.removal));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    LfRule, CliRuleTest,
    testing::Values(
        RuleCase{"crlf_and_lf_compare_alike", false, "b\r\nd\n", {"a\nb\nc\r\nd\r\ne"}},
        RuleCase{"kept_lines_keep_their_own_breaks", false, "x", {"a\r\nb\nc"}},
        RuleCase{"lone_cr_stays_in_its_line", false, "a\nc", {"a\rb\nc\r"}},
        RuleCase{"only_the_cr_before_lf_is_break", false, "a\r", {"a\r\r\na\r\n"}},
        RuleCase{"mark_on_source_starts_output", false, "a", {Mark + "a\nb"}},
        RuleCase{"mark_on_removal", false, Mark + "a\n", {"a\nb"}},
        RuleCase{"mark_alone", false, "a", {Mark}},
        RuleCase{"mark_of_a_later_source_dropped", false, "x", {"a\n", Mark + "b\n"}},
        RuleCase{"mark_inside_a_line_is_bytes", false, "a", {"x\n" + Mark + "a"}},
        RuleCase{"empty_lines_kept", false, "x", {"\n\na\n\r\n"}},
        RuleCase{"empty_lines_removed", false, "x\n\n", {"\n\na\n\r\n"}},
        RuleCase{"final_line_without_break", false, "a", {"a\nb"}},
        RuleCase{"final_line_removed", false, "b", {"a\nb"}},
        RuleCase{"empty_source", false, "a", {""}},
        RuleCase{"empty_removal", false, "", {"a\nb\n"}},
        RuleCase{"repeated_lines", false, "a\na", {"a\nb\na\nb\n"}},
        RuleCase{"case_and_spaces_count", false, "a\n b", {"A\na \n b\n"}},
        RuleCase{"nul_bytes", false, "a\0b"s, {"a\0b\na\0c"s}},
        RuleCase{"multibyte_lines", false, "中文一\n", {"中文一\n中文二\n"}},
        RuleCase{"sources_join_without_gluing", false, "x", {"a", "", "b\n", "c"}},
        RuleCase{"standard_input", false, "a", {}, "a\nb\n"},
        RuleCase{"lines_longer_than_a_block", false, LongA + "\nx", {"x\n" + LongA + "\ny\n" + LongB + "\nx\n" + LongA}},
        RuleCase{"lines_longer_than_a_block_from_standard_input", false, LongB + "\n", {}, LongA + "\r\n" + LongB + "\r\nz"}),
    [](const testing::TestParamInfo<RuleCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    WindowRule, CliRuleTest,
    testing::Values(
        RuleCase{"splits_only_at_crlf", true, "c", {"a\nb\r\nc\r\n"}},
        RuleCase{"last_line_loses_its_break", true, "", {"a\r\nb\r\n"}},
        RuleCase{"kept_line_before_removed_last_keeps_break", true, "b", {"a\r\nb"}},
        RuleCase{"lone_cr_and_lf_are_bytes", true, "a\rb", {"a\rb\r\na\nb\r\n"}},
        RuleCase{"mark_is_part_of_the_first_line", true, "a", {Mark + "a\r\nb"}},
        RuleCase{"empty_line_removed", true, "\r\n", {"a\r\n\r\nb"}},
        RuleCase{"sources_joined_with_crlf", true, "b", {"a", "b\r\n", "c\n"}},
        RuleCase{"standard_input", true, "a", {}, "a\r\nb\r\n"},
        RuleCase{"lines_longer_than_a_block", true, LongA, {LongB + "\r\n" + LongA + "\r\nx\r\n" + LongB}}),
    [](const testing::TestParamInfo<RuleCase> &info) { return std::string(info.param.name); });
// clang-format on

namespace {

// Up to 12 of the pieces, drawn at random.
std::string RandomText(std::mt19937 &random, const std::vector<std::string> &pieces)
{
    std::string text;
    const int count = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < count; ++i)
        text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    return text;
}

const std::vector<std::string> BytePieces{"a", "b", "ab", "\r", "\n", "\r\n", Mark, ""};
const std::vector<std::string> CharacterPieces{"a", "中", "é", "😀", "\r", "\n", "\r\n", ""};

} // namespace

// Random texts of lines that end in every way, through blocks as small as a byte, reads as
// short as a byte, sources that pause after every read and worker threads, against the
// reference: the cut between blocks, the joins between sources, the writes at each pause and
// the order of the blocks never show in the result.
TEST(CliStreamTest, BlocksReadsAndThreadsNeverChangeTheResult)
{
    std::mt19937 random(14);
    for (int round = 0; round < 150; ++round) {
        const std::string removal = RandomText(random, BytePieces);
        std::vector<std::string> sources(std::uniform_int_distribution<std::size_t>(1, 3)(random));
        for (std::string &source : sources)
            source = RandomText(random, BytePieces);
        for (LineRule rule : {LineRule::Lf, LineRule::CrLf}) {
            const ReferenceOutput expected
                = rule == LineRule::Lf ? ReferenceLfRule(removal, sources) : ReferenceWindowRule(removal, sources);
            for (std::size_t blockBytes : {1, 3, 64}) {
                for (unsigned workers : {0U, 3U}) {
                    SCOPED_TRACE(testing::PrintToString(removal) + " " + testing::PrintToString(sources));
                    const std::size_t chunk = 1 + round % 5;
                    const bool pausing = round % 2 == 1;
                    const SiftedStrings sifted
                        = SiftStrings(removal, sources, rule, blockBytes, workers, chunk, pausing);
                    EXPECT_EQ(sifted.kept, expected.kept);
                    EXPECT_EQ(sifted.removed, expected.removed);
                }
            }
        }
    }
}

// The same for decoded sources: random texts in GB18030, UTF-16 and UTF-8, in the encoding
// given or, for UTF-16 with a mark and UTF-8, decided as the bytes come, against the reference
// on their UTF-8 forms (under the windows' rule with a box's breaks). A character cut between
// reads, a break cut between blocks and the decision of a pipe that pauses never show.
TEST(CliStreamTest, DecodedBlocksReadsAndThreadsNeverChangeTheResult)
{
    std::mt19937 random(20);
    for (int round = 0; round < 80; ++round) {
        const std::string removal = RandomText(random, CharacterPieces);
        std::vector<std::string> texts(std::uniform_int_distribution<std::size_t>(1, 3)(random));
        for (std::string &text : texts)
            text = RandomText(random, CharacterPieces);
        const std::size_t chunk = 1 + round % 5;
        const bool pausing = round % 2 == 1;
        const unsigned workers = round / 2 % 2 == 0 ? 0 : 3;
        for (const Encoding encoding : {Encoding::Gb18030, Encoding::Utf16LE, Encoding::Utf8}) {
            const bool decidable = encoding != Encoding::Gb18030;
            std::vector<std::string> files;
            for (const std::string &text : texts)
                files.push_back(IconvBytes(encoding == Encoding::Utf16LE ? "\uFEFF" + text : text, encoding));
            for (const LineRule rule : {LineRule::Lf, LineRule::CrLf}) {
                std::vector<std::string> boxed;
                for (const std::string &text : texts)
                    boxed.push_back(WithBoxBreaks(text));
                const ReferenceOutput expected = rule == LineRule::Lf
                                                     ? ReferenceLfRule(removal, texts, true)
                                                     : ReferenceWindowRule(WithBoxBreaks(removal), boxed);
                const std::string removalText = rule == LineRule::Lf ? removal : WithBoxBreaks(removal);
                for (const std::optional<Encoding> given : {std::optional(encoding), std::optional<Encoding>()}) {
                    if (!given && !decidable)
                        continue;
                    for (std::size_t blockBytes : {1, 3, 64}) {
                        SCOPED_TRACE(testing::PrintToString(removal) + " " + testing::PrintToString(texts) + " in "
                                     + std::string(EncodingName(encoding)));
                        const SiftedStrings sifted
                            = SiftDecodedStrings(removalText, files, given, rule, blockBytes, workers, chunk, pausing);
                        EXPECT_EQ(sifted.kept, expected.kept);
                        EXPECT_EQ(sifted.removed, expected.removed);
                    }
                }
            }
        }
    }
}

// Thousands of blocks through four workers come out in their order.
TEST(CliStreamTest, ManyBlocksKeepTheirOrder)
{
    std::string source;
    std::string removal;
    for (int i = 0; i < 20000; ++i) {
        source += std::to_string(i) + (i % 2 ? "\r\n" : "\n");
        if (i % 7 == 0)
            removal += std::to_string(i) + "\n";
    }
    const SiftedStrings sifted = SiftStrings(removal, {source}, LineRule::Lf, 40, 4, 4096);
    const ReferenceOutput expected = ReferenceLfRule(removal, {source});
    EXPECT_EQ(sifted.kept, expected.kept);
    EXPECT_EQ(sifted.removed, expected.removed);
}

#include "runremoval.h"

#include "randompieces.h"
#include "referenceremoval.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

struct RunCase
{
    const char *name;
    std::string source;
    std::string removal;
    std::string result;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RunCase &c, std::ostream *out)
{
    *out << c.name;
}

class RunRemovalTest : public testing::TestWithParam<RunCase>
{
};

} // namespace

TEST_P(RunRemovalTest, KeepsTheLinesThatNoRemovalLineEquals)
{
    const RunCase &c = GetParam();
    const Text result = RemainingText(c.source, c.removal);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(result, ReferenceRemoval(c.source, c.removal));
}

// One case a line keeps the table readable.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, RunRemovalTest,
    testing::Values(RunCase{"empty_source", "", "a", ""},
                    RunCase{"empty_removal_drops_final_break", "a\r\nb\r\n", "", "a\r\nb"},
                    RunCase{"middle_line_removed", "a\r\nb\r\nc", "b", "a\r\nc"},
                    RunCase{"last_line_removed_keeps_break_of_kept", "a\r\nb", "b", "a\r\n"},
                    RunCase{"repeated_source_lines_all_removed", "a\r\na\r\nb", "a", "b"},
                    RunCase{"repeated_removal_lines_change_nothing", "a\r\nb\r\nc", "b\r\nb\r\nb", "a\r\nc"},
                    RunCase{"empty_line_kept", "a\r\n\r\nb", "", "a\r\n\r\nb"},
                    RunCase{"empty_line_removed", "a\r\n\r\nb", "\r\n", "a\r\nb"},
                    RunCase{"empty_last_line_kept_adds_nothing", "a\r\n\r\n", "x", "a\r\n"},
                    RunCase{"trailing_space_differs", "a ", "a", "a "},
                    RunCase{"case_differs", "A", "a", "A"},
                    RunCase{"lone_cr_line_compared_whole", "a\rb\r\nc", "a", "a\rb\r\nc"},
                    RunCase{"lone_lf_line_removed_whole", "a\nb\r\nc", "a\nb", "c"},
                    RunCase{"cr_before_break", "a\r\r\nb", "a", "a\r\r\nb"},
                    RunCase{"multibyte_one_character_differs", "中文一\r\n中文二", "中文一", "中文二"},
                    RunCase{"nul_bytes_compared", "a\0b\r\na\0c"s, "a\0b"s, "a\0c"s},
                    RunCase{"every_line_removed", "a\r\nb", "b\r\na", ""}),
    [](const testing::TestParamInfo<RunCase> &info) { return std::string(info.param.name); });
// clang-format on

// Where the lines go is the caller's: each kept line reaches the sink on its own, as soon as
// it is decided, so that the result box fills line by line.
TEST(RunRemovalTest, HandsOnEachKeptLineOnItsOwn)
{
    std::vector<std::string> kept;
    RunRemoval("1\r\n2\r\n3\r\n4", "2\r\n3", [&](std::string_view line) { kept.emplace_back(line); });
    EXPECT_EQ(kept, (std::vector<std::string>{"1\r\n", "4"}));

    kept.clear();
    RunRemoval("", "a", [&](std::string_view line) { kept.emplace_back(line); });
    EXPECT_TRUE(kept.empty());
}

// Many lines over a small alphabet: the hash set meets collisions, repeats, empty lines and
// prefixes of one another, and must answer exactly as the linear scan does.
TEST(RunRemovalTest, AgreesWithTheScanOnManyRandomTexts)
{
    std::mt19937 random(20261222);
    const std::string alphabet[] = {"a", "b", " ", "\r", "\n", "\r\n", "中", "\xF0\x9F\x98\x80"};
    auto randomText = [&](int pieces) { return RandomPieces(random, alphabet, pieces); };
    for (int round = 0; round < 300; ++round) {
        const std::string source = randomText(round * 4);
        const std::string removal = randomText(round);
        ASSERT_EQ(RemainingText(source, removal), ReferenceRemoval(source, removal)) << "round " << round;
    }
}

#include "nearmiss.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct FoldCase
{
    const char *name;
    NearMissKind kind;
    std::string line;
    std::string fold;
};

void PrintTo(const FoldCase &c, std::ostream *out)
{
    *out << c.name;
}

class NearMissFoldTest : public testing::TestWithParam<FoldCase>
{
};

struct ClosestCase
{
    const char *name;
    std::string unmatched;
    std::optional<NearMissKind> kind;
    std::size_t closestPosition;
};

void PrintTo(const ClosestCase &c, std::ostream *out)
{
    *out << c.name;
}

class NearMissClosestTest : public testing::TestWithParam<ClosestCase>
{
};

// One line of each kind of near miss, and lines that two kinds would explain.
const std::string Source = "apple\r\nBanana\r\nＣＨＥＲＲＹ\r\nd\tate\r\n  elder \r\nGrape fruit\r\nfig\r\nFIG\r\n   ";

} // namespace

TEST_P(NearMissFoldTest, FoldsTheLineAsItsKindComparesIt)
{
    const FoldCase &c = GetParam();
    std::string storage = "left over";
    EXPECT_EQ(FoldForKind(c.line, c.kind, storage), c.fold);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, NearMissFoldTest,
    testing::Values(
        FoldCase{"edges_spaces_and_tabs", NearMissKind::Edges, "  a b\t", "a b"},
        FoldCase{"edges_no_break_and_ideographic", NearMissKind::Edges, "\u00A0a\u3000\u2002", "a"},
        FoldCase{"edges_only_blanks", NearMissKind::Edges, " \t ", ""},
        FoldCase{"edges_keep_zero_width", NearMissKind::Edges, "\u200Ba", "\u200Ba"},
        FoldCase{"edges_keep_a_cut_sequence", NearMissKind::Edges, "a\xC2", "a\xC2"},
        FoldCase{"case_latin_only", NearMissKind::Case, "ABc中Ｄ", "abc中Ｄ"},
        FoldCase{"width_letters_digits", NearMissKind::Width, "ＡＢＣ１２３", "ABC123"},
        FoldCase{"width_ends_of_the_range", NearMissKind::Width, "！＿｀～", "!_`~"},
        FoldCase{"width_ideographic_space", NearMissKind::Width, "a\u3000b", "a b"},
        FoldCase{"width_not_other_forms", NearMissKind::Width, "。￥ｱ", "。￥ｱ"},
        FoldCase{"width_cut_sequence_passes", NearMissKind::Width, "a\xEF\xBC", "a\xEF\xBC"},
        FoldCase{"blanks_tab_no_break", NearMissKind::Blanks, "a\tb\u00A0c", "a b c"},
        FoldCase{"blanks_runs_collapse", NearMissKind::Blanks, "a  \t b", "a b"},
        FoldCase{"blanks_zero_width_go", NearMissKind::Blanks, "\uFEFFa\u200Bb\u2060", "ab"},
        FoldCase{"blanks_edges_stay", NearMissKind::Blanks, " a ", " a "},
        FoldCase{"several_all_at_once", NearMissKind::Several, " ＡＢ\t\u3000c\u200B ", "ab c"},
        FoldCase{"empty_line", NearMissKind::Several, "", ""}),
    [](const testing::TestParamInfo<FoldCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST_P(NearMissClosestTest, FindsTheFirstSourceLineOfTheFirstKindThatFits)
{
    const ClosestCase &c = GetParam();
    const NearMisses misses = FindNearMisses(Source, {{7, c.unmatched}}, 10);
    ASSERT_EQ(misses.listed.size(), 1U);
    const NearMiss &miss = misses.listed.front();
    EXPECT_EQ(miss.position, 7U);
    EXPECT_EQ(miss.line, c.unmatched);
    EXPECT_EQ(miss.kind, c.kind);
    EXPECT_EQ(miss.closestPosition, c.closestPosition);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, NearMissClosestTest,
    testing::Values(
        ClosestCase{"trailing_space", "apple ", NearMissKind::Edges, 1},
        ClosestCase{"spaces_both_ends", "elder", NearMissKind::Edges, 5},
        ClosestCase{"case", "banana", NearMissKind::Case, 2},
        ClosestCase{"first_of_two_in_source_order", "Fig", NearMissKind::Case, 7},
        ClosestCase{"full_width", "CHERRY", NearMissKind::Width, 3},
        ClosestCase{"tab_for_a_space", "d ate", NearMissKind::Blanks, 4},
        ClosestCase{"no_break_space_and_case", "grape\u00A0 FRUIT", NearMissKind::Several, 6},
        ClosestCase{"space_and_case", " APPLE", NearMissKind::Several, 1},
        ClosestCase{"empty_line_against_blanks", "", NearMissKind::Edges, 9},
        ClosestCase{"nothing_close", "kiwi", std::nullopt, 0}),
    [](const testing::TestParamInfo<ClosestCase> &info) { return std::string(info.param.name); });
// clang-format on

// Every unmatched line is counted under its kind, the repeated ones too, while only the first
// ones up to the limit are listed, copied, in order.
TEST(NearMissCountTest, CountsEveryLineAndListsTheFirst)
{
    const std::vector<UnmatchedLine> unmatched{{2, "apple "}, {3, "banana"}, {5, "kiwi"}, {8, "banana"}, {9, "CHERRY"}};
    const NearMisses misses = FindNearMisses(Source, unmatched, 2);
    EXPECT_EQ(misses.unmatched, 5U);
    const std::array<std::size_t, NearMissKindCount> byKind{1, 2, 1, 0, 0};
    EXPECT_EQ(misses.byKind, byKind);
    ASSERT_EQ(misses.listed.size(), 2U);
    EXPECT_EQ(misses.listed[0].position, 2U);
    EXPECT_EQ(misses.listed[0].closest, "apple");
    EXPECT_EQ(misses.listed[1].position, 3U);
    EXPECT_EQ(misses.listed[1].closest, "Banana");
}

TEST(NearMissCountTest, AnEmptySourceExplainsNothing)
{
    const NearMisses misses = FindNearMisses("", {{1, "a"}, {2, ""}}, 10);
    EXPECT_EQ(misses.unmatched, 2U);
    EXPECT_EQ(misses.byKind, (std::array<std::size_t, NearMissKindCount>{}));
    ASSERT_EQ(misses.listed.size(), 2U);
    EXPECT_FALSE(misses.listed[1].kind.has_value());
    EXPECT_EQ(misses.listed[1].closestPosition, 0U);
}

// The source searched in pieces on several threads gives what one thread gives: the first
// source line that fits, whichever piece holds it, and lines that fit in later pieces only.
TEST(NearMissCountTest, SeveralThreadsFindWhatOneFinds)
{
    std::string source;
    for (int i = 1; i <= 20000; ++i)
        source += (i == 19000 ? std::string("ITEM 10") : "item " + std::to_string(i)) + "\r\n";
    const std::vector<UnmatchedLine> unmatched{
        {1, "Item 10"}, {2, "item 19990 "}, {3, "ｉｔｅｍ 7"}, {4, "no such item"}};
    const NearMisses one = FindNearMisses(source, unmatched, 10, 1);
    const NearMisses four = FindNearMisses(source, unmatched, 10, 4);
    const std::size_t positions[] = {10, 19990, 7, 0};
    ASSERT_EQ(four.listed.size(), 4U);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(four.listed[i].closestPosition, positions[i]) << i;
        EXPECT_EQ(four.listed[i].closestPosition, one.listed[i].closestPosition) << i;
        EXPECT_EQ(four.listed[i].closest, one.listed[i].closest) << i;
        EXPECT_EQ(four.listed[i].kind, one.listed[i].kind) << i;
    }
    EXPECT_EQ(four.byKind, one.byKind);
}

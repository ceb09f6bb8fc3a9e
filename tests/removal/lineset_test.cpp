#include "lineset.h"

#include "addresslists.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

struct MembershipCase
{
    const char *name;
    LineRule rule;
    std::string text;
    std::vector<std::string> members;
    std::vector<std::string> strangers;
};

void PrintTo(const MembershipCase &c, std::ostream *out)
{
    *out << c.name;
}

class LineSetTest : public testing::TestWithParam<MembershipCase>
{
};

} // namespace

TEST_P(LineSetTest, HoldsExactlyTheTextsLines)
{
    const MembershipCase &c = GetParam();
    const LineSet set(c.text, c.rule);
    for (const std::string &line : c.members)
        EXPECT_TRUE(set.contains(line)) << testing::PrintToString(line);
    for (const std::string &line : c.strangers)
        EXPECT_FALSE(set.contains(line)) << testing::PrintToString(line);
}

// A stored line ends where its rule ends it: neither a prefix of it nor a line that runs on
// into its break is a member.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, LineSetTest,
    testing::Values(
        MembershipCase{"empty_text", LineRule::Lf, "", {}, {"", "a"}},
        MembershipCase{"lf_cr_belongs_to_break", LineRule::Lf, "a\r\nb\r\r\nc\r", {"a", "b\r", "c\r"}, {"a\r", "b", "c", ""}},
        MembershipCase{"lf_empty_lines", LineRule::Lf, "\n\r\nx", {"", "x"}, {"\r", "\n"}},
        MembershipCase{"lf_prefix_is_no_member", LineRule::Lf, "abc\nab", {"abc", "ab"}, {"a", "abcd", "b"}},
        MembershipCase{"crlf_lone_breaks_are_bytes", LineRule::CrLf, "a\nb\r\n\r\nc\r", {"a\nb", "", "c\r"}, {"a", "b", "c", "\r"}},
        MembershipCase{"crlf_cr_before_break", LineRule::CrLf, "a\r\r\nb", {"a\r", "b"}, {"a", "a\r\r"}},
        MembershipCase{"nul_and_multibyte", LineRule::Lf, "a\0b\n中文\n"s, {"a\0b"s, "中文"}, {"a", "中"}}),
    [](const testing::TestParamInfo<MembershipCase> &info) { return std::string(info.param.name); });
// clang-format on

// With offsets of four bits a set holds texts of up to 15 bytes. The line that starts at the
// highest offset is still found, and one byte more is refused instead of wrapping an offset
// round to the empty slot's 0, which would drop that line from the set unnoticed.
TEST(LineSetWidthTest, TheWidestOffsetIsFoundAndALongerTextIsRefused)
{
    constexpr unsigned Bits = 4;
    ASSERT_EQ(LineSet::largestText(Bits), 15U);
    const std::string text = "0123456789abc\nz";
    ASSERT_EQ(text.size(), 15U);
    const LineSet set(text, LineRule::Lf, 1, Bits);
    EXPECT_TRUE(set.contains("z"));
    EXPECT_TRUE(set.contains("0123456789abc"));
    EXPECT_FALSE(set.contains(""));

    EXPECT_THROW(LineSet(text + "\n", LineRule::Lf, 1, Bits), TextTooLarge);
    EXPECT_THROW(LineSet(text + "\n", LineRule::Lf, 1, Bits), std::bad_alloc);
}

// A wide offset leaves a narrow tag, so most lines share a tag with others: the byte compare
// alone must then decide.
TEST(LineSetWidthTest, NarrowTagsStillDecideExactly)
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += std::to_string(i) + "\n";
    const LineSet set(text, LineRule::Lf, 1, 62);
    for (int i = 0; i < 4000; ++i)
        EXPECT_EQ(set.contains(std::to_string(i)), i < 2000) << i;
}

// Threads that fill the table at once, with many repeated lines, give the same set as one.
TEST(LineSetThreadsTest, ABuildOnSeveralThreadsHoldsTheSameLines)
{
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += "line " + std::to_string(i % 9000) + (i % 3 == 0 ? "\r\n" : "\n");
    const LineSet one(text, LineRule::Lf, 1);
    const LineSet several(text, LineRule::Lf, 7);
    for (int i = 0; i < 10000; ++i) {
        const std::string line = "line " + std::to_string(i);
        EXPECT_EQ(several.contains(line), i < 9000) << line;
        EXPECT_EQ(one.contains(line), i < 9000) << line;
    }
}

namespace {

// What the lines cost a table of `slots` that places them by the unkeyed std::hash and probes
// linearly: the slots that the insertions read, which are the slots that look-ups read later.
std::size_t ProbesUnderStdHash(const std::vector<std::string> &lines, std::size_t slots)
{
    std::vector<bool> taken(slots);
    std::size_t probes = 0;
    for (const std::string &line : lines) {
        std::size_t slot = std::hash<std::string_view>{}(line) & (slots - 1);
        for (++probes; taken[slot]; ++probes)
            slot = (slot + 1) & (slots - 1);
        taken[slot] = true;
    }
    return probes;
}

std::size_t ProbesInSet(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    const LineSet set(text, LineRule::Lf);
    std::size_t probes = 0;
    for (const std::string &line : lines)
        probes += set.probeLength(line);
    return probes;
}

} // namespace

// A list made against the unkeyed hash walks one run of thousands of slots for each line (as
// a removal list of 300k such addresses made a run 850 times slower). The set's keyed hash
// scatters the same list as it does random addresses: counted in slots read, not in time.
TEST(LineSetHashTest, AListMadeToCollideCostsWhatARandomListCosts)
{
    constexpr std::size_t Lines = 4000;
    constexpr std::size_t Slots = 8192; // the table of 4000 lines, at most two thirds full
    const std::vector<std::string> random = RandomAddresses(Lines);
    const std::vector<std::string> colliding = AddressesCollidingUnderStdHash(Lines, Slots, 16);

    const std::size_t unkeyedRandom = ProbesUnderStdHash(random, Slots);
    const std::size_t unkeyedColliding = ProbesUnderStdHash(colliding, Slots);
    std::printf("slots read under std::hash: random %zu, made to collide %zu (%.0fx)\n", unkeyedRandom,
                unkeyedColliding, double(unkeyedColliding) / double(unkeyedRandom));
    ASSERT_GT(unkeyedColliding, 100 * unkeyedRandom) << "the list does not collide under std::hash";

    const std::size_t keyedRandom = ProbesInSet(random);
    const std::size_t keyedColliding = ProbesInSet(colliding);
    std::printf("slots read in the set: random %zu, made to collide %zu\n", keyedRandom, keyedColliding);
    EXPECT_LT(keyedColliding, keyedRandom + keyedRandom / 2);
}

// The key changes where lines go, never which lines are members.
TEST(LineSetHashTest, SetsOfDifferentKeysGiveTheSameAnswers)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "line " + std::to_string(i % 2000) + "\n";
    const LineSet first(text, LineRule::Lf, 1, LineSet::DefaultOffsetBits, LineHash({1, 2}));
    const LineSet second(text, LineRule::Lf, 3, LineSet::DefaultOffsetBits, LineHash({0x9e3779b97f4a7c15, 3}));
    std::size_t sameProbes = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string line = "line " + std::to_string(i);
        EXPECT_EQ(first.contains(line), i < 2000) << line;
        EXPECT_EQ(second.contains(line), i < 2000) << line;
        sameProbes += first.probeLength(line) == second.probeLength(line) ? 1 : 0;
    }
    EXPECT_LT(sameProbes, 4000U) << "the two keys placed every line alike";
}

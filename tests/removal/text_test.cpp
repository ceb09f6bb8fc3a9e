/*
 * Checks SameText against a table of pairs, each run as a named test of its own, and ConcatText by
 * direct calls with empty, null and ordinary parts.
 */
#include "text.h"

#include <gtest/gtest.h>

using namespace std::string_view_literals;

struct SameTextCase
{
    const char *name;
    // Cases with text use sv literals, which carry their length: "a\0b"sv has three bytes, while a
    // view made from a plain char pointer would end at the NUL and make the embedded_nul pair
    // equal.
    std::string_view a;
    std::string_view b;
    bool same;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SameTextCase &c, std::ostream *out)
{
    *out << c.name;
}

class SameTextTest : public testing::TestWithParam<SameTextCase>
{
};

TEST_P(SameTextTest, ComparesBytesExactly)
{
    const SameTextCase &c = GetParam();
    EXPECT_EQ(SameText(c.a, c.b), c.same);
    // Swapped, the "abc" and "ab" pair puts the shorter text first, where a comparison over only
    // the first argument's length would find a match.
    EXPECT_EQ(SameText(c.b, c.a), c.same);
}

// One case a line keeps the table readable.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SameTextTest,
    testing::Values(SameTextCase{"absent_and_empty", std::string_view(), ""sv, true},
                    SameTextCase{"equal", "abc"sv, "abc"sv, true},
                    SameTextCase{"trailing_space", "a"sv, "a "sv, false},
                    SameTextCase{"leading_tab", "a"sv, "\ta"sv, false},
                    SameTextCase{"case", "A"sv, "a"sv, false},
                    SameTextCase{"empty_and_text", ""sv, "a"sv, false},
                    SameTextCase{"prefix", "abc"sv, "ab"sv, false},
                    SameTextCase{"embedded_nul", "a\0b"sv, "a\0c"sv, false},
                    SameTextCase{"multibyte_one_char_differs", "中文行"sv, "中文字"sv, false},
                    SameTextCase{"no_break_space_is_not_space", "a\u00a0b"sv, "a b"sv, false}),
    [](const testing::TestParamInfo<SameTextCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(ConcatTextTest, JoinsInOrderAndEmptyPartsAddNothing)
{
    EXPECT_EQ(ConcatText({""sv, LineBreak}), "\r\n");
    EXPECT_EQ(ConcatText({"line"sv, LineBreak}), "line\r\n");
    // The default-constructed view has a null data pointer and size 0; like ""sv, it must add
    // neither bytes nor a separator.
    EXPECT_EQ(ConcatText({"a"sv, std::string_view(), "b"sv, ""sv, "c"sv}), "abc");
    EXPECT_EQ(ConcatText({}), "");
}

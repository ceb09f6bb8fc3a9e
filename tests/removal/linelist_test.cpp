#include "linelist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

std::vector<std::string> LinesOf(const LineList &list)
{
    std::vector<std::string> lines;
    for (std::size_t position = 1; position <= list.count(); ++position)
        lines.emplace_back(list.at(position));
    return lines;
}

struct SplitCase
{
    const char *name;
    std::string text;
    std::vector<std::string> lines;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SplitCase &c, std::ostream *out)
{
    *out << c.name;
}

class SplitLinesTest : public testing::TestWithParam<SplitCase>
{
};

} // namespace

TEST_P(SplitLinesTest, SplitsAtEveryCrLf)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(LinesOf(SplitLines(c.text)), c.lines);
}

// One case a line keeps the table readable.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLinesTest,
    testing::Values(SplitCase{"empty", "", {}},
                    SplitCase{"one_line", "abc", {"abc"}},
                    SplitCase{"final_break_opens_no_line", "abc\r\n", {"abc"}},
                    SplitCase{"break_alone_is_one_empty_line", "\r\n", {""}},
                    SplitCase{"empty_line_between", "a\r\n\r\nb", {"a", "", "b"}},
                    SplitCase{"empty_last_line", "a\r\n\r\n", {"a", ""}},
                    SplitCase{"two_breaks_alone", "\r\n\r\n", {"", ""}},
                    SplitCase{"lone_cr_is_a_byte", "a\rb", {"a\rb"}},
                    SplitCase{"lone_lf_is_a_byte", "a\nb", {"a\nb"}},
                    SplitCase{"lf_before_cr_is_no_break", "a\n\rb", {"a\n\rb"}},
                    SplitCase{"cr_before_break_stays_in_line", "a\r\r\nb", {"a\r", "b"}},
                    SplitCase{"cr_at_end", "a\r", {"a\r"}},
                    SplitCase{"lf_at_start", "\nb\r\nc", {"\nb", "c"}},
                    SplitCase{"multibyte_lines", "中文\r\n第二行\r\n😀", {"中文", "第二行", "😀"}},
                    SplitCase{"nul_is_a_byte", "a\0b\r\nc"s, {"a\0b"s, "c"}},
                    SplitCase{"spaces_only", "  \r\n\t", {"  ", "\t"}}),
    [](const testing::TestParamInfo<SplitCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(SplitLinesTest, ListOwnsItsCopy)
{
    std::string text = "one\r\ntwo";
    const LineList list = SplitLines(text);
    text.assign("xxxxxxxx");
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"one", "two"}));
}

TEST(SplitLinesTest, LongTextKeepsEveryLine)
{
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += std::to_string(i) + "\r\n";
    const LineList list = SplitLines(text);
    ASSERT_EQ(list.count(), 100000u);
    EXPECT_EQ(list.at(1), "0");
    EXPECT_EQ(list.at(54321), "54320");
    EXPECT_EQ(list.at(100000), "99999");
}

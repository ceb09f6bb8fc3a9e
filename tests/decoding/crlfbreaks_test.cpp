#include "crlfbreaks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text given in blocks of each size from one byte up, so that a CR LF is split every way.
std::string InCrLf(std::string_view text, std::size_t block)
{
    CrLfBreaks breaks;
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += block)
        breaks.append(text.substr(at, block), out);
    breaks.finish(out);
    return out;
}

TEST(CrLfBreaks, GivesEveryKindOfBreakTheFormCrLfWhereverTheBlocksEnd)
{
    const struct
    {
        std::string_view text;
        std::string_view crLf;
    } cases[] = {
        {"", ""},
        {"one line", "one line"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\r\r\nb\n\rc", "a\r\n\r\nb\r\n\r\nc"},
        {"\n\n\r\r", "\r\n\r\n\r\n\r\n"},
        {"中文\r\n行\n末\r", "中文\r\n行\r\n末\r\n"},
    };
    for (const auto &c : cases) {
        for (std::size_t block = 1; block <= c.text.size() + 1; ++block)
            EXPECT_EQ(InCrLf(c.text, block), c.crLf) << "blocks of " << block << ": " << c.text;
    }
}

} // namespace

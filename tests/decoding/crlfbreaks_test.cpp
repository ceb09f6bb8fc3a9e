#include "crlfbreaks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CrLfBreaks, GivesEveryKindOfBreakTheFormCrLfAndCountsThemWhereverTheBlocksEnd)
{
    const struct
    {
        std::string_view text;
        std::string_view crLf;
        std::uint64_t crLfs, lfs, crs;
    } cases[] = {
        {"", "", 0, 0, 0},
        {"one line", "one line", 0, 0, 0},
        {"a\nb\n", "a\r\nb\r\n", 0, 2, 0},
        {"a\r\nb\r\n", "a\r\nb\r\n", 2, 0, 0},
        {"a\rb\r", "a\r\nb\r\n", 0, 0, 2},
        {"a\r\r\nb\n\rc", "a\r\n\r\nb\r\n\r\nc", 1, 1, 2},
        {"\n\n\r\r", "\r\n\r\n\r\n\r\n", 0, 2, 2},
        {"中文\r\n行\n末\r", "中文\r\n行\r\n末\r\n", 1, 1, 1},
    };
    for (const auto &c : cases) {
        // In blocks of each size from one byte up, so that a CR LF is split every way.
        for (std::size_t block = 1; block <= c.text.size() + 1; ++block) {
            CrLfBreaks breaks;
            std::string out;
            for (std::size_t at = 0; at < c.text.size(); at += block)
                breaks.append(c.text.substr(at, block), out);
            breaks.finish(out);
            EXPECT_EQ(out, c.crLf) << "blocks of " << block << ": " << c.text;
            EXPECT_EQ(breaks.counts().crLf, c.crLfs) << c.text;
            EXPECT_EQ(breaks.counts().lf, c.lfs) << c.text;
            EXPECT_EQ(breaks.counts().cr, c.crs) << c.text;
        }
    }
}

} // namespace

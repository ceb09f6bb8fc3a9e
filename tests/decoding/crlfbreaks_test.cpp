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
        // Longer than a word of eight bytes, with breaks across words: CR LF throughout, then a
        // lone CR or LF at either side of a word's edge.
        {"0123456\r\n9abcdef\r\n", "0123456\r\n9abcdef\r\n", 2, 0, 0},
        {"0123456\r89abcdef\r\n", "0123456\r\n89abcdef\r\n", 1, 0, 1},
        {"01234567\n9abcdef\r\nx", "01234567\r\n9abcdef\r\nx", 1, 1, 0},
        {"0123456\r\n9abcdef\r", "0123456\r\n9abcdef\r\n", 1, 0, 1},
        {"0123456\r\n9abcdef\r\n\nz", "0123456\r\n9abcdef\r\n\r\nz", 2, 1, 0},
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

// A long text of short lines in CR LF, in one block and in blocks of a few sizes: the count of
// its breaks as large as it comes.
TEST(CrLfBreaks, CountsTheBreaksOfALongTextInCrLf)
{
    std::string text;
    for (int line = 0; line < 20'000; ++line)
        text += line % 3 == 0 ? "\r\n" : "ab\r\n";
    for (const std::size_t block : {text.size(), std::size_t{4096}, std::size_t{4097}}) {
        CrLfBreaks breaks;
        std::string out;
        for (std::size_t at = 0; at < text.size(); at += block)
            breaks.append(std::string_view(text).substr(at, block), out);
        breaks.finish(out);
        EXPECT_EQ(out, text) << "blocks of " << block;
        EXPECT_EQ(breaks.counts().crLf, 20'000u) << "blocks of " << block;
    }
}

} // namespace

#include "runremoval.h"

#include "linelist.h"
#include "linesahead.h"
#include "lineset.h"

void RunRemoval(Text source, const Text &removal, const KeptLineSink &keep)
{
    const LineList lines = SplitLines(std::move(source));
    // A hash set gives exactly the answer of scanning the removal lines for a first match, in
    // O(1) a line instead of O(m): two texts of a million lines would otherwise take hours.
    const LineSet removed(removal, LineRule::CrLf);

    const std::size_t count = lines.count();
    struct Line
    {
        std::size_t position;
        std::uint64_t hash;
    };
    LinesAhead<Line> ahead;
    for (std::size_t next = 1;;) {
        for (; next <= count && !ahead.full(); ++next)
            ahead.join({next, removed.startLookup(lines.at(next))});
        if (ahead.empty())
            return;
        const auto [position, hash] = ahead.take();
        const std::string_view line = lines.at(position);
        if (removed.contains(line, hash))
            continue;
        if (position == count)
            keep(line);
        else
            keep(ConcatText({line, LineBreak}));
    }
}

Text RemainingText(Text source, const Text &removal)
{
    Text remaining;
    RunRemoval(std::move(source), removal, [&](std::string_view line) { remaining.append(line); });
    return remaining;
}

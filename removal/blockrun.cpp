#include "blockrun.h"

#include "linerule.h"

BlockRun::BlockRun(Text source, Text removal)
    : m_source(std::move(source))
    , m_removal(std::move(removal))
    , m_removalSet(m_removal, LineRule::CrLf)
{
}

RunCounts BlockRun::keepLines(const KeptTextSink &keep)
{
    for (std::size_t begin = 0; begin < m_source.size();) {
        const LineBounds bounds = BoundsOfLine(m_source, begin, LineRule::CrLf);
        const std::string_view line = std::string_view(m_source).substr(begin, bounds.end - begin);
        ++m_counts.read;
        if (m_removalSet.contains(line)) {
            ++m_counts.removed;
        } else {
            ++m_counts.kept;
            const bool last = bounds.next == m_source.size();
            keep(std::string_view(m_source).substr(begin, (last ? bounds.end : bounds.next) - begin));
        }
        begin = bounds.next;
    }
    return m_counts;
}

RunReport BlockRun::report(std::size_t listLimit) const
{
    RunReport report{m_counts, {}};
    if (m_removalSet.allMatched())
        return report;
    std::vector<UnmatchedLine> unmatched;
    std::size_t position = 0;
    for (std::size_t begin = 0; begin < m_removal.size();) {
        const LineBounds bounds = BoundsOfLine(m_removal, begin, LineRule::CrLf);
        const std::string_view line = std::string_view(m_removal).substr(begin, bounds.end - begin);
        ++position;
        if (!m_removalSet.matched(line))
            unmatched.push_back({position, line});
        begin = bounds.next;
    }
    report.unmatched = FindNearMisses(m_source, unmatched, listLimit);
    return report;
}

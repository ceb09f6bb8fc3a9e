#include "blockrun.h"

#include "blockpipeline.h"
#include "linerule.h"

#include <algorithm>

BlockRun::BlockRun(Text source, Text removal, unsigned cores, std::size_t blockBytes)
    : m_source(std::move(source))
    , m_removal(std::move(removal))
    , m_cores(std::max(cores, 1U))
    , m_blockBytes(std::max<std::size_t>(blockBytes, 1))
    , m_removalSet(m_removal, LineRule::CrLf, ThreadsFor(m_removal.size(), m_cores))
{
}

RunCounts BlockRun::keepLines(const KeptTextSink &keep)
{
    const std::string_view source = m_source;
    const auto work = [this](BlockJob &job) {
        FilterBlock(job.block, job.endsStream, m_removalSet, LineRule::CrLf, false, job.result);
    };
    const auto deliver = [&](BlockJob &job) {
        if (!job.result.kept.empty())
            keep(job.result.kept);
        m_counts.kept += job.result.keptLines;
        m_counts.removed += job.result.removedLines;
        // A block that a long line grew gives its memory back at once.
        if (job.block.capacity() > 2 * m_blockBytes)
            job.block.release();
    };
    // A worker on every core, as in linesift-cli: this thread mostly cuts blocks and hands on
    // their lines. Two jobs a worker keep every worker busy meanwhile. No more workers than
    // blocks: a short text is not worth the threads' start.
    const std::size_t blocks = source.size() / m_blockBytes + 1;
    const unsigned workers = m_cores == 1 ? 0 : static_cast<unsigned>(std::min<std::size_t>(m_cores, blocks));
    BlockPipeline pipeline(workers, workers == 0 ? 1 : 2 * std::size_t(workers), work, deliver);
    for (std::size_t begin = 0; begin < source.size();) {
        const std::size_t end = LineStartFrom(source, std::min(source.size(), begin + m_blockBytes), LineRule::CrLf);
        BlockJob &job = pipeline.vacant();
        job.block.assign(source.substr(begin, end - begin));
        job.endsStream = end == source.size();
        pipeline.submit();
        begin = end;
    }
    pipeline.finish();
    m_counts.read = m_counts.kept + m_counts.removed;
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
    report.unmatched = FindNearMisses(m_source, unmatched, listLimit, ThreadsFor(m_source.size(), m_cores));
    return report;
}

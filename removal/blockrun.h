#pragma once

#include "cores.h"
#include "lineset.h"
#include "runreport.h"
#include "text.h"

#include <cstddef>
#include <functional>
#include <string_view>

// Takes the kept lines of a stretch of the source, whole, with their line breaks, in order.
using KeptTextSink = std::function<void(std::string_view keptLines)>;

// One run over two texts as the windows run it: the same lines as RunRemoval gives, byte for
// byte, counted as they go. The source is cut into blocks of whole lines that workers filter on
// every core, as linesift-cli filters its stream (FilterBlock in a BlockPipeline), and each
// block's kept lines are handed on as soon as it and the blocks before it are decided; the
// line set is built on several threads too. It knows afterwards which removal lines no source
// line equalled, and what near misses explain them.
class BlockRun
{
public:
    // `cores` and `blockBytes` are other than these only where a test wants many blocks.
    BlockRun(Text source, Text removal, unsigned cores = UsableCores(), std::size_t blockBytes = FilterBlockBytes);
    BlockRun(const BlockRun &) = delete;
    BlockRun &operator=(const BlockRun &) = delete;

    // Hands the kept lines to keep, in source order, as they are decided; once.
    RunCounts keepLines(const KeptTextSink &keep);

    // After keepLines: the counts, and the removal lines that matched nothing with their near
    // misses, the first `listLimit` of them listed. Looks at the removal lines only when some
    // matched nothing.
    RunReport report(std::size_t listLimit) const;

private:
    Text m_source;
    Text m_removal;
    unsigned m_cores;
    std::size_t m_blockBytes;
    LineSet m_removalSet; // over m_removal
    RunCounts m_counts;
};

#include "siftsources.h"

#include "blockpipeline.h"
#include "markrule.h"
#include "sourcestream.h"

SiftCounts SiftSources(const LineSet &removal, std::vector<ByteSource *> sources, ByteSink &kept, ByteSink *removed,
                       const SiftSettings &settings)
{
    SiftCounts counts;
    const auto work = [&](BlockJob &job) {
        FilterBlock(job.block, job.endsStream, removal, settings.rule, removed != nullptr, job.result);
    };
    const auto deliver = [&](BlockJob &job) {
        kept.write(job.result.kept);
        if (removed)
            removed->write(job.result.removed);
        counts.kept += job.result.keptLines;
        counts.removed += job.result.removedLines;
        // A block that a long line grew gives its memory back now, not when the ring comes
        // round to it again: jobs in the ring would each keep a long line of their own.
        if (job.block.capacity() > 2 * settings.blockBytes)
            job.block.release();
    };
    // Two jobs a worker keep every worker busy while the caller reads and writes.
    BlockPipeline pipeline(settings.workers, settings.workers == 0 ? 1 : 2 * std::size_t(settings.workers), work,
                           deliver);
    // Before a read that may wait, what is done goes out.
    SourceStream stream(std::move(sources), settings.rule, DropsMark(settings.rule, settings.decoded),
                        settings.blockBytes, [&] { pipeline.finish(); });
    for (bool first = true;; first = false) {
        BlockJob &job = pipeline.vacant();
        const bool more = stream.next(job.block, job.endsStream);
        if (first && stream.firstHadMark()) {
            kept.write(MarkOf(Encoding::Utf8));
            if (removed)
                removed->write(MarkOf(Encoding::Utf8));
        }
        if (!more)
            break;
        pipeline.submit();
    }
    pipeline.finish();
    return counts;
}

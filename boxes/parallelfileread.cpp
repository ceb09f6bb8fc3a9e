#include "parallelfileread.h"

#include "boxform.h"
#include "linefeeds.h"
#include "openedfile.h"
#include "textchunk.h"
#include "utf8.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>

namespace {

// Each thread's reads: long enough that the read's call costs nothing beside the bytes, short
// enough that a block and its text stay in the core's cache on their way into the chunk, and
// that a stop is heeded at once. Against blocks of 1 MiB, filebench's open took 32-47 ms
// instead of 42-50, and the threads' buffers 1.15x the file with the box instead of 1.42x.
constexpr std::size_t ReadBlock = std::size_t{256} << 10;
// The reads that look for the LF after a range's nominal start.
constexpr std::size_t SeekBlock = std::size_t{16} * 1024;
// Longer than any character: what a block may carry over to the next.
constexpr std::size_t LongestCharacter = 4;

std::size_t ChunkCapacity(std::uint64_t bytes)
{
    return std::size_t(std::clamp<std::uint64_t>(bytes, 1, TextChunk::LargestCapacity));
}

} // namespace

ParallelFileRead::ParallelFileRead(const OpenedFile &file, std::uint64_t size, unsigned threads)
    : m_file(file)
    , m_size(size)
    , m_ranges(std::max(threads, 1U))
    , m_firstStopped(m_ranges.size())
{
    for (std::size_t index = 0; index < m_ranges.size(); ++index) {
        try {
            m_threads.emplace_back([this, index] { read(index); });
        } catch (const std::system_error &) {
            read(index);
        }
    }
}

ParallelFileRead::~ParallelFileRead()
{
    m_ended = true;
    wait();
}

void ParallelFileRead::wait()
{
    for (std::thread &thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

bool ParallelFileRead::stopped(std::size_t index) const
{
    return m_ended.load(std::memory_order_relaxed) || m_firstStopped.load(std::memory_order_relaxed) < index;
}

void ParallelFileRead::read(std::size_t index)
{
    Range &range = m_ranges[index];
    try {
        readRange(index, range);
    } catch (const std::bad_alloc &) {
        range.chunks.clear();
        range.outOfMemory = true;
    }
    if (range.problem || !range.readProblem.isEmpty() || range.outOfMemory) {
        std::size_t first = m_firstStopped.load();
        while (index < first && !m_firstStopped.compare_exchange_weak(first, index)) {
        }
    }
    m_finished.fetch_add(1, std::memory_order_release);
}

std::optional<std::uint64_t> ParallelFileRead::lineAfter(std::uint64_t at, Range &range) const
{
    std::string block(SeekBlock, '\0');
    while (at < m_size) {
        const std::size_t got = m_file.read(at, block.data(), block.size(), range.readProblem);
        if (!range.readProblem.isEmpty())
            return std::nullopt;
        if (const std::size_t lf = std::string_view(block.data(), got).find('\n'); lf != std::string_view::npos)
            return at + lf + 1;
        at += got;
    }
    return m_size;
}

void ParallelFileRead::readRange(std::size_t index, Range &range)
{
    const std::size_t count = m_ranges.size();
    const auto nominalStart = [&](std::size_t i) { return m_size / count * i; };
    const std::optional<std::uint64_t> from = index == 0 ? 0 : lineAfter(nominalStart(index), range);
    const std::optional<std::uint64_t> to = index + 1 == count ? m_size : lineAfter(nominalStart(index + 1), range);
    if (!from || !to || *from >= *to)
        return;
    const bool last = *to == m_size;

    CrLfBreaks breaks;
    std::string block(ReadBlock + LongestCharacter, '\0');
    std::string text;
    std::size_t carried = 0;
    std::shared_ptr<TextChunk> chunk;
    const auto store = [&](std::string_view bytes, std::uint64_t unread) {
        while (!bytes.empty()) {
            if (!chunk || chunk->room() == 0) {
                // The first chunk holds a range in CR LF whole; text that grew as its breaks
                // took the box's form goes on in one sized for the rest and an eighth more.
                chunk = std::make_shared<TextChunk>(
                    ChunkCapacity(range.chunks.empty() ? *to - *from : bytes.size() + unread + unread / 8));
                range.chunks.push_back(chunk);
            }
            bytes.remove_prefix(chunk->append(bytes));
        }
    };
    for (std::uint64_t at = *from; at < *to;) {
        if (stopped(index))
            return;
        // The last range reads on as far as a block goes, so that a file grown meanwhile reads
        // long and says so.
        const std::size_t length = last ? ReadBlock : std::size_t(std::min<std::uint64_t>(ReadBlock, *to - at));
        const std::size_t got = m_file.read(at, block.data() + carried, length, range.readProblem);
        if (!range.readProblem.isEmpty())
            return;
        const std::uint64_t start = at - carried;
        at += got;
        const std::string_view bytes(block.data(), carried + got);
        const DecodeStep scanned = ScanUtf8(bytes, at == m_size);
        if (scanned.problem) {
            const std::uint64_t lineFeeds = breaks.counts().crLf + breaks.counts().lf;
            range.problem = TextProblem{*scanned.problem, start + scanned.used,
                                        1 + lineFeeds + CountLineFeeds(bytes.substr(0, scanned.used)), 0};
            return;
        }
        text.clear();
        breaks.append(bytes.substr(0, scanned.used), text);
        if (last && at == m_size)
            breaks.finish(text);
        BreakAtSeparators(text, 0);
        store(text, *to - at);
        carried = bytes.size() - scanned.used;
        std::memmove(block.data(), block.data() + scanned.used, carried);
        m_checked.fetch_add(got, std::memory_order_relaxed);
    }
    range.breaks = breaks.counts();
}

bool ParallelFileRead::outOfMemory() const
{
    return std::ranges::any_of(m_ranges, [](const Range &range) { return range.outOfMemory; });
}

QString ParallelFileRead::readProblem() const
{
    for (const Range &range : m_ranges) {
        if (!range.readProblem.isEmpty())
            return range.readProblem;
    }
    return {};
}

std::optional<TextProblem> ParallelFileRead::problem() const
{
    std::uint64_t linesBefore = 0;
    for (const Range &range : m_ranges) {
        if (range.problem) {
            TextProblem problem = *range.problem;
            problem.line += linesBefore;
            return problem;
        }
        linesBefore += range.breaks.crLf + range.breaks.lf;
    }
    return std::nullopt;
}

TextBuffer::Span ParallelFileRead::text() const
{
    std::vector<std::shared_ptr<TextChunk>> chunks;
    for (const Range &range : m_ranges)
        chunks.insert(chunks.end(), range.chunks.begin(), range.chunks.end());
    return TextBuffer::SpanOf(chunks);
}

CrLfBreaks::Counts ParallelFileRead::breaks() const
{
    CrLfBreaks::Counts counts;
    for (const Range &range : m_ranges) {
        counts.crLf += range.breaks.crLf;
        counts.lf += range.breaks.lf;
        counts.cr += range.breaks.cr;
    }
    return counts;
}

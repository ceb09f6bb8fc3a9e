#include "lineset.h"

#include "linesahead.h"
#include "text.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>
#include <numeric>
#include <thread>

namespace {

// Runs work(0) to work(pieces - 1), each on a thread of its own but the first, which runs here.
void RunPieces(unsigned pieces, const std::function<void(unsigned)> &work)
{
    std::vector<std::jthread> threads;
    for (unsigned piece = 1; piece < pieces; ++piece)
        threads.emplace_back(work, piece);
    work(0);
}

std::size_t CountLines(std::string_view text, std::size_t begin, std::size_t end, LineRule rule)
{
    std::size_t lines = 0;
    for (std::size_t at = begin; at < end; at = BoundsOfLine(text, at, rule).next)
        ++lines;
    return lines;
}

} // namespace

// Threads fill slots with compare-and-swap while others read them.
static_assert(std::atomic_ref<std::uint64_t>::is_always_lock_free);
static_assert(std::atomic_ref<std::uint64_t>::required_alignment == alignof(std::uint64_t));

LineSet::LineSet(std::string_view text, LineRule rule, unsigned threads, unsigned offsetBits, LineHash hash)
    : m_text(text)
    , m_rule(rule)
    , m_hash(hash)
    , m_offsetMask(largestText(offsetBits))
{
    if (text.size() > largestText(offsetBits))
        throw TextTooLarge();

    // Pieces of whole lines, one a thread.
    const unsigned pieces = std::max(threads, 1U);
    std::vector<std::size_t> starts(pieces + 1);
    for (unsigned piece = 0; piece <= pieces; ++piece)
        starts[piece] = LineStartFrom(text, piece == pieces ? text.size() : text.size() / pieces * piece, rule);

    std::vector<std::size_t> counts(pieces);
    RunPieces(pieces,
              [&](unsigned piece) { counts[piece] = CountLines(text, starts[piece], starts[piece + 1], rule); });
    const std::size_t lines = std::accumulate(counts.begin(), counts.end(), std::size_t(0));

    // At most two thirds full: probe runs stay short, and a line costs at most 24 bytes.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(lines + lines / 2, 16));
    m_slots.resize(capacity);
    m_mask = capacity - 1;
    RunPieces(pieces, [&](unsigned piece) { insertLines(starts[piece], starts[piece + 1]); });
}

bool LineSet::contains(std::string_view line) const
{
    return contains(line, m_hash(line));
}

std::uint64_t LineSet::startLookup(std::string_view line) const
{
    const std::uint64_t hash = m_hash(line);
    __builtin_prefetch(&m_slots[hash & m_mask]);
    return hash;
}

bool LineSet::contains(std::string_view line, std::uint64_t hash) const
{
    return probe(line, hash, hash & m_mask).slot != 0;
}

std::size_t LineSet::probeLength(std::string_view line) const
{
    const std::uint64_t hash = m_hash(line);
    const std::size_t first = hash & m_mask;
    return ((probe(line, hash, first).index - first) & m_mask) + 1;
}

void LineSet::insertLines(std::size_t begin, std::size_t end)
{
    struct Line
    {
        std::size_t offset;
        std::string_view line;
        std::uint64_t hash;
    };
    LinesAhead<Line> ahead;
    for (std::size_t at = begin;;) {
        while (at < end && !ahead.full()) {
            const LineBounds bounds = BoundsOfLine(m_text, at, m_rule);
            const std::string_view line = m_text.substr(at, bounds.end - at);
            ahead.join({at, line, startLookup(line)});
            at = bounds.next;
        }
        if (ahead.empty())
            return;
        const Line next = ahead.take();
        insert(next.offset, next.line, next.hash);
    }
}

void LineSet::insert(std::size_t offset, std::string_view line, std::uint64_t hash)
{
    const std::uint64_t entry = (hash & ~m_offsetMask) | (offset + 1);
    for (std::size_t index = hash & m_mask;; index = (index + 1) & m_mask) {
        const Probed found = probe(line, hash, index);
        // A repeated line finds its first copy and changes nothing.
        if (found.slot != 0)
            return;
        index = found.index;
        std::uint64_t held = 0;
        if (std::atomic_ref(m_slots[index]).compare_exchange_strong(held, entry, std::memory_order_relaxed))
            return;
        // An empty slot that another thread filled first is looked at again, as probe would
        // have.
        if (holds(held, line, hash))
            return;
    }
}

LineSet::Probed LineSet::probe(std::string_view line, std::uint64_t hash, std::size_t from) const
{
    for (std::size_t index = from;; index = (index + 1) & m_mask) {
        const std::uint64_t slot = load(index);
        if (slot == 0 || holds(slot, line, hash))
            return {index, slot};
    }
}

bool LineSet::holds(std::uint64_t slot, std::string_view line, std::uint64_t hash) const
{
    if (((slot ^ hash) & ~m_offsetMask) != 0)
        return false;
    const std::size_t offset = (slot & m_offsetMask) - 1;
    // Same bytes first; then the stored line must end where `line` does, and not run on.
    // (Near the text's end substr gives fewer bytes, and they differ from the line.)
    return SameText(m_text.substr(offset, line.size()), line) && LineEndsAt(m_text, offset + line.size(), m_rule);
}

std::uint64_t LineSet::load(std::size_t index) const
{
    // Relaxed is enough: a slot only points into the text, which no thread changes.
    return std::atomic_ref(const_cast<std::uint64_t &>(m_slots[index])).load(std::memory_order_relaxed);
}

#include "blockfilter.h"

#include "linesahead.h"

namespace {

// The lines of a block that go one way, gathered: consecutive lines as one stretch, and the
// stretches copied one after another only once there is a second.
class Stretches
{
public:
    Stretches(std::string_view block, std::string &copy)
        : m_block(block)
        , m_copy(copy)
    {
        m_copy.clear();
    }

    void add(std::size_t begin, std::size_t end)
    {
        if (m_begin != m_end && begin != m_end) {
            m_copy.append(m_block.substr(m_begin, m_end - m_begin));
            m_copied = true;
            m_begin = begin;
        } else if (m_begin == m_end) {
            m_begin = begin;
        }
        m_end = end;
    }

    std::string_view gathered()
    {
        const std::string_view last = m_block.substr(m_begin, m_end - m_begin);
        if (!m_copied)
            return last;
        m_copy.append(last);
        return m_copy;
    }

private:
    std::string_view m_block;
    std::string &m_copy;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_copied = false;
};

} // namespace

void FilterBlock(std::string_view block, bool endsStream, const LineSet &removal, LineRule rule, bool keepRemoved,
                 FilteredBlock &into)
{
    into.keptLines = 0;
    into.removedLines = 0;
    Stretches kept(block, into.keptCopy);
    Stretches removed(block, into.removedCopy);
    struct Line
    {
        std::size_t begin;
        LineBounds bounds;
        std::uint64_t hash;
    };
    LinesAhead<Line> ahead;
    for (std::size_t next = 0;;) {
        while (next < block.size() && !ahead.full()) {
            const LineBounds bounds = BoundsOfLine(block, next, rule);
            ahead.join({next, bounds, removal.startLookup(block.substr(next, bounds.end - next))});
            next = bounds.next;
        }
        if (ahead.empty())
            break;
        const auto [begin, bounds, hash] = ahead.take();
        const bool isRemoved = removal.contains(block.substr(begin, bounds.end - begin), hash);
        ++(isRemoved ? into.removedLines : into.keptLines);
        // Under the windows' rule every line of the block but the stream's last has CR LF as
        // its break already; that last one loses its break.
        const bool lastOfStream = endsStream && bounds.next == block.size();
        const std::size_t end = rule == LineRule::CrLf && lastOfStream ? bounds.end : bounds.next;
        if (!isRemoved)
            kept.add(begin, end);
        else if (keepRemoved)
            removed.add(begin, end);
    }
    into.kept = kept.gathered();
    into.removed = removed.gathered();
}

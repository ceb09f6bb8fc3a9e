#include "blockfilter.h"

namespace {

// Consecutive lines that go the same way are appended in one piece.
class Runs
{
public:
    explicit Runs(std::string_view block)
        : m_block(block)
    {
    }

    void add(std::string *into, std::size_t begin, std::size_t end)
    {
        if (into != m_into || begin != m_end) {
            flush();
            m_into = into;
            m_begin = begin;
        }
        m_end = end;
    }

    void flush()
    {
        if (m_into)
            m_into->append(m_block.substr(m_begin, m_end - m_begin));
        m_into = nullptr;
    }

private:
    std::string_view m_block;
    std::string *m_into = nullptr;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};

} // namespace

void FilterBlock(std::string_view block, bool endsStream, const LineSet &removal, LineRule rule, bool keepRemoved,
                 FilteredBlock &into)
{
    into.kept.clear();
    into.removed.clear();
    into.keptLines = 0;
    into.removedLines = 0;
    Runs runs(block);
    for (std::size_t begin = 0; begin < block.size();) {
        const LineBounds bounds = BoundsOfLine(block, begin, rule);
        const bool removed = removal.contains(block.substr(begin, bounds.end - begin));
        ++(removed ? into.removedLines : into.keptLines);
        std::string *const target = removed ? (keepRemoved ? &into.removed : nullptr) : &into.kept;
        // Under the windows' rule every line of the block but the stream's last has CR LF as
        // its break already; that last one loses its break.
        const bool lastOfStream = endsStream && bounds.next == block.size();
        const std::size_t end = rule == LineRule::CrLf && lastOfStream ? bounds.end : bounds.next;
        if (target)
            runs.add(target, begin, end);
        begin = bounds.next;
    }
    runs.flush();
}

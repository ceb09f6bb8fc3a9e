#include "sourcestream.h"

#include "byteordermark.h"

#include <algorithm>

namespace {

std::string_view BreakOf(LineRule rule)
{
    return rule == LineRule::Lf ? "\n" : "\r\n";
}

} // namespace

SourceStream::SourceStream(std::vector<ByteSource *> sources, LineRule rule, bool dropsMarks, std::size_t blockBytes,
                           std::function<void()> whenPaused)
    : m_sources(std::move(sources))
    , m_rule(rule)
    , m_dropsMarks(dropsMarks)
    , m_blockBytes(blockBytes)
    , m_whenPaused(std::move(whenPaused))
{
}

bool SourceStream::next(ByteBuffer &block, bool &endsStream)
{
    block.assign(m_carry);
    m_carry.clear();
    for (;;) {
        // Only the bytes a read brings, and the break that they may complete, are searched:
        // a line of gigabytes that comes in small reads costs no search over it again and again.
        const std::size_t searchFrom = block.size() >= 2 ? block.size() - 2 : 0;
        const bool more = readMore(block);
        if (!more) {
            endsStream = true;
            return !block.empty();
        }
        // Whatever a read brought is handed on once it holds a whole line, so that lines that
        // come slowly through a pipe are not held back. Under the windows' rule the last line
        // stays for the next block: only at the stream's end is it known to be the last line,
        // which that rule writes without a break.
        const std::string_view bytes = block.view();
        const bool whole = m_rule == LineRule::Lf && bytes.ends_with('\n');
        std::size_t cut = bytes.size();
        if (!whole) {
            const std::size_t lastStart = LastLineStart(bytes.substr(searchFrom), m_rule);
            cut = lastStart == 0 ? 0 : searchFrom + lastStart;
        }
        if (cut == 0)
            continue; // no whole line yet, or one longer than a block: read on
        // A line that grew its block leaves alone, so that the lines after it are never
        // gathered with it into a copy of its length.
        if (bytes.size() > m_blockBytes)
            cut = std::min(cut, BoundsOfLine(bytes, 0, m_rule).next);
        m_carry.assign(bytes.substr(cut));
        block.truncate(cut);
        endsStream = false;
        return true;
    }
}

bool SourceStream::readMore(ByteBuffer &block)
{
    if (m_paused && m_whenPaused)
        m_whenPaused();
    m_paused = false;
    while (m_current < m_sources.size()) {
        ByteSource &source = *m_sources[m_current];
        const std::size_t filled = block.size();
        std::size_t got = 0;
        bool fewer = true; // than the read could have brought
        if (!m_started) {
            m_started = true;
            got = readStart(source, block);
        }
        if (got == 0) {
            // A line longer than a block grows it by a block a read.
            const std::size_t room = filled < m_blockBytes ? m_blockBytes - filled : m_blockBytes;
            got = source.readSome(block.room(room), room);
            block.grow(got);
            fewer = got < room;
        }
        if (got > 0) {
            m_paused = fewer && !source.moreReady();
            if (m_breakOwed) {
                block.insert(filled, owedBreak(block.view().substr(0, filled)));
                m_breakOwed = false;
            }
            return true;
        }
        m_breakOwed = m_breakOwed || (!block.empty() && !block.view().ends_with(BreakOf(m_rule)));
        ++m_current;
        m_started = false;
    }
    return false;
}

std::size_t SourceStream::readStart(ByteSource &source, ByteBuffer &block)
{
    if (!m_dropsMarks)
        return 0;
    const std::string_view mark = MarkOf(Encoding::Utf8);
    // The mark is looked for in the first three bytes, however few a read of a pipe brings;
    // bytes that cannot begin it end the look, so that a short first line is not held back.
    char *const start = block.room(mark.size());
    std::size_t got = 0;
    while (got < mark.size() && mark.starts_with(std::string_view(start, got))) {
        const std::size_t read = source.readSome(start + got, mark.size() - got);
        if (read == 0)
            break;
        got += read;
    }
    const bool marked = std::string_view(start, got) == mark;
    if (m_current == 0)
        m_firstHadMark = marked;
    if (marked)
        return 0;
    block.grow(got);
    return got;
}

std::string_view SourceStream::owedBreak(std::string_view before) const
{
    // Under the LF rule an LF alone after a final CR would take that CR into the break: CR LF
    // keeps the line as its source ends it.
    if (m_rule == LineRule::Lf && before.ends_with('\r'))
        return "\r\n";
    return BreakOf(m_rule);
}

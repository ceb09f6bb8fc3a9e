#include "sourcestream.h"

#include "byteordermark.h"

#include <algorithm>

namespace {

std::string_view BreakOf(LineRule rule)
{
    return rule == LineRule::Lf ? "\n" : "\r\n";
}

} // namespace

SourceStream::SourceStream(std::vector<ByteSource *> sources, LineRule rule, std::size_t blockBytes)
    : m_sources(std::move(sources))
    , m_rule(rule)
    , m_blockBytes(blockBytes)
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
    while (m_current < m_sources.size()) {
        if (!m_started)
            startSource(block);
        const std::size_t filled = block.size();
        // A line longer than a block grows it by a block a read.
        const std::size_t room = filled < m_blockBytes ? m_blockBytes - filled : m_blockBytes;
        const std::size_t got = m_sources[m_current]->readSome(block.room(room), room);
        block.grow(got);
        if (got > 0) {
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

std::string_view SourceStream::owedBreak(std::string_view before) const
{
    // Under the LF rule an LF alone after a final CR would take that CR into the break: CR LF
    // keeps the line as its source ends it.
    if (m_rule == LineRule::Lf && before.ends_with('\r'))
        return "\r\n";
    return BreakOf(m_rule);
}

void SourceStream::startSource(ByteBuffer &block)
{
    m_started = true;
    if (!DropsMark(m_rule))
        return;
    // The mark is looked for in the first three bytes, however few a read of a pipe brings.
    char start[ByteOrderMark.size()];
    std::size_t got = 0;
    while (got < sizeof start) {
        const std::size_t read = m_sources[m_current]->readSome(start + got, sizeof start - got);
        if (read == 0)
            break;
        got += read;
    }
    const bool mark = std::string_view(start, got) == ByteOrderMark;
    if (m_current == 0)
        m_firstHadMark = mark;
    if (mark || got == 0)
        return;
    if (m_breakOwed) {
        block.append(owedBreak(block.view()));
        m_breakOwed = false;
    }
    block.append(std::string_view(start, got));
}

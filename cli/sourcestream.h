#pragma once

#include "bytebuffer.h"
#include "bytesource.h"
#include "linerule.h"

#include <functional>
#include <string>
#include <vector>

// The sources read one after another as one stream of lines, handed out in blocks of the
// whole lines that one read of at most `blockBytes` brought. A line longer than that grows its
// block as far as it needs and leaves in a block of its own. Only the current block and the
// start of one line are held, whatever the sources' size.
//
// The sources join without gluing lines: where a source's last line has no break and another
// source brings more bytes, the rule's break comes between them: LF (CR LF after a line that
// ends in CR, which stays in its line), or CR LF under the windows' rule. Where the sources are
// bytes under the LF rule (DropsMark), a UTF-8 byte-order mark at the start of a source is no
// part of its first line.
//
// When a read brings less than it could and the source has nothing more for the moment, as
// when lines trickle through a pipe, `whenPaused` is called before the next read, which may
// wait: the caller writes what it was handed so far, as grep --line-buffered does.
class SourceStream
{
public:
    SourceStream(std::vector<ByteSource *> sources, LineRule rule, bool dropsMarks, std::size_t blockBytes,
                 std::function<void()> whenPaused = {});

    // Replaces `block` with the next lines; false when none are left. `endsStream` tells that
    // no block follows; under the windows' rule that block holds the stream's last line.
    bool next(ByteBuffer &block, bool &endsStream);

    // Whether the first source began with a byte-order mark; known after the first next().
    bool firstHadMark() const { return m_firstHadMark; }

private:
    // Appends the current source's next bytes to `block`; false at the end of the last source.
    bool readMore(ByteBuffer &block);
    std::size_t readStart(ByteSource &source, ByteBuffer &block);
    std::string_view owedBreak(std::string_view before) const;

    std::vector<ByteSource *> m_sources;
    LineRule m_rule;
    bool m_dropsMarks;
    std::size_t m_blockBytes;
    std::function<void()> m_whenPaused;
    std::size_t m_current = 0;
    bool m_started = false;
    bool m_breakOwed = false;
    bool m_firstHadMark = false;
    bool m_paused = false;
    std::string m_carry; // the start of a line that the next block begins with
};

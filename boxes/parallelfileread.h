#pragma once

#include "crlfbreaks.h"
#include "textbuffer.h"
#include "textproblem.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class OpenedFile;
class TextChunk;

// Reads a file that may be UTF-8 on several threads at once, straight into a box's stores: the
// check that decides whether it is UTF-8 (valid to its end) and its read are one pass. Each
// thread takes a range of the file that begins and ends just after an LF, so that no CR LF and
// no character is cut between two, checks it for UTF-8 without a NUL, gives it the box's form
// (boxform.h) and fills chunks with it, their indexes with them. On this machine's cores the
// 100 MB of filebench take about a tenth of the time of one thread.
//
// The threads touch nothing but the file, which must outlive the read, and what the read holds
// itself: the read's end stops them and waits for them, about a block's work each, so that a
// box can go away with its file's read half done.
class ParallelFileRead
{
public:
    ParallelFileRead(const OpenedFile &file, std::uint64_t size, unsigned threads);
    ~ParallelFileRead();
    ParallelFileRead(const ParallelFileRead &) = delete;
    ParallelFileRead &operator=(const ParallelFileRead &) = delete;

    bool done() const { return m_finished.load(std::memory_order_acquire) == m_ranges.size(); }
    // Until done; the results below are read only after it.
    void wait();
    // The bytes checked so far.
    std::uint64_t progress() const { return m_checked.load(std::memory_order_relaxed); }

    // Memory ran out on a thread.
    bool outOfMemory() const;
    // Why the file could not be read to its end, if it could not.
    QString readProblem() const;
    // The first place in the file that is not UTF-8, or a NUL: placed from the file's start,
    // its line counted over the ranges before it.
    std::optional<TextProblem> problem() const;
    // Without a problem: the text, and the line breaks it had.
    TextBuffer::Span text() const;
    CrLfBreaks::Counts breaks() const;

private:
    struct Range
    {
        std::vector<std::shared_ptr<TextChunk>> chunks;
        CrLfBreaks::Counts breaks;
        std::optional<TextProblem> problem;
        QString readProblem;
        bool outOfMemory = false;
    };

    void read(std::size_t index);
    void readRange(std::size_t index, Range &range);
    // The start of the first line that begins after at: just after the next LF, or the end.
    std::optional<std::uint64_t> lineAfter(std::uint64_t at, Range &range) const;
    bool stopped(std::size_t index) const;

    const OpenedFile &m_file;
    const std::uint64_t m_size;
    std::vector<Range> m_ranges;
    std::atomic<std::uint64_t> m_checked = 0;
    std::atomic<std::size_t> m_finished = 0;
    // The first range with a problem: those after it need not go on. Its size when none.
    std::atomic<std::size_t> m_firstStopped;
    std::atomic<bool> m_ended = false;
    std::vector<std::thread> m_threads;
};

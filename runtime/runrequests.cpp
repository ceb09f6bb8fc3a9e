#include "runrequests.h"

#include "finishinsertion.h"
#include "programwindow.h"
#include "runqueue.h"
#include "uirequests.h"

#include <algorithm>

namespace {

// An insertion into a box of a million lines takes some tens of microseconds, so a turn of the
// UI thread takes many of them within the pump's budget, and input and painting come between
// turns. Insertions of 256 KiB made the window's run no faster than these (0.3-0.6 s for
// 1M x 300k lines either way, on a shared machine).
constexpr std::size_t InsertionLimit = std::size_t{32} * 1024;

std::size_t IndexOf(Box box)
{
    return static_cast<std::size_t>(box);
}

} // namespace

std::size_t InsertionLength(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    // No line holds CR LF, so every CR LF in the text ends a line.
    std::size_t lineBreak = text.rfind(LineBreak, limit - LineBreak.size());
    if (lineBreak == std::string_view::npos)
        lineBreak = text.find(LineBreak, limit);
    return lineBreak == std::string_view::npos ? text.size() : lineBreak + LineBreak.size();
}

RunRequests::RunRequests(const ProgramWindow &window, RunQueue &queue)
    : m_requests(window.requests())
    , m_queue(queue)
    , m_result(window.box(Box::Result))
{
    // Spans of the boxes' text, taken in microseconds whatever its size: the copy of the bytes
    // is left to the worker.
    for (Box box : {Box::Source, Box::Removal}) {
        if (EditBox *edit = window.box(box)) {
            FinishInsertion(*edit);
            m_boxTexts[IndexOf(box)] = edit->text().span(0, edit->text().size());
        }
    }
}

Text RunRequests::ReadText(Box box)
{
    // The boxes hold the run's form of the text: a copy of their bytes is all there is to it.
    const TextBuffer::Span span = std::exchange(m_boxTexts[IndexOf(box)], TextBuffer::Span());
    Text text;
    span.appendTo(text);
    return text;
}

void RunRequests::AppendText(std::string_view text)
{
    if (text.empty())
        return;
    std::unique_lock lock(m_mutex);
    if (m_dropped)
        return;
    // Segments of at most one insertion each: the worker runs far ahead of the box, and one
    // growing string would hold the whole result up to twice over while it doubles. Text that
    // fits the room reserved in the last segment goes there; otherwise a new segment is made
    // while the mutex is free.
    if (m_pending.empty() || m_pending.back().size() + text.size() > InsertionLimit) {
        lock.unlock();
        std::list<std::string> segment(1);
        segment.back().reserve(std::max(text.size(), InsertionLimit));
        segment.back().append(text);
        lock.lock();
        if (m_dropped)
            return;
        m_pending.splice(m_pending.end(), segment);
    } else {
        m_pending.back().append(text);
    }
    const bool post = queueFlushLocked();
    lock.unlock();
    if (post)
        postFlush();
}

void RunRequests::EndOfLines()
{
    std::unique_lock lock(m_mutex);
    m_linesEnded = true;
    const bool post = queueFlushLocked();
    lock.unlock();
    if (post)
        postFlush();
}

void RunRequests::Report(RunReport report)
{
    m_requests->post([self = shared_from_this(), report = std::make_shared<RunReport>(std::move(report))] {
        self->m_queue.reportIn(*self, std::move(*report));
    });
}

void RunRequests::startAppending()
{
    if (std::exchange(m_waitingForTurn, false))
        postFlush();
}

void RunRequests::drop()
{
    std::list<std::string> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_dropped = true;
        dropped.swap(m_pending);
    }
    m_inHand.clear();
}

bool RunRequests::queueFlushLocked()
{
    return !std::exchange(m_flushQueued, true);
}

void RunRequests::postFlush()
{
    m_requests->post([self = shared_from_this()] { self->flush(); });
}

void RunRequests::flush()
{
    // A run whose turn has not come keeps its flush queued in its own way: the queue starts
    // the next one when the turn comes, and the worker posts none meanwhile.
    if (!m_queue.mayAppend(*this)) {
        m_waitingForTurn = true;
        return;
    }

    bool linesEnded = false;
    if (m_inHand.empty()) {
        std::lock_guard lock(m_mutex);
        m_inHand.swap(m_pending);
        m_inHandOffset = 0;
        if (m_inHand.empty()) {
            m_flushQueued = false;
            linesEnded = m_linesEnded;
        }
    }

    if (!m_inHand.empty()) {
        const std::string_view rest = std::string_view(m_inHand.front()).substr(m_inHandOffset);
        const std::size_t length = InsertionLength(rest, InsertionLimit);
        if (m_result) {
            FinishInsertion(*m_result);
            m_result->append(rest.substr(0, length));
        }
        m_inHandOffset += length;
        if (m_inHandOffset == m_inHand.front().size()) {
            m_inHand.pop_front();
            m_inHandOffset = 0;
        }
        postFlush();
        return;
    }

    // Only now is every line of the run in the box.
    if (linesEnded)
        m_queue.linesIn(*this);
}

#include "runrequests.h"

#include "finishinsertion.h"
#include "programwindow.h"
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

RunRequests::RunRequests(const ProgramWindow &window)
    : m_requests(window.requests())
    , m_start(window.startButton())
{
    for (Box box : {Box::Source, Box::Removal, Box::Result})
        m_boxes[IndexOf(box)] = window.box(box);
}

Text RunRequests::ReadText(Box box)
{
    // The box holds the run's form of the text: a copy of its bytes is all there is to it.
    Text text;
    m_requests->call([&] {
        if (EditBox *edit = m_boxes[IndexOf(box)]) {
            FinishInsertion(*edit);
            text = edit->text().text();
        }
    });
    return text;
}

void RunRequests::AppendText(Box box, std::string_view text)
{
    std::unique_lock lock(m_mutex);
    // Segments of at most one insertion each: the worker runs far ahead of the box, and one
    // growing string would hold the whole result up to twice over while it doubles. Text that
    // fits the room reserved in the last segment goes there; otherwise a new segment is made
    // while the mutex is free.
    if (m_pending.empty() || m_pending.back().box != box
        || m_pending.back().text.size() + text.size() > InsertionLimit) {
        lock.unlock();
        std::list<Segment> segment(1, Segment{box, std::string()});
        segment.back().text.reserve(std::max(text.size(), InsertionLimit));
        segment.back().text.append(text);
        lock.lock();
        m_pending.splice(m_pending.end(), segment);
    } else {
        m_pending.back().text.append(text);
    }
    const bool post = queueFlushLocked();
    lock.unlock();
    if (post)
        postFlush();
}

void RunRequests::EnableStart()
{
    std::unique_lock lock(m_mutex);
    m_enableWanted = true;
    const bool post = queueFlushLocked();
    lock.unlock();
    if (post)
        postFlush();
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
    bool enableNow = false;
    if (m_inHand.empty()) {
        std::lock_guard lock(m_mutex);
        m_inHand.swap(m_pending);
        m_inHandOffset = 0;
        if (m_inHand.empty()) {
            m_flushQueued = false;
            enableNow = std::exchange(m_enableWanted, false);
        }
    }

    if (!m_inHand.empty()) {
        const Segment &segment = m_inHand.front();
        const std::string_view rest = std::string_view(segment.text).substr(m_inHandOffset);
        const std::size_t length = InsertionLength(rest, InsertionLimit);
        if (EditBox *edit = m_boxes[IndexOf(segment.box)]) {
            FinishInsertion(*edit);
            edit->append(rest.substr(0, length));
        }
        m_inHandOffset += length;
        if (m_inHandOffset == segment.text.size()) {
            m_inHand.pop_front();
            m_inHandOffset = 0;
        }
        postFlush();
        return;
    }

    // Only now is every line of the run in its box.
    if (enableNow && m_start)
        m_start->setEnabled(true);
}

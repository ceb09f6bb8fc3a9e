#pragma once

#include "box.h"
#include "text.h"

#include "editbox.h"

#include <QPointer>

#include <array>
#include <list>
#include <memory>
#include <mutex>
#include <string>

class ProgramWindow;
class UiRequests;

// The window as one run sees it from its worker thread. Reads are blocking requests served on
// the UI thread. Appends are handed over at once and coalesced: the UI thread inserts all text
// that is waiting, in order, in insertions of bounded size at line ends, and lets input,
// painting and other runs' requests in between. One blocking request a line costs about
// 160 us, which would make a million-line run take minutes. As in UiRequests, nothing is
// allocated while the mutex is held.
class RunRequests final : public std::enable_shared_from_this<RunRequests>
{
public:
    // UI thread.
    explicit RunRequests(const ProgramWindow &window);

    // A copy of the box's current text. Blocks until the UI thread has taken it.
    Text ReadText(Box box);
    // Hands text over for the end of the box. Returns at once: the text reaches the box in the
    // order of the calls, whole.
    void AppendText(Box box, std::string_view text);
    // Enables the Start button once every text handed over before has reached its box.
    void EnableStart();

private:
    struct Segment
    {
        Box box;
        std::string text;
    };

    // Whether the caller, once it has let go of the mutex, is to post a flush.
    bool queueFlushLocked();
    void postFlush();
    void flush(); // UI thread

    const std::shared_ptr<UiRequests> m_requests;
    // Reached on the UI thread only; null once the window is gone.
    std::array<QPointer<EditBox>, 3> m_boxes;
    QPointer<QWidget> m_start;

    std::mutex m_mutex;
    std::list<Segment> m_pending;
    bool m_flushQueued = false;
    bool m_enableWanted = false;

    // UI thread only: what the current flush is working through.
    std::list<Segment> m_inHand;
    std::size_t m_inHandOffset = 0;
};

// The length of the first insertion to take from text: whole lines up to about limit bytes, or
// the first line alone when it is longer.
std::size_t InsertionLength(std::string_view text, std::size_t limit);

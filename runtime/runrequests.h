#pragma once

#include "box.h"
#include "editbox.h"
#include "runreport.h"
#include "text.h"
#include "textbuffer.h"

#include <QPointer>

#include <array>
#include <list>
#include <memory>
#include <mutex>
#include <string>

class ProgramWindow;
class RunQueue;
class UiRequests;

// The window as one run sees it from its worker thread. The texts of the source and removal
// boxes are taken at the click, on the UI thread, so that the run works on what the boxes held
// then, whatever the user does before the worker gets going. The kept lines are handed over
// at once and coalesced: the UI thread inserts all text that is waiting, in order, in
// insertions of bounded size at line ends, and lets input, painting and other runs' requests
// in between. One blocking request a line costs about 160 us, which would make a million-line
// run take minutes. The lines go into 编辑框3 only while the window's RunQueue gives the run
// its turn; until then they wait here. As in UiRequests, nothing is allocated while the mutex
// is held.
class RunRequests final : public std::enable_shared_from_this<RunRequests>
{
public:
    // UI thread: takes the texts of the source and removal boxes as they are now.
    RunRequests(const ProgramWindow &window, RunQueue &queue);

    // Worker: a copy of the source or removal box's text as the click found it, once.
    Text ReadText(Box box);
    // Worker: hands text over for the end of 编辑框3. Returns at once: the text reaches the box
    // in the order of the calls, whole, once the runs before this one have put all theirs in.
    void AppendText(std::string_view text);
    // Worker: every kept line has been handed over.
    void EndOfLines();
    // Worker: what the run found, after its lines.
    void Report(RunReport report);

    // UI thread, from the queue: the run's turn to append has come.
    void startAppending();
    // UI thread, from the queue: the window is gone; text waiting and text to come is dropped.
    void drop();

private:
    // Whether the caller, once it has let go of the mutex, is to post a flush.
    bool queueFlushLocked();
    void postFlush();
    void flush(); // UI thread

    const std::shared_ptr<UiRequests> m_requests;
    RunQueue &m_queue;
    // Reached on the UI thread only; null once the window is gone.
    QPointer<EditBox> m_result;
    // Taken on the UI thread before the worker starts, then the worker's alone.
    std::array<TextBuffer::Span, 2> m_boxTexts;

    std::mutex m_mutex;
    std::list<std::string> m_pending;
    bool m_flushQueued = false;
    bool m_linesEnded = false;
    bool m_dropped = false;

    // UI thread only: what the current flush is working through, and whether a flush found
    // the run waiting for its turn and left the next one to startAppending().
    std::list<std::string> m_inHand;
    std::size_t m_inHandOffset = 0;
    bool m_waitingForTurn = false;
};

// The length of the first insertion to take from text: whole lines up to about limit bytes, or
// the first line alone when it is longer.
std::size_t InsertionLength(std::string_view text, std::size_t limit);

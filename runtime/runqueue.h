#pragma once

#include "runreport.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class RunRequests;

// What the window is told of a run once its last line is in 编辑框3 and its report is in.
struct RunOutcome
{
    RunReport report;
    std::chrono::steady_clock::duration took; // from the click to the last line in the box
};

// The runs of one window in the order of their clicks. Only the first run whose lines are not
// all in 编辑框3 appends; the lines of each later run wait, handed over, until every run
// before it has put its last line in the box, so that each run's result stands whole after the
// one before. (Two runs' lines shuffled together in blocks were a plainly wrong result.) The
// runs are told of, in the same order, once their lines and their reports are in: a report
// comes after the run's lines, and never holds up the next run's lines. UI thread only.
class RunQueue
{
public:
    using Started = std::function<void()>;
    using Ended = std::function<void(RunOutcome)>;

    RunQueue(Started started, Ended ended);
    RunQueue(const RunQueue &) = delete;
    RunQueue &operator=(const RunQueue &) = delete;

    // A run whose worker has started, after every run added before it. `enableWhenIn` (null
    // for none) is enabled once the run's last line is in the box.
    void add(std::shared_ptr<RunRequests> run, QWidget *enableWhenIn, std::chrono::steady_clock::time_point clicked);

    // Whether it is the run's turn to append.
    bool mayAppend(const RunRequests &run) const;
    // The run's last line is in the box: the next run's turn.
    void linesIn(const RunRequests &run);
    void reportIn(const RunRequests &run, RunReport report);

    // The window is gone: every run's waiting text is dropped, and nothing more is told.
    void close();

private:
    struct Entry
    {
        std::shared_ptr<RunRequests> run;
        QPointer<QWidget> enableWhenIn;
        std::chrono::steady_clock::time_point clicked;
        std::optional<std::chrono::steady_clock::duration> took;
        std::optional<RunReport> report;
    };

    Entry *entryOf(const RunRequests &run);
    std::deque<Entry>::const_iterator firstAppending() const;
    void tellWhatEnded();

    Started m_started;
    Ended m_ended;
    std::deque<Entry> m_runs;
};

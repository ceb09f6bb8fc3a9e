#include "runqueue.h"

#include "runrequests.h"

#include <algorithm>

RunQueue::RunQueue(Started started, Ended ended)
    : m_started(std::move(started))
    , m_ended(std::move(ended))
{
}

void RunQueue::add(std::shared_ptr<RunRequests> run, QWidget *enableWhenIn,
                   std::chrono::steady_clock::time_point clicked)
{
    m_runs.push_back({std::move(run), enableWhenIn, clicked, std::nullopt, std::nullopt});
    m_started();
}

bool RunQueue::mayAppend(const RunRequests &run) const
{
    const auto first = firstAppending();
    return first != m_runs.end() && first->run.get() == &run;
}

void RunQueue::linesIn(const RunRequests &run)
{
    Entry *entry = entryOf(run);
    if (!entry)
        return;
    entry->took = std::chrono::steady_clock::now() - entry->clicked;
    if (entry->enableWhenIn)
        entry->enableWhenIn->setEnabled(true);
    const auto next = firstAppending();
    if (next != m_runs.end())
        next->run->startAppending();
    tellWhatEnded();
}

void RunQueue::reportIn(const RunRequests &run, RunReport report)
{
    if (Entry *entry = entryOf(run)) {
        entry->report = std::move(report);
        tellWhatEnded();
    }
}

void RunQueue::close()
{
    for (const Entry &entry : m_runs)
        entry.run->drop();
    m_runs.clear();
}

RunQueue::Entry *RunQueue::entryOf(const RunRequests &run)
{
    const auto found = std::ranges::find_if(m_runs, [&run](const Entry &entry) { return entry.run.get() == &run; });
    return found == m_runs.end() ? nullptr : &*found;
}

std::deque<RunQueue::Entry>::const_iterator RunQueue::firstAppending() const
{
    return std::ranges::find_if(m_runs, [](const Entry &entry) { return !entry.took; });
}

void RunQueue::tellWhatEnded()
{
    while (!m_runs.empty() && m_runs.front().took && m_runs.front().report) {
        RunOutcome outcome{std::move(*m_runs.front().report), *m_runs.front().took};
        m_runs.pop_front();
        m_ended(std::move(outcome));
    }
}

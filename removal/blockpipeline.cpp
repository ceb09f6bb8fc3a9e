#include "blockpipeline.h"

BlockPipeline::BlockPipeline(unsigned workers, std::size_t depth, Work work, Deliver deliver)
    : m_jobs(depth)
    , m_done(depth, false)
    , m_workers(workers)
    , m_work(std::move(work))
    , m_deliver(std::move(deliver))
{
}

BlockJob &BlockPipeline::vacant()
{
    // What is done goes out now rather than when the ring is full, so that lines that come
    // slowly through a pipe are written as they come.
    while (m_delivered < m_submitted && oldestDone())
        deliverOldest();
    if (m_submitted - m_delivered == m_jobs.size())
        deliverOldest();
    return m_jobs[m_submitted % m_jobs.size()];
}

bool BlockPipeline::oldestDone()
{
    const std::lock_guard lock(m_mutex);
    return m_done[m_delivered % m_jobs.size()];
}

void BlockPipeline::submit()
{
    {
        const std::lock_guard lock(m_mutex);
        m_done[m_submitted % m_jobs.size()] = false;
        ++m_submitted;
    }
    if (m_submitted == 2 && m_threads.empty()) {
        for (unsigned i = 0; i < m_workers; ++i)
            m_threads.emplace_back([this](const std::stop_token &stop) { runWorker(stop); });
    }
    m_jobReady.notify_one();
}

void BlockPipeline::finish()
{
    while (m_delivered < m_submitted)
        deliverOldest();
}

void BlockPipeline::deliverOldest()
{
    const std::size_t index = m_delivered % m_jobs.size();
    BlockJob &job = m_jobs[index];
    {
        std::unique_lock lock(m_mutex);
        if (m_threads.empty() && m_taken == m_delivered) {
            // No worker will come for it: the caller runs it.
            ++m_taken;
            lock.unlock();
            m_work(job);
        } else {
            m_jobDone.wait(lock, [&] { return bool(m_done[index]); });
        }
    }
    ++m_delivered;
    if (job.failure)
        std::rethrow_exception(job.failure);
    m_deliver(job);
}

void BlockPipeline::runWorker(const std::stop_token &stop)
{
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock lock(m_mutex);
            if (!m_jobReady.wait(lock, stop, [&] { return m_taken < m_submitted; }))
                return;
            index = m_taken++ % m_jobs.size();
        }
        BlockJob &job = m_jobs[index];
        job.failure = nullptr;
        try {
            m_work(job);
        } catch (...) {
            job.failure = std::current_exception();
        }
        {
            const std::lock_guard lock(m_mutex);
            m_done[index] = true;
        }
        m_jobDone.notify_all();
    }
}

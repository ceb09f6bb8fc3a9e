#pragma once

#include "blockfilter.h"
#include "bytebuffer.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// One block of the stream on its way through the pipeline.
struct BlockJob
{
    ByteBuffer block;
    bool endsStream = false;
    FilteredBlock result;
    std::exception_ptr failure;
};

// Filters blocks on worker threads while the caller reads and writes, and gives the results
// back in the order of the blocks. A ring of `depth` jobs bounds the memory. The workers start
// with the second block, so a stream of one block never starts a thread; without workers
// (a machine of one core) each job runs on the caller's thread when its result is wanted.
class BlockPipeline
{
public:
    using Work = std::function<void(BlockJob &)>;
    // May give back what the job holds: it is filled anew before it runs again.
    using Deliver = std::function<void(BlockJob &)>;

    BlockPipeline(unsigned workers, std::size_t depth, Work work, Deliver deliver);
    BlockPipeline(const BlockPipeline &) = delete;
    BlockPipeline &operator=(const BlockPipeline &) = delete;

    // The job to fill next. When all are in use, the oldest is delivered first.
    BlockJob &vacant();
    // The job that vacant() gave is filled: it may run.
    void submit();
    // Delivers every job still in the ring, in order.
    void finish();

private:
    void deliverOldest();
    bool oldestDone();
    void runWorker(const std::stop_token &stop);

    std::vector<BlockJob> m_jobs;
    std::vector<bool> m_done;
    // Counts of jobs, from the start: the ring index is a count modulo the depth.
    std::size_t m_delivered = 0;
    std::size_t m_submitted = 0;
    std::size_t m_taken = 0;
    unsigned m_workers;
    Work m_work;
    Deliver m_deliver;
    std::mutex m_mutex;
    std::condition_variable_any m_jobReady;
    std::condition_variable m_jobDone;
    // Last: destroyed first, each asked to stop (which wakes its wait on m_jobReady) and joined.
    std::vector<std::jthread> m_threads;
};

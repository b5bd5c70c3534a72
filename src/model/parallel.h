#pragma once
// Runs independent pieces of one operation on all cores and waits for them: the project file
// encodes and decodes its pictures this way. The first exception of a piece is rethrown after
// every piece has finished.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvo {

// Calls work(i) for every i in 0 .. count − 1, each exactly once, on up to `threads` threads
// (0: one per core). Pieces are taken in index order, so put the biggest first.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work, unsigned threads = 0);

// Work handed over while the caller goes on: the loader decodes each picture as soon as it has read
// it. Threads start with the first pieces of work, up to one per core.
class WorkQueue {
public:
    explicit WorkQueue(unsigned threads = 0);
    ~WorkQueue(); // waits for everything added
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // `work` must not throw.
    void Add(std::function<void()> work);
    // Returns once everything added so far has run.
    void Wait();

private:
    void runWorker();

    unsigned m_maxThreads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_queue;
    std::size_t m_running = 0;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};

} // namespace orvo

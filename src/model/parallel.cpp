/*
 * Runs work on several threads in two ways: ParallelFor spreads a counted loop and returns when it
 * is finished, while WorkQueue takes single items and starts threads as they are needed. In the
 * queue, one mutex guards the items, the running count and the closing flag.
 */
#include "model/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace orvo {

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work, unsigned threads)
{
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // No more threads than items; a count of 0 gives 0 threads and falls into the plain loop,
    // which does nothing.
    threads = unsigned(std::min<std::size_t>(threads, count));
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }

    std::atomic<std::size_t> next{0};
    std::mutex errorMutex;
    std::exception_ptr firstError;
    auto worker = [&] {
        // The atomic increment gives each index to one thread. A throwing item does not stop the
        // others, whereas the plain loop above ends at its first exception.
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                std::lock_guard lock(errorMutex);
                if (!firstError)
                    firstError = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    // Joining first makes firstError safe to read without the mutex.
    for (std::thread& thread : pool)
        thread.join();
    if (firstError)
        std::rethrow_exception(firstError);
}

WorkQueue::WorkQueue(unsigned threads)
    : m_maxThreads(threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency()))
{
}

WorkQueue::~WorkQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void WorkQueue::Add(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        // The new item counts as waiting: with two threads and one running, 1 + 1 is not above 2,
        // so the idle one takes it.
        m_queue.push_back(std::move(work));
        // Another thread only when every one there is busy.
        if (m_threads.size() < m_maxThreads && m_running + m_queue.size() > m_threads.size())
            m_threads.emplace_back([this] { runWorker(); });
    }
    m_wake.notify_one();
}

void WorkQueue::Wait()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && m_running == 0; });
}

void WorkQueue::runWorker()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_closing || !m_queue.empty(); });
        // Closing alone does not end a worker; items still queued are run first.
        if (m_queue.empty())
            return; // closing
        std::function<void()> work = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_running;
        lock.unlock();
        // Runs unlocked so others can add and take items. Work must catch its own exceptions,
        // since one leaving a thread terminates the program.
        work();
        lock.lock();
        --m_running;
        if (m_queue.empty() && m_running == 0)
            m_idle.notify_all();
    }
}

} // namespace orvo

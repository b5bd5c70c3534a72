#include "image/parallel.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <sched.h>
#include <pthread.h>
#include <thread>
#include <vector>

namespace orvo {

// Pieces of work that one caller waits for together.
struct WorkQueue::Group {
    std::size_t pending = 0;           // pieces not finished yet (under the pool's mutex)
    std::exception_ptr error;          // the first exception of a piece
    std::condition_variable finished;  // pending fell to 0
};

namespace {

// `count` pieces of one call, taken by index.
struct Batch {
    std::shared_ptr<WorkQueue::Group> group;
    std::function<void(std::size_t)> work;
    std::size_t count = 0;
    std::size_t next = 0; // the next index to take (under the pool's mutex)
};

// A cgroup's CPU quota ("max" or "<quota> <period>"), rounded up; 0 when there is none.
unsigned cgroupCpuQuota()
{
    std::FILE* f = std::fopen("/sys/fs/cgroup/cpu.max", "r");
    if (!f)
        return 0;
    long long quota = 0, period = 0;
    const bool limited = std::fscanf(f, "%lld %lld", &quota, &period) == 2 && quota > 0 && period > 0;
    std::fclose(f);
    return limited ? unsigned((quota + period - 1) / period) : 0;
}

class Pool {
public:
    static Pool& shared()
    {
        // Never destroyed: workers may still wait when the program ends, and work may run from
        // other objects' destructors.
        static Pool* pool = new Pool(AvailableCpus() - 1);
        return *pool;
    }

    unsigned workers() const { return m_workerCount; }

    void add(const std::shared_ptr<WorkQueue::Group>& group, std::function<void(std::size_t)> work, std::size_t count)
    {
        {
            std::lock_guard lock(m_mutex);
            startWorkers();
            group->pending += count;
            m_batches.push_back(Batch{group, std::move(work), count, 0});
        }
        if (m_workerCount == 0)
            return;
        if (count == 1)
            m_wake.notify_one();
        else
            m_wake.notify_all();
    }

    // Runs the group's pieces no worker has taken, then waits for the rest.
    void wait(const std::shared_ptr<WorkQueue::Group>& group)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            auto batch = std::find_if(m_batches.begin(), m_batches.end(),
                                      [&](const Batch& b) { return b.group == group; });
            if (batch == m_batches.end())
                break;
            runOne(lock, batch);
        }
        group->finished.wait(lock, [&] { return group->pending == 0; });
    }

private:
    explicit Pool(unsigned workers) : m_workerCount(workers)
    {
        // A forked child has none of the workers. Held across the fork, the lock is free on both
        // sides afterwards (a worker could hold it at that moment otherwise, and the child would
        // wait for it for ever), and the child then runs all its parallel work itself.
        ::pthread_atfork([] { shared().m_mutex.lock(); }, [] { shared().m_mutex.unlock(); },
                         [] {
                             Pool& pool = shared();
                             pool.m_workerCount = 0;
                             pool.m_started = true;
                             pool.m_batches.clear();
                             // The parent's workers were waiting on it: a signal in the child
                             // would wait for them to wake.
                             new (&pool.m_wake) std::condition_variable();
                             pool.m_mutex.unlock();
                         });
    }

    void startWorkers()
    {
        if (m_started)
            return;
        m_started = true;
        for (unsigned i = 0; i < m_workerCount; ++i)
            std::thread([this] { runWorker(); }).detach();
    }

    // Takes the next piece of `batch` and runs it with the lock released.
    void runOne(std::unique_lock<std::mutex>& lock, std::deque<Batch>::iterator batch)
    {
        const std::size_t index = batch->next++;
        std::shared_ptr<WorkQueue::Group> group = batch->group;
        // A copy, since the batch leaves the queue once its last piece is taken.
        std::function<void(std::size_t)> work = batch->next == batch->count ? std::move(batch->work) : batch->work;
        if (batch->next == batch->count)
            m_batches.erase(batch);
        lock.unlock();
        std::exception_ptr error;
        try {
            work(index);
        } catch (...) {
            error = std::current_exception();
        }
        work = nullptr;
        lock.lock();
        if (error && !group->error)
            group->error = error;
        if (--group->pending == 0)
            group->finished.notify_all();
    }

    [[noreturn]] void runWorker()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_batches.empty(); });
            runOne(lock, m_batches.begin());
        }
    }

    unsigned m_workerCount; // 0 in a forked child
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Batch> m_batches;
    bool m_started = false;
};

} // namespace

unsigned AvailableCpus()
{
    static const unsigned cpus = [] {
        unsigned count = 0;
        cpu_set_t set;
        CPU_ZERO(&set);
        if (::sched_getaffinity(0, sizeof set, &set) == 0)
            count = unsigned(CPU_COUNT(&set));
        if (count == 0)
            count = std::max(1u, std::thread::hardware_concurrency());
        if (const unsigned quota = cgroupCpuQuota(); quota > 0)
            count = std::min(count, quota);
        return std::max(1u, count);
    }();
    return cpus;
}

unsigned ParallelThreadCount()
{
    return Pool::shared().workers() + 1;
}

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work)
{
    if (count == 0)
        return;
    Pool& pool = Pool::shared();
    if (count == 1 || pool.workers() == 0) {
        std::exception_ptr error;
        for (std::size_t i = 0; i < count; ++i) {
            try {
                work(i);
            } catch (...) {
                if (!error)
                    error = std::current_exception();
            }
        }
        if (error)
            std::rethrow_exception(error);
        return;
    }
    auto group = std::make_shared<WorkQueue::Group>();
    // `work` outlives the call's pieces: the call waits for all of them.
    pool.add(group, [&work](std::size_t i) { work(i); }, count);
    pool.wait(group);
    if (group->error)
        std::rethrow_exception(group->error);
}

WorkQueue::WorkQueue() : m_group(std::make_shared<Group>()) {}

WorkQueue::~WorkQueue()
{
    Wait();
}

void WorkQueue::Add(std::function<void()> work)
{
    Pool::shared().add(m_group, [work = std::move(work)](std::size_t) { work(); }, 1);
}

void WorkQueue::Wait()
{
    Pool::shared().wait(m_group);
}

} // namespace orvo

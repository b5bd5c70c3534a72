#pragma once
// One pool of worker threads for the whole program, sized by the CPUs this process may run on
// (its affinity mask, so taskset and cpusets count, and a cgroup CPU quota). Its threads start
// with the first parallel work and then wait for more; no call starts threads of its own.
//
// Parallel work may nest (the pictures of a save in parallel, the strips of one picture in
// parallel inside each): every call waits for its own pieces only, and while it waits it runs
// those of its pieces no worker has taken yet, so nested work shares the pool and cannot
// deadlock it.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>

namespace orvo {

// The CPUs this process may run on, at least 1.
unsigned AvailableCpus();
// Threads that run parallel work: the pool's workers and the calling thread.
unsigned ParallelThreadCount();

// Calls work(i) for every i in 0 .. count − 1, each exactly once, on the pool and the calling
// thread, and returns when all are done. Pieces are taken in index order, so put the biggest
// first. The first exception of a piece is rethrown after every piece has finished.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work);

// Work handed over while the caller goes on: the loader decodes each picture as soon as it has
// read it.
class WorkQueue {
public:
    WorkQueue();
    ~WorkQueue(); // waits for everything added
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // `work` must not throw.
    void Add(std::function<void()> work);
    // Returns once everything added so far has run; runs what no worker has taken yet itself.
    void Wait();

    struct Group;

private:
    std::shared_ptr<Group> m_group;
};

namespace detail {

// Calls work(begin, end) for consecutive slices of [0, count) of `sliceSize` items each (the
// last may be shorter), on the shared pool. The slices do not depend on the number of threads,
// so results are identical however many run. A single slice runs on the calling thread.
template <typename Work>
void parallelSlices(std::size_t count, std::size_t sliceSize, Work&& work)
{
    if (count == 0)
        return;
    sliceSize = std::max<std::size_t>(sliceSize, 1);
    const std::size_t slices = (count + sliceSize - 1) / sliceSize;
    auto runSlice = [&](std::size_t s) { work(s * sliceSize, std::min(count, (s + 1) * sliceSize)); };
    if (slices == 1)
        return runSlice(0);
    ParallelFor(slices, runSlice);
}

// Rows of a picture in slices of about `pixelsPerSlice` pixels.
template <typename Work>
void parallelRows(int height, int width, Work&& work, std::size_t pixelsPerSlice = 1u << 18)
{
    const std::size_t rowsPerSlice = std::max<std::size_t>(1, pixelsPerSlice / std::max(1, width));
    parallelSlices(std::size_t(std::max(0, height)), rowsPerSlice,
                   [&](std::size_t begin, std::size_t end) { work(int(begin), int(end)); });
}

} // namespace detail
} // namespace orvo

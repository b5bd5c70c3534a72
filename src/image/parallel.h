#pragma once
// Splitting one pixel operation over worker threads. The work is cut into fixed slices that do
// not depend on the number of threads, so results are identical however many run.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace orvo::detail {

// Calls work(begin, end) for consecutive slices of [0, count) of `sliceSize` items each (the
// last may be shorter), on up to hardware_concurrency threads. Small jobs run on the calling
// thread. The first exception thrown by a slice is rethrown here after all threads finished.
template <typename Work>
void parallelSlices(std::size_t count, std::size_t sliceSize, Work&& work)
{
    if (count == 0)
        return;
    sliceSize = std::max<std::size_t>(sliceSize, 1);
    const std::size_t slices = (count + sliceSize - 1) / sliceSize;
    const std::size_t threads = std::min<std::size_t>(slices, std::max(1u, std::thread::hardware_concurrency()));
    auto runSlice = [&](std::size_t s) { work(s * sliceSize, std::min(count, (s + 1) * sliceSize)); };
    if (threads <= 1) {
        for (std::size_t s = 0; s < slices; ++s)
            runSlice(s);
        return;
    }
    std::vector<std::exception_ptr> errors(threads);
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    auto runner = [&](std::size_t t) {
        try {
            for (std::size_t s = t; s < slices; s += threads)
                runSlice(s);
        } catch (...) {
            errors[t] = std::current_exception();
        }
    };
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(runner, t);
    runner(0);
    for (auto& th : pool)
        th.join();
    for (auto& e : errors)
        if (e)
            std::rethrow_exception(e);
}

// Rows of a picture in slices of about `pixelsPerSlice` pixels.
template <typename Work>
void parallelRows(int height, int width, Work&& work, std::size_t pixelsPerSlice = 1u << 18)
{
    const std::size_t rowsPerSlice = std::max<std::size_t>(1, pixelsPerSlice / std::max(1, width));
    parallelSlices(std::size_t(std::max(0, height)), rowsPerSlice,
                   [&](std::size_t begin, std::size_t end) { work(int(begin), int(end)); });
}

} // namespace orvo::detail

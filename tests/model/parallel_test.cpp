#include "model/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace orvo {
namespace {

TEST(ParallelFor, RunsEveryPieceOnceAndRethrowsAfterAllFinished)
{
    for (std::size_t count : {0u, 1u, 7u, 200u}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(count);
        ParallelFor(count, [&](std::size_t i) { ++runs[i]; }, 4);
        for (auto& r : runs)
            EXPECT_EQ(r, 1);
    }
    std::atomic<int> finished{0};
    EXPECT_THROW(ParallelFor(50, [&](std::size_t i) {
        ++finished;
        if (i == 3)
            throw std::runtime_error("piece 3");
    }, 4), std::runtime_error);
    EXPECT_EQ(finished, 50) << "the other pieces still ran";
}

TEST(WorkQueue, WaitReturnsWhenEverythingAddedHasRun)
{
    WorkQueue queue(3);
    std::atomic<int> done{0};
    queue.Wait(); // nothing added yet
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i)
            queue.Add([&] { ++done; });
        queue.Wait();
        EXPECT_EQ(done, 40 * (round + 1));
    }
}

TEST(WorkQueue, DestroyingItFinishesTheWork)
{
    std::atomic<int> done{0};
    {
        WorkQueue queue;
        for (int i = 0; i < 20; ++i)
            queue.Add([&] { ++done; });
    }
    EXPECT_EQ(done, 20);
}

} // namespace
} // namespace orvo

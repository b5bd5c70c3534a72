#include "model/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <sched.h>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace orvo {
namespace {

std::size_t threadsOfThisProcess()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// First in this file, before anything starts the pool: the pool is sized by the CPUs this
// process may run on, as taskset would restrict them.
TEST(ThreadPool, IsSizedByTheCpusThisProcessMayRunOn)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
    if (CPU_COUNT(&set) < 3)
        GTEST_SKIP() << "needs 3 CPUs to restrict the process to 2";
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &set)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    ASSERT_EQ(::sched_setaffinity(0, sizeof two, &two), 0);
    EXPECT_EQ(AvailableCpus(), 2u);
    EXPECT_EQ(ParallelThreadCount(), 2u);
    ASSERT_EQ(::sched_setaffinity(0, sizeof set, &set), 0);
}

TEST(ParallelFor, RunsEveryPieceOnceAndRethrowsAfterAllFinished)
{
    for (std::size_t count : {0u, 1u, 7u, 200u}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(count);
        ParallelFor(count, [&](std::size_t i) { ++runs[i]; });
        for (auto& r : runs)
            EXPECT_EQ(r, 1);
    }
    std::atomic<int> finished{0};
    EXPECT_THROW(ParallelFor(50, [&](std::size_t i) {
        ++finished;
        if (i == 3)
            throw std::runtime_error("piece 3");
    }), std::runtime_error);
    EXPECT_EQ(finished, 50) << "the other pieces still ran";
}

TEST(ParallelFor, NestedWorkSharesTheOnePoolAndStartsNoThreads)
{
    ParallelFor(2, [](std::size_t) {}); // the pool is there
    const std::size_t threadsBefore = threadsOfThisProcess();
    std::mutex mutex;
    std::set<std::thread::id> seen;
    std::atomic<int> inner{0};
    for (int round = 0; round < 20; ++round)
        ParallelFor(8, [&](std::size_t) {
            ParallelFor(64, [&](std::size_t) {
                ++inner;
                std::lock_guard lock(mutex);
                seen.insert(std::this_thread::get_id());
            });
        });
    EXPECT_EQ(inner, 20 * 8 * 64);
    EXPECT_LE(seen.size(), ParallelThreadCount());
    EXPECT_EQ(threadsOfThisProcess(), threadsBefore) << "no call starts threads of its own";
}

TEST(WorkQueue, WaitReturnsWhenEverythingAddedHasRun)
{
    WorkQueue queue;
    std::atomic<int> done{0};
    queue.Wait(); // nothing added yet
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i)
            queue.Add([&] {
                ParallelFor(4, [&](std::size_t) {}); // work inside work
                ++done;
            });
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

// A forked child (a test's killed save) has none of the workers, which meanwhile wait for work in
// the parent: its parallel work runs on its one thread and ends.
TEST(ThreadPool, AForkedChildRunsItsParallelWorkItself)
{
    // Forked right after work, when the workers are on their way back to waiting, many times:
    // whatever state the fork finds the pool in, the child's work ends.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::atomic<int> warm = 0;
        ParallelFor(64, [&](std::size_t) { ++warm; });
        ASSERT_EQ(warm, 64);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::atomic<int> count = 0;
            ParallelFor(64, [&](std::size_t) { ParallelFor(4, [&](std::size_t) { ++count; }); });
            WorkQueue queue;
            queue.Add([&] { ++count; });
            queue.Wait();
            ::_exit(count == 64 * 4 + 1 ? 0 : 1);
        }
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                FAIL() << "the child's parallel work never ended";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }
}

} // namespace
} // namespace orvo

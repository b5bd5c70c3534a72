// Ending the process: at once with the given code, or observed by a test.
#include "platform/desktop/process_end.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace orvo {
namespace {

TEST(ProcessEnd, AHandlerObservesTheCallAndIsRemovedAfterItsScope)
{
    int seen = -1;
    {
        ScopedProcessEndHandler observe([&](int code) { seen = code; });
        endProcess(7);
        EXPECT_EQ(seen, 7);
    }
    EXPECT_EXIT(endProcess(3), ::testing::ExitedWithCode(3), "") << "without a handler the process ends";
}

TEST(ProcessEnd, EndsWithoutRunningExitHandlersOrDestructors)
{
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("clean-up ran", stderr); });
            struct Noisy {
                ~Noisy() { std::fputs("destructor ran", stderr); }
            } noisy;
            endProcess(0);
        },
        ::testing::ExitedWithCode(0), "^$");
}

} // namespace
} // namespace orvo

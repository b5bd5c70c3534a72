// Memory freed in blocks of a project's sizes by several threads, with a block still held above
// it (so the allocator cannot simply shrink its heap), goes back to the system when asked.
#include "platform/desktop/free_memory.h"

#include "image/bitmap.h"
#include "image/pixel_pool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

long residentKilobytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

using Blocks = std::vector<std::unique_ptr<char[]>>;

// `count` blocks of `size` bytes, every byte written, so that all of them are resident.
Blocks touchedBlocks(int count, std::size_t size)
{
    Blocks blocks;
    for (int i = 0; i < count; ++i) {
        blocks.emplace_back(new char[size]);
        std::memset(blocks.back().get(), i, size);
    }
    return blocks;
}

TEST(FreeMemory, FreedBlocksOfEverySizeGoBackToTheSystem)
{
    for (std::size_t size : {std::size_t(16) << 10, std::size_t(64) << 10, std::size_t(100) << 10}) {
        SCOPED_TRACE(size);
        const int perThread = int((48u << 20) / size);
        std::vector<Blocks> made(4);
        std::vector<std::thread> threads;
        for (Blocks& blocks : made)
            threads.emplace_back([&blocks, perThread, size] { blocks = touchedBlocks(perThread, size); });
        for (std::thread& t : threads)
            t.join();
        const Blocks above = touchedBlocks(4, size);

        const long held = residentKilobytes();
        for (Blocks& blocks : made)
            blocks.clear(); // about 192 MB freed
        const long freed = residentKilobytes();
        orvo::returnFreeMemoryToSystem();
        const long returned = residentKilobytes();

        EXPECT_LT(returned, held - 96 * 1024) << "at least half of what was freed is back with the system; "
                                              << "held " << held << " kB, after the frees " << freed << " kB, after returning " << returned << " kB";
    }
}

// The blocks the picture pool keeps for the next large picture go back to the system too.
TEST(FreeMemory, ThePicturePoolGivesItsBlocksBack)
{
    orvo::releasePooledPixelMemory();
    {
        std::vector<orvo::Bitmap> pictures;
        for (int i = 0; i < 6; ++i)
            pictures.emplace_back(2000, 2000, false); // 16 MB each, every byte written
    }
    EXPECT_GE(orvo::pooledPixelBytes(), std::size_t(96) << 20) << "kept for the next pictures";
    const long held = residentKilobytes();
    orvo::returnFreeMemoryToSystem();
    EXPECT_EQ(orvo::pooledPixelBytes(), 0u);
    EXPECT_LT(residentKilobytes(), held - 64 * 1024) << "held " << held << " kB";
}

} // namespace

// Hostile lengths in a project file must never turn into large allocations: every length is
// checked against the bytes that are left first, and against what a picture can need. A project
// whose pictures would decode to more memory than the machine can give is refused before any
// pixel memory is taken. This executable counts every allocation and samples its resident memory.
#include "model_fixture.h"
#include "project_bytes.h"

#include "model/memory_budget.h"
#include "image/largest_allocation.h"
#include "image/png_codec.h"
#include "image/test_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>
#include <unistd.h>

namespace {
std::atomic<std::size_t> g_largest{0};

void* allocate(std::size_t size)
{
    std::size_t seen = g_largest.load();
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

// Every form of new and delete, so that none of them pairs with the sanitizer's own.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new(std::size_t size, std::align_val_t alignment)
{
    const auto a = std::size_t(alignment);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) { return operator new(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace orvo {
namespace {

std::size_t residentBytes()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    unsigned long size = 0, resident = 0;
    const bool read = f && std::fscanf(f, "%lu %lu", &size, &resident) == 2;
    if (f)
        std::fclose(f);
    return read ? std::size_t(resident) * std::size_t(::sysconf(_SC_PAGESIZE)) : 0;
}

// How far the resident memory rises above its level at the start while `work` runs.
std::size_t residentRiseDuring(const std::function<void()>& work)
{
    const std::size_t before = residentBytes();
    std::atomic<bool> running{true};
    std::atomic<std::size_t> peak{before};
    std::thread sampler([&] {
        while (running) {
            peak = std::max(peak.load(), residentBytes());
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    work();
    running = false;
    sampler.join();
    return std::max(peak.load(), residentBytes()) - before;
}

using test::Bytes;
using test::ProjectBytes;
using test::operator+;

// The start of an enabled view's photo contour, up to its picture block.
ProjectBytes photoContourStart()
{
    ProjectBytes b;
    b.header().enabledViewStart(0).i32(0).boolean(true).boolean(true).boolean(true).i32(0).i32(40).i32(20);
    return b;
}

TEST(LoadAllocation, HostileLengthsAllocateNothingLarge)
{
    const Bytes pngHeaderClaiming20000Square = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H',
                                                'D', 'R', 0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20, 8, 6, 0, 0, 0, 1, 2,
                                                3, 4, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"long text", Bytes{vaLString, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"wide text", Bytes{vaWString, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"UTF-8 name", ProjectBytes().str("ToskOrvo").flt(516).bytes() + Bytes{vaUTF8String, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"picture block", photoContourStart().boolean(true).i32(0x7FFFFFFF).bytes()},
        {"picture pixels", photoContourStart().boolean(true).i32(45).raw(pngHeaderClaiming20000Square).bytes()},
        {"annotations", ProjectBytes().header().enabledViewStart(0).plainContours().teeth().i32(0x7FFFFFF0).bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOrvoViews views(1920, 1080);
        views.Reset();
        MemorySource source(c.bytes);
        g_largest = 0;
        EXPECT_NE(test::errorOf([&] { ReadProject(views, source, "hostile.cnt"); }), "no error");
        EXPECT_LT(g_largest.load(), std::size_t(1) << 20);
    }
}

TEST(LoadAllocation, AValidFileAllocatesNoMoreThanItsPicturesNeed)
{
    auto views = test::makeProject();
    views->Reset();
    views->Views(vtVestibular)->SetEnabled(true);
    views->Views(vtVestibular)->Contours(ctImage)->SetIEBitmap(test::patternPicture(400, 300));
    const Bytes bytes = test::saved(*views);
    auto loaded = test::makeProject();
    loaded->Reset();
    MemorySource source(bytes);
    g_largest = 0;
    ReadProject(*loaded, source, "valid.cnt");
    EXPECT_LE(g_largest.load(), std::max<std::size_t>(400 * 300 * 4, bytes.size()));
}

// A project of four views with four drawings each, every drawing `png`; with a photo block too
// when `photo` is not empty.
Bytes fourViewsOfDrawings(const Bytes& png, const Bytes& photo = {})
{
    ProjectBytes b;
    b.header();
    for (int v = 0; v < 4; ++v) {
        b.enabledViewStart(v);
        if (photo.empty())
            b.plainContour(0);
        else
            b.i32(0).boolean(true).boolean(true).boolean(true).i32(0).i32(1).i32(0).boolean(true).i64(
                std::int64_t(photo.size())).raw(photo);
        for (int c = 1; c < 5; ++c)
            b.i32(c).boolean(true).boolean(true).boolean(true).i32(0).i32(1).i32(0).boolean(true).i64(
                std::int64_t(png.size())).raw(png);
        b.teeth().noAnnotations();
    }
    return b.i32(0).bytes();
}

// The start of a PNG claiming the given size, padded to `size` bytes.
Bytes pngHeaderPadded(std::uint32_t width, std::uint32_t height, int colorType, std::size_t size)
{
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(std::uint8_t(v >> shift));
    png.insert(png.end(), {8, std::uint8_t(colorType), 0, 0, 0, 0, 0, 0, 0});
    png.resize(size, 0);
    return png;
}

// libpng takes the memory a chunk claims once it is past the decoder's own checks; a picture
// block is decoded by the same decoder, and a picture of 57 bytes must not cost a gigabyte.
TEST(LoadAllocation, APictureWhoseTextChunkClaimsAGigabyteIsRefusedWithoutIt)
{
    const Bytes project = fourViewsOfDrawings(test::readBytes(test::dataPath("png/crashers/huge_tEXt_chunk.png")));
    TOrvoViews views(1920, 1080);
    views.Reset();
    MemorySource source(project);
    std::string message;
    const auto largest = test::largestAllocationDuring(
        [&] { message = test::errorOf([&] { ReadProject(views, source, "huge-text.cnt"); }); });
    EXPECT_EQ(message, "Invalid PNG picture: tEXt: chunk data is too large");
    if (largest) {
        EXPECT_LT(*largest, std::size_t(1) << 20);
    }
}

class MachineMemory {
public:
    explicit MachineMemory(std::uint64_t bytes) { SetMachineMemoryForTests(bytes); }
    ~MachineMemory() { SetMachineMemoryForTests(0); }
};

TEST(LoadMemoryBudget, AProjectDecodingToMoreThanHalfTheMachinesMemoryIsRefusedBeforeDecoding)
{
    // Sixteen all-zero 4000 x 4000 drawings: 62 KB of file each, 128 MB of memory each once
    // decoded and recoloured.
    const Bytes drawing = encodePng(Bitmap(4000, 4000, true));
    ASSERT_LT(drawing.size(), 100'000u);
    const Bytes bomb = fourViewsOfDrawings(drawing);
    const MachineMemory machine(256u << 20);
    TOrvoViews views(1920, 1080);
    views.Reset();
    std::string message;
    const std::size_t rise = residentRiseDuring([&] {
        MemorySource source(bomb);
        message = test::errorOf([&] { ReadProject(views, source, "bomb.cnt"); });
    });
    EXPECT_EQ(message, "This project needs 1.9 GB of memory to open; this computer has 256.0 MB.");
    EXPECT_LT(rise, std::size_t(32) << 20) << "far below the 1.9 GB the pictures would take";
    EXPECT_FALSE(views.Views(vtVestibular)->Enabled()) << "nothing of the project was read";
}

TEST(LoadMemoryBudget, FourViewsOf45MegapixelPicturesOpenOnA16GigabyteMachine)
{
    // Only the headers are real: the load gets past the budget and stops at the first picture.
    const Bytes photo = pngHeaderPadded(8192, 5504, 2, 200'000);
    const Bytes drawing = pngHeaderPadded(8192, 5504, 6, 200'000);
    const Bytes project = fourViewsOfDrawings(drawing, photo);
    for (const auto& [machine, refused] : {std::pair{std::uint64_t(15.5 * (1u << 30)), false},
                                           std::pair{std::uint64_t(8) << 30, true}}) {
        SCOPED_TRACE(machine);
        const MachineMemory memory(machine);
        TOrvoViews views(1920, 1080);
        views.Reset();
        MemorySource source(project);
        const std::string message = test::errorOf([&] { ReadProject(views, source, "big.cnt"); });
        EXPECT_EQ(message.rfind("This project needs 6.1 GB of memory to open; this computer has 8.0 GB.", 0) == 0, refused) << message;
        EXPECT_NE(message, "no error");
    }
}

// A sparse file: its blocks claim far more than is worth reading, and the file seems to hold it.
TEST(LoadAllocation, HugeBlocksOfASparseFileAreRefusedWithoutReadingThem)
{
    struct Case {
        const char* what;
        Bytes start;          // the file up to the bytes the block claims
        std::uint64_t length; // the file's apparent size
        std::string message;
    };
    const std::uint64_t twoGB = 0x7FFFFFFFull + 4096;
    const std::uint64_t nineGB = 2 * 0xFFFFFFFFull + 4096;
    const Bytes start = ProjectBytes().str("ToskOrvo").flt(516).bytes();
    const std::vector<Case> cases = {
        // The magic, the very first value, and the patient name: texts far beyond any real one.
        {"magic of 2 GB", Bytes{vaLString, 0xFF, 0xFF, 0xFF, 0x7F}, twoGB, "Stream read error"},
        {"wide magic of 4 G characters", Bytes{vaWString, 0xFF, 0xFF, 0xFF, 0xFF}, nineGB, "Stream read error"},
        {"magic of 9 bytes", Bytes{vaString, 9} + Bytes(9, 'T'), twoGB, "Stream read error"},
        {"UTF-8 name of 2 GB", start + Bytes{vaUTF8String, 0xFF, 0xFF, 0xFF, 0x7F}, twoGB, "Stream read error"},
        {"wide name of 4 G characters", start + Bytes{vaWString, 0xFF, 0xFF, 0xFF, 0xFF}, nineGB, "Stream read error"},
        {"long name of 2 GB", start + Bytes{vaLString, 0xFF, 0xFF, 0xFF, 0x7F}, twoGB, "Stream read error"},
        {"name one byte over the cap", start + Bytes{vaLString, 0x01, 0x20, 0, 0}, twoGB, "Stream read error"},
        {"picture block of 2 GB", photoContourStart().boolean(true).i32(0x7FFFFFFF).bytes(), twoGB,
         "Stream read error"},
        {"800 MB picture block of a 10 x 10 picture",
         photoContourStart().boolean(true).i32(800'000'000).raw(pngHeaderPadded(10, 10, 6, 33)).bytes(), twoGB,
         "Invalid PNG picture: 800000000 bytes are more than any PNG file needs for a picture of 10 x 10 pixels"},
        {"800 MB picture block of no PNG", photoContourStart().boolean(true).i32(800'000'000).bytes(), twoGB,
         "Invalid PNG picture: not PNG data"},
        {"annotation block of 2 GB",
         ProjectBytes().header().enabledViewStart(0).plainContours().teeth().i32(0x7FFFFFF0).bytes(), twoGB,
         "Stream read error"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("sparse.cnt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(reinterpret_cast<const char*>(c.start.data()), qint64(c.start.size()));
            ASSERT_TRUE(file.resize(qint64(c.length)));
        }
        auto views = test::makeProject();
        views->Reset();
        std::string message;
        g_largest = 0;
        const std::size_t rise = residentRiseDuring([&] { message = test::errorOf([&] { views->LoadProjectFile(path); }); });
        EXPECT_EQ(message, c.message);
        EXPECT_LT(g_largest.load(), std::size_t(1) << 20);
        EXPECT_LT(rise, std::size_t(16) << 20);
    }
}

} // namespace
} // namespace orvo

// Hostile lengths in a project file must never turn into large allocations: every length is
// checked against the bytes that are left first. This executable counts every allocation.
#include "model_fixture.h"
#include "project_bytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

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

} // namespace
} // namespace orvo

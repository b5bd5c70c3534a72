/*
 * Checks what a new picture holds, how copies behave and which sizes are refused, then how the
 * memory of large pictures is recycled. Copies act as separate values: they share one buffer until
 * a write detaches the writer. The pool outlives single pictures, so its test empties it first, to
 * meet no blocks left from earlier work.
 */
#include "image/bitmap.h"
#include "image/pixel_pool.h"
#include "image/errors.h"

#include <gtest/gtest.h>

using namespace orvo;

TEST(Bitmap, NewPicturesAreOpaqueBlackOrTransparent)
{
    Bitmap rgb(3, 2, false);
    Bitmap rgba(3, 2, true);
    EXPECT_EQ(rgb.pixel(2, 1), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(rgba.pixel(2, 1), (Rgba{0, 0, 0, 0}));
    EXPECT_TRUE(Bitmap().isEmpty());
    EXPECT_TRUE(Bitmap(0, 5).isEmpty());
}

TEST(Bitmap, CopiesShareUntilOneWrites)
{
    Bitmap a(4, 4, true);
    Bitmap b = a;
    EXPECT_TRUE(a.sharesBufferWith(b));
    b.setPixel(1, 1, Rgba{9, 8, 7, 6});
    EXPECT_FALSE(a.sharesBufferWith(b));
    EXPECT_EQ(a.pixel(1, 1), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(b.pixel(1, 1), (Rgba{9, 8, 7, 6}));
}

TEST(Bitmap, WithoutAlphaEveryPixelIsOpaque)
{
    Bitmap a(2, 1, true);
    a.setPixel(0, 0, Rgba{1, 2, 3, 4});
    a.setHasAlpha(false);
    EXPECT_EQ(a.pixel(0, 0), (Rgba{1, 2, 3, 255}));
    a.setPixel(1, 0, Rgba{5, 6, 7, 8});
    EXPECT_EQ(a.pixel(1, 0).a, 255);
}

TEST(Bitmap, CachedEncodingIsDroppedOnWriteAndAlphaChange)
{
    Bitmap a(2, 2, true);
    a.setCachedEncoding(std::make_shared<const std::vector<std::uint8_t>>(3, 1));
    Bitmap shown = a;
    ASSERT_TRUE(shown.cachedEncoding());
    Bitmap opaque = a;
    opaque.setHasAlpha(false);
    EXPECT_FALSE(opaque.cachedEncoding());
    // Asking for writable access is enough to drop the encoding, though no pixel changes here.
    a.bits();
    EXPECT_FALSE(a.cachedEncoding());
    EXPECT_TRUE(shown.cachedEncoding());
}

TEST(Bitmap, RefusesSizesOverTheLimits)
{
    EXPECT_THROW(Bitmap(30'001, 1), ImageError);
    // 100,010,000 pixels, just over the 100,000,000 accepted below; 30,001 x 1 fails on its side
    // length alone.
    EXPECT_THROW(Bitmap(10'001, 10'000), ImageError);
    EXPECT_THROW(Bitmap(-1, 1), ImageError);
    EXPECT_NO_THROW(Bitmap::checkSize(10'000, 10'000));
}
// A large picture's memory goes to the next large picture of about its size instead of back to
// the system, with none of the old pixels showing through; releasing the pool gives it all back.
TEST(PixelPool, ReusesLargeBlocksForPicturesOfTheirSize)
{
    releasePooledPixelMemory();
    const std::uint8_t* first = nullptr;
    {
        Bitmap big(2000, 1000, true); // 8 MB
        big.setPixel(5, 5, Rgba{1, 2, 3, 4});
        // Kept to compare addresses. The picture dies with the scope, so nothing may be read
        // through this pointer afterwards.
        first = big.constBits();
    }
    EXPECT_GE(pooledPixelBytes(), std::size_t(8'000'000));
    {
        const Bitmap tooSmall(1000, 1000, true); // 4 MB would waste half the block
        EXPECT_NE(tooSmall.constBits(), first);
    }
    // 7,960,000 bytes fit the 8,000,000-byte block with 40,000 to spare.
    const Bitmap again(1990, 1000, true);
    EXPECT_EQ(again.constBits(), first);
    EXPECT_EQ(again.pixel(5, 5), (Rgba{0, 0, 0, 0})) << "cleared, as every new picture";
    const Bitmap opaque(2000, 1000, false);
    EXPECT_EQ(opaque.pixel(5, 5), (Rgba{0, 0, 0, 255}));
    // Two large pictures are still alive here, so the zero below shows that memory in use does not
    // count as pooled.
    releasePooledPixelMemory();
    EXPECT_EQ(pooledPixelBytes(), 0u);
}

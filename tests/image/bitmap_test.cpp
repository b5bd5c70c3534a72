#include "image/bitmap.h"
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
    a.bits();
    EXPECT_FALSE(a.cachedEncoding());
    EXPECT_TRUE(shown.cachedEncoding());
}

TEST(Bitmap, RefusesSizesOverTheLimits)
{
    EXPECT_THROW(Bitmap(30'001, 1), ImageError);
    EXPECT_THROW(Bitmap(10'001, 10'000), ImageError);
    EXPECT_THROW(Bitmap(-1, 1), ImageError);
    EXPECT_NO_THROW(Bitmap::checkSize(10'000, 10'000));
}

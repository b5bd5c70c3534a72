// The surface's own conversion of a layer's picture into the copy it draws from gives the pixels
// QImage's conversion gives, and knows whether the picture is opaque.
#include "platform/surface/prepared_picture.h"

#include "image/qt/qimage_convert.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

// Every alpha with many channel values, over rows of the widths the vector and the scalar code
// share between them.
Bitmap everyAlpha(int width, bool alpha, std::uint8_t alphaFloor = 0)
{
    Bitmap b(width, 256, alpha);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < width; ++x)
            b.setPixel(x, y, {std::uint8_t(x * 37 + y), std::uint8_t(255 - x * 11 - y), std::uint8_t(x ^ (y * 3)),
                              std::uint8_t(std::max<int>(alphaFloor, (y + x * 5) & 0xff))});
    return b;
}

TEST(PreparedPicture, EqualsQtsConversionAndTellsOpacity)
{
    struct Case {
        int width;
        bool alpha;
        std::uint8_t alphaFloor;
        bool opaque;
    };
    const Case cases[] = {
        {1, true, 0, false},    {3, true, 0, false},   {4, true, 0, false},      {259, true, 0, false},
        {258, true, 254, false}, {257, true, 255, true}, {130, false, 0, true}, // without alpha: always opaque
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << (c.alpha ? " with alpha" : " without") << " floor " << int(c.alphaFloor));
        const Bitmap source = everyAlpha(c.width, c.alpha, c.alphaFloor);
        const PreparedPicture prepared = preparedPicture(source);
        const QImage expected = toQImage(source).convertToFormat(c.alpha ? QImage::Format_ARGB32_Premultiplied
                                                                          : QImage::Format_RGB32);
        EXPECT_EQ(prepared.image, expected);
        EXPECT_EQ(prepared.opaque, c.opaque);
    }
}

TEST(PreparedPicture, FillsAPictureOfItsSizeAndFormatInsteadOfANewOne)
{
    const Bitmap source = everyAlpha(64, true);
    QImage fitting(64, 256, QImage::Format_ARGB32_Premultiplied);
    fitting.fill(Qt::red);
    const uchar* pixels = fitting.constBits();
    const qint64 before = fitting.cacheKey();
    const PreparedPicture reused = preparedPicture(source, std::move(fitting));
    EXPECT_EQ(reused.image.constBits(), pixels);
    EXPECT_NE(reused.image.cacheKey(), before) << "new pixels, so a new key";
    EXPECT_EQ(reused.image, toQImage(source).convertToFormat(QImage::Format_ARGB32_Premultiplied));

    // Shared with another image, or of another size or format, it is left alone.
    QImage shared(64, 256, QImage::Format_ARGB32_Premultiplied);
    shared.fill(Qt::red);
    const QImage keeper = shared;
    const QImage wrongSize(63, 256, QImage::Format_ARGB32_Premultiplied);
    const QImage wrongFormat(64, 256, QImage::Format_RGB32);
    for (const QImage& candidate : {shared, wrongSize, wrongFormat}) {
        const uchar* theirs = candidate.constBits();
        const PreparedPicture made = preparedPicture(source, candidate);
        EXPECT_NE(made.image.constBits(), theirs);
    }
    EXPECT_EQ(keeper.pixel(0, 0), QColor(Qt::red).rgb());
}

} // namespace
} // namespace orvo

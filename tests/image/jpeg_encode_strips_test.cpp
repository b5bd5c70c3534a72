// Large pictures are encoded in strips on all cores; the file must decode to exactly the pixels
// of one pass of libjpeg over the whole picture, and stay baseline JPEG.
#include "image/jpeg_codec.h"
#include "libjpeg_plain.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace orvo;

namespace {

// Photo-like enough: smooth gradients with fine detail, so every block has AC coefficients.
Bitmap busyPicture(int w, int h)
{
    Bitmap b(w, h, false, Bitmap::Init::Uninitialized);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = b.scanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            p[0] = std::uint8_t(x * 255 / w + ((x * y) & 15));
            p[1] = std::uint8_t(y * 255 / h + ((x ^ y) & 31));
            p[2] = std::uint8_t((x + 2 * y) & 255);
            p[3] = 255;
        }
    }
    return b;
}

// One pass of libjpeg over the whole picture, as anyone would call it.
std::vector<std::uint8_t> onePass(const Bitmap& picture)
{
    std::vector<std::uint8_t> bytes;
    bench::plainLibjpeg(picture, &bytes);
    return bytes;
}

bool hasMarker(const std::vector<std::uint8_t>& bytes, std::uint8_t marker)
{
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == marker)
            return true;
    return false;
}

} // namespace

TEST(JpegStrips, DecodeToThePixelsOfOnePass)
{
    // Large enough to be cut. Heights: a whole number of strips, a last strip of a few rows, odd sizes, more than eight
    // strips (the restart markers go round).
    const struct {
        int w, h;
    } sizes[] = {{1920, 1080}, {1000, 1024}, {777, 1283}, {4100, 129}, {2001, 1500}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        const Bitmap picture = busyPicture(s.w, s.h);
        const auto ours = encodeJpeg(picture);
        EXPECT_TRUE(hasMarker(ours, 0xDD)) << "a restart interval";
        EXPECT_TRUE(hasMarker(ours, 0xC0)) << "baseline";
        EXPECT_FALSE(hasMarker(ours, 0xC2)) << "not progressive";
        const Bitmap decoded = decodeJpeg(ours);
        ASSERT_EQ(decoded.width(), s.w);
        ASSERT_EQ(decoded.height(), s.h);
        EXPECT_TRUE(decoded == decodeJpeg(onePass(picture))) << "the same pixels as one pass";
        // Restart markers cost a few bytes a strip, nothing more.
        EXPECT_LT(ours.size(), onePass(picture).size() + 64 * std::size_t(s.h / 128 + 1));
    }
}

TEST(JpegStrips, MetadataComesOnceAtTheStart)
{
    const Bitmap picture = busyPicture(1200, 900);
    const JpegMetadata m{"one comment", "a description", "Orvo Divuvev 2.4.0", "2017:03:05 14:30:07"};
    const auto bytes = encodeJpeg(picture, m);
    EXPECT_EQ(readJpegMetadata(bytes.data(), bytes.size()), m);
    std::size_t comments = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        comments += bytes[i] == 0xFF && bytes[i + 1] == 0xFE;
    EXPECT_EQ(comments, 1u);
    EXPECT_TRUE(decodeJpeg(bytes) == decodeJpeg(onePass(picture)));
}

TEST(JpegStrips, SmallPicturesAreOnePass)
{
    const Bitmap picture = busyPicture(500, 400);
    EXPECT_EQ(encodeJpeg(picture), onePass(picture));
}

/*
 * Checks JPEG encoding and decoding on made-up colour ramps and on a camera photo. Good input is
 * judged by the decoded pixels and by markers and table entries in the raw bytes. Damaged,
 * shortened or oversized input must end in an ImageError, and never in a partly filled picture.
 */
#include "image/errors.h"
#include "image/jpeg_codec.h"

#include "image/test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace orvo;

namespace {

// Smooth colour ramps survive JPEG almost unchanged.
Bitmap ramps(int w, int h)
{
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, Rgba{std::uint8_t(x * 255 / w), std::uint8_t(y * 255 / h), 128, 255});
    return b;
}

// Compares all four channels byte by byte over the length of the first picture, so both must have
// the same size; callers assert that first.
int largestDifference(const Bitmap& a, const Bitmap& b)
{
    int worst = 0;
    for (std::size_t i = 0; i < a.byteCount(); ++i)
        worst = std::max(worst, std::abs(int(a.constBits()[i]) - int(b.constBits()[i])));
    return worst;
}

} // namespace

TEST(JpegCodec, RoundTripIsCloseAndOpaque)
{
    const Bitmap original = ramps(160, 120);
    const Bitmap decoded = decodeJpeg(encodeJpeg(original));
    ASSERT_EQ(decoded.width(), 160);
    ASSERT_EQ(decoded.height(), 120);
    EXPECT_FALSE(decoded.hasAlpha());
    EXPECT_LE(largestDifference(original, decoded), 12);
}

TEST(JpegCodec, WritesBaselineWithQuality80ByDefault)
{
    const auto bytes = encodeJpeg(ramps(64, 64));
    // Scanning the whole file gives no false hits for frame markers, because JPEG follows a 0xFF
    // inside the coded data with a zero byte or a restart marker. Writing i + 1 < size also keeps
    // an empty vector from wrapping round.
    auto has = [&](std::uint8_t marker) {
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
            if (bytes[i] == 0xFF && bytes[i + 1] == marker)
                return true;
        return false;
    };
    EXPECT_TRUE(has(0xC0)) << "baseline frame";
    EXPECT_FALSE(has(0xC2)) << "progressive frame";
    // Quality 80 scales the first luminance table entry (16) to 16 * 40 / 100 = 6.
    const std::uint8_t dqtMarker[] = {0xFF, 0xDB};
    const auto dqt = std::search(bytes.begin(), bytes.end(), std::begin(dqtMarker), std::end(dqtMarker));
    ASSERT_NE(dqt, bytes.end());
    // Two marker bytes, two length bytes and one byte for precision and table number come before
    // the first entry.
    EXPECT_EQ(dqt[5], 6);
    EXPECT_LT(encodeJpeg(ramps(64, 64), 30).size(), bytes.size());
}

TEST(JpegCodec, CameraPhotosDecode)
{
    const Bitmap photo = loadJpegFile(test::dataPath("photos/Landscape_1.jpg").string());
    EXPECT_GT(photo.width(), photo.height());
    bool opaque = true;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (std::size_t i = 3; i < photo.byteCount(); i += 4)
        opaque = opaque && photo.constBits()[i] == 255;
    EXPECT_TRUE(opaque) << "a picture without alpha has every alpha byte 255";
}

TEST(JpegCodec, FileEndingEarlyIsAnErrorNotAGreyPicture)
{
    const auto bytes = test::readBytes(test::dataPath("photos/Landscape_1.jpg"));
    // From half the data gone to merely the last two bytes, where a JPEG normally has its end
    // marker; ten bytes do not even reach a frame header.
    for (std::size_t cut : {bytes.size() / 2, bytes.size() - 100, bytes.size() - 2, std::size_t(10)}) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(decodeJpeg(bytes.data(), cut), ImageError);
    }
}

TEST(JpegCodec, CorruptDataIsAnError)
{
    auto bytes = encodeJpeg(ramps(256, 256));
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i)
        bytes[i] = 0xFF;
    EXPECT_THROW(decodeJpeg(bytes), ImageError);
    EXPECT_THROW(decodeJpeg(std::vector<std::uint8_t>{'n', 'o', 't'}), ImageError);
}

TEST(JpegCodec, RefusesPicturesOverTheLimits)
{
    auto bytes = encodeJpeg(ramps(16, 16));
    // The frame header (SOF0) holds height and width; claim 40000 x 40000.
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            // After the marker come two length bytes and one of precision, so height sits at
            // offsets 5 and 6 and width at 7 and 8. 0x9C40 is 40000.
            bytes[i + 5] = 0x9C, bytes[i + 6] = 0x40, bytes[i + 7] = 0x9C, bytes[i + 8] = 0x40;
            break;
        }
    // The data is short as well, so the error must be the size limit's.
    try {
        decodeJpeg(bytes);
        ADD_FAILURE() << "decoded without complaint";
    } catch (const ImageError& e) {
        // The type alone proves nothing, since short data throws ImageError too; the text tells
        // the two apart.
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
}

TEST(JpegCodec, EncodingRefusesNonsense)
{
    EXPECT_THROW(encodeJpeg(Bitmap()), ImageError);
    EXPECT_THROW(encodeJpeg(ramps(4, 4), 0), ImageError);
    EXPECT_THROW(saveJpegFile(ramps(4, 4), "/nonexistent/dir/shot.jpg"), ImageError);
}

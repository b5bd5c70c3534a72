// The picture core against Qt: PngSuite decoded by libpng equals Qt's own decode, the QImage
// conversions, and the photo import with EXIF orientation.
#include "image/errors.h"
#include "image/jpeg_codec.h"
#include "image/stretch.h"
#include "image/png_codec.h"
#include "image/qt/photo_import.h"
#include "image/qt/qimage_convert.h"

#include "image/special_files.h"
#include "image/test_files.h"

#include <QCoreApplication>
#include <png.h>
#include <QImage>
#include <QImageIOHandler>
#include <QTransform>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace orvo;

namespace {

QString qpath(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

// The largest channel difference; the colour of a pixel that both call fully transparent is
// free, so only alpha is compared there.
int largestDifference(const QImage& a, const QImage& b)
{
    // Both images must have four bytes per pixel with alpha last. The loops follow the size of a
    // and read b at the same places, so callers compare the sizes first or pass images of the same
    // size.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const uchar* pa = a.constScanLine(y) + x * 4;
            const uchar* pb = b.constScanLine(y) + x * 4;
            const bool bothTransparent = pa[3] == 0 && pb[3] == 0;
            // Starting at 3 compares alpha alone. Red at alpha 0 against black at alpha 0
            // therefore counts as no difference.
            for (int i = bothTransparent ? 3 : 0; i < 4; ++i)
                worst = std::max(worst, std::abs(int(pa[i]) - int(pb[i])));
        }
    return worst;
}

// A 16-bit truecolour file with a tRNS chunk (the header's bit depth and colour type bytes).
bool isSixteenBitTruecolourWithKey(const std::filesystem::path& file)
{
    const auto bytes = test::readBytes(file);
    const char trns[] = "tRNS";
    // Offset 24 follows the signature (8), the chunk's length and type (8) and width and height
    // (8). The size test comes first to keep both reads inside the data, and the search through
    // the whole file comes last. The array also holds a closing zero, which trns + 4 leaves out.
    return bytes.size() > 26 && bytes[24] == 16 && bytes[25] == 2
        && std::search(bytes.begin(), bytes.end(), trns, trns + 4) != bytes.end();
}

// Qt 6.4 gets the tRNS chunk of 16-bit truecolour files wrong (it keeps key-coloured pixels
// opaque and hides others). For those the reference is libpng's untransformed 16-bit samples:
// each scaled to 8 bits, alpha 0 exactly where all three equal the key.
void expectRawSamplesWithKeyTransparent(const Bitmap& ours, const std::filesystem::path& file)
{
    std::FILE* f = std::fopen(file.string().c_str(), "rb");
    ASSERT_TRUE(f);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    // The identity transform keeps the samples as stored, 16 bits with the high byte first,
    // without applying the key.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_bytep alphas = nullptr;
    int count = 0;
    png_color_16p key = nullptr;
    // For truecolour the key comes back through the last argument; the alpha list belongs to
    // palette pictures and is not used. The key and the rows belong to libpng's structures, so
    // they are read before these are destroyed.
    png_get_tRNS(png, info, &alphas, &count, &key);
    png_bytepp rows = png_get_rows(png, info);
    int wrong = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            // Three samples of two bytes each make 6 bytes per pixel.
            const png_bytep s = rows[y] + x * 6;
            const int r = s[0] << 8 | s[1], g = s[2] << 8 | s[3], b = s[4] << 8 | s[5];
            const bool isKey = r == key->red && g == key->green && b == key->blue;
            // Divides by 257 and rounds to the nearest value in integer arithmetic: 128 gives
            // 65535 >> 16 = 0, 129 gives 65790 >> 16 = 1, and 65535 gives 255.
            auto to8 = [](int v) { return (v * 255 + 32895) >> 16; };
            const Rgba p = ours.pixel(x, y);
            // Wrong pixels are counted rather than asserted one by one, so the function reaches
            // the clean-up below and reports a single number.
            wrong += p.a != (isKey ? 0 : 255) || p.r != to8(r) || p.g != to8(g) || p.b != to8(b);
        }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    EXPECT_EQ(wrong, 0);
}

// Mean difference of two photos brought to one small grey size.
double coarseDifference(const QImage& a, const QImage& b)
{
    // At 32 x 24 compression noise and fine detail average out, while the layout of light and dark
    // stays. Separately compressed photos of one scene then come out close, and a wrongly turned
    // one does not.
    const QSize size(32, 24);
    auto small = [&](const QImage& i) {
        return i.convertToFormat(QImage::Format_Grayscale8).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const QImage sa = small(a), sb = small(b);
    double sum = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            sum += std::abs(int(sa.constScanLine(y)[x]) - int(sb.constScanLine(y)[x]));
    return sum / (size.width() * size.height());
}

} // namespace

TEST(PngSuite, DecodesToTheSamePixelsAsQt)
{
    auto files = test::dataFiles("png/pngsuite", ".png");
    const auto interlaced = test::dataFiles("png/pngsuite/interlaced", ".png");
    files.insert(files.end(), interlaced.begin(), interlaced.end());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const Bitmap ours = loadPngFile(file.string());
        QImage reference(qpath(file));
        ASSERT_FALSE(reference.isNull());
        // 16-bit samples are scaled to 8 bits; Qt and libpng may round a sample differently.
        const bool sixteenBit = reference.depth() == 64;
        // Qt's own decode is no reference for these files, so they are checked against the raw
        // samples and skip the comparison that follows.
        if (isSixteenBitTruecolourWithKey(file)) {
            expectRawSamplesWithKeyTransparent(ours, file);
            continue;
        }
        EXPECT_EQ(ours.hasAlpha(), reference.hasAlphaChannel());
        reference = reference.convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(ours.width(), reference.width());
        ASSERT_EQ(ours.height(), reference.height());
        // Both sides are brought to RGBA8888, the layout largestDifference() needs. Only 16-bit
        // files may differ, and by no more than 1.
        EXPECT_LE(largestDifference(toQImage(ours).convertToFormat(QImage::Format_RGBA8888), reference),
                  sixteenBit ? 1 : 0);
    }
}

TEST(PngEncoder, QtReadsWhatWeWrite)
{
    // Large enough for several deflate strips, with alpha and without.
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha);
        Bitmap picture(900, 1400, alpha);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, Rgba{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y), std::uint8_t(x + y)});
        const auto bytes = encodePng(picture);
        // Naming the format makes Qt use its PNG reader instead of guessing from the data.
        const QImage read = QImage::fromData(bytes.data(), int(bytes.size()), "PNG");
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.hasAlphaChannel(), alpha);
        // PNG is lossless, so not even a difference of 1 is allowed. Both sides pass through the
        // same bitmap rules: in the opaque round the alpha given to setPixel() has no effect.
        EXPECT_EQ(largestDifference(read.convertToFormat(QImage::Format_RGBA8888),
                                    toQImage(picture).convertToFormat(QImage::Format_RGBA8888)),
                  0);
    }
}

TEST(QImageConvert, SharesPixelsUntilTheQImageIsWritten)
{
    Bitmap bitmap(3, 2, true);
    bitmap.setPixel(1, 1, Rgba{10, 20, 30, 40});
    QImage image = toQImage(bitmap);
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
    // constBits() on both sides matters: asking a QImage for writable bits would make it copy its
    // pixels first.
    EXPECT_EQ(image.constBits(), bitmap.constBits());
    // This write makes the QImage detach, so the bitmap keeps its transparent pixel at (0, 0),
    // while the pixel set earlier is still found in the copy.
    image.setPixelColor(0, 0, Qt::red);
    EXPECT_EQ(bitmap.pixel(0, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(10, 20, 30, 40));
    EXPECT_EQ(toQImage(Bitmap(2, 2)).format(), QImage::Format_RGBX8888);
    EXPECT_TRUE(toQImage(Bitmap()).isNull());
}

TEST(QImageConvert, FromQImageUnpremultipliesAndFollowsTheAlphaChannel)
{
    // Premultiplied storage loses precision, hence the tolerance: 200 is stored as 200 * 128 / 255
    // = 100.4, rounded to 100, and comes back as 100 * 255 / 128 = 199.2. Alpha is stored as it is
    // and must match exactly.
    QImage premultiplied(2, 1, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(QColor(200, 100, 50, 128));
    const Bitmap withAlpha = fromQImage(premultiplied);
    EXPECT_TRUE(withAlpha.hasAlpha());
    const Rgba p = withAlpha.pixel(1, 0);
    EXPECT_NEAR(p.r, 200, 1);
    EXPECT_NEAR(p.g, 100, 1);
    EXPECT_EQ(p.a, 128);

    QImage opaque(2, 1, QImage::Format_RGB32);
    opaque.fill(QColor(1, 2, 3));
    const Bitmap rgb = fromQImage(opaque);
    EXPECT_FALSE(rgb.hasAlpha());
    EXPECT_EQ(rgb.pixel(0, 0), (Rgba{1, 2, 3, 255}));
    EXPECT_TRUE(fromQImage(QImage()).isEmpty());
}

TEST(PhotoImport, EveryExifOrientationComesOutUpright)
{
    // Orientation 1 means stored upright, so this file serves as the reference for the others.
    const Bitmap reference = importPhoto(qpath(test::dataPath("photos/Landscape_1.jpg")));
    const QImage upright = toQImage(reference);
    const QImage upsideDown = upright.mirrored(true, true);
    // EXIF defines the values 1 to 8; the file numbered 0 must come out upright as well.
    for (int orientation = 0; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const auto file = test::dataPath("photos/Landscape_" + std::to_string(orientation) + ".jpg");
        const Bitmap photo = importPhoto(qpath(file));
        ASSERT_EQ(photo.width(), reference.width());
        ASSERT_EQ(photo.height(), reference.height());
        const double difference = coarseDifference(toQImage(photo), upright);
        EXPECT_LT(difference, 8.0);
        // The fixed bound alone could be met by a picture that looks much the same either way up.
        // The photo must also be at least three times closer to the upright reference than to the
        // one turned by 180 degrees.
        EXPECT_LT(difference * 3, coarseDifference(toQImage(photo), upsideDown));
    }
}

// The turn made while decoding gives exactly the pixels of decoding upright and letting Qt turn
// the picture, as the import did before; odd sizes and more rows than one band of the decoder
// make every edge count.
TEST(PhotoImport, TurningWhileDecodingGivesQtsTurnedPixels)
{
    // The seven values other than no change. They are combinations of three flags; Rotate270, for
    // instance, is mirror, flip and a quarter turn together.
    const QImageIOHandler::Transformations all[] = {
        QImageIOHandler::TransformationMirror,           QImageIOHandler::TransformationFlip,
        QImageIOHandler::TransformationRotate180,        QImageIOHandler::TransformationRotate90,
        QImageIOHandler::TransformationMirrorAndRotate90, QImageIOHandler::TransformationFlipAndRotate90,
        QImageIOHandler::TransformationRotate270};
    const Bitmap landscape = importPhoto(qpath(test::dataPath("photos/Landscape_1.jpg")));
    // JPEG codes blocks of 8 or 16 pixels, and neither 131 nor 203 is a multiple of 8, so the last
    // blocks are only partly used. After a turn those edges lie on another side, where a shift by
    // a pixel would show.
    std::vector<std::uint8_t> odd = encodeJpeg(stretchedNearest(landscape, 131, 203), 90);
    std::vector<std::uint8_t> camera = test::readBytes(test::dataPath("photos/Landscape_1.jpg"));
    for (const std::vector<std::uint8_t>* file : {&odd, &camera}) {
        const Bitmap upright = decodeJpeg(*file);
        for (QImageIOHandler::Transformations t : all) {
            SCOPED_TRACE(int(t));
            // Mirror and flip come first and the quarter turn after them. The order counts:
            // turning first and then mirroring gives a different picture.
            QImage turned = toQImage(upright).mirrored(t & QImageIOHandler::TransformationMirror,
                                                       t & QImageIOHandler::TransformationFlip);
            if (t & QImageIOHandler::TransformationRotate90)
                turned = turned.transformed(QTransform().rotate(90));
            const Orientation o{bool(t & QImageIOHandler::TransformationMirror), bool(t & QImageIOHandler::TransformationFlip),
                                bool(t & QImageIOHandler::TransformationRotate90)};
            // Both sides start from the same JPEG data, so the comparison is exact, without a
            // tolerance.
            EXPECT_EQ(decodeJpeg(file->data(), file->size(), o), fromQImage(turned));
        }
    }
}

TEST(PhotoImport, ReadsTheFormatsOfQtsPlugins)
{
    QImage original(64, 48, QImage::Format_RGB32);
    // The largest values are 63 * 4 = 252 and 47 * 5 = 235, so the gradient never wraps and has no
    // hard edges for a lossy format to blur.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            original.setPixel(x, y, qRgb(x * 4, y * 5, 100));
    for (const char* format : {"tiff", "webp", "bmp", "png"}) {
        SCOPED_TRACE(format);
        const QString name = QString("photo.") + format;
        // Quality 100 keeps lossy formats close to the original; the tolerance of 2 below covers
        // what is left. A missing Qt plugin makes save() fail, which the message then tells.
        ASSERT_TRUE(original.save(name, format, 100)) << "no writer for " << format;
        const Bitmap photo = importPhoto(name);
        ASSERT_EQ(photo.width(), 64);
        ASSERT_EQ(photo.height(), 48);
        EXPECT_LE(largestDifference(toQImage(photo).convertToFormat(QImage::Format_RGBA8888),
                                    original.convertToFormat(QImage::Format_RGBA8888)),
                  2);
    }
}

TEST(PhotoImport, LargeCameraPhotosLoad)
{
    // 45 megapixels: over Qt's default allocation limit once decoded.
    Bitmap big(8192, 5504);
    // The last pixel is the only one that is not black, so finding it again shows that the picture
    // was read to its very end.
    big.setPixel(8191, 5503, Rgba{1, 2, 3, 255});
    savePngFile(big, "big.png");
    const Bitmap loaded = importPhoto("big.png");
    EXPECT_EQ(loaded.width(), 8192);
    EXPECT_EQ(loaded.height(), 5504);
    EXPECT_EQ(loaded.pixel(8191, 5503), (Rgba{1, 2, 3, 255}));
}

TEST(PhotoImport, DamagedOrMissingFilesAreRefused)
{
    EXPECT_THROW(importPhoto("/nonexistent/photo.jpg"), ImageError);
    const auto bytes = test::readBytes(test::dataPath("photos/Landscape_6.jpg"));
    {
        // The block ends the stream's life, so the data is written out and the file closed before
        // importPhoto() opens it. Half of the bytes keep the JPEG header intact but end within the
        // picture.
        std::ofstream cut("cut.jpg", std::ios::binary);
        cut.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size() / 2));
    }
    EXPECT_THROW(importPhoto("cut.jpg"), ImageError);
    {
        // The name promises a PNG but the content is text, so the import has to judge by the
        // content.
        std::ofstream text("text.png", std::ios::binary);
        text << "not a picture at all";
    }
    EXPECT_THROW(importPhoto("text.png"), ImageError);
}

TEST(PhotoImport, WhatIsNotARegularFileIsRefusedAtOnce)
{
    const std::string folder = test::makeTempFolder();
    ASSERT_FALSE(folder.empty());
    const auto files = test::makeSpecialFiles(folder, ".jpg");
    ASSERT_EQ(files.size(), 4u);
    for (const test::SpecialFile& file : files) {
        SCOPED_TRACE(file.kind);
        std::string message = "no error";
        // The import has its own way of opening files, so it is held to the same time limit and
        // the same message as the PNG and JPEG loaders. A refusal has to come before anything
        // tries to read from the file.
        EXPECT_TRUE(test::finishesWithin(std::chrono::seconds(5), files, [&] {
            try {
                importPhoto(QString::fromStdString(file.path));
            } catch (const ImageError& e) {
                message = e.what();
            }
        })) << "the import waited";
        EXPECT_EQ(message, file.path + " is not a regular file");
    }
    std::filesystem::remove_all(folder);
}

TEST(PhotoImport, OffersTheCommonFormats)
{
    const QStringList patterns = photoFileNamePatterns();
    for (const char* p : {"*.jpg", "*.jpeg", "*.png", "*.bmp", "*.tiff", "*.webp"})
        EXPECT_TRUE(patterns.contains(p)) << p;
}

// A main of its own is needed because Qt looks for its image format plugins with the help of the
// application object, which therefore has to exist before the first test runs.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The photo page with camera-size photos, each figure against its baseline in one run:
//   photo: a 24-megapixel camera JPEG (EXIF orientation tag, no border) into a photo tile —
//          decoded with its orientation, its dominant colour, trimmed, stored into the contour,
//          the tile's fitted picture — ÷ libjpeg-turbo decoding the same file alone;
//   page:  showing the page (StartToolBar: twenty tiles, four of them 24-megapixel photos), the
//          first time and again, ÷ one bicubic fit of one such photo to its tile.
// The figures are medians of several runs; run it in a Release build.
#include "alternated_rounds.h"
#include "bench_pictures.h"

#include "dialogs/load_patient_image.h"
#include "dialogs/load_patient_image_rules.h"
#include "dialogs/load_patient_image_tile.h"
#include "model/orvo_views.h"
#include "model/picture_source.h"
#include "image/crop.h"
#include "image/jpeg_codec.h"
#include "image/qt/photo_import.h"
#include "image/stretch.h"
#include "skin/geometry.h"
#include "skin/image_provider.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace orvo;

namespace {

constexpr int kRuns = 7;

double medianSeconds(const std::function<void()>& work, int runs = kRuns)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// An EXIF block whose only entry is the orientation, as cameras write it.
QByteArray exifOrientation(int orientation)
{
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2);                                     // one entry
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8);                   // orientation, SHORT, 1
    tiff += QByteArray(1, char(orientation)) + QByteArray(3, '\0');      // its value
    tiff += QByteArray(4, '\0');                                         // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(payload.size()) + 2;
    return QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
}

// 6000 × 4000 of camera content, JPEG quality 92 with an EXIF orientation, written to `path`.
void writeCameraJpeg(const QString& path, int orientation)
{
    const Bitmap picture = stretchedBicubic(bench::photoLikePicture(), 6000, 4000);
    const std::vector<std::uint8_t> jpeg = encodeJpeg(picture, 92);
    QByteArray bytes(reinterpret_cast<const char*>(jpeg.data()), qsizetype(jpeg.size()));
    bytes.insert(2, exifOrientation(orientation)); // right after SOI
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// libjpeg-turbo alone: the file's bytes decoded to RGB with the library's defaults.
std::size_t plainDecode(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> pixels(std::size_t(cinfo.output_width) * cinfo.output_height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        unsigned char* row = pixels.data() + std::size_t(cinfo.output_scanline) * cinfo.output_width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels.size();
}

class PlainPictures : public PictureSource {
public:
    std::optional<Bitmap> Picture(const std::string&) const override { return Bitmap(8, 6); }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.warning=false"); // the offscreen platform cannot raise windows
    QApplication app(argc, argv);
    RepositoryScope repository;
    SetupAreaBox(WorkArea{}); // the design screen, whatever screen the platform reports

    QTemporaryDir dir;
    const QString upright = dir.filePath(QStringLiteral("camera-upright.jpg"));
    const QString turned = dir.filePath(QStringLiteral("camera-turned.jpg"));
    writeCameraJpeg(upright, 1);
    writeCameraJpeg(turned, 6);

    TOrvoViews views(6000, 4000);
    views.LoadDefaults(PlainPictures());
    views.Views(vtVestibular)->SetEnabled(true);
    TOrvoContour& photoContour = *views.Views(vtVestibular)->Contours(ctImage);
    const int tileWidth = 233 - 12, tileHeight = 113 - 12; // the photo tile less its shadow room

    // ---- A camera photo into its tile ----
    std::size_t sink = 0;
    const auto intoTile = [&](const QString& path) {
        return [&, path] {
            views.Views(vtVestibular)->SetCropRect(Rect{}); // each run a first photo
            const StoreOutcome outcome = StoreLoadedPicture(photoContour, importPhoto(path));
            sink += std::size_t(FittedTilePicture(outcome.picture, tileWidth, tileHeight).width());
        };
    };
    const auto decodeAlone = [&] { sink += plainDecode(upright); };
    const bench::AlternatedRatio photoIntoTile = bench::alternatedRatio(kRuns, intoTile(upright), decodeAlone);
    const bench::AlternatedRatio turnedIntoTile = bench::alternatedRatio(kRuns, intoTile(turned), decodeAlone);
    const bench::AlternatedRatio turnedOverUpright = bench::alternatedRatio(kRuns, intoTile(turned), intoTile(upright));
    const Bitmap photo = importPhoto(upright);
    const double importAlone = medianSeconds([&] { sink += std::size_t(importPhoto(upright).width()); });
    const double dominant = medianSeconds([&] { sink += dominantColor(photo); });
    const double trim = medianSeconds([&] { sink += std::size_t(TrimPhoto(photo).picture.width()); });
    const double fit = medianSeconds([&] { sink += std::size_t(FittedTilePicture(photo, tileWidth, tileHeight).width()); });
    const Size fitted = fittedSize(photo.width(), photo.height(), tileWidth, tileHeight);
    const double plainBicubic =
        medianSeconds([&] { sink += std::size_t(stretchedBicubic(photo, fitted.width, fitted.height).width()); }, 3);

    std::printf("24-megapixel camera JPEG (%d x %d) into a photo tile\n", photo.width(), photo.height());
    std::printf("  (ratios: medians of %d rounds alternated with their baseline)\n", kRuns);
    std::printf("  libjpeg-turbo decoding alone        %8.1f ms\n", photoIntoTile.baselineMs);
    std::printf("  into the tile (orientation 1)       %8.1f ms   ratio %.2f (target <= 2)\n", photoIntoTile.workMs,
                photoIntoTile.ratio);
    std::printf("  into the tile (orientation 6)       %8.1f ms   ratio %.2f (target <= 1.5)\n", turnedIntoTile.workMs,
                turnedIntoTile.ratio);
    std::printf("  orientation 6 over orientation 1               ratio %.2f\n", turnedOverUpright.ratio);
    std::printf("    of which: import %.1f ms, dominant colour %.1f ms, trim %.1f ms, tile picture %.1f ms\n",
                importAlone * 1e3, dominant * 1e3, trim * 1e3, fit * 1e3);

    // ---- Showing the page ----
    for (TOrvoViewType v : kAllViewTypes) {
        views.Views(v)->SetEnabled(true);
        // Four photos of their own (no shared pixels), as four camera files would give.
        Bitmap own = photo;
        own.setPixel(0, 0, Rgba{std::uint8_t(v), 0, 0, 255});
        views.Views(v)->Contours(ctImage)->SetIEBitmap(own);
    }
    TfmLoadPatientImage page(views);
    const double firstShow = medianSeconds(
        [&] {
            for (TOrvoViewType v : kAllViewTypes)
                page.Tile(v, ctImage)->setPicture(Bitmap()); // forget the fitted pictures
            page.StartToolBar();
            page.hide();
        },
        3);
    const double againShow = medianSeconds([&] {
        page.StartToolBar();
        page.hide();
    });
    std::printf("Showing the page (twenty tiles, four 24-megapixel photos)\n");
    std::printf("  one plain bicubic fit of one photo  %8.1f ms\n", plainBicubic * 1e3);
    std::printf("  the tile's fit of one photo         %8.1f ms   ratio %.2f\n", fit * 1e3, fit / plainBicubic);
    std::printf("  StartToolBar, pictures new          %8.1f ms   ratio %.2f\n", firstShow * 1e3, firstShow / plainBicubic);
    std::printf("  StartToolBar again, unchanged       %8.1f ms   ratio %.3f\n", againShow * 1e3, againShow / plainBicubic);
    return sink == 0 ? 1 : 0;
}

// JPEG encoding: baseline, the given quality, libjpeg's defaults otherwise (4:2:0, no
// optimised Huffman tables), as snapshot viewers everywhere expect.
//
// A large picture is encoded on all cores: it is cut into strips of whole MCU rows, each strip is
// encoded on its own with the same tables, and the strips' entropy-coded data are joined with
// restart markers (a DRI segment gives the interval). Each block is transformed and quantised
// exactly as in one pass over the picture and a restart only resets the DC prediction, so the
// decoded pixels are the same, and the file stays baseline JPEG that every reader takes.
#include "image/jpeg_codec.h"

#include "image/errors.h"
#include "image/file_bytes.h"
#include "image/jpeg_error.h"
#include "image/parallel.h"

#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orvo {

namespace {

using jpeg::ErrorManager;
using jpeg::failWithMessage;

// Rows per strip: whole MCU rows of 4:2:0 (16 rows). 128 rows keep the restart interval (MCUs
// per strip) within its 16 bits for every width JPEG allows.
constexpr int kStripRows = 128;
constexpr int kMcuRows = 16;
// Smaller pictures are not worth the threads.
constexpr std::int64_t kParallelPixels = 512 * 512;

struct Encoder {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    bool created;
    unsigned char* out;
    unsigned long outSize;
};

// Segments written after the JFIF header; made before compressing, so that no C++ object is
// created between setjmp and a longjmp out of libjpeg.
struct Segments {
    std::vector<std::uint8_t> exif;
    std::vector<std::uint8_t> comment;
};

// Rows [top, bottom) of the picture.
struct Rows {
    const Bitmap* bitmap;
    int top;
    int bottom;
};

void writeSegment(j_compress_ptr cinfo, int marker, const std::vector<std::uint8_t>& payload)
{
    if (!payload.empty())
        jpeg_write_marker(cinfo, marker, payload.data(), unsigned(payload.size()));
}

bool compress(Encoder& e, const Rows& rows, int quality, const Segments* segments)
{
    if (setjmp(e.err.jump))
        return false;
    e.cinfo.err = jpeg_std_error(&e.err.base);
    e.err.base.error_exit = failWithMessage;
    jpeg_create_compress(&e.cinfo);
    e.created = true;
    jpeg_mem_dest(&e.cinfo, &e.out, &e.outSize);
    e.cinfo.image_width = JDIMENSION(rows.bitmap->width());
    e.cinfo.image_height = JDIMENSION(rows.bottom - rows.top);
    e.cinfo.input_components = 4;
    e.cinfo.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&e.cinfo);
    jpeg_set_quality(&e.cinfo, quality, TRUE);
    jpeg_start_compress(&e.cinfo, TRUE);
    if (segments) {
        // EXIF right after JFIF's APP0, then the comment: where readers look for them.
        writeSegment(&e.cinfo, JPEG_APP0 + 1, segments->exif);
        writeSegment(&e.cinfo, JPEG_COM, segments->comment);
    }
    while (e.cinfo.next_scanline < e.cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows.bitmap->constScanLine(rows.top + int(e.cinfo.next_scanline)));
        jpeg_write_scanlines(&e.cinfo, &row, 1);
    }
    jpeg_finish_compress(&e.cinfo);
    return true;
}

class EncoderHolder {
public:
    EncoderHolder() = default;
    ~EncoderHolder()
    {
        if (m_e.created)
            jpeg_destroy_compress(&m_e.cinfo);
        std::free(m_e.out);
    }
    EncoderHolder(const EncoderHolder&) = delete;
    EncoderHolder& operator=(const EncoderHolder&) = delete;
    Encoder& get() { return m_e; }

private:
    Encoder m_e{}; // zeroed
};

std::vector<std::uint8_t> encodeRows(const Rows& rows, int quality, const Segments* segments)
{
    EncoderHolder holder;
    Encoder& e = holder.get();
    if (!compress(e, rows, quality, segments))
        throw ImageError(std::string("Cannot encode JPEG: ") + e.err.message);
    return std::vector<std::uint8_t>(e.out, e.out + e.outSize);
}

// ---- joining strips -----------------------------------------------------------------------------

// Where a JPEG of ours has its frame header, its scan header, and where the scan's data begins.
struct Layout {
    std::size_t sof = 0;      // the SOF0 marker
    std::size_t sos = 0;      // the SOS marker
    std::size_t data = 0;     // first byte after the SOS segment
};

Layout layoutOf(const std::vector<std::uint8_t>& jpeg)
{
    Layout layout;
    std::size_t pos = 2;
    while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
        const std::uint8_t marker = jpeg[pos + 1];
        const std::size_t length = std::size_t(jpeg[pos + 2]) << 8 | jpeg[pos + 3];
        if (marker == 0xC0)
            layout.sof = pos;
        if (marker == 0xDA) {
            layout.sos = pos;
            layout.data = pos + 2 + length;
            break;
        }
        pos += 2 + length;
    }
    if (layout.sof == 0 || layout.data == 0 || layout.data + 2 > jpeg.size() || jpeg[jpeg.size() - 2] != 0xFF ||
        jpeg[jpeg.size() - 1] != 0xD9)
        throw ImageError("Cannot encode JPEG: unexpected encoder output");
    return layout;
}

std::vector<std::uint8_t> joinStrips(const std::vector<std::vector<std::uint8_t>>& strips, int width, int height)
{
    const std::vector<std::uint8_t>& first = strips.front();
    const Layout head = layoutOf(first);
    const unsigned mcusPerRow = unsigned((width + kMcuRows - 1) / kMcuRows);
    const unsigned interval = mcusPerRow * unsigned(kStripRows / kMcuRows);

    std::size_t total = first.size() + 6;
    for (const auto& s : strips)
        total += s.size();
    std::vector<std::uint8_t> out;
    out.reserve(total);
    out.insert(out.end(), first.begin(), first.begin() + std::ptrdiff_t(head.sos));
    // The frame is as high as the whole picture.
    out[head.sof + 5] = std::uint8_t(height >> 8);
    out[head.sof + 6] = std::uint8_t(height);
    const std::uint8_t dri[] = {0xFF, 0xDD, 0x00, 0x04, std::uint8_t(interval >> 8), std::uint8_t(interval)};
    out.insert(out.end(), std::begin(dri), std::end(dri));
    out.insert(out.end(), first.begin() + std::ptrdiff_t(head.sos), first.begin() + std::ptrdiff_t(head.data));
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const auto& strip = strips[i];
        const std::size_t data = i == 0 ? head.data : layoutOf(strip).data;
        out.insert(out.end(), strip.begin() + std::ptrdiff_t(data), strip.end() - 2);
        if (i + 1 < strips.size()) {
            out.push_back(0xFF);
            out.push_back(std::uint8_t(0xD0 + i % 8)); // RST0 .. RST7, in turn
        }
    }
    out.push_back(0xFF);
    out.push_back(0xD9);
    return out;
}

std::vector<std::uint8_t> encode(const Bitmap& bitmap, int quality, const JpegMetadata* metadata)
{
    if (bitmap.isEmpty())
        throw ImageError("Cannot encode an empty picture as JPEG");
    if (bitmap.width() > JPEG_MAX_DIMENSION || bitmap.height() > JPEG_MAX_DIMENSION)
        throw ImageError("The picture is too large for JPEG");
    if (quality < 1 || quality > 100)
        throw ImageError("Invalid JPEG quality " + std::to_string(quality));
    Segments segments;
    if (metadata)
        segments = {exifSegmentPayload(*metadata), commentSegmentPayload(*metadata)};

    const int height = bitmap.height();
    if (std::int64_t(bitmap.width()) * height < kParallelPixels || height <= kStripRows)
        return encodeRows({&bitmap, 0, height}, quality, &segments);
    const std::size_t stripCount = std::size_t((height + kStripRows - 1) / kStripRows);
    std::vector<std::vector<std::uint8_t>> strips(stripCount);
    detail::parallelSlices(stripCount, 1, [&](std::size_t begin, std::size_t end) {
        for (std::size_t s = begin; s < end; ++s) {
            const int top = int(s) * kStripRows;
            strips[s] = encodeRows({&bitmap, top, std::min(height, top + kStripRows)}, quality, s == 0 ? &segments : nullptr);
        }
    });
    return joinStrips(strips, bitmap.width(), height);
}

} // namespace

std::vector<std::uint8_t> encodeJpeg(const Bitmap& bitmap, int quality)
{
    return encode(bitmap, quality, nullptr);
}

std::vector<std::uint8_t> encodeJpeg(const Bitmap& bitmap, const JpegMetadata& metadata, int quality)
{
    return encode(bitmap, quality, &metadata);
}

void saveJpegFile(const Bitmap& bitmap, const std::string& path, int quality)
{
    detail::writeFileBytes(path, encodeJpeg(bitmap, quality));
}

void saveJpegFile(const Bitmap& bitmap, const std::string& path, const JpegMetadata& metadata, int quality)
{
    detail::writeFileBytes(path, encodeJpeg(bitmap, metadata, quality));
}

} // namespace orvo

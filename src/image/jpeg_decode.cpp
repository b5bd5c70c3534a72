// JPEG decoding. libjpeg reports errors by longjmp, so the functions that call into it hold no
// C++ object with a destructor; the caller owns every buffer and turns failures into ImageError.
// Corrupt-data warnings end decoding too: a damaged photo is refused, not shown half grey.
#include "image/jpeg_codec.h"

#include "image/errors.h"
#include "image/file_bytes.h"
#include "image/jpeg_error.h"
#include "image/parallel.h"

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace orvo {

namespace {

// libjpeg-turbo's advice against pathological progressive files.
constexpr int kMaxScans = 500;
constexpr long kMaxDecoderMemory = 1L << 30;
// Rows decoded before they are turned into the picture: the bands in flight stay in the caches,
// and each target row takes a run of this many pixels at once. With four bands the decoder runs
// up to three ahead of the workers on a busy machine before it waits.
constexpr int kBandRows = 64;
constexpr std::size_t kBands = 4;

using jpeg::ErrorManager;
using jpeg::failWithMessage;

void onMessage(j_common_ptr cinfo, int level)
{
    if (level < 0) // a warning: corrupt or missing data
        failWithMessage(cinfo);
}

void onProgress(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) {
        auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxScans);
        std::longjmp(err->jump, 1);
    }
}

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    bool created;
    bool cmyk;
};

bool readHeader(Decoder& d, const std::uint8_t* data, std::size_t size)
{
    if (setjmp(d.err.jump))
        return false;
    d.cinfo.err = jpeg_std_error(&d.err.base);
    d.err.base.error_exit = failWithMessage;
    d.err.base.emit_message = onMessage;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    d.cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    d.progress.progress_monitor = onProgress;
    d.cinfo.progress = &d.progress;
    jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d.cinfo, TRUE);
    d.cmyk = d.cinfo.jpeg_color_space == JCS_CMYK || d.cinfo.jpeg_color_space == JCS_YCCK;
    d.cinfo.out_color_space = d.cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    jpeg_calc_output_dimensions(&d.cinfo);
    return true;
}

// Reading the rows, in three steps so that a caller can take them in bands. Rows are 4 bytes a
// pixel: RGBX with X = 255 (libjpeg-turbo fills it), or CMYK, which the caller converts.
bool startRows(Decoder& d)
{
    if (setjmp(d.err.jump))
        return false;
    jpeg_start_decompress(&d.cinfo);
    return true;
}

// The next `count` rows (the caller asks for no more than are left).
bool readMoreRows(Decoder& d, std::uint8_t* const* rows, JDIMENSION count)
{
    if (setjmp(d.err.jump))
        return false;
    for (JDIMENSION done = 0; done < count;) {
        JSAMPARRAY at = const_cast<JSAMPARRAY>(rows + done);
        const JDIMENSION n = jpeg_read_scanlines(&d.cinfo, at, count - done);
        if (n == 0) { // a source that has no more to give: nothing else would end the loop
            std::snprintf(d.err.message, sizeof d.err.message, "the data ends early");
            return false;
        }
        done += n;
    }
    return true;
}

bool finishRows(Decoder& d)
{
    if (setjmp(d.err.jump))
        return false;
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

bool readAllRows(Decoder& d, std::uint8_t* const* rows)
{
    return startRows(d) && readMoreRows(d, rows, d.cinfo.output_height) && finishRows(d);
}

void cmykToRgb(std::uint8_t* p, std::size_t n, bool adobeInverted)
{
    for (std::size_t i = 0; i < n; i += 4) {
        int c = p[i], m = p[i + 1], y = p[i + 2], k = p[i + 3];
        if (!adobeInverted) {
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        p[i] = std::uint8_t((c * k + 127) / 255);
        p[i + 1] = std::uint8_t((m * k + 127) / 255);
        p[i + 2] = std::uint8_t((y * k + 127) / 255);
        p[i + 3] = 255;
    }
}

class DecoderHolder {
public:
    DecoderHolder() = default;
    ~DecoderHolder()
    {
        if (m_d.created)
            jpeg_destroy_decompress(&m_d.cinfo);
    }
    DecoderHolder(const DecoderHolder&) = delete;
    DecoderHolder& operator=(const DecoderHolder&) = delete;
    Decoder& get() { return m_d; }
    [[noreturn]] void fail() const { throw ImageError(std::string("Invalid JPEG picture: ") + m_d.err.message); }

private:
    Decoder m_d{}; // zeroed
};

// The header read and the picture's size checked, before any pixel memory is taken.
void startDecoding(DecoderHolder& holder, const std::uint8_t* data, std::size_t size)
{
    if (size < 3 || data[0] != 0xFF || data[1] != 0xD8)
        throw ImageError("Invalid JPEG picture: not JPEG data");
    Decoder& d = holder.get();
    if (!readHeader(d, data, size))
        holder.fail();
    Bitmap::checkSize(d.cinfo.output_width, d.cinfo.output_height);
}

} // namespace

Bitmap decodeJpeg(const std::uint8_t* data, std::size_t size)
{
    DecoderHolder holder;
    Decoder& d = holder.get();
    startDecoding(holder, data, size);
    Bitmap bitmap(int(d.cinfo.output_width), int(d.cinfo.output_height), false, Bitmap::Init::Uninitialized);
    std::vector<std::uint8_t*> rows(d.cinfo.output_height);
    for (JDIMENSION y = 0; y < d.cinfo.output_height; ++y)
        rows[y] = bitmap.scanLine(int(y));
    if (!readAllRows(d, rows.data()))
        holder.fail();
    if (d.cmyk)
        cmykToRgb(bitmap.bits(), bitmap.byteCount(), d.cinfo.saw_Adobe_marker);
    return bitmap;
}

Bitmap decodeJpeg(const std::uint8_t* data, std::size_t size, Orientation orientation)
{
    if (orientation.isUpright())
        return decodeJpeg(data, size);
    DecoderHolder holder;
    Decoder& d = holder.get();
    startDecoding(holder, data, size);
    const int width = int(d.cinfo.output_width), height = int(d.cinfo.output_height);
    Bitmap bitmap(orientation.quarterTurn ? height : width, orientation.quarterTurn ? width : height, false,
                  Bitmap::Init::Uninitialized);
    std::uint8_t* const target = bitmap.bits();
    const std::size_t targetStride = std::size_t(bitmap.bytesPerLine());
    // A few bands of rows: while the decoder fills one, workers turn the others into the picture;
    // a band is filled again once its turn is done.
    const std::size_t stride = std::size_t(width) * 4;
    std::vector<std::uint8_t> bands(kBands * kBandRows * stride);
    std::vector<std::uint8_t*> rows(kBands * kBandRows);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = bands.data() + i * stride;
    const bool cmyk = d.cmyk, adobe = d.cmyk && d.cinfo.saw_Adobe_marker;
    WorkQueue turning[kBands];
    bool ok = startRows(d);
    for (int first = 0, band = 0; ok && first < height; first += kBandRows, band = (band + 1) % int(kBands)) {
        const int count = std::min(kBandRows, height - first);
        std::uint8_t* const* bandRows = rows.data() + std::size_t(band) * kBandRows;
        turning[band].Wait();
        ok = readMoreRows(d, bandRows, JDIMENSION(count));
        if (ok)
            turning[band].Add([=] {
                if (cmyk)
                    cmykToRgb(bandRows[0], std::size_t(count) * stride, adobe);
                detail::placeTurnedRows(bandRows[0], stride, width, height, first, first + count, orientation, target,
                                        targetStride);
            });
    }
    for (WorkQueue& queue : turning)
        queue.Wait();
    if (!ok || !finishRows(d))
        holder.fail();
    return bitmap;
}

Bitmap decodeJpeg(const std::vector<std::uint8_t>& bytes)
{
    return decodeJpeg(bytes.data(), bytes.size());
}

Bitmap loadJpegFile(const std::string& path)
{
    const auto bytes = detail::readFileBytes(path, kMaxJpegFileBytes);
    try {
        return decodeJpeg(bytes);
    } catch (const ImageError& e) {
        throw ImageError(path + ": " + e.what());
    }
}

} // namespace orvo

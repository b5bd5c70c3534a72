// JPEG encoding: baseline, the given quality, libjpeg's defaults otherwise (4:2:0, no
// optimised Huffman tables), as snapshot viewers everywhere expect.
#include "image/jpeg_codec.h"

#include "image/errors.h"
#include "image/file_bytes.h"
#include "image/jpeg_error.h"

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

void writeSegment(j_compress_ptr cinfo, int marker, const std::vector<std::uint8_t>& payload)
{
    if (!payload.empty())
        jpeg_write_marker(cinfo, marker, payload.data(), unsigned(payload.size()));
}

bool compress(Encoder& e, const Bitmap& bitmap, int quality, const Segments& segments)
{
    if (setjmp(e.err.jump))
        return false;
    e.cinfo.err = jpeg_std_error(&e.err.base);
    e.err.base.error_exit = failWithMessage;
    jpeg_create_compress(&e.cinfo);
    e.created = true;
    jpeg_mem_dest(&e.cinfo, &e.out, &e.outSize);
    e.cinfo.image_width = JDIMENSION(bitmap.width());
    e.cinfo.image_height = JDIMENSION(bitmap.height());
    e.cinfo.input_components = 4;
    e.cinfo.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&e.cinfo);
    jpeg_set_quality(&e.cinfo, quality, TRUE);
    jpeg_start_compress(&e.cinfo, TRUE);
    // EXIF right after JFIF's APP0, then the comment: where readers look for them.
    writeSegment(&e.cinfo, JPEG_APP0 + 1, segments.exif);
    writeSegment(&e.cinfo, JPEG_COM, segments.comment);
    while (e.cinfo.next_scanline < e.cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(bitmap.constScanLine(int(e.cinfo.next_scanline)));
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
    EncoderHolder holder;
    Encoder& e = holder.get();
    if (!compress(e, bitmap, quality, segments))
        throw ImageError(std::string("Cannot encode JPEG: ") + e.err.message);
    return std::vector<std::uint8_t>(e.out, e.out + e.outSize);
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

#pragma once
// libjpeg-turbo as anyone would call it: defaults, quality 80, baseline, one pass over the whole
// picture into memory. The yardstick of the snapshot benchmark and of the strip encoder's test.
// Header-only, so that a test can use it without the benchmarks being built.
#include "image/bitmap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace orvo::bench {

// The encoded size; the bytes too when `bytes` is given (the copy is not part of the baseline).
inline std::size_t plainLibjpeg(const Bitmap& picture, std::vector<std::uint8_t>* bytes = nullptr)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(picture.width());
    cinfo.image_height = JDIMENSION(picture.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 80, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    if (bytes)
        bytes->assign(out, out + size);
    std::free(out);
    return size;
}

} // namespace orvo::bench

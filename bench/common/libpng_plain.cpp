/*
 * Encodes and decodes PNG in memory through libpng, with callbacks in place of a file. Encoding
 * appends each piece libpng hands over to a vector; decoding serves libpng's requests from a
 * vector and a running position. Both directions use 4 bytes per pixel in memory, so pictures
 * without alpha go through libpng's filler, which drops or adds the fourth byte.
 */
#include "libpng_plain.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

namespace orvo::bench {

namespace {

void appendBytes(png_structp png, png_bytep data, std::size_t size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// The io pointer of a read: the borrowed input, which must outlive the decoding, and the offset of
// the next unread byte.
struct Reading {
    const std::vector<std::uint8_t>* bytes;
    std::size_t position = 0;
};

void readBytes(png_structp png, png_bytep data, std::size_t size)
{
    auto* in = static_cast<Reading*>(png_get_io_ptr(png));
    // Subtracting cannot wrap, since position never passes the end, whereas position + size could.
    // png_error does not return, so the copy below runs only when enough bytes are left.
    if (in->bytes->size() - in->position < size)
        png_error(png, "short");
    std::memcpy(data, in->bytes->data() + in->position, size);
    in->position += size;
}

} // namespace

std::vector<std::uint8_t> encodeWithLibpngDefaults(const Bitmap& bitmap)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, png_uint_32(bitmap.width()), png_uint_32(bitmap.height()), 8,
                 bitmap.hasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The file's colour type has three channels but the scan lines have four bytes per pixel; this
    // makes libpng skip the last one.
    if (!bitmap.hasAlpha())
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < bitmap.height(); ++y)
        png_write_row(png, bitmap.constScanLine(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::unique_ptr<std::uint8_t[]> decodeWithLibpng(const std::vector<std::uint8_t>& bytes)
{
    Reading in{&bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error libpng raises from here on, including "short" from readBytes, jumps back to this
    // point with a nonzero value and becomes an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("libpng could not decode a picture block");
    }
    png_set_read_fn(png, &in, readBytes);
    png_read_info(png, info);
    // RGB pixels get an opaque fourth byte, so both colour types fill the 4-byte layout allocated
    // below. It has to be set before png_read_update_info, which settles the output row format.
    if (!(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[std::size_t(width) * height * 4]);
    std::vector<png_bytep> rows(height);
    // The rows lie back to back in one buffer without padding. Widening y first keeps the offset
    // from wrapping at 32 bits, as 30000 rows of 40000 pixels would.
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.get() + std::size_t(y) * width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}

} // namespace orvo::bench

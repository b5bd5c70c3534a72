#pragma once
// PNG reading and writing (libpng).
//
// Reading accepts every PNG colour type and bit depth and gives 8-bit RGBA: palette, grey and
// 16-bit pictures are expanded or scaled down, a tRNS chunk becomes alpha. The picture has alpha
// exactly when the file has an alpha channel or a tRNS chunk.
//
// Reading never trusts the file: pictures over the Bitmap limits (kMaxBitmapSide,
// kMaxBitmapPixels) are refused before any pixel memory is taken, libpng's own chunk limits are
// set, and data that ends early or fails its checksums is an error. A problem in an ancillary
// chunk (out of place, duplicated, invalid) only costs that chunk, as libpng ships it; damage to a
// critical chunk or the image data is an error. Every failure throws ImageError with a message
// that says what was wrong.
#include "image/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvo {

// No PNG file of a picture within the Bitmap limits needs more bytes than this (16-bit RGBA
// stored uncompressed, plus room for other chunks).
inline constexpr std::uint64_t kMaxPngFileBytes = std::uint64_t(kMaxBitmapPixels) * 8 + (64u << 20);

// Decodes PNG bytes. Throws ImageError.
Bitmap decodePng(const std::uint8_t* data, std::size_t size);
Bitmap decodePng(const std::vector<std::uint8_t>& bytes);
// Reads and decodes a PNG file. Throws ImageError (also when the file cannot be read).
Bitmap loadPngFile(const std::string& path);

// Encodes as RGBA when the picture has alpha, else as RGB. The settings are chosen for speed:
// a picture without alpha (a photo, a scanned drawing) is deflated at level 2 with the one filter
// that does best on a sample of its rows, a picture with alpha (a drawing) with no filter at
// level 6. Large pictures are deflated on several threads;
// the bytes do not depend on the number of threads. An empty picture cannot be encoded
// (ImageError).
std::vector<std::uint8_t> encodePng(const Bitmap& bitmap);
// The picture's cached encoding when it has one; otherwise encodes and caches the result on the
// picture's buffer, so that copies sharing the buffer encode only once.
EncodedBytes encodePngCached(const Bitmap& bitmap);
// Encodes and writes a PNG file. Throws ImageError.
void savePngFile(const Bitmap& bitmap, const std::string& path);

} // namespace orvo

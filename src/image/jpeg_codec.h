#pragma once
// JPEG reading and writing (libjpeg).
//
// Reading gives an 8-bit picture without alpha (grey, RGB, YCbCr and CMYK files). A file that
// ends early or whose data is corrupt ("Premature end of JPEG file", "Corrupt JPEG data", ...)
// is an error, never a half-grey picture; pictures over the Bitmap limits are refused before
// any pixel memory is taken. EXIF orientation is applied only where a caller gives it (see
// qt/photo_import.h for photos). Every failure throws ImageError.
#include "image/bitmap.h"
#include "image/jpeg_metadata.h"
#include "image/orientation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvo {

inline constexpr int kDefaultJpegQuality = 80;
// No JPEG file of a picture within the Bitmap limits needs more bytes than this.
inline constexpr std::uint64_t kMaxJpegFileBytes = std::uint64_t(kMaxBitmapPixels) * 3 + (64u << 20);

Bitmap decodeJpeg(const std::uint8_t* data, std::size_t size);
Bitmap decodeJpeg(const std::vector<std::uint8_t>& bytes);
// Decoded and turned upright at once: bands of decoded rows are turned by a worker straight into
// the picture while the next band is decoded, so a turned photo costs about what an upright one
// does. The pixels are those of decodeJpeg turned afterwards.
Bitmap decodeJpeg(const std::uint8_t* data, std::size_t size, Orientation orientation);
Bitmap loadJpegFile(const std::string& path);

// Baseline JPEG of the given quality (1..100); alpha is ignored (the colour bytes are written
// as they are). An empty picture cannot be encoded (ImageError).
std::vector<std::uint8_t> encodeJpeg(const Bitmap& bitmap, int quality = kDefaultJpegQuality);
// The same with the comment and EXIF fields of `metadata` (jpeg_metadata.h) after the JFIF
// header; the entropy-coded pixels are exactly those of the plain encoding.
std::vector<std::uint8_t> encodeJpeg(const Bitmap& bitmap, const JpegMetadata& metadata,
                                     int quality = kDefaultJpegQuality);
// Encodes and writes a JPEG file, replacing an existing one. Throws ImageError.
void saveJpegFile(const Bitmap& bitmap, const std::string& path, int quality = kDefaultJpegQuality);
void saveJpegFile(const Bitmap& bitmap, const std::string& path, const JpegMetadata& metadata,
                  int quality = kDefaultJpegQuality);

} // namespace orvo

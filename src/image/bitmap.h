#pragma once
// orvo::Bitmap — the program's picture: 8-bit RGBA pixels, rows top to bottom, bytes R, G, B, A.
//
// Copies share one pixel buffer until one of them writes (copy-on-write), so handing a picture
// from the photo page to a contour, to a layer and to the project file costs nothing.
// Any non-const pixel access detaches first.
//
// hasAlpha() says whether the alpha channel means anything. Without alpha every pixel is opaque:
// the invariant is that the alpha bytes are then all 255, so the bytes can be used as they are.
//
// A buffer may carry the PNG encoding of its pixels (setCachedEncoding), or where the project
// file keeps that encoding (setEncodingInFile): the project file writes those bytes again while
// the picture is unchanged instead of encoding anew. Writing to the pixels drops both.
#include "image/color.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvo {

// No picture may be larger than this, whatever a file claims.
inline constexpr std::int64_t kMaxBitmapPixels = 100'000'000;
inline constexpr int kMaxBitmapSide = 30'000;

using EncodedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// Where a picture's PNG bytes lie in a project file. The project file defines it
// (model/picture_place.h); a picture only carries it along, unopened.
struct EncodingInFile;
using EncodingLocation = std::shared_ptr<const EncodingInFile>;

class Bitmap {
public:
    enum class Init { Zero, Uninitialized };

    // The empty picture (0 × 0).
    Bitmap() = default;
    // An allocated picture: without alpha opaque black, with alpha fully transparent black.
    // Init::Uninitialized leaves every byte undefined, alpha included: the caller writes all four
    // bytes of every pixel (for a picture without alpha, 255 in the alpha byte).
    // Throws ImageError for a negative size or one over the limits above.
    Bitmap(int width, int height, bool hasAlpha = false, Init init = Init::Zero);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    bool hasAlpha() const { return m_hasAlpha; }
    // Turning alpha off makes every pixel opaque; turning it on keeps the pixels (all opaque).
    void setHasAlpha(bool on);

    int bytesPerLine() const { return m_width * 4; }
    std::size_t byteCount() const { return std::size_t(m_width) * std::size_t(m_height) * 4; }

    const std::uint8_t* constBits() const;
    const std::uint8_t* bits() const { return constBits(); }
    std::uint8_t* bits(); // detaches
    const std::uint8_t* constScanLine(int y) const { return constBits() + std::size_t(y) * bytesPerLine(); }
    std::uint8_t* scanLine(int y) { return bits() + std::size_t(y) * bytesPerLine(); }

    Rgba pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba p); // detaches

    // Frees the pixels: the picture becomes empty (hasAlpha is kept).
    void clear();

    // True when both share one pixel buffer (nothing was copied).
    bool sharesBufferWith(const Bitmap& other) const { return m_data && m_data == other.m_data; }
    // True when it holds its pixels alone: writing to them copies nothing.
    bool isDetached() const { return m_data && m_data.use_count() == 1; }
    // Same size, same alpha flag, same pixels.
    bool operator==(const Bitmap& other) const;

    // The PNG bytes of exactly these pixels, when known; null otherwise.
    EncodedBytes cachedEncoding() const;
    void setCachedEncoding(EncodedBytes bytes) const;
    // Where the PNG bytes of exactly these pixels lie in a file, when known; null otherwise.
    EncodingLocation encodingInFile() const;
    void setEncodingInFile(EncodingLocation where) const;

    // Throws ImageError when a picture of this size may not be made.
    static void checkSize(std::int64_t width, std::int64_t height);

private:
    struct Buffer;
    void detach();

    std::shared_ptr<Buffer> m_data;
    int m_width = 0;
    int m_height = 0;
    bool m_hasAlpha = false;
};

} // namespace orvo

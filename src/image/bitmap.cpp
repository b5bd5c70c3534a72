/*
 * Implements the copy-on-write picture on a shared, reference-counted pixel buffer. Writers reach
 * the pixels through bits(), which first detaches: a shared buffer is copied, an unshared one
 * loses its stored encoding and file location. Those two belong to the buffer, so copies that
 * share it see them as well, and a mutex guards them. The alpha flag and the size belong to each
 * Bitmap instead, which is why the stored encoding remembers the flag it was made with.
 */
#include "image/bitmap.h"

#include "image/errors.h"
#include "image/pixel_pool.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <mutex>
#include <string>

namespace orvo {

namespace {

// The capacity reported by takePixelMemory travels with the pointer, since givePixelMemory needs
// it when the memory is handed back.
struct PixelFree {
    std::size_t capacity = 0;
    void operator()(std::uint8_t* p) const { detail::givePixelMemory(p, capacity); }
};
using PixelMemory = std::unique_ptr<std::uint8_t[], PixelFree>;

PixelMemory allocatePixels(std::size_t size)
{
    std::size_t capacity = 0;
    std::uint8_t* p = detail::takePixelMemory(size, capacity);
    return PixelMemory(p, PixelFree{capacity});
}

} // namespace

struct Bitmap::Buffer {
    explicit Buffer(std::size_t size) : pixels(allocatePixels(size)), size(size) {}
    PixelMemory pixels;
    std::size_t size;
    // The encoding is set from worker threads during a parallel save.
    mutable std::mutex encodingMutex;
    mutable EncodedBytes encoding;
    mutable bool encodingHasAlpha = false;
    mutable EncodingLocation location;
    mutable bool locationHasAlpha = false;
};

void Bitmap::checkSize(std::int64_t width, std::int64_t height)
{
    if (width < 0 || height < 0)
        throw ImageError("Invalid picture size " + std::to_string(width) + " x " + std::to_string(height));
    // The side limits are tested first, so the product is formed only for sides up to 30,000 and
    // cannot overflow. 20,000 x 6,000 passes them but fails as 120 million pixels.
    if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels)
        throw ImageError("The picture is too large (" + std::to_string(width) + " x " + std::to_string(height)
                         + " pixels); at most " + std::to_string(kMaxBitmapSide) + " pixels on a side and "
                         + std::to_string(kMaxBitmapPixels / 1'000'000) + " megapixels are supported");
}

Bitmap::Bitmap(int width, int height, bool hasAlpha, Init init)
    : m_width(width), m_height(height), m_hasAlpha(hasAlpha)
{
    checkSize(width, height);
    // A picture with one zero side is stored as 0 x 0 without a buffer, so 5 x 0 and 0 x 7 compare
    // equal when their alpha flags match.
    if (isEmpty()) {
        m_width = m_height = 0;
        return;
    }
    m_data = std::make_shared<Buffer>(byteCount());
    if (init == Init::Uninitialized)
        return;
    std::uint8_t* p = m_data->pixels.get();
    if (hasAlpha) {
        std::memset(p, 0, byteCount());
    } else {
        const std::uint8_t px[4] = {0, 0, 0, 255};
        for (std::size_t i = 0, n = byteCount(); i < n; i += 4)
            std::memcpy(p + i, px, 4);
    }
}

const std::uint8_t* Bitmap::constBits() const
{
    return m_data ? m_data->pixels.get() : nullptr;
}

std::uint8_t* Bitmap::bits()
{
    detach();
    return m_data ? m_data->pixels.get() : nullptr;
}

void Bitmap::detach()
{
    if (!m_data)
        return;
    // The new buffer starts without an encoding, and the other holders keep the old buffer with
    // theirs.
    if (m_data.use_count() > 1) {
        auto copy = std::make_shared<Buffer>(m_data->size);
        std::memcpy(copy->pixels.get(), m_data->pixels.get(), m_data->size);
        m_data = std::move(copy);
        return;
    }
    // The only holder is about to write, so the stored encoding would no longer match the pixels.
    std::lock_guard lock(m_data->encodingMutex);
    m_data->encoding.reset();
    m_data->location.reset();
}

void Bitmap::setHasAlpha(bool on)
{
    if (on == m_hasAlpha)
        return;
    m_hasAlpha = on;
    // Turning alpha on touches no pixels and keeps the buffer shared. Turning it off goes through
    // bits(), so copies that share the buffer keep their alpha bytes.
    if (!on && m_data) {
        std::uint8_t* p = bits();
        for (std::size_t i = 3, n = byteCount(); i < n; i += 4)
            p[i] = 255;
    }
}

Rgba Bitmap::pixel(int x, int y) const
{
    // Nothing is checked here: x and y must lie inside the picture, which must not be empty.
    const std::uint8_t* p = constScanLine(y) + std::size_t(x) * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
}

void Bitmap::setPixel(int x, int y, Rgba px)
{
    std::uint8_t* p = scanLine(y) + std::size_t(x) * 4;
    p[0] = px.r;
    p[1] = px.g;
    p[2] = px.b;
    // Keeps the alpha bytes of a picture without alpha at 255, whatever the caller passes.
    p[3] = m_hasAlpha ? px.a : 255;
}

void Bitmap::clear()
{
    m_data.reset();
    m_width = m_height = 0;
}

bool Bitmap::operator==(const Bitmap& other) const
{
    if (m_width != other.m_width || m_height != other.m_height || m_hasAlpha != other.m_hasAlpha)
        return false;
    // Also settles two empty pictures, whose buffers are both null, before memcmp could be given
    // null pointers.
    if (m_data == other.m_data)
        return true;
    return std::memcmp(constBits(), other.constBits(), byteCount()) == 0;
}

EncodedBytes Bitmap::cachedEncoding() const
{
    if (!m_data)
        return {};
    std::lock_guard lock(m_data->encodingMutex);
    // The same pixels read with and without alpha encode differently.
    return m_data->encodingHasAlpha == m_hasAlpha ? m_data->encoding : EncodedBytes{};
}

void Bitmap::setCachedEncoding(EncodedBytes bytes) const
{
    if (!m_data)
        return;
    std::lock_guard lock(m_data->encodingMutex);
    m_data->encoding = std::move(bytes);
    // Remembers the flag of the picture that stored the bytes. A copy sharing the buffer with the
    // other setting gets null from cachedEncoding.
    m_data->encodingHasAlpha = m_hasAlpha;
}

EncodingLocation Bitmap::encodingInFile() const
{
    if (!m_data)
        return {};
    std::lock_guard lock(m_data->encodingMutex);
    // The location follows the same rule with a flag of its own, as it can be set independently of
    // the bytes.
    return m_data->locationHasAlpha == m_hasAlpha ? m_data->location : EncodingLocation{};
}

void Bitmap::setEncodingInFile(EncodingLocation where) const
{
    if (!m_data)
        return;
    std::lock_guard lock(m_data->encodingMutex);
    m_data->location = std::move(where);
    m_data->locationHasAlpha = m_hasAlpha;
}

} // namespace orvo

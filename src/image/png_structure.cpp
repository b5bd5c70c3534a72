/*
 * Walks a PNG held in memory chunk by chunk and returns its header fields, or throws ImageError at
 * the first broken rule. Each turn of the loop in checkPngStructure proves that the chunk fits the
 * buffer before reading past its length and name, then checks the CRC, and acts on the contents
 * last. Three flags carry the order rules from one chunk to the next. The picture data is not
 * inflated; zlib serves here for the CRC alone.
 */
#include "image/png_structure.h"

#include "image/bitmap.h"
#include "image/errors.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace orvo {

namespace {

// The decoder refuses any chunk but image data longer than this (png_decode.cpp).
constexpr std::uint32_t kMaxChunkBytes = 16u << 20;

// Needs four readable bytes at p. The casts come before the shifts because a byte promoted to int
// and shifted by 24 could reach the sign bit.
std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

[[noreturn]] void fail(const std::string& what)
{
    throw ImageError("Invalid PNG picture: " + what);
}

bool validDepth(int colorType, int depth)
{
    switch (colorType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

// zlib's crc32 takes a 32-bit length: long chunks go in pieces.
std::uint32_t crcOf(const std::uint8_t* data, std::size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        const std::size_t piece = std::min<std::size_t>(size, 1u << 30);
        // Passing the running value back in makes the pieces give the same CRC as one pass over
        // all the bytes.
        crc = crc32(crc, data, uInt(piece));
        data += piece;
        size -= piece;
    }
    return std::uint32_t(crc);
}

} // namespace

PngHeader checkPngStructure(const std::uint8_t* data, std::size_t size)
{
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0)
        fail("not PNG data");
    PngHeader header;
    bool sawHeader = false, sawPalette = false, sawData = false;
    for (std::size_t at = 8;;) {
        // An empty chunk takes 12 bytes: length, name and CRC. `at` never exceeds `size`, so the
        // subtraction cannot wrap; data that stops without an end chunk also fails here.
        if (size - at < 12)
            fail("the data ends inside a chunk");
        const std::uint32_t length = bigEndian32(data + at);
        const std::uint8_t* type = data + at + 4;
        // Compared with what is left instead of added to `at`, so a huge length cannot overflow:
        // with 30 bytes left, at most 18 may be contents.
        if (length > 0x7FFFFFFFu || length > size - at - 12)
            fail("a chunk is longer than the data");
        for (int i = 0; i < 4; ++i)
            if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z')))
                fail("a chunk has no valid name");
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (name != "IDAT" && length > kMaxChunkBytes) // as the decoder refuses it
            fail("chunk " + name + " is longer than 16 MB");
        // The CRC covers the name and the contents but not the length field.
        if (crcOf(type, 4 + std::size_t(length)) != bigEndian32(type + 4 + length))
            fail("CRC error in chunk " + name);
        const std::uint8_t* body = type + 4;
        if (!sawHeader) {
            if (name != "IHDR" || length != 13)
                fail("the header chunk does not come first");
            const std::uint32_t width = bigEndian32(body), height = bigEndian32(body + 4);
            // Clamped so that a width such as 0x80000000 does not turn negative as an int; the
            // size check below gets the unclamped values.
            header = PngHeader{int(std::min<std::uint32_t>(width, 0x7FFFFFFF)), int(std::min<std::uint32_t>(height, 0x7FFFFFFF)),
                               body[8], body[9]};
            if (width == 0 || height == 0 || !validDepth(header.colorType, header.bitDepth) || body[10] != 0
                || body[11] != 0 || body[12] > 1)
                fail("the header chunk is not valid");
            Bitmap::checkSize(std::int64_t(width), std::int64_t(height));
            sawHeader = true;
        } else if (name == "IHDR") {
            fail("a second header chunk");
        } else if (name == "PLTE") {
            sawPalette = true;
        } else if (name == "IDAT") {
            if (header.colorType == 3 && !sawPalette)
                fail("picture data before the palette");
            sawData = true;
        } else if (name == "IEND") {
            if (!sawData)
                fail("no picture data");
            return header;
        } else if (type[0] >= 'A' && type[0] <= 'Z') {
            // A capital first letter marks a chunk that a decoder must understand. Others, such as
            // tEXt, are skipped once their length and CRC have passed.
            fail("unknown critical chunk " + name);
        }
        at += 12 + std::size_t(length);
    }
}

} // namespace orvo

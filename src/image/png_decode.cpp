// PNG decoding behind one function. libpng reports errors by longjmp, so the two functions that
// call into it (readHeader, readRows) hold no C++ object with a destructor: everything that must
// be released lives in the caller, which turns a failure into ImageError.
#include "image/png_codec.h"

#include "image/errors.h"
#include "image/file_bytes.h"
#include "image/png_error.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace orvo {

namespace {

// Chunks other than image data (profiles, text) larger than this are refused rather than held in
// memory; so are profiles and text that inflate to more.
constexpr png_alloc_size_t kMaxChunkBytes = 16u << 20;
// At most this many ancillary chunks are kept (text, sPLT, unknown ones).
constexpr png_uint_32 kMaxCachedChunks = 1000;

struct ReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    char message[256] = {};
};

void readFromMemory(png_structp png, png_bytep out, std::size_t count)
{
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (state->size - state->pos < count)
        png_error(png, "the data ends early");
    std::memcpy(out, state->data + state->pos, count);
    state->pos += count;
}

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool hasAlpha = false;
};

// Reads up to the first image data and sets the transformations to 8-bit RGBA.
bool readHeader(ReadState& s, Header& header)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_set_user_limits(s.png, kMaxBitmapSide, kMaxBitmapSide);
    png_set_chunk_cache_max(s.png, kMaxCachedChunks);
    png_set_chunk_malloc_max(s.png, kMaxChunkBytes);
    // Benign errors arrive as warnings, so that an ancillary chunk out of place, twice or damaged
    // costs only that chunk; onReadWarning turns those about anything else into errors. libpng
    // counts a chunk longer than the limit above among them, and then takes the memory the chunk
    // claims: checkChunkLengths has refused such chunks before.
    png_set_benign_errors(s.png, 1);
    png_set_read_fn(s.png, &s, readFromMemory);
    png_read_info(s.png, s.info);

    const int colorType = png_get_color_type(s.png, s.info);
    const int bitDepth = png_get_bit_depth(s.png, s.info);
    const bool hasTrns = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(s.png);
    if (hasTrns)
        png_set_tRNS_to_alpha(s.png);
    if (bitDepth == 16)
        png_set_scale_16(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(s.png);
    header.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
    if (!header.hasAlpha)
        png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    if (png_get_rowbytes(s.png, s.info) != std::size_t(png_get_image_width(s.png, s.info)) * 4)
        png_error(s.png, "unsupported pixel layout");
    header.width = png_get_image_width(s.png, s.info);
    header.height = png_get_image_height(s.png, s.info);
    return true;
}

// Reads every row and the chunks after the image data (a file cut short there is refused too).
bool readRows(ReadState& s, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(s.png)))
        return false;
    png_read_image(s.png, rows);
    png_read_end(s.png, nullptr);
    return true;
}

class ReadStruct {
public:
    ReadStruct()
    {
        m_state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_state, png::onError<ReadState>,
                                             png::onReadWarning<ReadState>);
        if (m_state.png)
            m_state.info = png_create_info_struct(m_state.png);
        if (!m_state.png || !m_state.info)
            throw ImageError("Cannot decode PNG: out of memory");
    }
    ~ReadStruct() { png_destroy_read_struct(&m_state.png, &m_state.info, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;
    ReadState& state() { return m_state; }
    [[noreturn]] void fail() const { throw ImageError(std::string("Invalid PNG picture: ") + m_state.message); }

private:
    ReadState m_state;
};

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// libpng reports a size over its user limits only as a warning followed by "Invalid IHDR data";
// reading the size from the header first gives the user the clear message of the size limits.
void checkHeaderSize(const std::uint8_t* data, std::size_t size)
{
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return; // libpng tells what is wrong
    Bitmap::checkSize(bigEndian32(data + 16), bigEndian32(data + 20));
}

// Refuses a chunk (image data aside, which libpng reads in small pieces) whose length is over
// kMaxChunkBytes, in the words libpng has for it, before libpng allocates that length: a file of a
// few bytes would otherwise cost as much memory as its chunk claims. Walking the chunk headers of
// bytes already in memory costs next to nothing; where they stop making sense (a chunk name that
// is no name, data ending early) libpng tells what is wrong.
void checkChunkLengths(const std::uint8_t* data, std::size_t size)
{
    const auto isLetter = [](std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    for (std::size_t at = 8; size - at >= 8;) {
        const std::uint8_t* name = data + at + 4;
        if (!isLetter(name[0]) || !isLetter(name[1]) || !isLetter(name[2]) || !isLetter(name[3])
            || std::memcmp(name, "IEND", 4) == 0)
            return;
        const std::uint32_t length = bigEndian32(data + at);
        if (length > kMaxChunkBytes && std::memcmp(name, "IDAT", 4) != 0)
            throw ImageError("Invalid PNG picture: " + std::string(name, name + 4) + ": chunk data is too large");
        if (size - at - 8 < std::size_t(length) + 4)
            return;
        at += 12 + std::size_t(length);
    }
}

} // namespace

Bitmap decodePng(const std::uint8_t* data, std::size_t size)
{
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
        throw ImageError("Invalid PNG picture: not PNG data");
    checkHeaderSize(data, size);
    checkChunkLengths(data, size);
    ReadStruct reader;
    ReadState& s = reader.state();
    s.data = data;
    s.size = size;
    Header header;
    if (!readHeader(s, header))
        reader.fail();
    Bitmap::checkSize(header.width, header.height);
    Bitmap bitmap(int(header.width), int(header.height), header.hasAlpha, Bitmap::Init::Uninitialized);
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y)
        rows[y] = bitmap.scanLine(int(y));
    if (!readRows(s, rows.data()))
        reader.fail();
    return bitmap;
}

Bitmap decodePng(const std::vector<std::uint8_t>& bytes)
{
    return decodePng(bytes.data(), bytes.size());
}

Bitmap loadPngFile(const std::string& path)
{
    const auto bytes = detail::readFileBytes(path, kMaxPngFileBytes);
    try {
        return decodePng(bytes);
    } catch (const ImageError& e) {
        throw ImageError(path + ": " + e.what());
    }
}

} // namespace orvo

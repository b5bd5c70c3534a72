// PNG encoding. The picture is filtered and deflated in strips of fixed size on worker threads
// (each strip primed with the 32 KiB before it, as pigz does), and the pieces are joined into
// one zlib stream; libpng writes the chunks. Strip boundaries do not depend on the number of
// threads, so the bytes are always the same.
#include "image/png_codec.h"

#include "image/errors.h"
#include "image/file_bytes.h"
#include "image/parallel.h"
#include "image/png_error.h"
#include "image/png_encode_settings.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace orvo {
namespace detail {

namespace {

// This size fixes where strips begin, so changing it changes the encoded bytes, though not the
// decoded picture.
constexpr std::size_t kStripBytes = 1u << 20; // raw bytes per independently deflated strip
constexpr std::size_t kWindowBytes = 32768;   // deflate's window: the dictionary of a strip
constexpr std::size_t kIdatBytes = 1u << 20;  // largest IDAT chunk written

// Worker threads share one instance and only read it; the buffer for a packed row comes from the
// caller, so each thread uses its own. The bitmap is held by reference and must outlive this
// object.
struct PixelRows {
    const Bitmap& bitmap;
    int channels; // 3 or 4
    std::size_t rowBytes() const { return std::size_t(bitmap.width()) * std::size_t(channels); }
    // The raw PNG row y (RGB rows are packed from the RGBA pixels).
    const std::uint8_t* row(int y, std::vector<std::uint8_t>& packed) const
    {
        const std::uint8_t* src = bitmap.constScanLine(y);
        // With 4 channels the result points into the bitmap and packed stays untouched; with 3 it
        // points into packed and holds only until the next call with the same buffer.
        if (channels == 4)
            return src;
        packed.resize(rowBytes());
        for (int x = 0, w = bitmap.width(); x < w; ++x)
            std::memcpy(&packed[std::size_t(x) * 3], src + std::size_t(x) * 4, 3);
        return packed.data();
    }
};

// The filtered bytes (type byte + row) of rows [begin, end).
std::vector<std::uint8_t> filterRows(const PixelRows& rows, int begin, int end, PngFilter filter)
{
    const std::size_t n = rows.rowBytes();
    std::vector<std::uint8_t> out(std::size_t(end - begin) * (n + 1));
    std::vector<std::uint8_t> scratch(filter == PngFilter::Adaptive ? 4 * (n + 1) : 0);
    std::vector<std::uint8_t> packedA, packedB;
    // The row above is taken raw from the picture even when it belongs to another strip, so a row
    // filters to the same bytes whatever range it is asked for in. The dictionary in deflateStrip
    // depends on this.
    const std::uint8_t* prev = begin > 0 ? rows.row(begin - 1, packedA) : nullptr;
    for (int y = begin; y < end; ++y) {
        // Two buffers take turns because prev may still point into the one filled last. Row begin
        // - 1 sits in packedA, so row begin goes to packedB.
        std::vector<std::uint8_t>& packed = ((y - begin) % 2 == 0) ? packedB : packedA;
        const std::uint8_t* row = rows.row(y, packed);
        filterPngRow(filter, row, prev, n, rows.channels, &out[std::size_t(y - begin) * (n + 1)], scratch.data());
        prev = row;
    }
    return out;
}

// The checksum and rawSize cover the strip's filtered bytes before compression, without the
// dictionary; zlibStream needs both to combine the checksums.
struct Strip {
    std::vector<std::uint8_t> deflated;
    uLong adler = 1;
    std::size_t rawSize = 0;
};

class RawDeflater {
public:
    RawDeflater(const PngEncodeSettings& settings)
    {
        // Negative window bits give a bare deflate stream with no zlib header or checksum, so that
        // zlibStream can join the pieces under a single header and trailer.
        if (deflateInit2(&m_z, settings.zlibLevel, Z_DEFLATED, -15, 8, settings.zlibStrategy) != Z_OK)
            throw ImageError("Cannot encode PNG: zlib refused its settings");
    }
    ~RawDeflater() { deflateEnd(&m_z); }
    RawDeflater(const RawDeflater&) = delete;
    RawDeflater& operator=(const RawDeflater&) = delete;

    void setDictionary(const std::uint8_t* data, std::size_t size)
    {
        if (size > 0)
            deflateSetDictionary(&m_z, data, uInt(size));
    }
    std::vector<std::uint8_t> deflate(const std::vector<std::uint8_t>& in, bool last)
    {
        std::vector<std::uint8_t> out(deflateBound(&m_z, uLong(in.size())) + 16);
        m_z.next_in = const_cast<Bytef*>(in.data());
        m_z.avail_in = uInt(in.size());
        m_z.next_out = out.data();
        m_z.avail_out = uInt(out.size());
        // A sync flush ends the piece on a byte boundary without marking a final block, so the
        // next strip's bytes can follow directly; Z_FINISH closes the stream and belongs to the
        // last strip alone.
        const int rc = ::deflate(&m_z, last ? Z_FINISH : Z_SYNC_FLUSH);
        if (rc != (last ? Z_STREAM_END : Z_OK) || m_z.avail_in != 0)
            throw ImageError("Cannot encode PNG: deflate failed");
        out.resize(out.size() - m_z.avail_out);
        return out;
    }

private:
    z_stream m_z{};
};

Strip deflateStrip(const PixelRows& rows, int begin, int end, bool last, const PngEncodeSettings& settings)
{
    Strip strip;
    const auto filtered = filterRows(rows, begin, end, settings.filter);
    RawDeflater deflater(settings);
    if (begin > 0) {
        // The rows needed to fill the window, rounded up, plus one spare. For 3000 raw bytes per
        // row, (32768 + 3000) / 3001 gives 11, so 12 rows or 36012 bytes are filtered and the last
        // 32768 are used.
        const int windowRows = int((kWindowBytes + rows.rowBytes()) / (rows.rowBytes() + 1)) + 1;
        // These rows are filtered again instead of being taken from the previous strip, so no
        // strip waits for another. They must get the same filter as there, since the decoder's
        // window will hold exactly those bytes.
        const auto before = filterRows(rows, std::max(0, begin - windowRows), begin, settings.filter);
        const std::size_t take = std::min(before.size(), kWindowBytes);
        deflater.setDictionary(before.data() + before.size() - take, take);
    }
    strip.deflated = deflater.deflate(filtered, last);
    strip.adler = adler32(1, filtered.data(), uInt(filtered.size()));
    strip.rawSize = filtered.size();
    return strip;
}

// The zlib stream of the whole picture: header, the strips in order, the Adler-32 of all.
std::vector<std::uint8_t> zlibStream(const PixelRows& rows, const PngEncodeSettings& settings)
{
    const int height = rows.bitmap.height();
    // At least one row, even when a row is longer than a strip. An RGB picture 4000 pixels wide
    // and high has 12001 filtered bytes per row, hence 87 rows per strip and 46 strips, the last
    // with 85 rows.
    const int rowsPerStrip = int(std::max<std::size_t>(1, kStripBytes / (rows.rowBytes() + 1)));
    const int stripCount = (height + rowsPerStrip - 1) / rowsPerStrip;
    std::vector<Strip> strips(static_cast<std::size_t>(stripCount));
    // Each call writes only its own element of the presized vector, so the results need no lock.
    parallelSlices(std::size_t(stripCount), 1, [&](std::size_t s, std::size_t) {
        const int begin = int(s) * rowsPerStrip;
        const int end = std::min(height, begin + rowsPerStrip);
        strips[s] = deflateStrip(rows, begin, end, end == height, settings);
    });

    const int level = settings.zlibLevel;
    const unsigned flevel = level == 1 ? 0 : (level >= 2 && level <= 5) ? 1 : (level == 6 || level < 0) ? 2 : 3;
    unsigned header = (0x78u << 8) | (flevel << 6);
    // Makes the two header bytes a multiple of 31, as zlib decoders check. Level 2 gives 0x7840,
    // which leaves 1, so 30 is added for 0x785E; the sum stays within the low five bits and leaves
    // the level bits alone.
    header += 31 - header % 31;
    std::size_t total = 6;
    for (const auto& s : strips)
        total += s.deflated.size();
    std::vector<std::uint8_t> out;
    out.reserve(total);
    out.push_back(std::uint8_t(header >> 8));
    out.push_back(std::uint8_t(header & 0xFF));
    uLong adler = 1;
    for (const auto& s : strips) {
        out.insert(out.end(), s.deflated.begin(), s.deflated.end());
        // Order matters here: each strip's checksum started afresh at 1, and combining needs the
        // length of the part being appended.
        adler = adler32_combine(adler, s.adler, z_off_t(s.rawSize));
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t((adler >> shift) & 0xFF));
    return out;
}

struct WriteState {
    std::vector<std::uint8_t>* out = nullptr;
    char message[256] = {};
};

void writeToMemory(png_structp png, png_bytep data, std::size_t size)
{
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    // The exception must not pass through libpng's C frames, and png_error leaves by longjmp,
    // which must not jump out of a catch block. So the failure is only noted there and reported
    // after it.
    bool ok = true;
    try {
        state->out->insert(state->out->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok)
        png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

// Signature, IHDR, the IDAT chunks, IEND. No C++ object with a destructor lives here (longjmp).
bool writeChunks(png_structp png, png_infop info, WriteState& state, const Bitmap& bitmap, int colorType,
                 const std::uint8_t* idat, std::size_t idatSize)
{
    // Errors in the libpng calls below come back here, with the text already in state.message;
    // this must therefore stand before them.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &state, writeToMemory, flushNothing);
    png_set_IHDR(png, info, png_uint_32(bitmap.width()), png_uint_32(bitmap.height()), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    static const png_byte idatName[5] = {'I', 'D', 'A', 'T', 0};
    static const png_byte iendName[5] = {'I', 'E', 'N', 'D', 0};
    for (std::size_t pos = 0; pos < idatSize; pos += kIdatBytes)
        png_write_chunk(png, idatName, idat + pos, std::min(kIdatBytes, idatSize - pos));
    // IEND is written directly because png_write_end reports an error when libpng has not
    // compressed the image data itself.
    png_write_chunk(png, iendName, nullptr, 0);
    return true;
}

// Owns the libpng structures outside writeChunks, so that they are released normally after a
// longjmp has ended there. The state passed in must outlive it, as libpng keeps the pointer for
// error messages.
class WriteStruct {
public:
    explicit WriteStruct(WriteState& state)
    {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, png::onError<WriteState>, png::onWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
        if (!m_png || !m_info)
            throw ImageError("Cannot encode PNG: out of memory");
    }
    ~WriteStruct() { png_destroy_write_struct(&m_png, &m_info); }
    WriteStruct(const WriteStruct&) = delete;
    WriteStruct& operator=(const WriteStruct&) = delete;
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

} // namespace

namespace {

// The filter that deflates a sample of the picture's rows smallest at `settings`. Rows of one
// picture mostly favour one filter: a camera photo's noise Average, a drawing scanned on paper
// Sub. Trying the four on rows spread over the picture costs a few percent of the encoding and
// comes close to what a filter chosen per row by trial would give.
PngFilter bestFilterOnSample(const PixelRows& rows, PngEncodeSettings settings)
{
    constexpr int kSampleRows = 16;
    const int height = rows.bitmap.height();
    const std::size_t n = rows.rowBytes();
    const int count = std::min(kSampleRows, height);
    std::vector<std::uint8_t> filtered(std::size_t(count) * (n + 1));
    std::vector<std::uint8_t> packedRow, packedPrev;
    PngFilter best = PngFilter::Sub;
    std::size_t bestSize = SIZE_MAX;
    for (PngFilter filter : {PngFilter::Sub, PngFilter::Up, PngFilter::Average, PngFilter::Paeth}) {
        for (int i = 0; i < count; ++i) {
            // The middle row of each of count equal bands: for 1000 rows and 16 samples, rows 31
            // to 968. With 16 rows or fewer, count equals height and every row is taken once.
            const int y = int((std::int64_t(2 * i + 1) * height) / (2 * count));
            // The real neighbour in the picture, not the previous sample, so the differences match
            // those of the full encoding.
            const std::uint8_t* prev = y > 0 ? rows.row(y - 1, packedPrev) : nullptr;
            const std::uint8_t* row = rows.row(y, packedRow);
            filterPngRow(filter, row, prev, n, rows.channels, &filtered[std::size_t(i) * (n + 1)], nullptr);
        }
        settings.filter = filter;
        RawDeflater deflater(settings);
        const std::size_t size = deflater.deflate(filtered, true).size();
        // On equal sizes the earlier filter in the list stays.
        if (size < bestSize) {
            bestSize = size;
            best = filter;
        }
    }
    return best;
}

} // namespace

PngEncodeSettings pngSettingsFor(const Bitmap& bitmap)
{
    if (bitmap.hasAlpha())
        return PngEncodeSettings{6, Z_DEFAULT_STRATEGY, PngFilter::None};
    // An empty picture has no rows to sample; encodePngWith is what refuses it.
    if (bitmap.isEmpty())
        return PngEncodeSettings{2, Z_DEFAULT_STRATEGY, PngFilter::Sub};
    PngEncodeSettings settings{2, Z_DEFAULT_STRATEGY, PngFilter::Sub};
    settings.filter = bestFilterOnSample(PixelRows{bitmap, 3}, settings);
    return settings;
}

std::vector<std::uint8_t> encodePngWith(const Bitmap& bitmap, const PngEncodeSettings& settings)
{
    if (bitmap.isEmpty())
        throw ImageError("Cannot encode an empty picture as PNG");
    const PixelRows rows{bitmap, bitmap.hasAlpha() ? 4 : 3};
    const auto idat = zlibStream(rows, settings);
    std::vector<std::uint8_t> out;
    out.reserve(idat.size() + 128);
    // Declared before writer, like out, so that both still exist while libpng holds pointers to
    // them.
    WriteState state;
    state.out = &out;
    WriteStruct writer(state);
    const int colorType = bitmap.hasAlpha() ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    if (!writeChunks(writer.png(), writer.info(), state, bitmap, colorType, idat.data(), idat.size()))
        throw ImageError(std::string("Cannot encode PNG: ") + state.message);
    return out;
}

} // namespace detail

std::vector<std::uint8_t> encodePng(const Bitmap& bitmap)
{
    return detail::encodePngWith(bitmap, detail::pngSettingsFor(bitmap));
}

EncodedBytes encodePngCached(const Bitmap& bitmap)
{
    if (auto cached = bitmap.cachedEncoding())
        return cached;
    // If encoding throws, nothing is cached and a later call tries again.
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(encodePng(bitmap));
    bitmap.setCachedEncoding(bytes);
    return bytes;
}

void savePngFile(const Bitmap& bitmap, const std::string& path)
{
    // Encoding finishes before the write starts, so a picture that cannot be encoded never reaches
    // the file. The cache is neither used nor filled here.
    detail::writeFileBytes(path, encodePng(bitmap));
}

} // namespace orvo

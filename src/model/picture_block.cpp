#include "model/picture_block.h"

#include "model/composition.h"
#include "model/parallel.h"
#include "model/stored_encoding.h"
#include "image/png_codec.h"

#include "image/errors.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace orvo {

namespace {

// The signature and the whole header chunk.
constexpr std::size_t kPngStartBytes = 8 + 8 + 13 + 4;

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

struct BlockStart {
    std::uint64_t size = 0;   // the PNG's byte count; 0 for no picture
    std::uint64_t pixels = 0; // as its header says; 0 when the header is not there to say
};

// Checks what the first bytes of a PNG of `size` bytes tell: the signature, and from the header
// the picture's size against the limits and against the bytes the block holds. Deflate packs at
// most about 1032 bytes into one, so a block far too short for its picture is damaged; and no
// picture needs more bytes than its pixels at 16 bits a channel stored uncompressed, plus room
// for other chunks (the same bound as kMaxPngFileBytes, for this picture's size).
std::uint64_t checkPngStart(const std::uint8_t* head, std::size_t headSize, std::uint64_t size)
{
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (headSize >= 8 && std::memcmp(head, kSignature, 8) != 0)
        throw ImageError("Invalid PNG picture: not PNG data");
    if (headSize < kPngStartBytes || std::memcmp(head + 12, "IHDR", 4) != 0)
        return 0; // not even a header: the decoder says what is wrong
    const std::uint64_t width = bigEndian32(head + 16);
    const std::uint64_t height = bigEndian32(head + 20);
    const std::uint64_t bitDepth = head[24];
    const int colorType = head[25];
    const std::uint64_t channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    const std::uint64_t rowBytes = (width * channels * bitDepth + 7) / 8;
    const std::uint64_t filtered = height * (1 + rowBytes);
    constexpr std::uint64_t kMaxDeflateRatio = 1100;
    const auto describe = [&](const char* what) {
        return "Invalid PNG picture: " + std::to_string(size) + " bytes " + what + " a picture of "
               + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    };
    if (filtered / kMaxDeflateRatio > size)
        throw ImageError(describe("cannot hold"));
    const std::uint64_t largest = height * (1 + width * 8) + (kMaxPngFileBytes - std::uint64_t(kMaxBitmapPixels) * 8);
    if (size > largest)
        throw ImageError(describe("are more than any PNG file needs for"));
    Bitmap::checkSize(std::int64_t(width), std::int64_t(height));
    return width * height;
}

// Reads the block's flag, its count and the first bytes of its PNG into `head`, and checks them.
BlockStart readBlockStart(ValueReader& in, std::vector<std::uint8_t>& head)
{
    BlockStart start;
    if (!in.ReadBoolean())
        return start;
    const std::int32_t size = in.ReadInteger();
    if (size < 0 || std::uint64_t(size) > kMaxPngFileBytes)
        throw EReadError();
    start.size = std::uint64_t(size);
    head = in.ReadBytes(std::min<std::uint64_t>(start.size, kPngStartBytes));
    start.pixels = checkPngStart(head.data(), head.size(), start.size);
    return start;
}

} // namespace

PictureJob ReadPictureBlock(ValueReader& in, const ByteSource& source)
{
    PictureJob job;
    const BlockStart start = readBlockStart(in, job.png);
    job.offset = in.Position() - job.png.size();
    job.size = start.size;
    job.source = &source;
    in.Skip(start.size - job.png.size()); // EReadError when the file holds fewer
    return job;
}

std::uint64_t SkipPictureBlock(ValueReader& in, TOrvoContourType type)
{
    std::vector<std::uint8_t> head;
    const BlockStart start = readBlockStart(in, head);
    in.Skip(start.size - head.size());
    const std::uint64_t copies = type == ctImage ? 1 : 2;
    return start.pixels * 4 * copies + start.size;
}

void DecodePictureJob(PictureJob& job) noexcept
{
    if (job.png.empty())
        return;
    try {
        if (job.size > job.png.size()) {
            const std::size_t head = job.png.size();
            job.png.resize(std::size_t(job.size));
            if (job.source->ReadAt(job.offset + head, job.png.data() + head, job.png.size() - head) != job.png.size() - head)
                throw EReadError();
        }
        auto png = std::make_shared<const std::vector<std::uint8_t>>(std::move(job.png));
        // The digest is taken beside the decoding, by a worker that has nothing else to do.
        Sha256Digest digest{};
        std::exception_ptr hashError;
        WorkQueue hashing;
        if (job.origin)
            hashing.Add([&] {
                try {
                    digest = Sha256(png->data(), png->size());
                } catch (...) {
                    hashError = std::current_exception();
                }
            });
        Bitmap loaded = decodePng(*png);
        if (job.contourType != ctImage)
            job.shown = ColorizedPicture(job.contourType, loaded, job.color, job.lineSize);
        hashing.Wait();
        if (hashError)
            std::rethrow_exception(hashError);
        if (job.origin) {
            auto where = std::make_shared<EncodingInFile>(*job.origin);
            where->offset = job.offset;
            where->length = png->size();
            where->sha256 = digest;
            loaded.setEncodingInFile(std::move(where));
        } else {
            loaded.setCachedEncoding(png);
        }
        job.loaded = std::move(loaded);
    } catch (...) {
        job.error = std::current_exception();
    }
}

} // namespace orvo

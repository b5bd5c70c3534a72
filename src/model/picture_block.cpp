#include "model/picture_block.h"

#include "model/composition.h"
#include "image/png_codec.h"

#include "image/errors.h"

#include <memory>
#include <string>

namespace orvo {

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Deflate packs at most about 1032 bytes into one, so a block that claims a picture far larger than
// its bytes can hold is damaged: refused before the decoder takes memory for all its pixels.
void checkPlausibleSize(const std::vector<std::uint8_t>& png)
{
    constexpr std::size_t kIhdrEnd = 8 + 8 + 13;
    if (png.size() < kIhdrEnd || std::string(png.begin() + 12, png.begin() + 16) != "IHDR")
        return; // not even a header: the decoder says what is wrong
    const std::uint64_t width = bigEndian32(&png[16]);
    const std::uint64_t height = bigEndian32(&png[20]);
    const std::uint64_t bitDepth = png[24];
    const int colorType = png[25];
    const std::uint64_t channels = colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1;
    const std::uint64_t rowBytes = (width * channels * bitDepth + 7) / 8;
    const std::uint64_t filtered = height * (1 + rowBytes);
    constexpr std::uint64_t kMaxDeflateRatio = 1100;
    if (filtered / kMaxDeflateRatio > png.size())
        throw ImageError("Invalid PNG picture: " + std::to_string(png.size()) + " bytes cannot hold a picture of "
                         + std::to_string(width) + " x " + std::to_string(height) + " pixels");
}

} // namespace

PictureJob ReadPictureBlock(ValueReader& in)
{
    PictureJob job;
    if (!in.ReadBoolean())
        return job;
    const std::int32_t size = in.ReadInteger();
    if (size < 0)
        throw EReadError();
    job.png = in.ReadBytes(std::uint64_t(size));
    return job;
}

void DecodePictureJob(PictureJob& job) noexcept
{
    if (job.png.empty())
        return;
    try {
        auto png = std::make_shared<const std::vector<std::uint8_t>>(std::move(job.png));
        checkPlausibleSize(*png);
        job.loaded = decodePng(*png);
        job.loaded.setCachedEncoding(png);
        if (job.contourType != ctImage)
            job.shown = ColorizedPicture(job.contourType, job.loaded, job.color, job.lineSize);
    } catch (...) {
        job.error = std::current_exception();
    }
}

} // namespace orvo

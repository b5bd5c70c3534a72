#include "model/picture_block.h"

#include "model/composition.h"
#include "platform/image/png_codec.h"

#include <memory>

namespace orvo {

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
        job.loaded = decodePng(*png);
        job.loaded.setCachedEncoding(png);
        if (job.contourType != ctImage)
            job.shown = ColorizedPicture(job.contourType, job.loaded, job.color, job.lineSize);
    } catch (...) {
        job.error = std::current_exception();
    }
}

} // namespace orvo

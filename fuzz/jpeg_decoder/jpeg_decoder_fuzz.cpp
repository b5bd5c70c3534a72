// libFuzzer target: any bytes given to the JPEG decoder give a picture or ImageError, nothing else.
#include "platform/image/errors.h"
#include "platform/image/jpeg_codec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const orvo::Bitmap picture = orvo::decodeJpeg(data, size);
        // Touch every pixel so that a wrong size shows up as an out-of-bounds read.
        unsigned sum = 0;
        for (std::size_t i = 0; i < picture.byteCount(); ++i)
            sum += picture.constBits()[i];
        asm volatile("" : : "r"(sum));
    } catch (const orvo::ImageError&) {
    }
    return 0;
}

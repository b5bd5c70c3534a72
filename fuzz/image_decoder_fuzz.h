#pragma once
// The body of the picture-decoder fuzz targets: any bytes give a picture or ImageError, nothing
// else, and a picture's every pixel can be read.
#include "image/bitmap.h"
#include "image/errors.h"

#include <cstddef>
#include <cstdint>

template <typename Decode>
int fuzzImageDecoder(Decode decode, const std::uint8_t* data, std::size_t size)
{
    try {
        const orvo::Bitmap picture = decode(data, size);
        unsigned sum = 0;
        for (std::size_t i = 0; i < picture.byteCount(); ++i)
            sum += picture.constBits()[i];
        asm volatile("" : : "r"(sum)); // keep the reads
    } catch (const orvo::ImageError&) {
    }
    return 0;
}

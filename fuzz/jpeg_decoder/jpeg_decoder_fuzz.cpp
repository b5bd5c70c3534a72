// libFuzzer target for the JPEG decoder.
#include "../image_decoder_fuzz.h"
#include "image/jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzImageDecoder([](const std::uint8_t* d, std::size_t n) { return orvo::decodeJpeg(d, n); }, data, size);
}

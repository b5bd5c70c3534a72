// libFuzzer target for the PNG decoder.
#include "../image_decoder_fuzz.h"
#include "image/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzImageDecoder([](const std::uint8_t* d, std::size_t n) { return orvo::decodePng(d, n); }, data, size);
}

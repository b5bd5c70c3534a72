#pragma once
// What can be known of a PNG file without decoding it: that its chunks are whole, each with the
// right CRC, in an order a decoder accepts, and that its header describes a picture within the
// Bitmap limits. A file that passes can still hold damaged compressed data; only decoding tells.
#include <cstddef>
#include <cstdint>

namespace orvo {

struct PngHeader {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;
};

// Checks the signature, the header chunk (first, 13 bytes, a valid depth and colour type, the
// standard compression, filter and interlace methods), every chunk's length against the bytes and
// its CRC, that no chunk but picture data is over 16 MB (the decoder refuses such chunks), that
// a palette picture has its palette before the picture data, that there is picture
// data and that the end chunk comes. Bytes after the end chunk are ignored, as decoders do.
// Throws ImageError saying what is wrong.
PngHeader checkPngStructure(const std::uint8_t* data, std::size_t size);

} // namespace orvo

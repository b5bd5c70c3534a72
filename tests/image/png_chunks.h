#pragma once
// Editing the chunks of a PNG file, for pictures with chunks where libpng does not expect them.
#include <cstdint>
#include <string>
#include <vector>

namespace orvo::test {

inline std::uint32_t pngCrc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu)
{
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

// A whole chunk: length, type, data, CRC.
inline std::vector<std::uint8_t> pngChunk(const std::string& type, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> chunk;
    const auto put32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.push_back(std::uint8_t(v >> shift));
    };
    put32(std::uint32_t(data.size()));
    chunk.insert(chunk.end(), type.begin(), type.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    put32(pngCrc(chunk.data() + 4, chunk.size() - 4) ^ 0xFFFFFFFFu);
    return chunk;
}

// `png` with `chunk` inserted right before the first chunk of type `before`.
inline std::vector<std::uint8_t> withChunkBefore(std::vector<std::uint8_t> png, const std::string& before,
                                                 const std::vector<std::uint8_t>& chunk)
{
    std::size_t at = 8;
    while (at + 8 <= png.size() && std::string(png.begin() + std::ptrdiff_t(at) + 4, png.begin() + std::ptrdiff_t(at) + 8) != before) {
        const std::size_t length = std::size_t(png[at]) << 24 | std::size_t(png[at + 1]) << 16
                                   | std::size_t(png[at + 2]) << 8 | png[at + 3];
        at += 12 + length;
    }
    png.insert(png.begin() + std::ptrdiff_t(std::min(at, png.size())), chunk.begin(), chunk.end());
    return png;
}

// A valid PNG with ancillary chunks libpng complains about: pHYs twice, and bKGD after the image
// data ("out of place").
inline std::vector<std::uint8_t> withOddAncillaryChunks(std::vector<std::uint8_t> png)
{
    const std::vector<std::uint8_t> pHYs = {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1};
    png = withChunkBefore(std::move(png), "IDAT", pngChunk("pHYs", pHYs));
    png = withChunkBefore(std::move(png), "IDAT", pngChunk("pHYs", pHYs));
    return withChunkBefore(std::move(png), "IEND", pngChunk("bKGD", {0, 1, 0, 2, 0, 3}));
}

} // namespace orvo::test

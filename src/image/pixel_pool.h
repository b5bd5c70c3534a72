#pragma once
// The memory of large pictures, kept for the next picture when one is freed. A fresh block costs
// the kernel a page fault and a zeroed page for every 4 KB (or 2 MB) the first time it is
// written, which for a 24-megapixel drawing recoloured again and again, or a project loaded after
// another, is most of the work; a block given back to the pool is written without that.
//
// The pool holds at most an eighth of the machine's memory and frees its oldest blocks beyond
// that; releasePooledPixelMemory() gives all of it back to the system (the program does so where
// it trims the allocator, after a load, a save or New).
#include <cstddef>
#include <cstdint>

namespace orvo {

void releasePooledPixelMemory();
// What the pool keeps now, in bytes.
std::size_t pooledPixelBytes();

namespace detail {

// Blocks from this size on come from the pool; smaller ones from malloc.
inline constexpr std::size_t kPooledPixelBytes = std::size_t(4) << 20;

// At least `size` bytes; `capacity` receives what the block really holds, for giving it back.
// Throws std::bad_alloc.
std::uint8_t* takePixelMemory(std::size_t size, std::size_t& capacity);
// A block from takePixelMemory, no longer used.
void givePixelMemory(std::uint8_t* block, std::size_t capacity) noexcept;

} // namespace detail
} // namespace orvo

#pragma once
// Runs independent pieces of one operation on all cores and waits for them: the project file
// encodes and decodes its pictures this way. The first exception of a piece is rethrown after
// every piece has finished.
#include <cstddef>
#include <functional>

namespace orvo {

// Calls work(i) for every i in 0 .. count − 1, each exactly once, on up to `threads` threads
// (0: one per core). Pieces are taken in index order, so put the biggest first.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work, unsigned threads = 0);

} // namespace orvo

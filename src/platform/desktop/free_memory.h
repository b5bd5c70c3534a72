#pragma once
// Giving freed memory back to the system. A project's pictures are hundreds of megabytes in
// blocks of every size, freed by the worker threads that made them; the allocator keeps what was
// freed in its arenas, so a day of loading and saving projects would hold ever more memory that
// the program no longer uses. The project commands call this once the old content is gone.

namespace orvo {

// Returns the free pages of the allocator to the system: the blocks the picture pool keeps
// (image/pixel_pool.h), then glibc's malloc_trim, or under
// AddressSanitizer its allocator's purge (its caches and the quarantine of freed blocks).
// Elsewhere nothing. Costs a few milliseconds with hundreds of megabytes free.
void returnFreeMemoryToSystem();

} // namespace orvo

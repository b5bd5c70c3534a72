#include "platform/desktop/free_memory.h"

#include "image/pixel_pool.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own; GCC ships no header for it.
extern "C" void __sanitizer_purge_allocator();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvo {

void returnFreeMemoryToSystem()
{
    releasePooledPixelMemory();
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#elif defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace orvo

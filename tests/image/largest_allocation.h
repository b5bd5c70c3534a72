#pragma once
// The largest block taken from the heap while a piece of work runs, libraries' malloc included.
// The address sanitizer's allocator reports every allocation to a hook; a build without it has
// no such hook, and then nothing is measured (std::nullopt).
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define ORVO_ALLOCATIONS_WATCHED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVO_ALLOCATIONS_WATCHED 1
#endif
#endif

#if ORVO_ALLOCATIONS_WATCHED
// The sanitizer runtime's own; GCC ships no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace orvo::test {

#if ORVO_ALLOCATIONS_WATCHED
inline std::atomic<std::size_t> g_largestAllocation{0};

inline void noteAllocation(const volatile void*, std::size_t size)
{
    std::size_t seen = g_largestAllocation.load(std::memory_order_relaxed);
    while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

inline void noteFree(const volatile void*) {}
#endif

inline std::optional<std::size_t> largestAllocationDuring(const std::function<void()>& work)
{
#if ORVO_ALLOCATIONS_WATCHED
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree) != 0;
    g_largestAllocation = 0;
    work();
    if (installed)
        return g_largestAllocation.load();
    return std::nullopt;
#else
    work();
    return std::nullopt;
#endif
}

} // namespace orvo::test

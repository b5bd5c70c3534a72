#include "image/pixel_pool.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A kept block is out of bounds for everyone until it is handed out again, so the sanitizer still
// sees a picture used after it was freed.
#define ORVO_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ORVO_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ORVO_POISON(p, n) ((void)(p), (void)(n))
#define ORVO_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace orvo {

namespace {

// Large pictures live in transparent huge pages where the system offers them: a fresh
// 24-megapixel buffer then takes 48 page faults instead of 24,000, which matters when several
// threads fill it at once.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

struct Block {
    std::uint8_t* memory;
    std::size_t capacity;
};

class Pool {
public:
    static Pool& shared()
    {
        static Pool* pool = new Pool; // never destroyed: pictures may be freed during exit
        return *pool;
    }

    // The smallest kept block that holds `size` without wasting more than a quarter of it.
    bool take(std::size_t size, Block& block)
    {
        std::lock_guard lock(m_mutex);
        auto best = m_blocks.end();
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it)
            if (it->capacity >= size && it->capacity - size <= size / 4
                && (best == m_blocks.end() || it->capacity < best->capacity))
                best = it;
        if (best == m_blocks.end())
            return false;
        block = *best;
        m_blocks.erase(best);
        m_bytes -= block.capacity;
        return true;
    }

    void keep(Block block)
    {
        std::vector<Block> freed;
        {
            std::lock_guard lock(m_mutex);
            m_blocks.push_back(block);
            m_bytes += block.capacity;
            while (m_bytes > m_limit && !m_blocks.empty()) { // the oldest go first
                freed.push_back(m_blocks.front());
                m_bytes -= m_blocks.front().capacity;
                m_blocks.erase(m_blocks.begin());
            }
        }
        for (const Block& b : freed)
            freeBlock(b);
    }

    void release()
    {
        std::vector<Block> freed;
        {
            std::lock_guard lock(m_mutex);
            freed.swap(m_blocks);
            m_bytes = 0;
        }
        for (const Block& b : freed)
            freeBlock(b);
    }

    std::size_t bytes()
    {
        std::lock_guard lock(m_mutex);
        return m_bytes;
    }

    static void freeBlock(const Block& b)
    {
        ORVO_UNPOISON(b.memory, b.capacity);
        std::free(b.memory);
    }

private:
    Pool()
    {
        const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
        m_limit = pages > 0 && pageSize > 0 ? std::size_t(pages) * std::size_t(pageSize) / 8 : std::size_t(1) << 30;
    }

    std::mutex m_mutex;
    std::vector<Block> m_blocks; // oldest first
    std::size_t m_bytes = 0;
    std::size_t m_limit = 0;
};

} // namespace

void releasePooledPixelMemory()
{
    Pool::shared().release();
}

std::size_t pooledPixelBytes()
{
    return Pool::shared().bytes();
}

namespace detail {

std::uint8_t* takePixelMemory(std::size_t size, std::size_t& capacity)
{
    if (size < kPooledPixelBytes) {
        void* p = std::malloc(std::max<std::size_t>(size, 1));
        if (!p)
            throw std::bad_alloc();
        capacity = size;
        return static_cast<std::uint8_t*>(p);
    }
    Block block{};
    if (Pool::shared().take(size, block)) {
        ORVO_UNPOISON(block.memory, block.capacity);
        capacity = block.capacity;
        return block.memory;
    }
    const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p)
        throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, rounded, MADV_HUGEPAGE);
#endif
    capacity = rounded;
    return static_cast<std::uint8_t*>(p);
}

void givePixelMemory(std::uint8_t* block, std::size_t capacity) noexcept
{
    if (!block)
        return;
    if (capacity < kPooledPixelBytes) {
        std::free(block);
        return;
    }
    try {
        ORVO_POISON(block, capacity);
        Pool::shared().keep(Block{block, capacity});
    } catch (...) { // no room to note it: it goes now
        Pool::freeBlock(Block{block, capacity});
    }
}

} // namespace detail
} // namespace orvo

#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif

// Every block starts with this header, so a free knows its class; the magic tells our blocks
// from any Bullet made before the hooks were set.
struct alignas(16) Header {
    std::uint32_t magic;
    std::uint32_t sizeClass;  // index into kClassSizes, or kLarge
    Header* next;             // free-list link while the block is free
};
constexpr std::uint32_t kMagic = 0xB7A110C5u;
constexpr std::uint32_t kLarge = 0xFFFFFFFFu;

// Payload sizes of the classes.
constexpr std::array<std::size_t, 8> kClassSizes = {32, 64, 128, 256, 512, 1024, 2048, 4096};
// Blocks carved per slab: many of the small ones (tree nodes, algorithms), fewer large ones.
constexpr std::array<std::size_t, 8> kSlabBlocks = {256, 256, 256, 128, 64, 32, 16, 8};

struct Pool {
    std::mutex mutex;
    std::array<Header*, kClassSizes.size()> free{};
    BulletAllocator::Stats stats;
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: Bullet may free during static teardown
    return *pool;
}

int ClassOf(std::size_t size) {
    for (std::size_t i = 0; i < kClassSizes.size(); ++i) {
        if (size <= kClassSizes[i]) return static_cast<int>(i);
    }
    return -1;
}

// Carves one slab of class c into the free list (the pool's mutex held).
bool Refill(Pool& pool, int c) {
    const std::size_t stride = sizeof(Header) + kClassSizes[static_cast<size_t>(c)];
    const std::size_t count = kSlabBlocks[static_cast<size_t>(c)];
    auto* slab = static_cast<unsigned char*>(std::malloc(stride * count));
    if (!slab) return false;
    ++pool.stats.slabs;
    for (std::size_t i = count; i-- > 0;) {
        auto* h = reinterpret_cast<Header*>(slab + i * stride);
        h->magic = kMagic;
        h->sizeClass = static_cast<std::uint32_t>(c);
        h->next = pool.free[static_cast<size_t>(c)];
        pool.free[static_cast<size_t>(c)] = h;
    }
    return true;
}

void* BulletAlloc(size_t size) { return BulletAllocator::Allocate(size); }
void BulletFree(void* p) { BulletAllocator::Free(p); }

// Before main, so that no Bullet block of this process predates the hooks.
const bool g_installed = [] {
    BulletAllocator::Install();
    return true;
}();

}  // namespace

bool BulletAllocator::Enabled() {
    return POOLED;
}

void BulletAllocator::Install() {
    if (!POOLED) return;
    static std::once_flag once;
    std::call_once(once, [] {
        // Warm the classes Bullet's collision world uses in every level.
        Pool& pool = ThePool();
        {
            const std::lock_guard lock(pool.mutex);
            for (int c = 0; c < static_cast<int>(kClassSizes.size()); ++c) Refill(pool, c);
        }
        btAlignedAllocSetCustom(&BulletAlloc, &BulletFree);
    });
}

void* BulletAllocator::Allocate(std::size_t size) {
    Pool& pool = ThePool();
    const int c = ClassOf(size);
    if (c < 0) {
        auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        if (!h) return nullptr;
        h->magic = kMagic;
        h->sizeClass = kLarge;
        const std::lock_guard lock(pool.mutex);
        ++pool.stats.large;
        ++pool.stats.inUse;
        return h + 1;
    }
    const std::lock_guard lock(pool.mutex);
    Header*& head = pool.free[static_cast<size_t>(c)];
    if (!head && !Refill(pool, c)) return nullptr;
    Header* h = head;
    head = h->next;
    h->next = nullptr;
    ++pool.stats.inUse;
    return h + 1;
}

void BulletAllocator::Free(void* block) {
    if (!block) return;
    Header* h = static_cast<Header*>(block) - 1;
    if (h->magic != kMagic) {
        std::free(block);  // made by plain malloc before the hooks were set
        return;
    }
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    --pool.stats.inUse;
    if (h->sizeClass == kLarge) {
        h->magic = 0;
        std::free(h);
        return;
    }
    h->next = pool.free[h->sizeClass];
    pool.free[h->sizeClass] = h;
}

BulletAllocator::Stats BulletAllocator::GetStats() {
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    return pool.stats;
}

}  // namespace engine

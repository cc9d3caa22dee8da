// BulletAllocator: Bullet's heap goes through here (its allocation hooks). Blocks of up to 4 KB
// come from size classes whose freed blocks are kept for reuse, so the broad phase's tree
// nodes and the narrow phase's algorithms and manifolds, made and dropped as cars move, stop
// costing a malloc once a level has warmed the classes up. Installed before main.
#pragma once

#include <cstddef>

namespace engine {

class BulletAllocator {
public:
    // Idempotent; runs from a static initialiser of this library, before any Bullet object.
    static void Install();
    // False under the address sanitizer, where Bullet keeps its plain allocations so that a
    // use after free is caught.
    static bool Enabled();

    // Figures for benchmarks and tests.
    struct Stats {
        std::size_t slabs = 0;     // mallocs made for the size classes
        std::size_t large = 0;     // blocks over 4 KB, straight from malloc
        std::size_t inUse = 0;     // blocks handed out and not yet freed
    };
    static Stats GetStats();

    // The hooks themselves (exposed for tests).
    static void* Allocate(std::size_t size);
    static void Free(void* block);
};

}  // namespace engine

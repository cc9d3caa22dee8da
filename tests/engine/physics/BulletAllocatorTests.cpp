// Bullet's heap: blocks of every size come back usable and aligned, freed blocks are reused
// rather than freshly allocated, and a world that keeps moving cars in and out of touch runs
// on the blocks it already has.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/BulletAllocator.h"

using namespace engine;

namespace {

TEST(BulletAllocator, BlocksOfEverySizeAreUsableAlignedAndReused) {
    BulletAllocator::Install();
    if (!BulletAllocator::Enabled()) GTEST_SKIP() << "plain allocations under the sanitizer";
    struct Case {
        std::size_t size;
        int alignment;
    };
    const Case cases[] = {{1, 16}, {16, 16}, {48, 16}, {64, 16}, {200, 16},
                          {1000, 16}, {4096, 16}, {4097, 16}, {100000, 16}, {24, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        void* a = btAlignedAlloc(c.size, c.alignment);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % static_cast<std::uintptr_t>(c.alignment),
                  0u);
        std::memset(a, 0xAB, c.size);  // the whole block is ours
        void* b = btAlignedAlloc(c.size, c.alignment);
        EXPECT_NE(a, b);
        btAlignedFree(a);
        btAlignedFree(b);
    }
    // A freed small block is handed out again: no new slab for a make-and-drop cycle.
    const auto before = BulletAllocator::GetStats();
    for (int i = 0; i < 10000; ++i) btAlignedFree(btAlignedAlloc(96, 16));
    const auto after = BulletAllocator::GetStats();
    EXPECT_EQ(after.slabs, before.slabs);
    EXPECT_EQ(after.inUse, before.inUse);
}

class BulletHeap : public physics_test::PhysicsFixture {};

TEST_F(BulletHeap, CarsMovingInAndOutOfTouchRunOnTheBlocksAlreadyMade) {
    if (!BulletAllocator::Enabled()) GTEST_SKIP() << "plain allocations under the sanitizer";
    std::vector<GameObject*> cars;
    for (int i = 0; i < 12; ++i) {
        cars.push_back(Box("car", {static_cast<float>(i) * 1.5f, 0, 0}, {.rigidbody = true}));
        Box("wall", {static_cast<float>(i) * 1.5f, 0, 1.2f});
    }
    auto shuffle = [&](float dz) {
        for (GameObject* c : cars) {
            auto p = c->GetTransform()->Position();
            c->GetTransform()->SetPosition({p.x, p.y, p.z + dz});
        }
        Steps(1);
    };
    for (int i = 0; i < 20; ++i) shuffle(i % 2 ? 0.5f : -0.5f);  // warm up
    const auto before = BulletAllocator::GetStats();
    for (int i = 0; i < 400; ++i) shuffle(i % 2 ? 0.5f : -0.5f);
    const auto after = BulletAllocator::GetStats();
    EXPECT_EQ(after.slabs, before.slabs);
    EXPECT_EQ(after.large, before.large);
    EXPECT_EQ(after.inUse, before.inUse);
}

}  // namespace

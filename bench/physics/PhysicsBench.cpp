// Physics step and queries on a level-sized car park: 60 boxes (one car moving back and
// forth along a free lane) and 4 road triggers. Prints microseconds per step, per 1,000 ray
// casts and per box overlap, and heap allocations (ours and Bullet's) per call.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "../support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

std::atomic<long long> g_bulletAllocations{0};
void* CountingAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountingFree(void* p) {
    std::free(p);
}

long long AllAllocations() {
    return bench_support::Allocations() + g_bulletAllocations.load();
}

struct CarPark {
    engine::Scene scene;
    engine::PhysicsWorld* world = nullptr;
    engine::GameObject* mover = nullptr;

    CarPark() {
        btAlignedAllocSetCustom(CountingAlloc, CountingFree);
        engine::Scene::SetCurrent(&scene);
        world = new engine::PhysicsWorld();
        // 59 parked cars, 0.9 wide on a 1-unit grid, lanes along z; lane x = 5 is left free
        // for the mover, so it slides past its neighbours 0.1 apart and bumps the end car.
        int made = 0;
        for (int x = 0; x < 7 && made < 59; ++x) {
            for (int z = 0; z < 10 && made < 59; ++z) {
                if (x == 5 && z < 9) continue;
                Car("car", {static_cast<float>(x), 0.5f, static_cast<float>(z)}, {0.9f, 1, 0.9f});
                ++made;
            }
        }
        mover = Car("mover", {5, 0.5f, 0}, {0.9f, 1, 1.9f});
        // Roads framing the park.
        Road({3, 0.5f, -2}, {12, 1, 1});
        Road({3, 0.5f, 11}, {12, 1, 1});
        Road({-2, 0.5f, 4.5f}, {1, 1, 14});
        Road({8, 0.5f, 4.5f}, {1, 1, 14});
    }
    ~CarPark() {
        delete world;
        scene.Clear();
        engine::Scene::SetCurrent(nullptr);
    }

    engine::GameObject* Car(const char* name, const engine::Vec3& p, const engine::Vec3& size) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(8);
        go->GetTransform()->SetPosition(p);
        go->AddComponent<engine::Rigidbody>();
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    void Road(const engine::Vec3& p, const engine::Vec3& size) {
        auto* go = engine::GameObject::Create("road");
        go->GetTransform()->SetPosition(p);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
    }
    // Back and forth between z = 0 and z = 8 at 0.1 per step: it touches the end car and
    // the front road, entering and leaving contacts.
    void MoveStep(int i) {
        const int phase = i % 160;
        const float z = phase < 80 ? phase * 0.1f : (160 - phase) * 0.1f;
        mover->GetTransform()->SetPosition({5, 0.5f, z - 1.5f});
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    CarPark park;
    for (int i = 0; i < 400; ++i) {  // warm up: pools and pair caches settle
        park.MoveStep(i);
        park.world->Step();
    }
    const long long before = AllAllocations();
    long long steps = 0;
    for (auto _ : state) {
        park.MoveStep(static_cast<int>(steps));
        park.world->Step();
        ++steps;
    }
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(steps) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] =
        static_cast<double>(AllAllocations() - before) / static_cast<double>(steps);
    state.counters["colliders"] = park.world->ColliderCount();
}
BENCHMARK(BM_PhysicsStep);

void BM_Raycast1000(benchmark::State& state) {
    CarPark park;
    park.world->Step();
    // Rays from a camera above the park through a grid of points on the ground.
    std::vector<engine::Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        const engine::Vec3 target(-1.0f + (i % 40) * 0.2f, 0, -1.0f + (i / 40) * 0.5f);
        const engine::Vec3 eye(3, 14, -7);
        rays.emplace_back(eye, target - eye);
    }
    long long hits = 0, batches = 0;
    engine::RaycastHit hit;
    const long long before = AllAllocations();
    for (auto _ : state) {
        for (const auto& ray : rays)
            hits += engine::Physics::Raycast(ray, 200, engine::LayerMask::Of(8), &hit);
        ++batches;
    }
    state.counters["us_per_1000_rays"] =
        benchmark::Counter(static_cast<double>(batches) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hit_fraction"] =
        static_cast<double>(hits) / static_cast<double>(batches * 1000);
    state.counters["allocs_per_ray"] =
        static_cast<double>(AllAllocations() - before) / static_cast<double>(batches * 1000);
}
BENCHMARK(BM_Raycast1000);

void BM_OverlapBox(benchmark::State& state) {
    CarPark park;
    park.world->Step();
    std::vector<engine::Collider*> found;
    found.reserve(16);
    long long queries = 0, total = 0;
    const long long before = AllAllocations();
    for (auto _ : state) {
        // A pedestrian's blocking box between two lanes, turned a quarter.
        total += engine::Physics::OverlapBox({4.5f, 0.5f, 3}, {0.3f, 0.5f, 0.6f},
                                             engine::Quat(0.7071f, 0, 0.7071f, 0),
                                             engine::LayerMask::Of(8), found);
        ++queries;
    }
    state.counters["us_per_query"] =
        benchmark::Counter(static_cast<double>(queries) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["found"] = static_cast<double>(total) / static_cast<double>(queries);
    state.counters["allocs_per_query"] =
        static_cast<double>(AllAllocations() - before) / static_cast<double>(queries);
}
BENCHMARK(BM_OverlapBox);

}  // namespace

BENCHMARK_MAIN();

// A pool of 100 copies: handing out and taking back one copy (the first free one is at the
// front), and handing out all 100 before taking them back (each request scans past the copies
// in use). Prints ns per get-and-return and heap allocations per get-and-return.
#include <benchmark/benchmark.h>

#include <vector>

#include "../support/AllocationCounter.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "game/core/PoolManager.h"

namespace {

// Times borrowing copies from a pool of 100 and giving them back, one at a time or all together.
// Each benchmark builds its own Setup, which makes the scene current and registers the template
// before adding the pool that names it. Both then pass their allocation difference to Report,
// which turns it into per-copy figures.
struct Setup {
    Setup() {
        engine::Scene::SetCurrent(&scene);
        engine::Resources::RegisterTemplate("Bench/Car", [] {
            auto* car = engine::GameObject::Create("Car");
            engine::GameObject::Create("Body", car);
            engine::GameObject::Create("Wheels", car);
            return car;
        });
        manager = engine::GameObject::Create("Pools")->AddComponent<Brenvale::PoolManager>();
        pool =
            Brenvale::PoolManager::AddPool(Vantor::PoolSettings("Cars", "Bench/Car", 100, false));
    }
    ~Setup() {
        scene.Clear();
        engine::Resources::ClearTemplates();
    }
    engine::Scene scene;
    Brenvale::PoolManager* manager = nullptr;
    Vantor::Pool* pool = nullptr;
};

void Report(benchmark::State& state, long long allocations, int perIteration) {
    const double operations = static_cast<double>(state.iterations()) * perIteration;
    // Rate plus invert gives seconds per operation: 1,000 iterations of 100 copies in 5 ms show as
    // 50 ns.
    state.counters["ns_per_get_return"] =
        benchmark::Counter(operations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_get_return"] = static_cast<double>(allocations) / operations;
}

void BM_PoolGetReturnOne(benchmark::State& state) {
    Setup setup;
    const long long before = bench_support::Allocations();
    for (auto _ : state) {
        engine::GameObject* copy = setup.pool->GetPooledObject();
        benchmark::DoNotOptimize(copy);
        // Deactivating the copy is the whole return step; the pool itself gets no call.
        copy->SetActive(false);
    }
    Report(state, bench_support::Allocations() - before, 1);
}
BENCHMARK(BM_PoolGetReturnOne);

void BM_PoolGetAllReturnAll(benchmark::State& state) {
    Setup setup;
    std::vector<engine::GameObject*> handed;
    // Reserved before the first count is read, and clear() keeps the capacity, so the vector's own
    // storage never shows up as pool allocations.
    handed.reserve(100);
    const long long before = bench_support::Allocations();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) handed.push_back(setup.pool->GetPooledObject());
        for (engine::GameObject* copy : handed) copy->SetActive(false);
        handed.clear();
    }
    // The difference is taken before Report runs, so creating the counters is not counted; 100
    // must match the loop's copies per iteration.
    Report(state, bench_support::Allocations() - before, 100);
}
BENCHMARK(BM_PoolGetAllReturnAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

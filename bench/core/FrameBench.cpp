// Steady-state frame: 1,000 objects with an Update component and 200 running frame tasks.
// Prints ns per component update and heap allocations per frame.
#include <benchmark/benchmark.h>

#include "../support/AllocationCounter.h"
#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FrameTaskScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace {

// Moves its own transform a little on every update, so the measured frame includes a real read and
// write per component. The first 200 instances also own the frame tasks.
class Spinner : public engine::Component {
protected:
    void Update() override {
        auto* t = GetTransform();
        t->SetLocalPosition(t->LocalPosition() + engine::Vec3(0.001f, 0, 0));
    }
};

// Never returns, and writes through the pointer on every resume, so the counter must outlive the
// task.
engine::Task Ticker(int* ticks) {
    for (;;) {
        co_await engine::NextFrame{};
        ++*ticks;
    }
}

// At 1/60 s a step, 0.05 s is about three frames, so this task spends most frames waiting.
engine::Task Waiter(int* ticks) {
    for (;;) {
        co_await engine::Seconds{0.05f};
        ++*ticks;
    }
}

void BM_SteadyFrame(benchmark::State& state) {
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    engine::FrameLoop loop(scene);
    int ticks = 0;
    std::vector<Spinner*> spinners;
    for (int i = 0; i < 1000; ++i) {
        auto* go = engine::GameObject::Create("obj");
        spinners.push_back(go->AddComponent<Spinner>());
    }
    // Odd indices get Ticker and even ones Waiter, 100 of each.
    for (int i = 0; i < 200; ++i) spinners[i]->StartFrameTask(i % 2 ? Ticker(&ticks) : Waiter(&ticks));
    for (int i = 0; i < 120; ++i) loop.Step(1.0f / 60.0f);  // warm up: capacities settle

    // Read after the warm-up, so setup allocations stay out of the per-frame figure.
    const long long before = bench_support::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        loop.Step(1.0f / 60.0f);
        ++frames;
    }
    const long long allocations = bench_support::Allocations() - before;
    // The inverted rate is time divided by updates: a 50 us frame over 1000 components reads 50
    // ns, with the tasks' time included.
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(frames) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Includes ticks from the 120 warm-up frames.
    state.counters["task_ticks"] = ticks;
    scene.Clear();
    engine::FrameTaskScheduler::Get().Clear();
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

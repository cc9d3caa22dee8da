// Steady-state stepping of 10,000 running float tweens with mixed curves: ns per tween per
// step and heap allocations per step, for the tweeny library (step each tween, hand the eased
// value to a callback that stores it) and then, side by side, the kit's tween engine doing the
// same work - through a callback, and writing straight into the floats - with its speed as a
// multiple of tweeny's. Also the cost of starting and finishing a delayed call.
#include <benchmark/benchmark.h>

// tweeny uses these without including them on this compiler, so they come first.
// clang-format off
#include <array>
#include <cstdint>
#include <tweeny/tweeny.h>
// clang-format on

#include <chrono>
#include <vector>

#include "../support/AllocationCounter.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "kit/tween/TweenEngine.h"

namespace {

constexpr int TWEENS = 10000;
constexpr float FRAME = 1.0f / 60.0f;
// Long enough that nothing finishes while the benchmark runs.
constexpr float SECONDS = 1.0e6f;

// The same eight curves on both sides.
constexpr Vantor::Ease::Type CURVES[] = {
    Vantor::Ease::Type::Linear,     Vantor::Ease::Type::QuadIn,    Vantor::Ease::Type::QuadOut,
    Vantor::Ease::Type::CubicInOut, Vantor::Ease::Type::SineInOut, Vantor::Ease::Type::ExpoOut,
    Vantor::Ease::Type::ElasticOut, Vantor::Ease::Type::BounceOut,
};

// A scene and loop so the engine clock holds a frame time; the engine is stepped directly.
struct Clock {
    Clock() : loop(scene) {
        engine::Scene::SetCurrent(&scene);
        engine::Time::Reset();
        loop.Step(FRAME);
    }
    ~Clock() { engine::Time::Reset(); }
    engine::Scene scene;
    engine::FrameLoop loop;
};

// Wall ns per tween per step of the loop just timed.
double NsPerTween(std::chrono::steady_clock::time_point start, benchmark::IterationCount n) {
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() -
                                                               start)
                          .count();
    return n > 0 ? ns / (static_cast<double>(n) * TWEENS) : 0;
}

// ns per tween of the tweeny run (it runs first), for the ratio of the engine's runs.
double g_tweenyNs = 0;

tweeny::tween<float> MakeTweeny(int curve) {
    auto t = tweeny::from(0.0f).to(1.0f).during(static_cast<std::uint32_t>(SECONDS * 1000));
    switch (curve) {
        case 0:
            t.via(tweeny::easing::linear);
            break;
        case 1:
            t.via(tweeny::easing::quadraticIn);
            break;
        case 2:
            t.via(tweeny::easing::quadraticOut);
            break;
        case 3:
            t.via(tweeny::easing::cubicInOut);
            break;
        case 4:
            t.via(tweeny::easing::sinusoidalInOut);
            break;
        case 5:
            t.via(tweeny::easing::exponentialOut);
            break;
        case 6:
            t.via(tweeny::easing::elasticOut);
            break;
        default:
            t.via(tweeny::easing::bounceOut);
            break;
    }
    return t;
}

void BM_TweenyStep(benchmark::State& state) {
    std::vector<float> values(TWEENS);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(TWEENS);
    for (int i = 0; i < TWEENS; ++i) {
        tweens.push_back(MakeTweeny(i % 8));
        float* slot = &values[i];
        tweens.back().onStep([slot](float v) {
            *slot = v;
            return false;
        });
    }
    const auto dt = static_cast<std::int32_t>(FRAME * 1000);
    for (auto& t : tweens) t.step(dt);  // warm

    const long long before = bench_support::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (auto& t : tweens) t.step(dt);
        benchmark::DoNotOptimize(values.data());
    }
    g_tweenyNs = NsPerTween(start, state.iterations());
    const long long allocations = bench_support::Allocations() - before;
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * TWEENS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TweenyStep)->Unit(benchmark::kMicrosecond);

// range(0): 0 hands each value to a callback (as the tweeny side does), 1 writes it straight
// into the float the case was given.
void BM_TweenEngineStep(benchmark::State& state) {
    Clock clock;
    Vantor::TweenEngine tweens;
    tweens.Init(TWEENS, 30, 0, false);
    std::vector<float> values(TWEENS);
    const bool plain = state.range(0) == 1;
    for (int i = 0; i < TWEENS; ++i) {
        float* slot = &values[i];
        auto tween = plain ? tweens.DoFloat(0, 1, SECONDS, slot)
                           : tweens.DoFloat(0, 1, SECONDS, [slot](float v) { *slot = v; });
        tween->SetEasing(CURVES[i % 8]);
    }
    tweens.Step(Vantor::TweenType::Frame);  // warm

    const long long before = bench_support::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        tweens.Step(Vantor::TweenType::Frame);
        benchmark::DoNotOptimize(values.data());
    }
    const double ns = NsPerTween(start, state.iterations());
    const long long allocations = bench_support::Allocations() - before;
    state.counters["ns_per_tween"] = ns;
    if (g_tweenyNs > 0 && ns > 0) state.counters["x_tweeny"] = g_tweenyNs / ns;
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["tweens"] = tweens.Count(Vantor::TweenType::Frame);
}
BENCHMARK(BM_TweenEngineStep)->ArgName("plain_target")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Start 100 delayed calls of zero duration and step once: each completes, calls back and is
// dropped. Shows the cost of a case's whole life and what it allocates.
void BM_DelayedCallLife(benchmark::State& state) {
    Clock clock;
    Vantor::TweenEngine tweens;
    tweens.Init(300, 30, 0, false);
    int calls = 0;
    const long long before = bench_support::Allocations();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) tweens.DelayedCall(0, [&calls] { ++calls; });
        tweens.Step(Vantor::TweenType::Frame);
    }
    const long long allocations = bench_support::Allocations() - before;
    benchmark::DoNotOptimize(calls);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 100,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * 100);
}
BENCHMARK(BM_DelayedCallLife)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

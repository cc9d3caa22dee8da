// The layout search's judge: one retrograde pass over a layout of the kind the search meets
// most (a pinwheel among other cars on 7x7), states per second; the pool's throughput follows
// from it.
#include <benchmark/benchmark.h>

#include "engine/core/Resources.h"
#include "game/model/LevelDatabase.h"
#include "tools/levels/LayoutSearch.h"

namespace {

using namespace levels;

void Retrograde(benchmark::State& state, uint8_t closed) {
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    static const auto db = LevelDatabase::Load();
    // A fixed layout from the search's own generator, so the figure stays comparable.
    LayoutSearch search(*db, static_cast<uint64_t>(state.range(0)));
    LayoutGoal goal;
    goal.sizes = {{7, 7}};
    goal.minCars = goal.maxCars = 10;
    goal.minRings = goal.maxRings = 1;
    goal.closed = closed;
    RetrogradeSolver solver(2'000'000);
    LaneLayout layout;
    do {
        layout = search.RandomLayout(goal);
    } while (!solver.Run(layout) || solver.States() < 20'000);
    size_t states = 0;
    for (auto _ : state) {
        solver.Run(layout);
        states += solver.States();
        benchmark::DoNotOptimize(solver.Deepest());
    }
    state.counters["states"] = static_cast<double>(solver.States());
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
}
void BM_RetrogradeLayout(benchmark::State& state) {
    Retrograde(state, 0);
}
BENCHMARK(BM_RetrogradeLayout)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same on a yard shut on the left and at the bottom (the rims checked on every reverse
// step of every car).
void BM_RetrogradeYard(benchmark::State& state) {
    Retrograde(state, side::LEFT | side::BOTTOM);
}
BENCHMARK(BM_RetrogradeYard)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

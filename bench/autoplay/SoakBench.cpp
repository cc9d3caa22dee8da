// Soak: the bot plays 1,000 levels in one process (the game as `unpark --headless` runs it) and
// the resident memory is printed every 100 levels. Growth after the first 100 levels is the
// figure to watch: a flat line means nothing piles up from level to level.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "BenchGame.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/autoplay/AutoplayBot.h"

namespace {

constexpr int LEVELS = 1000;
constexpr int EVERY = 100;

// Bytes the program holds in the C heap (what it has not freed), in MB.
double HeapInUseMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMegabytes() {
    return static_cast<double>(engine::ProcessMemory::ResidentKilobytes()) / 1024.0;
}

void BM_Soak_1000Levels(benchmark::State& state) {
    // As main does before anything else.
    engine::ProcessMemory::ReturnLargeBlocksOnFree();
    for (auto _ : state) {
        BenchGame game(1, 1, 10, /*timeParts=*/false);
        AutoplayBot::Options o;
        o.firstLevel = 1;
        const char* levels = std::getenv("UNPARK_SOAK_LEVELS");  // shorter runs while looking
        o.count = levels ? std::atoi(levels) : LEVELS;
        o.out = nullptr;
        AutoplayBot bot(o);
        double at100 = 0;
        double last = 0;
        size_t reported = 0;
        std::map<std::string, int> lastNames;
        while (!bot.Done()) {
            game.Step();
            bot.Tick();
            const size_t played = bot.Results().size();
            if (played != reported && played % EVERY == 0) {
                reported = played;
                last = ResidentMegabytes();
                if (played == EVERY) at100 = last;
                const engine::Scene* scene = engine::Scene::HasCurrent() ? &engine::Scene::Current() : nullptr;
                std::printf("soak: %4zu levels, resident %.1f MB, heap in use %.1f MB, %d objects\n",
                            played, last, HeapInUseMegabytes(), scene ? scene->ObjectCount() : -1);
                if (std::getenv("UNPARK_SOAK_NAMES") && scene) {
                    // Object names whose count changed since the last report: what piles up.
                    std::map<std::string, int> names;
                    scene->ForEachObject([&](engine::GameObject& o) { names[o.Name()]++; });
                    for (const auto& [n, c] : names) {
                        const int before = lastNames.contains(n) ? lastNames[n] : 0;
                        if (c != before) std::printf("  %s: %d (%+d)\n", n.c_str(), c, c - before);
                    }
                    for (const auto& [n, c] : lastNames) {
                        if (!names.contains(n)) std::printf("  %s: 0 (%+d)\n", n.c_str(), -c);
                    }
                    lastNames = std::move(names);
                }
                std::fflush(stdout);
            }
        }
        // Leaves without freeing anything, so that a heap profiler lists what is still held
        // after the run as leaked (compare a short run with a long one).
        if (std::getenv("UNPARK_SOAK_EXIT_HOLDING")) std::_Exit(0);
        state.counters["resident_MB_at_100"] = at100;
        state.counters["resident_MB_at_1000"] = last;
        state.counters["growth_MB_after_100"] = last - at100;
    }
}
BENCHMARK(BM_Soak_1000Levels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

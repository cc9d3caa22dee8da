// Solves every shipped level: time per level (median, max), the whole set, states per second.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/model/LevelDatabase.h"
#include "tools/levels/Solver.h"

namespace {

using namespace levels;

const LevelDatabase& Shipped() {
    static std::unique_ptr<LevelDatabase> db = [] {
        engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
        return LevelDatabase::Load();
    }();
    return *db;
}

const std::vector<Board>& Boards() {
    static std::vector<Board> boards = [] {
        std::vector<Board> b;
        for (const auto& level : Shipped().levels) b.push_back(Board::FromLevel(level));
        return b;
    }();
    return boards;
}

void BM_SolveShippedSet(benchmark::State& state) {
    Solver solver;
    size_t states = 0;
    for (auto _ : state) {
        for (const Board& b : Boards()) {
            SolveResult r = solver.Solve(b);
            states += r.states;
            benchmark::DoNotOptimize(r.fewestSwipes);
        }
    }
    state.counters["levels"] = static_cast<double>(Boards().size());
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    // Per level: the time shown divided by the level count (figures below the table).
}
BENCHMARK(BM_SolveShippedSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The largest board of the set with the bot's question: the next swipe from the start.
void BM_NextMoveBiggestLevel(benchmark::State& state) {
    const auto& boards = Boards();
    const auto biggest = std::max_element(
        boards.begin(), boards.end(),
        [](const Board& a, const Board& b) { return a.CarCount() < b.CarCount(); });
    for (auto _ : state) benchmark::DoNotOptimize(NextMove(*biggest));
    state.counters["cars"] = biggest->CarCount();
}
BENCHMARK(BM_NextMoveBiggestLevel)->Unit(benchmark::kMicrosecond);

// A hint mid-level: the next swipe from the position of the set that takes the solver longest,
// over every position of every level's optimal line on the largest boards (by cells). A hint
// must answer within one frame (16.7 ms).
void BM_HintHardestPosition(benchmark::State& state) {
    static const auto hardest = [] {
        const auto& boards = Boards();
        int cells = 0;
        for (const Board& b : boards) cells = std::max(cells, b.Width() * b.Height());
        Solver solver;
        const Board* board = nullptr;
        BoardState at;
        size_t most = 0;
        for (const Board& b : boards) {
            if (b.Width() * b.Height() != cells) continue;
            const SolveResult line = solver.Solve(b);
            BoardState s = b.Start();
            for (const Move& m : line.moves) {
                const SolveResult r = solver.SolveFrom(b, s, {});
                if (r.states >= most) {
                    most = r.states;
                    board = &b;
                    at = s;
                }
                b.Apply(s, m);
            }
        }
        return std::make_pair(board, at);
    }();
    for (auto _ : state) benchmark::DoNotOptimize(NextMove(*hardest.first, hardest.second));
    state.counters["cells"] = hardest.first->Width() * hardest.first->Height();
    state.counters["cars"] = hardest.first->CarCount();
}
BENCHMARK(BM_HintHardestPosition)->Unit(benchmark::kMicrosecond);

// Per-level figures: each level solved three times, the fastest run kept.
void PrintPerLevel() {
    Solver solver;
    std::vector<double> ms;
    double total = 0;
    size_t states = 0;
    int slowest = 0;
    for (size_t i = 0; i < Boards().size(); ++i) {
        double best = 1e30;
        SolveResult r;
        for (int k = 0; k < 3; ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            r = solver.Solve(Boards()[i]);
            best = std::min(best, std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - t0)
                                      .count());
        }
        if (!ms.empty() && best > ms[static_cast<size_t>(slowest)]) slowest = static_cast<int>(i);
        ms.push_back(best);
        total += best;
        states += r.states;
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    fmt::print("\nshipped set: {} levels, solved in {:.1f} ms in total on one core\n", ms.size(),
               total);
    fmt::print("per level: median {:.3f} ms, 90th percentile {:.3f} ms, max {:.3f} ms (level {})\n",
               sorted[sorted.size() / 2], sorted[sorted.size() * 9 / 10], sorted.back(),
               slowest + 1);
    fmt::print("states: {} in total, {:.1f} million per second\n", states, states / total / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogType::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (Shipped().LevelsCount() == 0) {
        fmt::print(stderr, "no levels in {}\n", UNPARK_CONTENT_DIR);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    PrintPerLevel();
    benchmark::Shutdown();
    return 0;
}

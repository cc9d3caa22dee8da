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

// The position along the optimal lines of the chosen boards that takes the solver longest.
struct Position {
    const Board* board = nullptr;
    BoardState at;
};
template <typename Pick>
Position HardestPosition(Pick pick) {
    Solver solver;
    Position hardest;
    size_t most = 0;
    for (const Board& b : Boards()) {
        if (!pick(b)) continue;
        const SolveResult line = solver.Solve(b);
        BoardState s = b.Start();
        for (const Move& m : line.moves) {
            const SolveResult r = solver.SolveFrom(b, s, {});
            if (r.states >= most) {
                most = r.states;
                hardest = {&b, s};
            }
            b.Apply(s, m);
        }
    }
    return hardest;
}

void RunHint(benchmark::State& state, const Position& p) {
    for (auto _ : state) benchmark::DoNotOptimize(NextMove(*p.board, p.at));
    state.counters["cells"] = p.board->Width() * p.board->Height();
    state.counters["cars"] = p.board->CarCount();
}

// A hint mid-level: the next swipe from the position of the set that takes the solver longest,
// over every position of every level's optimal line on the largest boards (by cells). A hint
// must answer within one frame (16.7 ms).
void BM_HintHardestPosition(benchmark::State& state) {
    static const Position hardest = [] {
        int cells = 0;
        for (const Board& b : Boards()) cells = std::max(cells, b.Width() * b.Height());
        return HardestPosition([&](const Board& b) { return b.Width() * b.Height() == cells; });
    }();
    RunHint(state, hardest);
}
BENCHMARK(BM_HintHardestPosition)->Unit(benchmark::kMicrosecond);

// The same on the levels with the most repositioning swipes (parks of several yards among them).
void BM_HintDeepestLevel(benchmark::State& state) {
    static const Position hardest = [] {
        Solver solver;
        std::vector<int> extra;
        int most = 0;
        for (const Board& b : Boards()) {
            const SolveResult r = solver.Solve(b);
            extra.push_back(r.fewestSwipes - b.CarCount());
            most = std::max(most, extra.back());
        }
        return HardestPosition([&](const Board& b) {
            return extra[static_cast<size_t>(&b - Boards().data())] == most;
        });
    }();
    RunHint(state, hardest);
    state.counters["repositioning"] = [] {
        Solver solver;
        return solver.Solve(*hardest.board).fewestSwipes - hardest.board->CarCount();
    }();
}
BENCHMARK(BM_HintDeepestLevel)->Unit(benchmark::kMicrosecond);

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

// Autoplay and frame figures of the headless game: how many game seconds the bot plays per
// wall second over the first 100 levels, in this process and as the shipped `unpark` runs;
// the frame CPU time of the largest level in steady play (median and 99th percentile, split
// into physics, UI layout and render submission on the null backend); heap allocations per
// frame there; and the start-up to the first game frame, in process and as a whole `unpark`
// process. Figures only: nothing here passes or fails on time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/autoplay/BenchGame.h"
#include "bench/support/AllocationCounter.h"
#include "engine/core/Time.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/model/LevelDatabase.h"
#include "game/play/GameState.h"
#include "game/play/LevelController.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

AutoplayBot::Options QuietBot(int first, int count) {
    AutoplayBot::Options o;
    o.firstLevel = first;
    o.count = count;
    o.out = nullptr;
    return o;
}

// range(0): render one frame in this many (1: every frame, as a window would; 0: never, as a
// headless run needs).
void BM_AutoplaySpeed_First100Levels(benchmark::State& state) {
    for (auto _ : state) {
        BenchGame game(1, 1, static_cast<int>(state.range(0)), /*timeParts=*/false);
        AutoplayBot bot(QuietBot(1, 100));
        const auto start = Clock::now();
        while (!bot.Done()) {
            game.Step();
            bot.Tick();
        }
        const double wall = Seconds(start);
        const double simulated = engine::Time::UnscaledTime();
        int won = 0;
        for (const LevelResult& r : bot.Results()) won += r.Won();
        state.counters["levels_won"] = won;
        state.counters["simulated_s"] = simulated;
        state.counters["wall_s"] = wall;
        state.counters["x_real_time"] = simulated / wall;
    }
}
BENCHMARK(BM_AutoplaySpeed_First100Levels)
    ->ArgName("render_every")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Plays a level with the bot and records the frames after its opening while the bot swipes and
// cars drive, up to `frames` or the level's end; with `afterEnd`, on through the level's end
// pages (the game left as it stands once the bot is done) up to `frames`.
// UNPARK_BENCH_TRACE_ALLOCATIONS=1 in the environment prints the call stack of every allocation
// in a recorded frame.
struct SteadyPlay {
    std::vector<double> total, physics, ui, render;
    std::vector<double> allocations;
};

SteadyPlay PlayLevel(int number, int opening, int frames, bool afterEnd = false) {
    BenchGame game(number);
    AutoplayBot bot(QuietBot(number, 1));
    const bool trace = std::getenv("UNPARK_BENCH_TRACE_ALLOCATIONS") != nullptr;
    SteadyPlay play;
    for (int i = 0; i < opening + frames && (afterEnd || !bot.Done()); ++i) {
        const bool counted = i >= opening;
        if (trace) bench_support::Trace(counted);
        const long long before = bench_support::Allocations();
        const BenchGame::Split& s = game.Step();
        const long long made = bench_support::Allocations() - before;
        if (trace) bench_support::Trace(false);  // the bot's own work is not the game's
        bot.Tick();
        if (!counted) continue;
        play.total.push_back(s.total);
        play.physics.push_back(s.physics);
        play.ui.push_back(s.ui);
        play.render.push_back(s.render);
        play.allocations.push_back(static_cast<double>(made));
    }
    bench_support::Trace(false);
    return play;
}

// The opening of the largest level (bounce-in and the input delay) is left out of its timing.
SteadyPlay PlayLargestLevel(int frames) {
    return PlayLevel(BenchGame::LargestLevelNumber(), 240, frames);
}

void BM_LargestLevelFrame(benchmark::State& state) {
    for (auto _ : state) {
        const SteadyPlay play = PlayLargestLevel(3600);
        state.counters["level"] = BenchGame::LargestLevelNumber();
        state.counters["frames"] = static_cast<double>(play.total.size());
        state.counters["median_us"] = Percentile(play.total, 0.5);
        state.counters["p99_us"] = Percentile(play.total, 0.99);
        state.counters["physics_median_us"] = Percentile(play.physics, 0.5);
        state.counters["ui_median_us"] = Percentile(play.ui, 0.5);
        state.counters["render_median_us"] = Percentile(play.render, 0.5);
        state.counters["render_p99_us"] = Percentile(play.render, 0.99);
    }
}
BENCHMARK(BM_LargestLevelFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heap allocations (operator new and malloc alike, Bullet's included) in every frame of a level
// after its first second while it is played, up to its end (3,600 frames at most), rendering
// every frame as a window does.
void CountPlayedFrames(benchmark::State& state, int number) {
    for (auto _ : state) {
        const SteadyPlay play = PlayLevel(number, 60, 3600);
        double sum = 0;
        for (double a : play.allocations) sum += a;
        const double n = std::max<double>(1, static_cast<double>(play.allocations.size()));
        state.counters["level"] = number;
        state.counters["frames"] = static_cast<double>(play.allocations.size());
        state.counters["mean"] = sum / n;
        state.counters["max"] = Percentile(play.allocations, 1.0);
        state.counters["frames_with"] =
            static_cast<double>(std::count_if(play.allocations.begin(), play.allocations.end(),
                                              [](double a) { return a > 0; }));
    }
}

// range(0): the level's rank by size (0: the largest).
void BM_AllocationsPerFrame_LargeLevels(benchmark::State& state) {
    const std::vector<int> levels = BenchGame::LargestLevelNumbers(4);
    CountPlayedFrames(state, levels[static_cast<size_t>(state.range(0)) % levels.size()]);
}
BENCHMARK(BM_AllocationsPerFrame_LargeLevels)
    ->ArgName("rank")
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The first five levels (the first one has the tutorial) and the first with a pedestrian.
void BM_AllocationsPerFrame_Level(benchmark::State& state) {
    CountPlayedFrames(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_AllocationsPerFrame_Level)
    ->ArgName("level")
    ->DenseRange(1, 6)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same after the level before it was played in the same run (its pages built, its pools
// filled, as in a long session), counted from a second into the level on through its end
// pages (won, the settle and coin pages, the game left as it stands), 3,600 frames in all.
// range(0): the level's number; 0 and below pick by size (0 the largest, -1 the next...).
void BM_AllocationsPerFrame_SecondLevelThroughEnd(benchmark::State& state) {
    const int number = state.range(0) > 0
                           ? static_cast<int>(state.range(0))
                           : BenchGame::LargestLevelNumbers(4)[static_cast<size_t>(-state.range(0)) % 4];
    const int opening = 60, frames = 3600;
    for (auto _ : state) {
        const int first = std::max(1, number - 1);
        BenchGame game(first);
        AutoplayBot bot(QuietBot(first, number - first + 1));
        const Level* target = nullptr;
        if (const LevelDatabase* db = GameState::LevelDatabase()) {
            if (number >= 1 && number <= db->LevelsCount())
                target = &db->levels[static_cast<size_t>(number - 1)];
        }
        const bool trace = std::getenv("UNPARK_BENCH_TRACE_ALLOCATIONS") != nullptr;
        std::vector<double> allocations;
        int since = -1;  // frames since the level began
        for (int guard = 0; guard < 100'000 && since < opening + frames; ++guard) {
            if (since < 0 && LevelController::CurrentLevel() == target && target) since = 0;
            const bool counted = since >= opening;
            if (trace) bench_support::Trace(counted);
            const long long before = bench_support::Allocations();
            game.Step();
            const long long made = bench_support::Allocations() - before;
            if (trace) bench_support::Trace(false);
            bot.Tick();
            if (since >= 0) ++since;
            if (counted) allocations.push_back(static_cast<double>(made));
        }
        bench_support::Trace(false);
        state.counters["level"] = number;
        state.counters["frames"] = static_cast<double>(allocations.size());
        state.counters["max"] = Percentile(allocations, 1.0);
        state.counters["frames_with"] = static_cast<double>(std::count_if(
            allocations.begin(), allocations.end(), [](double a) { return a > 0; }));
    }
}
// Level 0: the largest four; then the first five (a first level is played as the run's first),
// and the first with a pedestrian.
BENCHMARK(BM_AllocationsPerFrame_SecondLevelThroughEnd)
    ->ArgName("level")
    ->DenseRange(-3, 0)
    ->DenseRange(1, 5)
    ->Arg(6)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);


// The game's own start-up in this process: services, templates, the scene and its first frame.
void BM_StartupToFirstFrame_InProcess(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        BenchGame game(1);
        total += game.StartupMicroseconds();
    }
    state.counters["first_frame_ms"] = total / 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartupToFirstFrame_InProcess)->Iterations(5)->Unit(benchmark::kMillisecond);

// Runs `unpark --headless --data-dir ... <extra>` to its exit, `state.iterations()` times;
// the mean in milliseconds goes to the counter.
void TimeProcess(benchmark::State& state, std::vector<std::string> extra, const char* counter) {
    const std::string binary = UNPARK_BINARY;
    const std::string data = "/tmp/unpark-bench-process";
    std::vector<std::string> args = {binary, "--headless", "--data-dir", data};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, binary.c_str(), &quiet, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start unpark");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        total += Seconds(start);
    }
    posix_spawn_file_actions_destroy(&quiet);
    state.counters[counter] = total * 1000.0 / static_cast<double>(state.iterations());
}

// A whole `unpark --headless --skip-splash --frames 1` process: exec, dynamic loading, the
// kit's boot, the game scene, one frame and the exit.
void BM_ProcessWithOneFrame(benchmark::State& state) {
    TimeProcess(state, {"--skip-splash", "--frames", "1"}, "process_ms");
}
BENCHMARK(BM_ProcessWithOneFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

// `unpark --headless --autoplay --count 100` exactly as shipped (default options: the bot's
// own scratch data folder, the splash first, the last frame drawn), `state.iterations()` runs;
// its own summary line gives the speed. Median and spread of the runs, since a shared machine
// moves single runs a lot.
void BM_ShippedHeadlessAutoplay100(benchmark::State& state) {
    const std::string binary = UNPARK_BINARY;
    std::vector<std::string> args = {binary, "--headless", "--autoplay", "--count", "100"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<double> speeds, walls;
    double won = 0;
    for (auto _ : state) {
        int out[2];
        if (::pipe(out) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const auto start = Clock::now();
        pid_t pid = 0;
        const int spawned =
            posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t n; spawned == 0 && (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<size_t>(n));
        }
        ::close(out[0]);
        int status = 0;
        if (spawned == 0) waitpid(pid, &status, 0);
        walls.push_back(Seconds(start));
        // "autoplay: 100 of 100 levels won, ... simulated in 0.8 s (3012x real time), ..."
        const size_t line = text.rfind("autoplay: ");
        const size_t paren = line == std::string::npos ? line : text.find(" (", line);
        double speed = 0;
        int levels = 0;
        if (paren == std::string::npos ||
            std::sscanf(text.c_str() + paren, " (%lfx", &speed) != 1 ||
            std::sscanf(text.c_str() + line, "autoplay: %d of", &levels) != 1) {
            state.SkipWithError("no autoplay summary in the output of unpark");
            break;
        }
        speeds.push_back(speed);
        won = levels;
    }
    if (speeds.empty()) return;
    state.counters["levels_won"] = won;
    state.counters["x_real_time_median"] = Percentile(speeds, 0.5);
    state.counters["x_real_time_min"] = Percentile(speeds, 0.0);
    state.counters["x_real_time_max"] = Percentile(speeds, 1.0);
    state.counters["process_s_median"] = Percentile(walls, 0.5);
}
BENCHMARK(BM_ShippedHeadlessAutoplay100)->Iterations(7)->Unit(benchmark::kSecond);

// The same through the splash: its 2 s floor is 120 fixed frames of game time (no waiting in a
// headless run), the activation frame, then the game scene's first frame (frame 122).
void BM_ProcessThroughSplashToFirstGameFrame(benchmark::State& state) {
    TimeProcess(state, {"--frames", "122"}, "process_ms");
}
BENCHMARK(BM_ProcessThroughSplashToFirstGameFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

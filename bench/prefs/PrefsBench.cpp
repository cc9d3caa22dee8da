// Cost of one SetInt (a committed write) and one GetInt, on a file and in memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace {

// A store with a hundred other entries, like a game's preference file after a while.
class BenchStore {
public:
    explicit BenchStore(bool onFile) {
        if (onFile) {
            dir_ = std::filesystem::temp_directory_path() /
                   ("unpark-prefs-bench-" + std::to_string(::getpid()));
            std::filesystem::remove_all(dir_);
        }
        store.Open(onFile ? dir_ / "prefs.db" : std::filesystem::path(engine::PrefsStore::MEMORY));
        for (int i = 0; i < 100; ++i) store.SetInt("settings_key" + std::to_string(i), i);
    }
    ~BenchStore() {
        store.Close();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    engine::PrefsStore store;

private:
    std::filesystem::path dir_;
};

void SetInt(benchmark::State& state) {
    BenchStore bench(state.range(0) != 0);
    int value = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store.SetInt("settings_CoinsCountID", ++value));
}

void GetInt(benchmark::State& state) {
    BenchStore bench(state.range(0) != 0);
    bench.store.SetInt("settings_CoinsCountID", 120);
    for (auto _ : state) benchmark::DoNotOptimize(bench.store.GetInt("settings_CoinsCountID", 0));
}

// Argument: 1 = WAL file with synchronous FULL, 0 = ":memory:".
BENCHMARK(SetInt)->ArgName("file")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(GetInt)->ArgName("file")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Peak resident memory of the game as a whole process while the bot plays: headless (20 levels)
// and in a window on the display, or on a virtual one (Xvfb + Mesa) when there is none; the
// windowed budget is 150 MB. The
// figure is the one `unpark --autoplay` reports from the kernel (VmHWM). Figures only.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs the command and returns the peak memory in MB it printed last, or a negative number.
double PeakMegabytes(const std::string& command) {
    std::FILE* out = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (out == nullptr) return -1;
    double megabytes = -1;
    char line[512];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        const std::string text(line);
        const auto at = text.find("peak memory ");
        if (at != std::string::npos) megabytes = std::atof(text.c_str() + at + 12);
    }
    ::pclose(out);
    return megabytes;
}

void Report(benchmark::State& state, const std::string& command) {
    double megabytes = -1;
    for (auto _ : state) megabytes = PeakMegabytes(command);
    if (megabytes < 0) {
        state.SkipWithError(("no figure from: " + command).c_str());
        return;
    }
    state.counters["peak_MB"] = megabytes;
}

void BM_PeakMemory_Headless_20Levels(benchmark::State& state) {
    Report(state, std::string(UNPARK_BINARY) + " --headless --autoplay --count 20");
}
BENCHMARK(BM_PeakMemory_Headless_20Levels)->Iterations(1)->Unit(benchmark::kSecond);

// range(0): levels played in the window (at 60 frames a second, about 10 s each).
void BM_PeakMemory_Windowed(benchmark::State& state) {
    const std::string game =
        std::string(UNPARK_BINARY) + " --autoplay --count " + std::to_string(state.range(0));
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') return Report(state, game);
    if (::access("/usr/bin/xvfb-run", X_OK) != 0) {
        state.SkipWithError("no display and no xvfb-run");
        return;
    }
    Report(state, "xvfb-run -a -s '-screen 0 720x1280x24' " + game);
}
BENCHMARK(BM_PeakMemory_Windowed)
    ->ArgName("levels")
    ->Arg(3)
    ->Arg(8)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Three levels in a 720x1280 window with the splash, the debug console opened by its key 6 s
// in and closed 20 s later: the screens added since the figure was first taken (console,
// its CJK font) on top of the play. Needs xdotool for the key; on a virtual display when
// there is none (the software rasteriser, the case the budget is set for).
void BM_PeakMemory_Windowed_Console(benchmark::State& state) {
    if (::access("/usr/bin/xdotool", X_OK) != 0) {
        state.SkipWithError("no xdotool to press the console's key");
        return;
    }
    const std::string game = std::string(UNPARK_BINARY) +
                             " --autoplay --count 3 --debug-console --data-dir \"$D\"";
    const std::string play = "D=$(mktemp -d); " + game +
                             " & P=$!; sleep 6; xdotool key F12; sleep 20; xdotool key F12; "
                             "wait $P; rm -rf \"$D\"";
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') return Report(state, "sh -c '" + play + "'");
    if (::access("/usr/bin/xvfb-run", X_OK) != 0) {
        state.SkipWithError("no display and no xvfb-run");
        return;
    }
    Report(state, "xvfb-run -a -s '-screen 0 720x1280x24' sh -c '" + play + "'");
}
BENCHMARK(BM_PeakMemory_Windowed_Console)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

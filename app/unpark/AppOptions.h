// AppOptions: the command line of `unpark`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct AppOptions {
    bool headless = false;
    bool autoplay = false;
    std::optional<int> frames;
    std::uint64_t seed = 1;
    std::optional<int> level;
    int from = 0;
    std::optional<int> count;
    float levelTimeout = 240.0f;  // autoplay: game seconds a level may take
    bool autoplayTrace = false;   // autoplay: print every decision
    int renderEvery = 0;          // headless: frames between two renders; 0: the last only
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;
    bool skipSplash = false;    // straight into the game scene (tools, tests)
    std::string language;       // start-up language instead of the build's / the system's
    bool debugConsole = false;  // the tester switches on over the shipped build
    bool verbose = false;  // debug lines (analytics, data dumps) on the terminal too
};

// Parses argv. Returns an exit code when the program should stop now (0 after --help or
// --version, 2 for a bad command line: an unknown option, or a value that is empty, not a
// number or out of its range, named in the message), or nullopt to run.
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& options);

// True when a window can be opened (an X11 or Wayland display is set).
bool HasDisplay();

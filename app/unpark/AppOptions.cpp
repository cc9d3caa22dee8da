/*
 * Binds command-line options to the fields of AppOptions, so an option left out keeps its default
 * from there. Checks run inside CLI11's parse, and a failed one arrives as an exception that is
 * turned into an exit code. main stops on that code; otherwise Run takes the filled options and
 * asks HasDisplay whether to fall back to headless.
 */
#include "app/unpark/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

namespace {
constexpr int MAX_FRAMES = 1'000'000'000;
// Keeps sums of levels in an int: the largest --from plus the largest --count is 200,000,000.
constexpr int MAX_LEVEL = 100'000'000;
}  // namespace

std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Unpark - swipe the cars out of the car park"};
    app.set_version_flag("--version", std::string("unpark ") + UNPARK_VERSION);
    app.add_flag("--headless", o.headless, "Run without a window or sound (null backends)");
    app.add_flag("--autoplay", o.autoplay, "Let the solver-driven bot play the levels");
    // Ranges keep every count the game adds to well inside 32 bits.
    app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::Range(0, MAX_FRAMES));
    // The check sees the raw text, and an empty result means accepted: "-1" is refused here, while
    // "12x" passes and fails later in the conversion to a number.
    app.add_option("--seed", o.seed, "Seed of the game's random numbers")
        ->check(CLI::Validator(
            [](std::string& v) {
                return v.empty() || v.front() == '-' ? std::string("must be a whole number >= 0")
                                                     : std::string();
            },
            "UINT", "unsigned"));
    app.add_option("--level", o.level, "Start at level N (1-based)")
        ->check(CLI::Range(1, MAX_LEVEL));
    // The range starts at 1, so the default 0 can only mean that --from was not given; RunGame
    // then falls back to --level, then to 1.
    app.add_option("--from", o.from, "Autoplay: first level (1-based)")
        ->check(CLI::Range(1, MAX_LEVEL));
    app.add_option("--count", o.count, "Autoplay: number of levels")
        ->check(CLI::Range(1, MAX_LEVEL));
    app.add_option("--level-timeout", o.levelTimeout,
                   "Autoplay: game seconds a level may take before it counts as failed")
        ->check(CLI::Range(0.001f, 86400.0f));
    app.add_flag("--autoplay-trace", o.autoplayTrace, "Autoplay: print every swipe and wait");
    app.add_option("--render-every", o.renderEvery,
                   "Headless: also render one frame in N (by default only the last frame is drawn; the game is unaffected)")
        ->check(CLI::Range(1, 1000000));
    // An empty folder name would quietly mean the default folder (or the working one).
    const auto notEmpty = CLI::Validator(
        [](std::string& v) { return v.empty() ? std::string("must not be empty") : std::string(); },
        "NONEMPTY", "not empty");
    app.add_option("--data-dir", o.dataDir, "Folder of the player's data")->check(notEmpty);
    app.add_option("--content-dir", o.contentDir, "Folder of the game's data assets")
        ->check(notEmpty);
    app.add_option("--screenshot", o.screenshot, "Save a PNG of the last frame to FILE")
        ->check(notEmpty);
    app.add_flag("--verbose", o.verbose, "Show debug lines (analytics, data dumps) on the terminal");
    app.add_flag("--skip-splash", o.skipSplash, "Start in the game scene, without the splash");
    app.add_option("--language", o.language,
                   "Language of the texts: \"English\", \"Chinese (Simplified)\", "
                   "\"Chinese (Traditional)\" (default: the system's)");
    app.add_flag("--debug-console", o.debugConsole,
                 "Tester controls on: the debug console (F12 or ` toggles it) and the tester "
                 "buttons");
    // Help and version requests derive from ParseError, so their handlers must come first or
    // --help would return 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; CLI11's own code, which varies with the error, is
        // dropped for a fixed 2.
        app.exit(e);
        return 2;
    }
    return std::nullopt;
}

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset.
    return (x11 && *x11) || (wayland && *wayland);
}

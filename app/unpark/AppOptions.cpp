#include "app/unpark/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& o) {
    CLI::App app{"Unpark - swipe the cars out of the car park"};
    app.set_version_flag("--version", std::string("unpark ") + UNPARK_VERSION);
    app.add_flag("--headless", o.headless, "Run without a window or sound (null backends)");
    app.add_flag("--autoplay", o.autoplay, "Let the solver-driven bot play the levels");
    app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", o.seed, "Seed of the game's random numbers");
    app.add_option("--level", o.level, "Start at level N (1-based)")->check(CLI::PositiveNumber);
    app.add_option("--from", o.from, "Autoplay: first level (1-based)")->check(CLI::PositiveNumber);
    app.add_option("--count", o.count, "Autoplay: number of levels")->check(CLI::PositiveNumber);
    app.add_option("--level-timeout", o.levelTimeout,
                   "Autoplay: game seconds a level may take before it counts as failed")
        ->check(CLI::PositiveNumber);
    app.add_flag("--autoplay-trace", o.autoplayTrace, "Autoplay: print every swipe and wait");
    app.add_option("--render-every", o.renderEvery,
                   "Headless: also render one frame in N (by default only the last frame is drawn; the game is unaffected)")
        ->check(CLI::PositiveNumber);
    app.add_option("--data-dir", o.dataDir, "Folder of the player's data");
    app.add_option("--content-dir", o.contentDir, "Folder of the game's data assets");
    app.add_option("--screenshot", o.screenshot, "Save a PNG of the last frame to FILE");
    app.add_flag("--skip-splash", o.skipSplash, "Start in the game scene, without the splash");
    app.add_option("--language", o.language,
                   "Language of the texts: \"English\", \"Chinese (Simplified)\", "
                   "\"Chinese (Traditional)\" (default: the system's)");
    app.add_flag("--debug-console", o.debugConsole,
                 "Tester controls on: the debug console (F12 or ` toggles it) and the tester "
                 "buttons");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    return std::nullopt;
}

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

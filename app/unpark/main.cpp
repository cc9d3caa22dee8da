// unpark: argument parsing and wiring only.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <filesystem>
#include <string>

#include "app/unpark/AppOptions.h"
#include "app/unpark/GameApp.h"
#include "engine/core/DataPaths.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/prefs/Prefs.h"
#include "game/play/GameState.h"

namespace {

std::filesystem::path FindContent(const AppOptions& o) {
    if (!o.contentDir.empty()) return o.contentDir;
    // Installed layout first (bin/../share/unpark/content), then the source tree.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share" / "unpark" / "content";
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return UNPARK_CONTENT_DIR;
}

// The bot plays in a data folder of its own unless --data-dir names one, so that its progress,
// coins and skins never mix with the player's. Removed at the end of the run.
struct ScratchDataDir {
    std::filesystem::path path;

    explicit ScratchDataDir(bool wanted) {
        if (!wanted) return;
        path = std::filesystem::temp_directory_path() /
               ("unpark-autoplay-" + std::to_string(::getpid()));
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path, ec);
        engine::DataPaths::SetRoot(path);
        engine::file::SetDurableWrites(false);
    }
    ~ScratchDataDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// The bot on a player's folder goes on from the stored level rather than replaying from
// level 1 over the player's progress; --from or --level still choose.
void ContinueStoredProgress(AppOptions& options) {
    if (!options.autoplay || options.dataDir.empty() || options.from > 0 || options.level) return;
    std::int32_t passed = engine::Prefs::GetInt("settings_CurrentLevelID", 0);
    // A level paid before the last run stopped counts as passed (GameController moves on).
    if (engine::Prefs::HasKey(GameState::PAID_LEVEL_KEY) &&
        engine::Prefs::GetInt(GameState::PAID_LEVEL_KEY, -1) == passed) {
        ++passed;
    }
    if (passed > 0 && passed < std::numeric_limits<std::int32_t>::max()) options.from = passed + 1;
}

int Run(AppOptions& options) {
    if (!options.dataDir.empty()) engine::DataPaths::SetRoot(options.dataDir);
    // Before anything opens a file in the data folder.
    const ScratchDataDir scratch(options.autoplay && options.dataDir.empty());
    engine::Log::OpenFile(engine::DataPaths::File("unpark.log"));
    const auto content = FindContent(options);
    std::error_code ec;
    if (!std::filesystem::is_directory(content, ec)) {
        std::fprintf(stderr, "unpark: the content folder %s does not exist\n",
                     content.string().c_str());
        return 1;
    }
    engine::Resources::SetContentRoot(content);
    engine::Random::InitState(options.seed);
    // The platform preference store: counters, coins, selected skins, switches.
    engine::Prefs::Open(engine::DataPaths::File("prefs.db"));
    ContinueStoredProgress(options);

    if (!options.headless && !HasDisplay()) {
        std::fprintf(
            stderr,
            "unpark: no display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless\n");
        options.headless = true;
    }
    const int code = RunGame(options);
    engine::Prefs::Close();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    engine::ProcessMemory::ReturnLargeBlocksOnFree();
    AppOptions options;
    if (auto exit = ParseAppOptions(argc, argv, options)) return *exit;
    engine::Log::SetConsoleVerbose(options.verbose);
    // Bad data (a content file missing or malformed) ends the run with one line and code 1.
    try {
        return Run(options);
    } catch (const std::exception& e) {
        engine::Log::Flush();
        std::fprintf(stderr, "unpark: %s\n", e.what());
        engine::Prefs::Close();
        return 1;
    }
}

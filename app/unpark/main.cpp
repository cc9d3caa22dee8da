// unpark: argument parsing and wiring only.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/unpark/AppOptions.h"
#include "app/unpark/GameApp.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/prefs/Prefs.h"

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
    }
    ~ScratchDataDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

int main(int argc, char** argv) {
    engine::ProcessMemory::ReturnLargeBlocksOnFree();
    AppOptions options;
    if (auto exit = ParseAppOptions(argc, argv, options)) return *exit;

    if (!options.dataDir.empty()) engine::DataPaths::SetRoot(options.dataDir);
    // Before anything opens a file in the data folder.
    const ScratchDataDir scratch(options.autoplay && options.dataDir.empty());
    engine::Log::OpenFile(engine::DataPaths::File("unpark.log"));
    engine::Resources::SetContentRoot(FindContent(options));
    engine::Random::InitState(options.seed);
    // The platform preference store: counters, coins, selected skins, switches.
    engine::Prefs::Open(engine::DataPaths::File("prefs.db"));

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

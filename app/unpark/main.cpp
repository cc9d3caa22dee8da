// unpark: argument parsing and wiring only.
#include <cstdio>
#include <filesystem>

#include "app/unpark/AppOptions.h"
#include "app/unpark/GameApp.h"
#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"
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

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exit = ParseAppOptions(argc, argv, options)) return *exit;

    if (!options.dataDir.empty()) engine::DataPaths::SetRoot(options.dataDir);
    engine::Log::OpenFile(engine::DataPaths::File("unpark.log"));
    engine::Resources::SetContentRoot(FindContent(options));
    engine::Random::InitState(options.seed);
    // The platform preference store: counters, coins, selected skins, switches.
    engine::Prefs::Open(engine::DataPaths::File("prefs.db"));

    if (!options.headless && !HasDisplay()) {
        std::fprintf(stderr, "unpark: no display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless\n");
        options.headless = true;
    }
    const int code = RunGame(options);
    engine::Prefs::Close();
    return code;
}

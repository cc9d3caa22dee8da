// unpark: argument parsing and wiring only.
#include <cstdio>
#include <filesystem>

#include "app/unpark/AppOptions.h"
#include "engine/core/DataPaths.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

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

int RunHeadless(const AppOptions& o) {
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    engine::FrameLoop loop(scene);
    const float dt = 1.0f / 60.0f;
    const int frames = o.frames.value_or(600);
    for (int i = 0; i < frames; ++i) loop.Step(dt);
    std::printf("unpark: %d frames, %.2f s game time, headless, %d errors\n", frames,
                engine::Time::TimeSinceStart(), engine::Log::Count(engine::LogType::Error));
    scene.Clear();
    return engine::Log::Count(engine::LogType::Error) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exit = ParseAppOptions(argc, argv, options)) return *exit;

    if (!options.dataDir.empty()) engine::DataPaths::SetRoot(options.dataDir);
    engine::Log::OpenFile(engine::DataPaths::File("unpark.log"));
    engine::Resources::SetContentRoot(FindContent(options));
    engine::Random::InitState(options.seed);

    if (!options.headless) {
        if (!HasDisplay()) {
            std::fprintf(stderr, "unpark: no display found (DISPLAY and WAYLAND_DISPLAY are unset); running headless\n");
        } else {
            std::fprintf(stderr, "unpark: this build has no window yet; running headless\n");
        }
        options.headless = true;
    }
    return RunHeadless(options);
}

// TempContent: a throw-away content folder for data-asset tests; points Resources at it.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Resources.h"

// Owns one uniquely named folder for its lifetime. The content root is global, so two live
// instances would compete for it.
class TempContent {
public:
    TempContent() {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() /
                ("unpark-content-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_);
        engine::Resources::SetContentRoot(root_);
    }
    ~TempContent() {
        // With an error code, remove_all reports failure instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    }
    // A copy would delete the same folder a second time.
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // Writes <root>/<path>.json and drops cached assets so the next load reads it.
    void Write(const std::string& path, const std::string& text) {
        const auto file = root_ / (path + ".json");
        // Paths may contain folders, such as levels/a.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written before
        // the cache is cleared.
        std::ofstream(file) << text;
        engine::Resources::ClearCache();
    }
    void Remove(const std::string& path) {
        std::filesystem::remove(root_ / (path + ".json"));
        engine::Resources::ClearCache();
    }
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

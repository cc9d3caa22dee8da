// TempContent: a throw-away content folder that Resources reads from while it lives, empty or
// a copy of the shipped content; the test writes the assets it wants there.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Resources.h"

namespace testing_support {

class TempContent {
public:
    enum class From { Nothing, Shipped };

    explicit TempContent(From from = From::Nothing) {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() /
                ("unpark-content-" + std::to_string(rd()) + std::to_string(rd()));
        if (from == From::Shipped) {
            std::filesystem::copy(UNPARK_CONTENT_DIR, root_,
                                  std::filesystem::copy_options::recursive);
        } else {
            std::filesystem::create_directories(root_);
        }
        engine::Resources::ClearCache();
        engine::Resources::SetContentRoot(root_);
    }
    ~TempContent() {
        engine::Resources::ClearCache();
        engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // Writes <root>/<path>.json and drops cached assets so the next load reads it.
    void Write(const std::string& path, const std::string& text) {
        const auto file = root_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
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

}  // namespace testing_support

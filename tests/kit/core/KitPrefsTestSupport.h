// Shared pieces of the kit preference, time, file and frame-task tests: a scratch folder that
// is also the data folder and holds the preference file, and captured log lines.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/DataPaths.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "kit/core/GameSettingsPrefs.h"

namespace kit_prefs_test {

// A fresh data folder with an open preference file per test; caches forgotten afterwards.
class ScratchStore {
public:
    ScratchStore() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() /
                ("unpark-kitcore-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        engine::DataPaths::SetRoot(path_);
        Vantor::GameSettingsPrefs::ClearCaches();
        EXPECT_TRUE(engine::Prefs::Open(path_ / "prefs.db"));
    }
    ~ScratchStore() {
        engine::Prefs::Close();
        Vantor::GameSettingsPrefs::ClearCaches();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // As a new run: the store closed and reopened, the caches empty.
    void Restart() {
        engine::Prefs::Close();
        Vantor::GameSettingsPrefs::ClearCaches();
        EXPECT_TRUE(engine::Prefs::Open(path_ / "prefs.db"));
    }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Collects every log line with its type while it lives.
class LogCapture {
public:
    LogCapture() {
        id_ = engine::Log::AddListener(
            [this](std::string_view message, std::string_view, engine::LogType type) {
                lines.emplace_back(type, std::string(message));
            });
    }
    ~LogCapture() { engine::Log::RemoveListener(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Of(engine::LogType type) const {
        std::vector<std::string> out;
        for (const auto& [t, m] : lines) {
            if (t == type) out.push_back(m);
        }
        return out;
    }
    bool AnyContains(std::string_view text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const auto& l) { return l.second.find(text) != std::string::npos; });
    }

    std::vector<std::pair<engine::LogType, std::string>> lines;

private:
    engine::Log::ListenerId id_ = 0;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kit_prefs_test

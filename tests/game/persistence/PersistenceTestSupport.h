// Shared pieces of the persistence tests: a scratch data folder with its own preference file,
// captured log lines and raw file access.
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
#include "engine/core/Resources.h"
#include "engine/prefs/Prefs.h"

namespace persistence_test {

// A fresh folder per test, removed afterwards; it is also the data folder.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        path_ = std::filesystem::temp_directory_path() /
                ("unpark-persistence-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        engine::DataPaths::SetRoot(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Files in `dir` whose names start with `prefix`.
    static std::vector<std::filesystem::path> Starting(const std::filesystem::path& dir,
                                                       const std::string& prefix) {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::filesystem::path path_;
};

// Collects log lines of one type (errors by default) while it lives.
class LogCapture {
public:
    explicit LogCapture(engine::LogType type = engine::LogType::Error) {
        id_ = engine::Log::AddListener(
            [this, type](std::string_view message, std::string_view, engine::LogType t) {
                if (t == type) lines.emplace_back(message);
            });
    }
    ~LogCapture() { engine::Log::RemoveListener(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The one line holding every fragment; fails the test when there is not exactly one.
    std::string One(std::initializer_list<std::string> fragments) const {
        std::vector<std::string> hits;
        for (const auto& line : lines) {
            if (std::all_of(fragments.begin(), fragments.end(), [&](const std::string& f) {
                    return line.find(f) != std::string::npos;
                })) {
                hits.push_back(line);
            }
        }
        EXPECT_EQ(hits.size(), 1u) << "log lines: " << ::testing::PrintToString(lines);
        return hits.empty() ? std::string() : hits.front();
    }

    std::vector<std::string> lines;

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

}  // namespace persistence_test

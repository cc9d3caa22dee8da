// Shared fixture pieces of the preference store tests: a scratch folder, captured error log
// lines, raw file access and a raw SQLite connection for looking behind the store's back.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace prefs_test {

// A fresh folder per test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::temp_directory_path() /
                ("unpark-prefs-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Everything in the folder except `keep`, by file name.
    std::vector<std::string> OtherFiles(const std::filesystem::path& keep) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            const auto name = entry.path().filename().string();
            if (name.rfind(keep.filename().string(), 0) == 0 &&
                name.find(".corrupt-") == std::string::npos) {
                continue;  // the store itself and its journals
            }
            names.push_back(name);
        }
        return names;
    }

private:
    std::filesystem::path path_;
};

// Collects the error lines written while it lives.
class ErrorCapture {
public:
    ErrorCapture() {
        id_ = engine::Log::AddListener(
            [this](std::string_view message, std::string_view, engine::LogType type) {
                if (type == engine::LogType::Error) lines.emplace_back(message);
            });
    }
    ~ErrorCapture() { engine::Log::RemoveListener(id_); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    std::vector<std::string> lines;

private:
    engine::Log::ListenerId id_ = 0;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A plain connection to a database file, for building foreign files and for checking what
// the store really wrote.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "") << " in " << sql;
        sqlite3_free(error);
    }
    // First column of the first row as text, or "<none>".
    std::string Text(const std::string& sql, const std::string& bind = {}) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
        if (sqlite3_bind_parameter_count(s) > 0) {
            sqlite3_bind_text(s, 1, bind.data(), static_cast<int>(bind.size()), SQLITE_TRANSIENT);
        }
        std::string result = "<none>";
        if (sqlite3_step(s) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(s, 0);
            result = text ? std::string(reinterpret_cast<const char*>(text),
                                        static_cast<size_t>(sqlite3_column_bytes(s, 0)))
                          : "<null>";
        }
        sqlite3_finalize(s);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace prefs_test

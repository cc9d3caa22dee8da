// Pieces of the preference store tests: the files beside the store, and a raw SQLite
// connection for looking behind the store's back. Scratch folders, raw file access and log
// capture come from tests/support.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace prefs_test {

// Everything in `dir` but the store `keep` and its journals, by file name; files set aside
// ("<name>.corrupt-...") count.
inline std::vector<std::string> OtherFiles(const testing_support::ScratchDir& dir,
                                           const std::filesystem::path& keep) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const auto name = entry.path().filename().string();
        if (name.rfind(keep.filename().string(), 0) == 0 &&
            name.find(".corrupt-") == std::string::npos) {
            continue;
        }
        names.push_back(name);
    }
    return names;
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

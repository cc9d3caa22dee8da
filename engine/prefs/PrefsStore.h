// PrefsStore: the platform key-value store. Int, float and text entries under arbitrary UTF-8
// keys, kept in one SQLite file (WAL mode, every write its own transaction).
//
// Sections: entry kinds, open and close, typed access, keys, internals.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace engine {

// A persistent key-value store with one typed entry per key; not thread-safe (main thread).
class PrefsStore {
public:
    // Stored in the file's "kind" column; the numbers are part of the file format.
    enum class Kind : int { Int = 0, Float = 1, String = 2 };

    // Path of a store that lives in memory only (tests, tools, the Prefs fallback).
    static constexpr const char* MEMORY = ":memory:";

    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens (or creates) the store at `path`, creating missing folders. A file that is not a
    // readable preference database (damaged, foreign, unreadable) is moved aside (see
    // AsidePath), logged, and the store starts empty; a sound file that cannot be written is
    // moved aside too and its entries are carried into the new file. Nothing is overwritten
    // or deleted. Returns false, logged, when no store could be opened (for instance a file
    // locked by another program): the store is then closed, getters return their defaults and
    // setters write nothing.
    bool Open(const std::filesystem::path& path);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& Path() const { return path_; }

    // Setters replace any entry under the key, whatever its kind. They return false (and log)
    // when nothing was written.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // Getters return `fallback` when the key is absent or holds another kind.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Every write is already committed; kept so callers can flush at a natural point.
    void Save() {}

    // Writes between Begin and the matching Commit land together or not at all (a kill in
    // between loses them all). Nested pairs join the outermost one.
    bool Begin();
    bool Commit();
    // Folds the write-ahead log into the file and empties it (level end, quit).
    bool Checkpoint();
    // Copies the whole store, consistent, to `target` (atomically: a temporary file renamed).
    bool BackupTo(const std::filesystem::path& target);
    // Number of entries (a store that opens empty beside a good backup is damage).
    int Count() const;
    // Opened read-only: the folder or the file cannot be written. Setters write nothing.
    bool ReadOnly() const { return readOnly_ || memoryOnly_; }

    // The first free name "<file>.corrupt-YYYYMMDD-HHMMSS" (local time of `when`), with "-1",
    // "-2"... appended when that name or one of its journal companions is taken.
    static std::filesystem::path AsidePath(const std::filesystem::path& file, std::time_t when);

private:
    // ReadOnly: a sound file that cannot be written; it is left open for ReadAll.
    enum class OpenResult { Ok, ReadOnly, Unusable, Failed };

    struct ValueFree {
        void operator()(sqlite3_value* v) const;
    };
    struct Entry {
        std::string key;
        int kind = 0;
        std::unique_ptr<sqlite3_value, ValueFree> value;
    };

    OpenResult TryOpen(std::string& reason);
    bool Reopen();
    // The folder cannot be written: the file opened for reading only (or, without one, an
    // in-memory store for this run).
    bool OpenReadOnly();
    // Whether "<file>.bak" passes its checks and holds entries.
    bool BackupUsable() const;
    // The keys of the backup when it passes its checks and holds entries.
    std::optional<std::vector<std::string>> BackupKeys() const;
    // Copies the backup over the (moved-aside or missing) file and reports it.
    bool RestoreBackup(const std::string& reason);
    // Before SQLite reads a write-ahead log (and silently drops what follows a damaged frame):
    // a log whose checksums fail before its last frame is copied aside and reported.
    void CheckJournal();
    bool Writable(const char* what, std::string_view key) const;
    // Reads every entry of the open file, then closes it.
    bool ReadAll(std::vector<Entry>& entries, std::string& reason);
    bool Import(const std::vector<Entry>& entries);
    // Renames the file and its journals to AsidePath; the new name, or nothing (logged).
    std::optional<std::filesystem::path> MoveAside(const std::string& reason);
    OpenResult CheckSchema(bool& fresh, std::string& reason);
    OpenResult Prepare(std::string& reason);
    void FinalizeStatements();
    // Steps the select for `key`; true when a row came back, which the caller reads and then
    // resets (SelectGuard).
    bool Select(std::string_view key, const char* what) const;
    // Binds key and kind to the upsert; the caller has bound the value.
    bool Upsert(std::string_view key, Kind kind, const char* what);
    bool Run(sqlite3_stmt* statement, const char* what, std::string_view key) const;
    bool Usable(const char* what, std::string_view key) const;

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    int depth_ = 0;
    bool readOnly_ = false;
    bool memoryOnly_ = false;
    mutable bool readOnlyReported_ = false;
    // Which of "-wal", "-shm", "-journal" lay beside the file before it was opened.
    bool companionsFound_[3] = {};
};

}  // namespace engine

// PrefsStore on SQLite: one file in WAL mode, one row per key, a damaged or foreign file moved
// aside (its readable entries carried over) rather than lost.
//
// Index (search the file for "[SECTION] Name"):
//   [SECTION] File format          application id, schema, statements, journal companions
//   [SECTION] Helpers              statement resets, text binding, damage codes, safe renames
//   [SECTION] Open and close       Open (with its recovery), Close
//   [SECTION] Opening steps        the file, its schema, the prepared statements
//   [SECTION] Recovery             reading a damaged file's entries, moving the file aside
//   [SECTION] Typed access         set, get, keys
//   [SECTION] Aside names          where a file that cannot be used is moved
#include "engine/prefs/PrefsStore.h"

#include <fmt/ranges.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerDataNotice.h"

#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <fcntl.h>
#endif

namespace engine {
namespace {

// [SECTION] File format -------------------------------------------------------------------

// "Unpk" in the header's application id, so a foreign database is told apart from ours.
constexpr int APPLICATION_ID = 0x556E706B;
constexpr int SCHEMA_VERSION = 1;
constexpr int BUSY_TIMEOUT_MS = 2000;

// `value` has no declared type, so each value keeps the storage class it was bound with. No
// CHECK on `kind`: it would make every upsert open a statement journal (several times the
// cost of the write), and getters ignore kinds they do not know anyway.
// A float entry whose value is NULL is NaN (SQLite stores NaN as NULL).
std::string CreateSchemaSql() {
    return fmt::format(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
        " kind INTEGER NOT NULL, value);"
        "PRAGMA application_id = {};"
        "PRAGMA user_version = {};"
        "COMMIT;",
        APPLICATION_ID, SCHEMA_VERSION);
}

constexpr const char* SELECT_SQL = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* UPSERT_SQL =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* DELETE_ALL_SQL = "DELETE FROM prefs";

// Journal files that belong to a database and must travel with it.
constexpr const char* COMPANIONS[] = {"-wal", "-shm", "-journal"};

// [SECTION] Helpers -----------------------------------------------------------------------

// Resets a statement and drops its bindings when the caller is done with its row.
class Resetter {
public:
    explicit Resetter(sqlite3_stmt* s) : s_(s) {}
    ~Resetter() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Resetter(const Resetter&) = delete;
    Resetter& operator=(const Resetter&) = delete;

private:
    sqlite3_stmt* s_;
};

// An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
    auto copy = p;
    copy += suffix;
    return copy;
}

// Renames without ever replacing an existing file.
std::error_code RenameNoReplace(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return {errno, std::generic_category()};
        // The file system cannot refuse atomically; check first instead.
#endif
    std::error_code ec;
    if (std::filesystem::exists(to, ec)) return std::make_error_code(std::errc::file_exists);
    std::filesystem::rename(from, to, ec);
    return ec;
}

}  // namespace

// [SECTION] Open and close ----------------------------------------------------------------

PrefsStore::~PrefsStore() {
    Close();
}

void PrefsStore::ValueFree::operator()(sqlite3_value* v) const {
    sqlite3_value_free(v);
}

bool PrefsStore::Open(const std::filesystem::path& path) {
    Close();
    path_ = path;
    readOnly_ = false;
    memoryOnly_ = false;
    readOnlyReported_ = false;
    depth_ = 0;
    const bool memory = path == MEMORY;
    if (!memory) {
        const auto folder = path.has_parent_path() ? path.parent_path() : ".";
        std::string error;
        const bool made = file::CreatePrivateFolders(folder, &error);
        // A folder we may not write (read-only medium, another owner): the progress is shown
        // and played on, and nothing is written.
        if (!made || ::access(folder.c_str(), W_OK) != 0) {
            if (!made) Log::Error("Prefs: cannot create the folder {}: {}", folder.string(), error);
            return OpenReadOnly();
        }
        CheckJournal();
        if (!file::Exists(path_) && BackupUsable()) {
            std::string why = "the store is missing";
            if (!RestoreBackup(why)) return false;
        }
    }

    std::string reason;
    OpenResult result = TryOpen(reason);
    std::vector<Entry> carried;
    if (result == OpenResult::ReadOnly) {
        // Saving must go on: the entries move into a new file, the old one is kept aside.
        if (ReadAll(carried, reason)) {
            reason = "the file cannot be written";
        } else {
            result = OpenResult::Unusable;
        }
    }
    if ((result == OpenResult::Unusable || result == OpenResult::ReadOnly) && !memory) {
        const auto aside = MoveAside(reason);
        if (!aside) return false;
        if (result == OpenResult::Unusable && BackupUsable()) {
            Log::Error("Prefs: {} cannot be used ({}); moved it to {}", path.string(), reason,
                       aside->string());
            return RestoreBackup(reason) && Reopen();
        }
        std::string why;
        if (TryOpen(why) != OpenResult::Ok) {
            Log::Error("Prefs: moved {} to {}, but cannot create a new store there: {}",
                       path.string(), aside->string(), why);
            Close();
            return false;
        }
        if (result == OpenResult::Unusable) {
            Log::Error("Prefs: {} cannot be used ({}); moved it to {} and started an empty store",
                       path.string(), reason, aside->string());
            PlayerDataNotice::StartedFresh();
        } else if (Import(carried)) {
            Log::Warning(
                "Prefs: {} cannot be written; moved it to {} and carried its {} entries "
                "into a new file",
                path.string(), aside->string(), carried.size());
        } else {
            Log::Error(
                "Prefs: {} cannot be written; moved it to {}, but copying its entries "
                "failed, so the store starts empty",
                path.string(), aside->string());
        }
        return true;
    }
    if (result != OpenResult::Ok) {
        Log::Error("Prefs: cannot open the preference store {}: {}", path.string(), reason);
        Close();
        return false;
    }
    if (!memory) {
        // SQLite gives its journals the file's mode.
        ::chmod(path_.c_str(), file::PRIVATE_FILE_MODE);
        // A store that lacks entries its backup holds lost them (a truncated file, a dropped
        // journal, a damaged key name): that is damage, not a first launch. The game never
        // deletes a key it has written, but for its own payout marker.
        std::string why;
        if (const auto keys = BackupKeys()) {
            if (Count() == 0) {
                why = "the store is empty while its backup holds entries";
            } else {
                for (const auto& key : *keys) {
                    if (key.rfind("settings_", 0) == 0 && !HasKey(key)) {
                        why = "the entry \"" + key + "\" its backup holds is missing";
                        break;
                    }
                }
            }
        }
        if (!why.empty()) {
            const auto aside = MoveAside(why);
            if (!aside) return false;
            Log::Error("Prefs: {}: {}; moved it to {}", path.string(), why, aside->string());
            return RestoreBackup(why) && Reopen();
        }
    }
    return true;
}

bool PrefsStore::Reopen() {
    std::string why;
    if (TryOpen(why) != OpenResult::Ok) {
        Log::Error("Prefs: cannot open the restored store {}: {}", path_.string(), why);
        Close();
        return false;
    }
    return true;
}

bool PrefsStore::OpenReadOnly() {
    readOnly_ = true;
    PlayerDataNotice::CannotSave();
    const auto fail = [&](const std::string& why) {
        Close();
        Log::Error("Prefs: cannot read {} ({}); playing on without saved progress", path_.string(),
                   why);
        // Play goes on in memory; nothing reaches the disk.
        readOnly_ = false;
        sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        sqlite3_exec(db_, CreateSchemaSql().c_str(), nullptr, nullptr, nullptr);
        std::string ignored;
        Prepare(ignored);
        memoryOnly_ = true;
        return true;
    };
    if (!file::Exists(path_)) return fail("the folder cannot be written and holds no store");
    // Without a writable folder SQLite cannot make the WAL index; an immutable open reads the
    // file as it is (the journal is folded in at every level end and quit).
    const std::string uris[] = {"file:" + path_.string() + "?mode=ro",
                                "file:" + path_.string() + "?immutable=1"};
    std::string why;
    for (const auto& uri : uris) {
        Close();
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
            SQLITE_OK) {
            why = db_ ? sqlite3_errmsg(db_) : "cannot open";
            continue;
        }
        bool fresh = false;
        if (CheckSchema(fresh, why) != OpenResult::Ok || fresh) {
            if (fresh) why = "no preference table";
            continue;
        }
        if (Prepare(why) != OpenResult::Ok) continue;
        Log::Warning("Prefs: {} is read-only: progress is shown but cannot be saved",
                     path_.string());
        return true;
    }
    return fail(why);
}

void PrefsStore::Close() {
    FinalizeStatements();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// [SECTION] Opening steps -----------------------------------------------------------------

PrefsStore::OpenResult PrefsStore::TryOpen(std::string& reason) {
    std::error_code ec;
    // Anything at the path (a folder, a FIFO, a dangling link) is the player's to keep.
    const bool existed = path_ != MEMORY && file::Exists(path_);
    static_assert(std::size(COMPANIONS) == std::extent_v<decltype(companionsFound_)>);
    for (size_t i = 0; i < std::size(COMPANIONS); ++i) {
        companionsFound_[i] =
            existed && std::filesystem::exists(WithSuffix(path_, COMPANIONS[i]), ec);
    }
    const auto fail = [&](OpenResult result, std::string why) {
        reason = std::move(why);
        Close();
        return result;
    };
    // SQLite would block for ever reading a FIFO, and a folder or a dangling link is no store.
    if (existed && !std::filesystem::is_regular_file(path_, ec)) {
        return fail(OpenResult::Unusable, std::filesystem::is_directory(path_, ec)
                                              ? "it is a folder, not a file"
                                              : "it is not a regular file");
    }

    const int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // An existing file we may not open is as lost to the game as a damaged one.
        const bool unusable = existed && (IsDamage(rc) || (rc & 0xff) == SQLITE_CANTOPEN);
        return fail(unusable ? OpenResult::Unusable : OpenResult::Failed, why);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    // Closing checkpoints the journal into the file and deletes it; until the file has passed
    // its checks, a journal found beside it must stay as it is.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;

    // Reads only: a damaged file is left exactly as it was found.
    {
        sqlite3_stmt* check = nullptr;
        int qrc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
        std::string verdict;
        if (qrc == SQLITE_OK) {
            qrc = sqlite3_step(check);
            if (qrc == SQLITE_ROW) {
                const auto* text = sqlite3_column_text(check, 0);
                verdict = text ? reinterpret_cast<const char*>(text) : "";
                qrc = SQLITE_OK;
            }
        }
        std::string why = qrc == SQLITE_OK ? verdict : sqlite3_errmsg(db_);
        sqlite3_finalize(check);
        if (qrc != SQLITE_OK) {
            return fail(IsDamage(qrc) ? OpenResult::Unusable : OpenResult::Failed, why);
        }
        if (verdict != "ok") {
            // The report spans lines; the log gets one.
            std::replace(verdict.begin(), verdict.end(), '\n', ' ');
            if (verdict.size() > 300) verdict = verdict.substr(0, 300) + "...";
            return fail(OpenResult::Unusable, "integrity check: " + verdict);
        }
    }

    bool fresh = false;
    if (const auto result = CheckSchema(fresh, reason); result != OpenResult::Ok) {
        return fail(result, reason);
    }
    if (readOnly) return OpenResult::ReadOnly;

    if (path_ != MEMORY) {
        sqlite3_stmt* mode = nullptr;
        std::string journal;
        int mrc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &mode, nullptr);
        if (mrc == SQLITE_OK && sqlite3_step(mode) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(mode, 0);
            journal = text ? reinterpret_cast<const char*>(text) : "";
        }
        mrc = sqlite3_finalize(mode);
        if (mrc != SQLITE_OK) {
            return fail(IsDamage(mrc) ? OpenResult::Unusable : OpenResult::Failed,
                        sqlite3_errmsg(db_));
        }
        if (journal != "wal") {
            Log::Warning("Prefs: {} stays in journal mode \"{}\" (WAL not available)",
                         path_.string(), journal);
        }
    }
    // Each write is one commit; FULL makes it survive a power cut, not only a crash. A folder
    // thrown away at the end of the run needs only the crash safety, which OFF keeps in WAL mode.
    sqlite3_exec(db_,
                 file::DurableWrites() ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = OFF",
                 nullptr, nullptr, nullptr);

    if (fresh) {
        char* error = nullptr;
        if (sqlite3_exec(db_, CreateSchemaSql().c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string why = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(OpenResult::Failed, "cannot create the table: " + why);
        }
    }
    if (const auto result = Prepare(reason); result != OpenResult::Ok) return fail(result, reason);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

PrefsStore::OpenResult PrefsStore::CheckSchema(bool& fresh, std::string& reason) {
    const auto failWith = [&](int rc) {
        reason = sqlite3_errmsg(db_);
        return IsDamage(rc) ? OpenResult::Unusable : OpenResult::Failed;
    };
    const auto pragmaInt = [&](const char* sql, int& out) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            out = sqlite3_column_int(s, 0);
            rc = SQLITE_OK;
        }
        sqlite3_finalize(s);
        return rc;
    };

    int appId = 0;
    int version = 0;
    if (int rc = pragmaInt("PRAGMA application_id", appId); rc != SQLITE_OK) return failWith(rc);
    if (int rc = pragmaInt("PRAGMA user_version", version); rc != SQLITE_OK) return failWith(rc);

    // Everything in the file besides our table and its key index is foreign.
    std::vector<std::string> foreign;
    bool hasTable = false;
    {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_schema", -1, &s, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            if (type == "table" && name == "prefs") {
                hasTable = true;
            } else if (!(type == "index" && name == "sqlite_autoindex_prefs_1")) {
                foreign.push_back(type + " " + name);
            }
            rc = SQLITE_OK;
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_finalize(s);
        if (rc != SQLITE_OK) return failWith(rc);
    }

    fresh = !hasTable && foreign.empty();
    if (appId != 0 && appId != APPLICATION_ID) {
        reason = fmt::format("it belongs to another program (application id {:#x})",
                             static_cast<unsigned>(appId));
        return OpenResult::Unusable;
    }
    if (fresh) return OpenResult::Ok;
    if (!foreign.empty()) {
        reason = fmt::format("unexpected schema: {}", fmt::join(foreign, ", "));
        return OpenResult::Unusable;
    }
    if (version > SCHEMA_VERSION) {
        reason = fmt::format("written in a newer format ({}; this build reads {})", version,
                             SCHEMA_VERSION);
        return OpenResult::Unusable;
    }

    std::vector<std::string> columns;
    {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db_, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid",
                                    -1, &s, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            rc = SQLITE_OK;
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_finalize(s);
        if (rc != SQLITE_OK) return failWith(rc);
    }
    if (columns != std::vector<std::string>{"key", "kind", "value"}) {
        reason = fmt::format("unexpected columns of table prefs: {}", fmt::join(columns, ", "));
        return OpenResult::Unusable;
    }
    return OpenResult::Ok;
}

PrefsStore::OpenResult PrefsStore::Prepare(std::string& reason) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&select_, SELECT_SQL},
        {&upsert_, UPSERT_SQL},
        {&delete_, DELETE_SQL},
        {&deleteAll_, DELETE_ALL_SQL},
    };
    for (const auto& [target, sql] : statements) {
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr);
        if (rc != SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            return IsDamage(rc) ? OpenResult::Unusable : OpenResult::Failed;
        }
    }
    return OpenResult::Ok;
}

void PrefsStore::FinalizeStatements() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

// [SECTION] Recovery ----------------------------------------------------------------------

bool PrefsStore::ReadAll(std::vector<Entry>& entries, std::string& reason) {
    entries.clear();
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &s, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        Entry entry;
        entry.key.assign(reinterpret_cast<const char*>(sqlite3_column_blob(s, 0)),
                         static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        entry.kind = sqlite3_column_int(s, 1);
        entry.value.reset(sqlite3_value_dup(sqlite3_column_value(s, 2)));
        entries.push_back(std::move(entry));
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db_);
    sqlite3_finalize(s);
    Close();
    return rc == SQLITE_DONE;
}

bool PrefsStore::Import(const std::vector<Entry>& entries) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    for (const auto& entry : entries) {
        BindText(upsert_, 1, entry.key);
        sqlite3_bind_int(upsert_, 2, entry.kind);
        if (entry.value) {
            sqlite3_bind_value(upsert_, 3, entry.value.get());
        } else {
            sqlite3_bind_null(upsert_, 3);
        }
        if (!Run(upsert_, "Import", entry.key)) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

namespace {

std::uint32_t Word(const unsigned char* p, bool bigEndian) {
    return bigEndian ? (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                           (std::uint32_t{p[2]} << 8) | p[3]
                     : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) |
                           (std::uint32_t{p[1]} << 8) | p[0];
}

// The write-ahead log's running checksum over `n` bytes (a multiple of 8).
void WalSum(const unsigned char* p, std::size_t n, bool bigEndian, std::uint32_t& s0,
            std::uint32_t& s1) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        s0 += Word(p + i, bigEndian) + s1;
        s1 += Word(p + i + 4, bigEndian) + s0;
    }
}

// Empty when the log is sound as far as SQLite will read it, else what is wrong. A frame whose
// checksum fails is damage when frames of the same generation (same salts) follow it; a torn
// last write (a kill) fails only at the end and is what SQLite rightly ignores.
std::string WalDamage(const std::string& wal) {
    constexpr std::size_t HEADER = 32;
    constexpr std::size_t FRAME_HEADER = 24;
    if (wal.size() < HEADER) return {};
    const auto* p = reinterpret_cast<const unsigned char*>(wal.data());
    const std::uint32_t magic = Word(p, true);
    if (magic != 0x377f0682 && magic != 0x377f0683) return "its header is damaged (magic)";
    const bool big = (magic & 1) != 0;
    const std::uint32_t pageSize = Word(p + 8, true);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return "its header is damaged (page size)";
    }
    std::uint32_t s0 = 0, s1 = 0;
    WalSum(p, 24, big, s0, s1);
    if (s0 != Word(p + 24, true) || s1 != Word(p + 28, true)) {
        return wal.size() > HEADER ? "its header checksum fails" : "";
    }
    const std::uint32_t salt1 = Word(p + 16, true), salt2 = Word(p + 20, true);
    const std::size_t frame = FRAME_HEADER + pageSize;
    std::optional<std::size_t> broken;
    for (std::size_t at = HEADER; at + frame <= wal.size(); at += frame) {
        const unsigned char* f = p + at;
        const bool ours = Word(f + 8, true) == salt1 && Word(f + 12, true) == salt2;
        if (!ours) break;  // stale frames of an earlier generation
        if (broken) {
            return fmt::format("frame {} fails its checksum and later frames follow it",
                               (*broken - HEADER) / frame);
        }
        std::uint32_t t0 = s0, t1 = s1;
        WalSum(f, 8, big, t0, t1);
        WalSum(f + FRAME_HEADER, pageSize, big, t0, t1);
        if (t0 != Word(f + 16, true) || t1 != Word(f + 20, true)) {
            broken = at;
            continue;
        }
        s0 = t0;
        s1 = t1;
    }
    return {};
}

}  // namespace

void PrefsStore::CheckJournal() {
    const auto walPath = WithSuffix(path_, "-wal");
    if (!file::Exists(walPath)) return;
    std::string error;
    const auto wal = file::ReadAll(walPath, std::numeric_limits<std::size_t>::max(), &error);
    if (!wal) return;
    const std::string damage = WalDamage(*wal);
    if (damage.empty()) return;
    // SQLite will read the sound part and drop the rest; the whole log is kept for the player.
    const auto aside = AsidePath(path_, std::time(nullptr));
    std::string e1, e2;
    const auto db = file::ReadAll(path_, std::numeric_limits<std::size_t>::max(), &e1);
    const bool kept = db && file::WriteAtomic(aside, *db, &e1) &&
                      file::WriteAtomic(WithSuffix(aside, "-wal"), *wal, &e2);
    Log::Error("Prefs: the journal {} is damaged ({}); {}; the store is read up to the damage",
               walPath.string(), damage,
               kept ? "a copy of the store and journal was kept as " + aside.string()
                    : "no copy could be kept: " + e1 + e2);
    struct stat st {};
    const std::time_t savedAt = ::stat(path_.c_str(), &st) == 0 ? st.st_mtime : std::time(nullptr);
    PlayerDataNotice::Restored(savedAt);
}

bool PrefsStore::BackupUsable() const { return BackupKeys().has_value(); }

std::optional<std::vector<std::string>> PrefsStore::BackupKeys() const {
    const auto backup = file::BackupOf(path_);
    if (!file::Exists(backup)) return std::nullopt;
    sqlite3* db = nullptr;
    const std::string uri = "file:" + backup.string() + "?mode=ro";
    std::optional<std::vector<std::string>> keys;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        bool ok = false;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(s, 0);
            ok = text && std::string_view(reinterpret_cast<const char*>(text)) == "ok";
        }
        sqlite3_finalize(s);
        s = nullptr;
        if (ok && sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
            std::vector<std::string> found;
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                found.emplace_back(reinterpret_cast<const char*>(sqlite3_column_blob(s, 0)),
                                   static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            }
            if (rc == SQLITE_DONE && !found.empty()) keys = std::move(found);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close_v2(db);
    return keys;
}

bool PrefsStore::RestoreBackup(const std::string& reason) {
    Close();
    const auto backup = file::BackupOf(path_);
    std::string error;
    const auto bytes = file::ReadAll(backup, std::numeric_limits<std::size_t>::max(), &error);
    if (!bytes || !file::WriteAtomic(path_, *bytes, &error)) {
        Log::Error("Prefs: {} ({}), and its backup {} cannot be put back: {}", path_.string(),
                   reason, backup.string(), error);
        return false;
    }
    struct stat st {};
    const std::time_t savedAt = ::stat(backup.c_str(), &st) == 0 ? st.st_mtime : std::time(nullptr);
    Log::Warning("Prefs: {} ({}); {}", path_.string(), reason,
                 PlayerDataNotice::RestoredText(savedAt));
    PlayerDataNotice::Restored(savedAt);
    return true;
}

std::optional<std::filesystem::path> PrefsStore::MoveAside(const std::string& reason) {
    Close();
    std::filesystem::path aside;
    std::error_code ec;
    // Another process may take the name between the look and the rename: try the next one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        aside = AsidePath(path_, std::time(nullptr));
        ec = RenameNoReplace(path_, aside);
        if (ec != std::errc::file_exists) break;
    }
    if (ec) {
        Log::Error("Prefs: {} cannot be used ({}) and could not be moved to {}: {}; left untouched",
                   path_.string(), reason, aside.string(), ec.message());
        return std::nullopt;
    }
    // A stale journal next to a new file would be replayed into it, so it moves as well. An
    // empty journal or a shared-memory index that only our look at the file created holds
    // nothing and goes.
    for (size_t i = 0; i < std::size(COMPANIONS); ++i) {
        const char* suffix = COMPANIONS[i];
        const auto from = WithSuffix(path_, suffix);
        if (!std::filesystem::exists(from, ec)) continue;
        if (!companionsFound_[i] &&
            (std::string_view(suffix) == "-shm" || std::filesystem::file_size(from, ec) == 0)) {
            std::filesystem::remove(from, ec);
            continue;
        }
        if (auto moved = RenameNoReplace(from, WithSuffix(aside, suffix))) {
            Log::Error("Prefs: moved {} to {}, but its journal {} could not follow: {}",
                       path_.string(), aside.string(), from.string(), moved.message());
            return std::nullopt;
        }
    }
    return aside;
}

// [SECTION] Typed access ------------------------------------------------------------------

bool PrefsStore::Writable(const char* what, std::string_view key) const {
    if (!Usable(what, key)) return false;
    if (!readOnly_ && !memoryOnly_) return true;
    if (memoryOnly_) return true;  // kept in memory for this run
    if (!readOnlyReported_) {
        readOnlyReported_ = true;
        Log::Warning("Prefs: {}(\"{}\"): {} is read-only; progress is not saved", what, key,
                     path_.string());
    }
    return false;
}

bool PrefsStore::Usable(const char* what, std::string_view key) const {
    if (db_) return true;
    Log::Error("Prefs: {}(\"{}\") on a closed store; nothing done", what, key);
    return false;
}

bool PrefsStore::Run(sqlite3_stmt* statement, const char* what, std::string_view key) const {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    Log::Error("Prefs: {}(\"{}\") failed on {}: {}", what, key, path_.string(), sqlite3_errstr(rc));
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL || primary == SQLITE_READONLY || primary == SQLITE_IOERR ||
        primary == SQLITE_CANTOPEN) {
        PlayerDataNotice::CannotSave();
    }
    return false;
}

bool PrefsStore::Upsert(std::string_view key, Kind kind, const char* what) {
    BindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
    return Run(upsert_, what, key);
}

bool PrefsStore::SetInt(std::string_view key, std::int32_t value) {
    if (!Writable("SetInt", key)) return false;
    sqlite3_bind_int(upsert_, 3, value);
    return Upsert(key, Kind::Int, "SetInt");
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    if (!Writable("SetFloat", key)) return false;
    if (std::isnan(value)) {
        sqlite3_bind_null(upsert_, 3);
    } else {
        sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
    }
    return Upsert(key, Kind::Float, "SetFloat");
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (!Writable("SetString", key)) return false;
    BindText(upsert_, 3, value);
    return Upsert(key, Kind::String, "SetString");
}

bool PrefsStore::Select(std::string_view key, const char* what) const {
    BindText(select_, 1, key);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        Log::Error("Prefs: {}(\"{}\") failed on {}: {}", what, key, path_.string(),
                   sqlite3_errstr(rc));
    }
    return false;
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    if (!Usable("GetInt", key)) return fallback;
    Resetter reset(select_);
    if (!Select(key, "GetInt") || sqlite3_column_int(select_, 0) != static_cast<int>(Kind::Int) ||
        sqlite3_column_type(select_, 1) != SQLITE_INTEGER) {
        return fallback;
    }
    const sqlite3_int64 value = sqlite3_column_int64(select_, 1);
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return fallback;
    }
    return static_cast<std::int32_t>(value);
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
    if (!Usable("GetFloat", key)) return fallback;
    Resetter reset(select_);
    if (!Select(key, "GetFloat") ||
        sqlite3_column_int(select_, 0) != static_cast<int>(Kind::Float)) {
        return fallback;
    }
    switch (sqlite3_column_type(select_, 1)) {
        case SQLITE_NULL:
            return std::numeric_limits<float>::quiet_NaN();
        case SQLITE_FLOAT:
        case SQLITE_INTEGER:
            return static_cast<float>(sqlite3_column_double(select_, 1));
        default:
            return fallback;
    }
}

std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    if (!Usable("GetString", key)) return std::string(fallback);
    Resetter reset(select_);
    if (!Select(key, "GetString") ||
        sqlite3_column_int(select_, 0) != static_cast<int>(Kind::String) ||
        sqlite3_column_type(select_, 1) != SQLITE_TEXT) {
        return std::string(fallback);
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
}

bool PrefsStore::HasKey(std::string_view key) const {
    if (!Usable("HasKey", key)) return false;
    Resetter reset(select_);
    return Select(key, "HasKey");
}

bool PrefsStore::DeleteKey(std::string_view key) {
    if (!Writable("DeleteKey", key)) return false;
    BindText(delete_, 1, key);
    return Run(delete_, "DeleteKey", key);
}

bool PrefsStore::DeleteAll() {
    if (!Writable("DeleteAll", "")) return false;
    return Run(deleteAll_, "DeleteAll", "");
}

// [SECTION] Transactions and generations ---------------------------------------------------

bool PrefsStore::Begin() {
    if (!db_ || readOnly_) return false;
    if (depth_++ > 0) return true;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Log::Error("Prefs: cannot begin a transaction on {}: {}", path_.string(), sqlite3_errmsg(db_));
    depth_ = 0;
    return false;
}

bool PrefsStore::Commit() {
    if (!db_ || depth_ == 0) return false;
    if (--depth_ > 0) return true;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    Log::Error("Prefs: cannot commit to {}: {}", path_.string(), sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool PrefsStore::Checkpoint() {
    if (!db_ || readOnly_ || path_ == MEMORY || depth_ > 0) return false;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                             nullptr);
    if (rc == SQLITE_OK) return true;
    Log::Warning("Prefs: checkpoint of {} failed: {}", path_.string(), sqlite3_errstr(rc));
    return false;
}

bool PrefsStore::BackupTo(const std::filesystem::path& target) {
    if (!db_ || path_ == MEMORY) return false;
    auto tmp = target;
    tmp += ".tmp";
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    sqlite3* out = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(tmp.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        if (!file::DurableWrites()) {
            sqlite3_exec(out, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        }
        if (sqlite3_backup* b = sqlite3_backup_init(out, "main", db_, "main")) {
            ok = sqlite3_backup_step(b, -1) == SQLITE_DONE;
            ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
        }
        // The copy is a plain rollback-journal file: one file, nothing beside it.
        ok = ok && sqlite3_exec(out, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) ==
                       SQLITE_OK;
    }
    if (!ok && out) Log::Warning("Prefs: backup to {} failed: {}", target.string(), sqlite3_errmsg(out));
    sqlite3_close_v2(out);
    if (ok) {
        ::chmod(tmp.c_str(), 0600);
        std::filesystem::rename(tmp, target, ec);
        ok = !ec;
    }
    if (!ok) std::filesystem::remove(tmp, ec);
    return ok;
}

int PrefsStore::Count() const {
    if (!db_) return 0;
    sqlite3_stmt* s = nullptr;
    int n = 0;
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM prefs", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
        n = sqlite3_column_int(s, 0);
    }
    sqlite3_finalize(s);
    return n;
}

// [SECTION] Aside names -------------------------------------------------------------------

std::filesystem::path PrefsStore::AsidePath(const std::filesystem::path& file, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const auto base = WithSuffix(file, (std::string(".corrupt-") + stamp).c_str());

    const auto taken = [](const std::filesystem::path& candidate) {
        std::error_code ec;
        if (std::filesystem::exists(candidate, ec)) return true;
        for (const char* suffix : COMPANIONS) {
            if (std::filesystem::exists(WithSuffix(candidate, suffix), ec)) return true;
        }
        return false;
    };
    auto candidate = base;
    for (int counter = 1; taken(candidate); ++counter) {
        candidate = WithSuffix(base, ("-" + std::to_string(counter)).c_str());
    }
    return candidate;
}

}  // namespace engine

// The preference store's second generation: "<file>.bak" taken at resting points, and what
// opening does when the store is damaged, emptied, missing entries or its journal is broken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "PrefsTestSupport.h"
#include "engine/core/FileUtil.h"
#include "engine/core/PlayerDataNotice.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "support/LogCapture.h"

namespace {

using engine::PlayerDataNotice;
using engine::Prefs;
using engine::PrefsStore;
using prefs_test::RawDb;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;
using ::testing::HasSubstr;

// Plays a short game into a store on disk, damages what is left there, opens it again and checks
// the values, the files set aside and the message for the player. The backup tests go through the
// static Prefs calls: Play leaves level 41 and 900 coins, then the test breaks the file and calls
// Prefs::Open. The two journal tests use their own PrefsStore and copy its files while it is open,
// because a clean close would fold the journal in. Prefs and PlayerDataNotice are shared by the
// whole process, so the fixture closes one and resets the other.
class PrefsGenerationsTest : public ::testing::Test {
protected:
    PrefsGenerationsTest() { PlayerDataNotice::Reset(); }
    ~PrefsGenerationsTest() override {
        Prefs::Close();
        PlayerDataNotice::Reset();
    }

    // A store with progress, its backup taken at a resting point, then one more write.
    void Play() {
        // A failed ASSERT here leaves only Play, not the test that called it, so that test goes on
        // after a failed open.
        ASSERT_TRUE(Prefs::Open(file));
        Prefs::SetInt("settings_CurrentLevelID", 40);
        Prefs::SetInt("settings_CoinsCountID", 900);
        Prefs::Checkpoint();
        // Level 41 is written after the checkpoint's backup, which has 40. Finding 41 in the
        // backup therefore proves that Close refreshed it.
        Prefs::SetInt("settings_CurrentLevelID", 41);
        Prefs::Close();  // quit: checkpoint and backup again
    }

    ScratchDir dir;
    std::filesystem::path file = dir / "prefs.db";
};

TEST_F(PrefsGenerationsTest, RestingPointsFoldTheJournalInAndCopyTheStore) {
    Play();
    // Passes with no journal at all or with one of 0 bytes; only a journal that still holds data
    // fails.
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal") &&
                 std::filesystem::file_size(file.string() + "-wal") > 0);
    RawDb backup(engine::file::BackupOf(file));
    EXPECT_EQ(backup.Text("SELECT value FROM prefs WHERE key = ?1", "settings_CurrentLevelID"),
              "41");
}

// A run whose folder is thrown away skips the waits for the disk and the second generation
// nobody will read, not the writes: the store is whole, its journal folded in at resting points.
TEST_F(PrefsGenerationsTest, WithoutDiskWaitsTheStoreIsStillWrittenWhole) {
    engine::file::SetDurableWrites(false);
    // Durable writes are a process-wide switch and a failed ASSERT returns early, so a destructor
    // turns them back on for the tests that follow.
    struct Restore {
        ~Restore() { engine::file::SetDurableWrites(true); }
    } restore;
    Play();
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal") &&
                 std::filesystem::file_size(file.string() + "-wal") > 0);
    EXPECT_FALSE(std::filesystem::exists(engine::file::BackupOf(file)));
    {
        RawDb raw(file);
        EXPECT_EQ(raw.Text("PRAGMA quick_check"), "ok");
        EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = ?1", "settings_CurrentLevelID"),
                  "41");
    }
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt("settings_CoinsCountID", 0), 900);
    EXPECT_EQ(Prefs::GetInt("settings_CurrentLevelID", 0), 41);
}

TEST_F(PrefsGenerationsTest, ADamagedOrEmptiedStoreIsSetAsideAndRestoredFromItsBackup) {
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
        bool aside;
    } cases[] = {
        {"cut to 0 bytes", [](const auto& f) { WriteBytes(f, ""); }, true},
        {"cut to 1 byte", [](const auto& f) { WriteBytes(f, ReadBytes(f).substr(0, 1)); }, true},
        {"cut in half",
         [](const auto& f) {
             const auto b = ReadBytes(f);
             WriteBytes(f, b.substr(0, b.size() / 2));
         },
         true},
        {"zeroed", [](const auto& f) { WriteBytes(f, std::string(ReadBytes(f).size(), '\0')); },
         true},
        {"removed", [](const auto& f) { std::filesystem::remove(f); }, false},
        {"a key name damaged",
         [](const auto& f) {
             // The file stays valid SQLite; only one letter of a key changes, t to u, which is a
             // single bit. A check of the file's structure alone would not notice that the coins
             // are gone.
             RawDb db(f);
             db.Exec("UPDATE prefs SET key = 'settings_CoinsCounuID' "
                     "WHERE key = 'settings_CoinsCountID'");
         },
         true},
        {"a FIFO in its place",
         [](const auto& f) {
             std::filesystem::remove(f);
             ::mkfifo(f.c_str(), 0600);
         },
         true},
        {"a dangling link in its place",
         [](const auto& f) {
             // The target is missing, so std::filesystem::exists, which follows links, reports
             // false for this path although the link is there to be moved aside.
             std::filesystem::remove(f);
             std::filesystem::create_symlink(f.string() + ".nowhere", f);
         },
         true},
        {"a folder in its place",
         [](const auto& f) {
             std::filesystem::remove(f);
             std::filesystem::create_directory(f);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder; asides and backups of the case before would
        // otherwise mix with its own.
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        PlayerDataNotice::Reset();
        Play();
        c.damage(file);
        testing_support::LogCapture log;
        ASSERT_TRUE(Prefs::Open(file));
        EXPECT_EQ(Prefs::GetInt("settings_CurrentLevelID"), 41);
        EXPECT_EQ(Prefs::GetInt("settings_CoinsCountID"), 900);
        // For the removed file aside is false and the list must be empty, as there was nothing to
        // move; for the others it must not be.
        EXPECT_EQ(ScratchDir::Starting(dir.Path(), "prefs.db.corrupt-").empty(), !c.aside);
        EXPECT_THAT(PlayerDataNotice::Take(), HasSubstr("Your progress was restored from"));
        Prefs::SetInt("settings_CurrentLevelID", 42);  // and it saves again
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(file));
        EXPECT_EQ(Prefs::GetInt("settings_CurrentLevelID"), 42);
        Prefs::Close();
    }
}

// A store killed mid-play: its journal holds the last writes. One flipped bit in a frame that
// later frames follow would make SQLite silently read an older state and then drop the journal.
TEST_F(PrefsGenerationsTest, AJournalDamagedBeforeItsEndIsKeptAsideAndReported) {
    const auto snapshot = dir.Path() / "snap";
    std::filesystem::create_directories(snapshot);
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        for (int i = 0; i < 20; ++i) store.SetInt("settings_CurrentLevelID", i);
        // A kill: copy the files while the store is open.
        std::filesystem::copy_file(file, snapshot / "prefs.db");
        // When the last connection closes, SQLite folds the journal into the store and deletes it,
        // so the copy has to be taken inside this block.
        std::filesystem::copy_file(file.string() + "-wal", snapshot / "prefs.db-wal");
    }
    const auto db = snapshot / "prefs.db";
    const auto wal = snapshot / "prefs.db-wal";
    std::string bytes = ReadBytes(wal);
    // A journal is a 32-byte header, then frames of 24 header bytes and a 4096-byte page. More
    // than 32 + 3 * 4120 = 12392 bytes leaves frames after the first one.
    ASSERT_GT(bytes.size(), 32u + 3 * (24 + 4096));
    // Byte 156 is byte 100 of the first page. Frame checksums run on from one frame to the next,
    // so SQLite would stop at this frame and ignore all the later ones.
    bytes[32 + 24 + 100] ^= 0x10;  // inside the first frame's page
    WriteBytes(wal, bytes);

    testing_support::LogCapture log;
    PrefsStore store;
    ASSERT_TRUE(store.Open(db));
    EXPECT_TRUE(log.AnyContains("is damaged")) << testing::PrintToString(log.lines);
    const auto kept = ScratchDir::Starting(snapshot, "prefs.db.corrupt-");
    ASSERT_EQ(kept.size(), 2u);  // the file and its journal, as found
    // Index 1 has to be the journal, whose name is the store's aside name plus a suffix. Its bytes
    // must still include the flipped bit.
    EXPECT_EQ(ReadBytes(kept[1]), bytes);
    EXPECT_TRUE(PlayerDataNotice::Pending());
}

TEST_F(PrefsGenerationsTest, ATornLastWriteIsNoDamage) {
    const auto snapshot = dir.Path() / "snap";
    std::filesystem::create_directories(snapshot);
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        for (int i = 0; i < 5; ++i) store.SetInt("settings_CurrentLevelID", i);
        std::filesystem::copy_file(file, snapshot / "prefs.db");
        std::filesystem::copy_file(file.string() + "-wal", snapshot / "prefs.db-wal");
    }
    const auto wal = snapshot / "prefs.db-wal";
    std::string bytes = ReadBytes(wal);
    bytes[bytes.size() - 10] ^= 0x10;  // the last frame only
    WriteBytes(wal, bytes);
    testing_support::ErrorCapture errors;
    PrefsStore store;
    ASSERT_TRUE(store.Open(snapshot / "prefs.db"));
    // Five writes stored 0 to 4. The damaged frame belongs to the last one, so 4 is lost and 3 is
    // the newest committed value.
    EXPECT_EQ(store.GetInt("settings_CurrentLevelID", -1), 3);
    EXPECT_TRUE(errors.lines.empty()) << testing::PrintToString(errors.lines);
}

TEST_F(PrefsGenerationsTest, AFolderThatCannotBeWrittenShowsTheProgressAndWritesNothing) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    Play();
    // Files in the folder can still be opened and read, but none can be created, renamed or
    // deleted, so neither a journal nor an aside file is possible.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt("settings_CurrentLevelID"), 41);
    EXPECT_TRUE(Prefs::Store().ReadOnly());
    EXPECT_FALSE(Prefs::SetInt("settings_CurrentLevelID", 42));
    EXPECT_THAT(PlayerDataNotice::Take(), HasSubstr("cannot be saved"));
    Prefs::Close();
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    EXPECT_TRUE(ScratchDir::Starting(dir.Path(), "prefs.db.corrupt-").empty());
}

}  // namespace

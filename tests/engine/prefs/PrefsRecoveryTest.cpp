// Opening the preference store on damaged, foreign, locked or missing files: nothing the
// player had is overwritten or deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <regex>
#include <string>

#include "PrefsTestSupport.h"
#include "engine/prefs/PrefsStore.h"
#include "support/LogCapture.h"

namespace {

using engine::PrefsStore;
using prefs_test::OtherFiles;
using prefs_test::RawDb;
using testing_support::ErrorCapture;
using testing_support::ReadBytes;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

// Puts a file of known content at the store's path, opens it with PrefsStore and compares the
// folder before and after. A file that is not a readable store of the expected layout must end up
// under a prefs.db.corrupt- name with its bytes unchanged, while a new store takes the old path.
// An empty file and an untagged store are used where they are, and a locked one makes Open fail.
// WriteStore and RawDb build the inputs, and OtherFiles lists what else is in the folder. The
// random bytes come from fixed seeds, so a failing run can be repeated.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

// A real store file holding a few entries, closed cleanly.
void WriteStore(const std::filesystem::path& file) {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetString("player", "Ann");
    // 300 values of 200 bytes are 60000 bytes, well past the four 4096-byte pages that the
    // DamagedPage case asks for.
    for (int i = 0; i < 300; ++i)
        store.SetString("filler" + std::to_string(i), std::string(200, 'f'));
}

// The store's table without any application_id or user_version, which SQLite then reports as 0.
// Entries added to it below use kind 2 for a string.
const char* const OUR_SCHEMA =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";

struct DamagedCase {
    const char* name;
    // Writes the case's file at the given path. An ASSERT that fails inside it leaves only the
    // lambda, not the test.
    std::function<void(const std::filesystem::path&)> make;
};

class PrefsDamagedFileTest : public ::testing::TestWithParam<DamagedCase> {
protected:
    ScratchDir dir;
    std::filesystem::path file = dir / "prefs.db";
};

TEST_P(PrefsDamagedFileTest, IsMovedAsideIntactReportedAndReplacedByAnEmptyStore) {
    GetParam().make(file);
    const std::string original = ReadBytes(file);
    // Catches a case whose file was not made, and keeps out the empty file, which Open adopts in
    // place.
    ASSERT_FALSE(original.empty());

    ErrorCapture errors;
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(store.HasKey("player"));
    EXPECT_EQ(store.GetString("player", "none"), "none");

    const auto others = OtherFiles(dir, file);
    ASSERT_EQ(others.size(), 1u) << "exactly one file set aside";
    const std::string aside = others.front();
    // Eight digits of date and six of time, with no counter: the one aside of this folder finds
    // its first name free.
    EXPECT_TRUE(std::regex_match(aside, std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})"))) << aside;
    EXPECT_EQ(ReadBytes(dir / aside), original) << "preserved byte for byte";

    const bool named = std::any_of(errors.lines.begin(), errors.lines.end(), [&](const auto& l) {
        return l.find(file.string()) != std::string::npos &&
               l.find((dir / aside).string()) != std::string::npos;
    });
    EXPECT_TRUE(named) << "an error line names both paths";

    // The new store is a working one, and the set-aside file stays as it is.
    ASSERT_TRUE(store.SetInt("coins", 7));
    store.Close();
    // The second Open must accept the store that the first one made, or another aside file would
    // appear below.
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("coins"), 7);
    EXPECT_EQ(OtherFiles(dir, file).size(), 1u);
    EXPECT_EQ(ReadBytes(dir / aside), original);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsDamagedFileTest,
    ::testing::Values(
        DamagedCase{"GarbageBytes", [](const auto& f) { WriteBytes(f, RandomBytes(8192, 1)); }},
        DamagedCase{"Text", [](const auto& f) { WriteBytes(f, "coins=120\nname=Ann\n"); }},
        DamagedCase{"ShortFile", [](const auto& f) { WriteBytes(f, "SQLite format 3"); }},
        DamagedCase{"BadHeaderMagic",
                    [](const auto& f) {
                        WriteStore(f);
                        auto bytes = ReadBytes(f);
                        // Six bytes replace six, so the length and everything after the magic text
                        // stay as they were.
                        bytes.replace(0, 6, "SQLine");
                        WriteBytes(f, bytes);
                    }},
        DamagedCase{"BadPageSize",
                    [](const auto& f) {
                        WriteStore(f);
                        auto bytes = ReadBytes(f);
                        // Bytes 16 and 17 hold the page size with the high byte first: 0x0003 is
                        // 3, which is not a power of two as SQLite requires.
                        bytes[16] = 0x00;
                        bytes[17] = 0x03;
                        WriteBytes(f, bytes);
                    }},
        DamagedCase{"DamagedPage",
                    [](const auto& f) {
                        WriteStore(f);
                        auto bytes = ReadBytes(f);
                        ASSERT_GT(bytes.size(), 4u * 4096u);
                        // Overwrites bytes 8192 to 12287, the third page. The header and the file
                        // length stay right, so only reading that page, or a check of the whole
                        // file, shows the damage.
                        bytes.replace(2 * 4096, 4096, RandomBytes(4096, 2));
                        WriteBytes(f, bytes);
                    }},
        DamagedCase{"Truncated",
                    [](const auto& f) {
                        WriteStore(f);
                        auto bytes = ReadBytes(f);
                        // The header still counts the pages of the full file, and half of the
                        // bytes are gone.
                        bytes.resize(bytes.size() / 2);
                        WriteBytes(f, bytes);
                    }},
        DamagedCase{"ForeignTables",
                    [](const auto& f) {
                        RawDb raw(f);
                        raw.Exec(
                            "CREATE TABLE scores(name TEXT, points INTEGER);"
                            "INSERT INTO scores VALUES('Ann', 120);");
                    }},
        DamagedCase{"PrefsTableWithOtherColumns",
                    [](const auto& f) {
                        // The table has the right name, so telling this file apart takes a look at
                        // its columns.
                        RawDb raw(f);
                        raw.Exec(
                            "CREATE TABLE prefs(name TEXT, data BLOB);"
                            "INSERT INTO prefs VALUES('player', 'Ann');");
                    }},
        DamagedCase{"OurTablePlusAForeignOne",
                    [](const auto& f) {
                        RawDb raw(f);
                        // The store's own table is right and holds Ann; the extra table alone
                        // makes the file foreign.
                        raw.Exec(std::string(OUR_SCHEMA) +
                                 "CREATE TABLE extra(x);"
                                 "INSERT INTO prefs VALUES('player', 2, 'Ann');");
                    }},
        DamagedCase{"ForeignApplicationId",
                    [](const auto& f) {
                        RawDb raw(f);
                        raw.Exec(std::string(OUR_SCHEMA) +
                                 "PRAGMA application_id = 42;"
                                 "INSERT INTO prefs VALUES('player', 2, 'Ann');");
                    }},
        DamagedCase{"NewerFormat",
                    [](const auto& f) {
                        RawDb raw(f);
                        // The table matches here too; user_version 2 is the only difference from
                        // the untagged store that is adopted further down.
                        raw.Exec(std::string(OUR_SCHEMA) +
                                 "PRAGMA user_version = 2;"
                                 "INSERT INTO prefs VALUES('player', 2, 'Ann');");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsRecovery, AnEmptyFileOrAnOlderUntaggedStoreIsAdoptedNotMovedAside) {
    ScratchDir dir;
    const auto empty = dir / "empty.db";
    WriteBytes(empty, "");
    const auto untagged = dir / "untagged.db";
    {
        RawDb raw(untagged);
        raw.Exec(std::string(OUR_SCHEMA) + "INSERT INTO prefs VALUES('player', 2, 'Ann');");
    }

    ErrorCapture errors;
    PrefsStore store;
    ASSERT_TRUE(store.Open(empty));
    EXPECT_TRUE(store.SetInt("coins", 1));
    // Open is called on a store that is still open, and moves it from the first file to the
    // second.
    ASSERT_TRUE(store.Open(untagged));
    EXPECT_EQ(store.GetString("player"), "Ann");
    store.Close();
    EXPECT_TRUE(errors.lines.empty());
    std::vector<std::string> names;
    // Listed after Close, so SQLite's journal files are gone and the two stores must be all there
    // is.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"empty.db", "untagged.db"}));
}

TEST(PrefsRecovery, RepeatedDamageNeverOverwritesAnEarlierAsideFile) {
    ScratchDir dir;
    const auto file = dir / "prefs.db";
    const std::string first = RandomBytes(4096, 10);
    const std::string second = RandomBytes(4096, 11);
    PrefsStore store;

    WriteBytes(file, first);
    ASSERT_TRUE(store.Open(file));
    store.Close();
    // Within the same second as a rule, so the second aside name needs the counter.
    WriteBytes(file, second);
    ASSERT_TRUE(store.Open(file));

    auto asides = OtherFiles(dir, file);
    ASSERT_EQ(asides.size(), 2u);
    // Which aside got which bytes does not matter, so both lists are sorted before they are
    // compared.
    std::vector<std::string> contents{ReadBytes(dir / asides[0]), ReadBytes(dir / asides[1])};
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected{first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

TEST(PrefsRecovery, AsidePathCountsPastTakenNamesAndTheirJournals) {
    ScratchDir dir;
    const auto file = dir / "prefs.db";
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 2 mean March 2026. mktime reads the
    // fields as local time, and -1 in tm_isdst lets it work out summer time itself.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    when.tm_isdst = -1;
    const std::time_t t = std::mktime(&when);

    const auto base = dir / "prefs.db.corrupt-20260307-090503";
    EXPECT_EQ(PrefsStore::AsidePath(file, t), base);
    WriteBytes(base, "x");
    EXPECT_EQ(PrefsStore::AsidePath(file, t), dir / "prefs.db.corrupt-20260307-090503-1");
    // A leftover journal of a would-be name blocks that name too.
    WriteBytes(dir / "prefs.db.corrupt-20260307-090503-1-wal", "x");
    // The plain name is taken by a file and -1 by a journal alone, so the counter goes on to -2.
    // Using -1 would pair the moved store with a journal that is not its own.
    EXPECT_EQ(PrefsStore::AsidePath(file, t), dir / "prefs.db.corrupt-20260307-090503-2");
}

TEST(PrefsRecovery, StaleJournalsTravelWithTheDamagedFile) {
    ScratchDir dir;
    const auto file = dir / "prefs.db";
    WriteBytes(file, RandomBytes(4096, 3));
    const std::string wal = RandomBytes(5000, 4);
    WriteBytes(dir / "prefs.db-wal", wal);

    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    // This write goes through the new store's own journal at prefs.db-wal, the path where the old
    // one lay, so the old one has to be gone by then.
    EXPECT_TRUE(store.SetInt("coins", 3));
    store.Close();

    std::string aside;
    for (const auto& name : OtherFiles(dir, file)) {
        // regex_match needs the whole name to fit, so the aside journal with -wal at its end is
        // passed over.
        if (std::regex_match(name, std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})"))) aside = name;
    }
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadBytes(dir / (aside + "-wal")), wal);
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("coins"), 3);
}

TEST(PrefsRecovery, AFileLockedByAnotherProgramIsLeftAloneAndOpenFails) {
    ScratchDir dir;
    const auto file = dir / "prefs.db";
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetString("player", "Ann");
    }
    // An exclusive lock held by another connection: the file is busy, not damaged.
    auto other = std::make_unique<RawDb>(file);
    other->Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;");
    const std::string before = ReadBytes(file);

    ErrorCapture errors;
    PrefsStore store;
    EXPECT_FALSE(store.Open(file));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(errors.lines.empty());
    EXPECT_TRUE(OtherFiles(dir, file).empty()) << "nothing moved aside";
    EXPECT_EQ(ReadBytes(file), before);

    other.reset();
    // A failed Open leaves the object usable: the same store opens once the lock is gone.
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetString("player"), "Ann");
}

TEST(PrefsRecovery, OpeningInsideMissingFoldersCreatesThem) {
    ScratchDir dir;
    // Three folders are missing, one with a space and one with a letter outside ASCII in its name.
    const auto file = dir / "a/b c/ü/prefs.db";
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        ASSERT_TRUE(store.SetInt("coins", 9));
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("coins"), 9);
}

TEST(PrefsRecovery, AFolderThatCannotBeCreatedFailsTheOpenAndTouchesNothing) {
    ScratchDir dir;
    WriteBytes(dir / "blocker", "a file where a folder should be");
    ErrorCapture errors;
    PrefsStore store;
    EXPECT_FALSE(store.Open(dir / "blocker/prefs.db"));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(errors.lines.empty());
    EXPECT_EQ(ReadBytes(dir / "blocker"), "a file where a folder should be");
}

TEST(PrefsRecovery, AnUnreadableFileIsMovedAside) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    ScratchDir dir;
    const auto file = dir / "prefs.db";
    WriteStore(file);
    const std::string original = ReadBytes(file);
    // Renaming a file needs rights on its folder, not on the file, so it can still be moved
    // although it cannot be read.
    std::filesystem::permissions(file, std::filesystem::perms::none);

    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(store.HasKey("player"));
    const auto asides = OtherFiles(dir, file);
    ASSERT_EQ(asides.size(), 1u);
    std::filesystem::permissions(dir / asides[0], std::filesystem::perms::owner_read);
    EXPECT_EQ(ReadBytes(dir / asides[0]), original);
}

TEST(PrefsRecovery, AReadOnlyFileIsSetAsideAndItsEntriesCarriedIntoANewFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind root";
    ScratchDir dir;
    const auto file = dir / "prefs.db";
    WriteStore(file);
    {
        PrefsStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("coins", 120);
        store.SetFloat("volume", 0.25f);
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    }
    const std::string original = ReadBytes(file);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);

    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetString("player"), "Ann");
    EXPECT_EQ(store.GetInt("coins"), 120);
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    // NaN is unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    ASSERT_TRUE(store.SetInt("coins", 130));
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("coins"), 130);
    // This is the last of the 300 filler entries, so a copy that stopped early would show.
    EXPECT_EQ(store.GetString("filler299"), std::string(200, 'f'));

    const auto asides = OtherFiles(dir, file);
    ASSERT_EQ(asides.size(), 1u);
    // The 130 written above went to the new file; the aside still has 120.
    EXPECT_EQ(ReadBytes(dir / asides[0]), original);
}

}  // namespace

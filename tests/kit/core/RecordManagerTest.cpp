// Record file: first launch, round trip, the reward-count event, the every-skin flag, crashes
// during a write and damaged files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <unistd.h>

#include "kit/core/GameEvent.h"
#include "kit/core/IOUtils.h"
#include "kit/core/Messenger.h"
#include "kit/core/RecordManager.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

using ::testing::HasSubstr;
using testing_support::ErrorCapture;
using testing_support::ReadBytes;
using testing_support::ScratchDataDir;
using testing_support::WriteBytes;
using Vantor::IOUtils;
using Vantor::RecordData;
using Vantor::RecordManager;

// Counts "OnRewardsTimeUpdate" broadcasts while it lives.
class RewardEvents {
public:
    // The delegate is kept as a member because the destructor must remove an equal one; a lambda
    // written afresh there would not match.
    RewardEvents() : callback_([this] { ++count; }) {
        Vantor::Messenger::AddListener(Vantor::GameEvent::On_REWARD_TIME_UPDATE, callback_);
    }
    ~RewardEvents() {
        // The delegate captures this object, so it has to leave the bus before the object ends, or
        // a later broadcast would call into a dead counter.
        Vantor::Messenger::RemoveListener(Vantor::GameEvent::On_REWARD_TIME_UPDATE, callback_);
    }
    int count = 0;

private:
    Vantor::Callback<> callback_;
};

// RecordManager keeps its state in static members, so Reset at both ends makes each test start
// like a new process, while the scratch folder takes the place of the data folder. A test plays a
// restart by calling Reset and then Init on the same folder.
class RecordManagerTest : public ::testing::Test {
protected:
    RecordManagerTest() { RecordManager::Reset(); }
    ~RecordManagerTest() override {
        RecordManager::Reset();
        // A test may have installed a function that refers to one of its local variables, so it
        // must not stay behind.
        RecordData::OwnedSkinCount = nullptr;
        IOUtils::SetGMEnabled(false);
    }

    std::filesystem::path File() const { return dir / "Save" / "SaveData.sav"; }

    // Every field set to its own value, through its public member or property.
    static void Fill(RecordData& d) {
        d.SetStoreCarBuyClickTime(1);
        d.SetStoreEnvironmentBuyClickTime(2);
        d.SetStorePeopleBuyClickTime(3);
        d.SetStoreCarParticleBuyClickTime(4);
        d.RewardSliderValue = 60;
        // This setter broadcasts the reward event, so a test that counts events from reading
        // creates its counter after Fill.
        d.SetGETRewardTimes(5);
        d.loginDayNum = 6;
        d.day = 17;
        d.firstLogin = true;
        d.RecordSwipes(0, 12);
        d.RecordSwipes(0, 10);  // a better win keeps the lower count
        d.RecordSwipes(0, 14);
        // The record now holds 10 swipes for level 0, the lowest of 12, 10 and 14, and 30 for
        // level 41.
        d.RecordSwipes(41, 30);
    }

    ScratchDataDir dir;
};

TEST_F(RecordManagerTest, FirstLaunchHasNoFileAndAFreshRecordThenSaveCreatesIt) {
    RecordManager::Init();
    EXPECT_TRUE(RecordManager::Initted);
    EXPECT_EQ(RecordManager::filePath, File());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Save"));
    EXPECT_FALSE(std::filesystem::exists(File()));
    // Comparing the JSON forms covers all serialised members at once.
    EXPECT_EQ(nlohmann::json(RecordManager::Data), nlohmann::json(RecordData()));

    ASSERT_TRUE(RecordManager::Save());
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(RecordManagerTest, EveryFieldSurvivesARestart) {
    RecordManager::Init();
    Fill(RecordManager::Data);
    ASSERT_TRUE(RecordManager::Save());
    // The copy is taken before Reset, because Data is reused for what the next Init reads.
    const nlohmann::json written = RecordManager::Data;

    RecordManager::Reset();
    RewardEvents events;
    RecordManager::Init();
    const RecordData& d = RecordManager::Data;
    EXPECT_EQ(nlohmann::json(d), written);
    EXPECT_EQ(d.StoreCarBuyClickTime(), 1);
    EXPECT_EQ(d.StoreCarParticleBuyClickTime(), 4);
    EXPECT_EQ(d.GETRewardTimes(), 5);
    EXPECT_EQ(d.RewardSliderValue, 60);
    EXPECT_EQ(d.day, 17);
    EXPECT_TRUE(d.firstLogin);
    EXPECT_EQ(d.bestSwipes, (std::map<std::int32_t, std::int32_t>{{0, 10}, {41, 30}}));
    // Fill does not set the year, so it comes back with its default.
    EXPECT_EQ(d.year, 0);
    EXPECT_EQ(events.count, 1);  // reading sets the reward count through its property
}

TEST_F(RecordManagerTest, TheFileIsEncipheredJsonOfThePublicMembers) {
    RecordManager::Init();
    Fill(RecordManager::Data);
    ASSERT_TRUE(RecordManager::Save());
    const std::string bytes = ReadBytes(File());
    // A member name in clear text would show that the JSON had been written without enciphering.
    EXPECT_EQ(bytes.find("RewardSliderValue"), std::string::npos);
    const auto json = nlohmann::json::parse(IOUtils::RijndaelDecrypt(bytes));
    std::vector<std::string> keys;
    for (const auto& [k, v] : json.items()) keys.push_back(k);
    // The list is exact, so adding or renaming a member fails here. That matters for files already
    // saved: a record that lacks an expected field is treated as damaged, as a later test shows.
    EXPECT_THAT(keys, ::testing::UnorderedElementsAre(
                          "RewardSliderValue", "loginDayNum", "year", "month", "day", "hour",
                          "minute", "firstLogin", "StoreCarBuyClickTime",
                          "StoreEnvironmentBuyClickTime", "StorePeopleBuyClickTime",
                          "StoreCarParticleBuyClickTime", "GETRewardTimes", "AllSkinGet",
                          "bestSwipes"));
    EXPECT_EQ(json["GETRewardTimes"], 5);
}

TEST_F(RecordManagerTest, SettingTheRewardCountBroadcastsTheEvent) {
    RewardEvents events;
    RecordData d;
    d.SetGETRewardTimes(2);
    d.SetGETRewardTimes(3);
    EXPECT_EQ(events.count, 2);
    EXPECT_EQ(d.GETRewardTimes(), 3);
}

TEST_F(RecordManagerTest, SaveAfterTheTwentySeventhSkinWritesAllSkinGet) {
    std::size_t owned = 26;
    // The function refers to the local count, so raising it from 26 to 27 is seen by the next Save
    // without installing the function again.
    RecordData::OwnedSkinCount = [&] { return owned; };
    RecordManager::Init();
    ASSERT_TRUE(RecordManager::Save());
    EXPECT_FALSE(nlohmann::json::parse(IOUtils::RijndaelDecrypt(ReadBytes(File())))["AllSkinGet"]);
    owned = 27;
    ASSERT_TRUE(RecordManager::Save());
    EXPECT_TRUE(nlohmann::json::parse(IOUtils::RijndaelDecrypt(ReadBytes(File())))["AllSkinGet"]);
    // Save sets the flag in the live record too, not just in the file.
    EXPECT_TRUE(RecordManager::Data.AllSkinGet());
}

TEST_F(RecordManagerTest, SaveDoesNothingBeforeInit) {
    // The path is set by hand so that a missing path cannot be the reason for the refusal.
    RecordManager::filePath = File();
    EXPECT_FALSE(RecordManager::Save());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(RecordManagerTest, WithTheConsoleOnAPlainJsonTwinIsWritten) {
    IOUtils::SetGMEnabled(true);
    RecordManager::Init();
    RecordManager::Data.loginDayNum = 3;
    ASSERT_TRUE(RecordManager::Save());
    // The twin's name is the record's full name with ".json" added, so it is SaveData.sav.json.
    const auto twin = nlohmann::json::parse(ReadBytes(File().string() + ".json"));
    EXPECT_EQ(twin["loginDayNum"], 3);
    EXPECT_EQ(twin, nlohmann::json::parse(IOUtils::RijndaelDecrypt(ReadBytes(File()))));
}

// A crash between writing the temporary file and renaming it leaves the temporary file behind
// and the old record untouched; the next run reads the old record and saves over the leftover.
TEST_F(RecordManagerTest, ACrashDuringASaveLeavesTheOldRecordIntact) {
    RecordManager::Init();
    RecordManager::Data.loginDayNum = 4;
    ASSERT_TRUE(RecordManager::Save());
    const std::string good = ReadBytes(File());
    WriteBytes(File().string() + ".tmp", "eyJsb2dp");  // half of a newer write

    RecordManager::Reset();
    ErrorCapture errors;
    RecordManager::Init();
    EXPECT_EQ(RecordManager::Data.loginDayNum, 4);
    // Starting up only reads: the record is not rewritten, and the leftover temporary file is not
    // reported as an error.
    EXPECT_EQ(ReadBytes(File()), good);
    EXPECT_TRUE(errors.lines.empty()) << ::testing::PrintToString(errors.lines);

    RecordManager::Data.loginDayNum = 5;
    ASSERT_TRUE(RecordManager::Save());
    // The save wrote over the leftover and renamed it into place, so no temporary file remains.
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".tmp"));
    RecordManager::Reset();
    RecordManager::Init();
    EXPECT_EQ(RecordManager::Data.loginDayNum, 5);
}

// Damaged records of every kind: the bytes are kept under another name, the error names the
// file and where it went, the game runs on with a fresh record, and the next save leaves the
// kept bytes alone.
TEST_F(RecordManagerTest, AnUnreadableRecordIsPreservedReportedAndReplacedByAFreshOne) {
    const std::string wrongKey = [] {
        IOUtils::SetKey("0123456789abcdef0123456789ABCDEF");
        std::string s = IOUtils::RijndaelEncrypt(R"({"loginDayNum":9})");
        // The key is changed again before the table below is built. Its other rows must decipher
        // properly, or they would fail at the padding and never reach the check they are meant
        // for.
        IOUtils::SetKey("");
        return s;
    }();
    // The rows reach deeper into the reading step by step: Base64, block size, padding, JSON, then
    // single fields. "AAAA" is valid Base64 but decodes to 3 bytes, and AES works on blocks of 16.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } damaged[] = {
        {"bad Base64", "not*base64", "Base64"},
        {"Base64 of a partial block", "AAAA", "AES blocks"},
        {"bad padding (another key)", wrongKey, "padding"},
        {"deciphered text that is not JSON", IOUtils::RijndaelEncrypt("{\"loginDayNum\":"), "JSON"},
        {"a field of the wrong type", IOUtils::RijndaelEncrypt([] {
             // Starting from a complete default record makes the altered field the only possible
             // reason for the refusal; the rows below do the same.
             nlohmann::json j = RecordData();
             j["loginDayNum"] = "nine";
             return j.dump();
         }()),
         "\"loginDayNum\" = \"nine\""},
        {"a field missing (a key name damaged)", IOUtils::RijndaelEncrypt([] {
             nlohmann::json j = RecordData();
             // The value is copied before the old key is erased, so only the key name differs from
             // a good record.
             j["loginDayNun"] = j["loginDayNum"];
             j.erase("loginDayNum");
             return j.dump();
         }()),
         "\"loginDayNum\" is missing"},
        {"an array instead of a record", IOUtils::RijndaelEncrypt("[1,2]"), "not an object"},
        {"a best swipe count under a level that is no number", IOUtils::RijndaelEncrypt([] {
             nlohmann::json j = RecordData();
             // The nested braces make a JSON object with the key "first". Levels are stored as
             // text keys that must read as numbers.
             j["bestSwipes"] = {{"first", 3}};
             return j.dump();
         }()),
         "level \"first\" with 3"},
        {"a negative best swipe count", IOUtils::RijndaelEncrypt([] {
             nlohmann::json j = RecordData();
             // Here the level is a proper number, so it is the count of -1 that is refused.
             j["bestSwipes"] = {{"4", -1}};
             return j.dump();
         }()),
         "level \"4\" with -1"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        // Reset comes before Init in each round, so the record saved at the end of the round
        // before is not still in memory.
        RecordManager::Reset();
        WriteBytes(File(), c.bytes);
        ErrorCapture errors;
        RecordManager::Init();
        EXPECT_EQ(nlohmann::json(RecordManager::Data), nlohmann::json(RecordData()));
        const auto aside = ScratchDataDir::Starting(dir / "Save", "SaveData.sav.corrupt-");
        // This is asserted because aside[0] is used below; exactly one kept file also shows that
        // the damaged record was set aside once.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), c.bytes);
        EXPECT_THAT(errors.One({File().string(), aside[0].string()}), HasSubstr(c.reason));

        RecordManager::Data.loginDayNum = 1;
        ASSERT_TRUE(RecordManager::Save());
        EXPECT_EQ(ReadBytes(aside[0]), c.bytes);
        // The kept file is deleted so that the next round finds only its own.
        std::filesystem::remove(aside[0]);
    }
}

TEST_F(RecordManagerTest, AnUnreadableRecordThatCannotBeMovedIsNeverOverwritten) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores the folder permission this relies on";
    WriteBytes(File(), "not*base64");
    // Renaming a file needs write permission on its folder, so Init can still read the record but
    // cannot set it aside.
    std::filesystem::permissions(dir / "Save", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    ErrorCapture errors;
    RecordManager::Init();
    // Save has to refuse here, because the unreadable bytes still lie under the record's own name
    // and writing would destroy the only copy.
    EXPECT_FALSE(RecordManager::Save());
    // The permission is given back so that the folder can be cleared away after the test.
    std::filesystem::permissions(dir / "Save", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(ReadBytes(File()), "not*base64");
    errors.One({File().string(), "could not be moved"});
}

}  // namespace

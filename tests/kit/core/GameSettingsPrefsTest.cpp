// Kit preferences: caching, stored forms, restarts and damaged date-times.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "engine/prefs/Prefs.h"
#include "kit/core/GameSettingsPrefs.h"
#include "support/LogCapture.h"
#include "support/ScratchPrefs.h"

namespace {

using ::testing::HasSubstr;
using testing_support::LogCapture;
using testing_support::ScratchPrefs;
using Vantor::GameSettingsPrefs;

// Two layers are in play: GameSettingsPrefs with its caches, and engine::Prefs beneath it, where
// each key carries the prefix "settings_". The tests write or read the lower layer directly to
// tell a cached value from a stored one.
class GameSettingsPrefsTest : public ::testing::Test {
protected:
    // The caches sit behind static functions and so outlive a single test. The store is handed the
    // function that empties them.
    ScratchPrefs store{GameSettingsPrefs::ClearCaches};
};

TEST_F(GameSettingsPrefsTest, GetBoolCachesItsFirstAnswerAndStoresNothing) {
    EXPECT_TRUE(GameSettingsPrefs::GetBool("X", true));
    EXPECT_TRUE(GameSettingsPrefs::GetBool("X", false));  // cached: the default is ignored
    EXPECT_FALSE(engine::Prefs::HasKey("settings_X"));

    GameSettingsPrefs::SetBool("X", false);
    // The default of -1 tells a stored 0 apart from a missing key, which would give -1.
    EXPECT_EQ(engine::Prefs::GetInt("settings_X", -1), 0);
    EXPECT_FALSE(GameSettingsPrefs::GetBool("X", true));
}

TEST_F(GameSettingsPrefsTest, EveryKindCachesItsFirstReadAndSetReplacesIt) {
    EXPECT_EQ(GameSettingsPrefs::GetInt("n", 5), 5);
    EXPECT_EQ(GameSettingsPrefs::GetInt("n", 9), 5);
    EXPECT_EQ(GameSettingsPrefs::GetFloat("f", 0.5f), 0.5f);
    EXPECT_EQ(GameSettingsPrefs::GetFloat("f", 2.0f), 0.5f);
    EXPECT_EQ(GameSettingsPrefs::GetString("s", "a"), "a");
    EXPECT_EQ(GameSettingsPrefs::GetString("s", "b"), "a");
    // The store now holds 77, yet the next read still gives the cached 5. Code that writes to
    // engine::Prefs directly must call ClearCaches before the kit sees the change.
    engine::Prefs::SetInt("settings_n", 77);  // behind the cache's back
    EXPECT_EQ(GameSettingsPrefs::GetInt("n", 9), 5);

    GameSettingsPrefs::SetInt("n", 6);
    GameSettingsPrefs::SetFloat("f", 1.5f);
    GameSettingsPrefs::SetString("s", "c");
    EXPECT_EQ(GameSettingsPrefs::GetInt("n", 5), 6);
    EXPECT_EQ(GameSettingsPrefs::GetFloat("f", 0.5f), 1.5f);
    EXPECT_EQ(GameSettingsPrefs::GetString("s", "a"), "c");
}

TEST_F(GameSettingsPrefsTest, ABoolReadsTrueExactlyWhenTheStoredIntegerIsOne) {
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        engine::Prefs::SetInt("settings_IsAdFree", stored);
        // Without this, every row after the first would get the first row's cached answer, true.
        GameSettingsPrefs::ClearCaches();
        // The default is the opposite of the expected answer, so falling back to it fails the row.
        EXPECT_EQ(GameSettingsPrefs::GetBool("IsAdFree", !expected), expected);
    }
}

TEST_F(GameSettingsPrefsTest, ValuesSurviveARestartInTheirStoredForms) {
    // The stored text has whole seconds only, so the time is floored first; otherwise the fraction
    // would be lost and the comparison after the restart would fail. Going back 30 hours keeps it
    // clearly apart from the current time used as the default below.
    const auto when = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) -
                      std::chrono::hours(30);
    GameSettingsPrefs::SetBool("IsStoreReviewed", true);
    GameSettingsPrefs::SetInt("TodayInterVideoShowTimes", 3);
    GameSettingsPrefs::SetFloat("Volume", 0.25f);
    GameSettingsPrefs::SetString("RealNameAuthPlayerId", "p-17");
    GameSettingsPrefs::SetDateTime("LeaveTime", when);

    // Each kind has its own stored form: a bool becomes the integer 1 or 0, and a date-time
    // becomes the text that FormatDateTime makes.
    EXPECT_EQ(engine::Prefs::GetInt("settings_IsStoreReviewed", -1), 1);
    EXPECT_EQ(engine::Prefs::GetInt("settings_TodayInterVideoShowTimes", -1), 3);
    EXPECT_EQ(engine::Prefs::GetFloat("settings_Volume", -1.0f), 0.25f);
    EXPECT_EQ(engine::Prefs::GetString("settings_RealNameAuthPlayerId"), "p-17");
    EXPECT_EQ(engine::Prefs::GetString("settings_LeaveTime"),
              GameSettingsPrefs::FormatDateTime(when));

    // From here the values must come from the store. The defaults passed for these reads differ
    // from what was saved, so a lost value cannot go unnoticed.
    store.Restart();
    EXPECT_TRUE(GameSettingsPrefs::GetBool("IsStoreReviewed", false));
    EXPECT_EQ(GameSettingsPrefs::GetInt("TodayInterVideoShowTimes", 0), 3);
    EXPECT_EQ(GameSettingsPrefs::GetFloat("Volume", 1.0f), 0.25f);
    EXPECT_EQ(GameSettingsPrefs::GetString("RealNameAuthPlayerId", ""), "p-17");
    EXPECT_EQ(GameSettingsPrefs::GetDateTime("LeaveTime", std::chrono::system_clock::now()), when);
}

TEST_F(GameSettingsPrefsTest, ADateTimeDefaultIsCachedAndNotStored) {
    const auto first = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    EXPECT_EQ(GameSettingsPrefs::GetDateTime("RegisterDay", first), first);
    // The second default lies 48 hours later and is ignored, because the first call cached its
    // own.
    EXPECT_EQ(GameSettingsPrefs::GetDateTime("RegisterDay", first + std::chrono::hours(48)), first);
    EXPECT_FALSE(engine::Prefs::HasKey("settings_RegisterDay"));
}

TEST_F(GameSettingsPrefsTest, ADamagedDateTimeIsReportedAndTheDefaultUsed) {
    engine::Prefs::SetString("settings_LeaveTime", "yesterday at noon");
    const auto fallback =
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Opened just before the read, so the one error expected below belongs to that read.
    LogCapture log;
    EXPECT_EQ(GameSettingsPrefs::GetDateTime("LeaveTime", fallback), fallback);
    const auto errors = log.Of(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("settings_LeaveTime"));
    EXPECT_THAT(errors[0], HasSubstr("yesterday at noon"));
    // The damaged text stays in the store: the default is handed back but not written over it.
    EXPECT_EQ(engine::Prefs::GetString("settings_LeaveTime"), "yesterday at noon");
}

// 29 February is valid in 2024 but not in 2023, which has no leap day. Month 13 and hour 24 are
// out of range, and "2024-1-01" lacks a leading zero. A T separator, a leading space or a trailing
// character is refused too, as the whole text must match.
TEST(GameSettingsPrefsDateTime, ReadsOnlyItsOwnWholeForm) {
    const std::pair<const char*, bool> cases[] = {
        {"2024-02-29 23:59:59", true},   {"1999-12-31 00:00:00", true},
        {"2023-02-29 00:00:00", false},  {"2024-13-01 00:00:00", false},
        {"2024-01-01 24:00:00", false},  {"2024-1-01 00:00:00", false},
        {"2024-01-01T00:00:00", false},  {"2024-01-01 00:00:00x", false},
        {" 2024-01-01 00:00:00", false}, {"", false},
    };
    for (const auto& [text, valid] : cases) {
        SCOPED_TRACE(text);
        const auto parsed = GameSettingsPrefs::ParseDateTime(text);
        EXPECT_EQ(parsed.has_value(), valid);
        if (parsed) {
            // Formatting a parsed value must give back the same text, so the two functions stay
            // exact inverses for valid input.
            EXPECT_EQ(GameSettingsPrefs::FormatDateTime(*parsed), text);
        }
    }
}

// The time goes in and comes out as text through the same pair of functions, so the expected
// midnight names no time zone. 17:45:12 falls back to 00:00:00 on the same date.
TEST(GameSettingsPrefsDateTime, StartOfDayIsLocalMidnight) {
    const auto t = *GameSettingsPrefs::ParseDateTime("2024-06-15 17:45:12");
    EXPECT_EQ(GameSettingsPrefs::FormatDateTime(GameSettingsPrefs::StartOfDay(t)),
              "2024-06-15 00:00:00");
}

}  // namespace

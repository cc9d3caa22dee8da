// The static access point: in-memory until a file is opened, then forwarding to that file.
#include <gtest/gtest.h>

#include "PrefsTestSupport.h"
#include "engine/prefs/Prefs.h"
#include "support/LogCapture.h"

namespace {

using engine::Prefs;
using testing_support::ErrorCapture;
using testing_support::ScratchDir;
using testing_support::WriteBytes;

// Exercises the static preference calls with no file open, with a database file in a scratch
// folder, and after an open that fails. The store behind the calls is static, so the tests share
// it. Closing it in TearDown drops values held in memory and lets go of the file while the scratch
// folder object still exists.
class PrefsTest : public ::testing::Test {
protected:
    void TearDown() override { Prefs::Close(); }
    ScratchDir dir;
};

TEST_F(PrefsTest, WorksWithoutAFileAndCloseStartsAfresh) {
    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("coins"));
    ASSERT_TRUE(Prefs::SetInt("coins", 5));
    ASSERT_TRUE(Prefs::SetFloat("Volume", 0.5f));
    ASSERT_TRUE(Prefs::SetString("name", "Ann"));
    EXPECT_EQ(Prefs::GetInt("coins"), 5);
    EXPECT_EQ(Prefs::GetFloat("Volume", 1.0f), 0.5f);
    EXPECT_EQ(Prefs::GetString("name"), "Ann");
    // "Ann" is stored as a string, so an int read gives the caller's default.
    EXPECT_EQ(Prefs::GetInt("name", -1), -1);
    EXPECT_EQ(Prefs::Store().Path(), engine::PrefsStore::MEMORY);

    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("coins"));
}

TEST_F(PrefsTest, ForwardsToTheOpenFileAndKeepsItAcrossReopen) {
    const auto file = dir / "data/prefs.db";
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::Store().Path(), file);
    Prefs::SetInt("coins", 120);
    Prefs::SetString("gone", "x");
    ASSERT_TRUE(Prefs::DeleteKey("gone"));
    Prefs::Save();
    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("coins")) << "memory store after Close";

    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_EQ(Prefs::GetInt("coins"), 120);
    EXPECT_FALSE(Prefs::HasKey("gone"));
    ASSERT_TRUE(Prefs::DeleteAll());
    // Reopening proves that the deletion reached the file.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(file));
    EXPECT_FALSE(Prefs::HasKey("coins"));
}

TEST_F(PrefsTest, AFailedOpenFallsBackToMemoryAndSaysSo) {
    WriteBytes(dir / "blocker", "x");
    ErrorCapture errors;
    // "blocker" is a plain file, so no path below it can be created.
    EXPECT_FALSE(Prefs::Open(dir / "blocker/prefs.db"));
    EXPECT_FALSE(errors.lines.empty());
    EXPECT_EQ(Prefs::Store().Path(), engine::PrefsStore::MEMORY);
    EXPECT_TRUE(Prefs::SetInt("coins", 1));
    EXPECT_EQ(Prefs::GetInt("coins"), 1);
}

}  // namespace

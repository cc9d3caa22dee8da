// The flow controller's rules on the stored counters: the end-of-level interstitial, the
// next-level choice, the fallback for a stored level outside the database, skipping (also by the
// tester builds' key), login days and coins.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/core/Transform.h"
#include "engine/input/InputQueue.h"
#include "engine/prefs/Prefs.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/persistence/PrefsSettings.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/MovableController.h"
#include "kit/bridge/AdsManager.h"
#include "kit/core/RecordManager.h"
#include "support/TesterBuild.h"
#include "support/GameWorld.h"

namespace {

using game_testing::GameWorld;

class GameControllerTest : public GameWorld {
protected:
    // A database of `count` levels of two cars each, started at the first level.
    void StartLevels(int count, std::optional<int> levelNumber = {}) {
        std::vector<nlohmann::json> levels;
        for (int i = 0; i < count; ++i) levels.push_back(RowLevel(2 + i % 3));
        Start(Database(levels), levelNumber);
        Settle();
    }

    // What the level-complete page does when the player leaves it.
    void LeaveCompletePage() {
        LevelController::DestroyLevel();
        GameController::NextLevel(true);
        Settle();
    }
};

TEST_F(GameControllerTest, EndInterstitialFollowsLevelsSevenNineElevenWithDefaults) {
    StartLevels(3);
    std::set<int> shownAfter;
    for (int passed = 1; passed <= 12; ++passed) {
        GameController::SetCurrentLevelId(passed - 1);  // the level just passed, 0-based
        const size_t before = ads.interstitials.size();
        const bool requested = GameController::ShowEndInterAd();
        EXPECT_EQ(requested, ads.interstitials.size() == before + 1) << "level " << passed;
        if (requested) shownAfter.insert(passed);
    }
    EXPECT_EQ(shownAfter, (std::set<int>{7, 9, 11}));
    EXPECT_EQ(ads.interstitials.front(), "InterLevelFinish");
    EXPECT_EQ(GameController::end, 7);
    EXPECT_EQ(GameController::end_fre, 2);
}

TEST_F(GameControllerTest, EndInterstitialUsesRemoteThresholdsReadOncePerRun) {
    app.remoteInts = {{"end", 3}, {"end_fre", 4}};
    StartLevels(3);
    std::set<int> shownAfter;
    for (int passed = 1; passed <= 12; ++passed) {
        GameController::SetCurrentLevelId(passed - 1);
        if (GameController::ShowEndInterAd()) shownAfter.insert(passed);
        app.remoteInts = {{"end", 1}, {"end_fre", 1}};  // later changes are not read again
    }
    EXPECT_EQ(shownAfter, (std::set<int>{3, 7, 11}));
}

TEST_F(GameControllerTest, NoEndInterstitialAfterALevelWithARewardedVideo) {
    StartLevels(3);
    GameController::SetCurrentLevelId(6);  // level 7 just passed
    Vantor::AdsManager::ShowRewardVideo("RVSettleMoreCoins", "RVSettleMoreCoins", [] {});
    EXPECT_FALSE(GameController::ShowEndInterAd());
    EXPECT_TRUE(ads.interstitials.empty());

    // Leaving the page starts the next level with the transition, which clears the flag: the
    // rule applies again after that level.
    LeaveCompletePage();
    EXPECT_FALSE(Vantor::AdsManager::IsRewardVideoPlayed);
    GameController::SetCurrentLevelId(8);  // level 9 just passed
    EXPECT_TRUE(GameController::ShowEndInterAd());
}

TEST_F(GameControllerTest, AfterTheLastLevelRandomLevelsNeverRepeatAndTheNumberKeepsRising) {
    constexpr int N = 3;
    StartLevels(N, N);  // start on the last level
    ASSERT_EQ(GameController::ActualLevelId(), N - 1);
    int previous = GameController::ActualLevelId();
    std::set<int> drawn;
    for (int round = 1; round <= 30; ++round) {
        LeaveCompletePage();
        EXPECT_EQ(GameController::CurrentLevelId(), N - 1 + round);
        const int actual = GameController::ActualLevelId();
        ASSERT_GE(actual, 0);
        ASSERT_LT(actual, N);
        EXPECT_NE(actual, previous) << "round " << round;
        EXPECT_EQ(LevelController::CurrentLevel(), &db->levels[static_cast<size_t>(actual)]);
        drawn.insert(actual);
        previous = actual;
        // The number shown and reported keeps rising: N + 1, N + 2, ...
        EXPECT_EQ(analytics.starts.back(), std::to_string(N + round));
    }
    EXPECT_EQ(drawn.size(), static_cast<size_t>(N));  // every level comes up
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GameControllerTest, LevelsArePlayedInDatabaseOrderFirst) {
    StartLevels(4);
    for (int expected = 1; expected < 4; ++expected) {
        LeaveCompletePage();
        EXPECT_EQ(GameController::ActualLevelId(), expected);
        EXPECT_EQ(GameController::CurrentLevelId(), expected);
    }
}

TEST_F(GameControllerTest, ASingleLevelDatabaseReplaysItsLevel) {
    StartLevels(1);
    for (int round = 1; round <= 3; ++round) {
        LeaveCompletePage();
        EXPECT_EQ(GameController::ActualLevelId(), 0);
        EXPECT_EQ(GameController::CurrentLevelId(), round);
        EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 2);
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GameControllerTest, AStoredLevelOutsideTheDatabaseFallsBackToLevelZero) {
    GameController::SetCurrentLevelId(11);
    GameController::SetActualLevelId(7);  // the database has 3 levels
    StartLevels(3);
    EXPECT_EQ(LevelController::CurrentLevel(), &db->levels[0]);
    EXPECT_EQ(GameController::ActualLevelId(), 0);    // repaired
    EXPECT_EQ(GameController::CurrentLevelId(), 11);  // the player's count is kept
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 2);
    ASSERT_EQ(Errors(), 1);
    EXPECT_NE(errorLog.lines.front().find("ActualLevelID 7"), std::string::npos)
        << errorLog.lines.front();
}

// A won level, a skipped one and one skipped by the tester builds' key end the same way.
enum class Ending { Won, Skipped, SkipKey };

const char* NameOf(Ending ending) {
    switch (ending) {
        case Ending::Won:
            return "Won";
        case Ending::Skipped:
            return "Skipped";
        case Ending::SkipKey:
            return "SkipKey";
    }
    return "?";
}

void PrintTo(Ending ending, std::ostream* os) {
    *os << NameOf(ending);
}

class FinishTest : public GameControllerTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(FinishTest, OpensTheCompletePageAfterTheParticleDelayAndCountsAsWon) {
    const testing_support::TesterBuild tester;  // the skip key is a tester's
    StartLevels(2);
    ASSERT_TRUE(UIPages::IsOpened(UIPages::Page::Main));
    switch (GetParam()) {
        case Ending::Won: {
            const auto cars = LevelObjectsSpawner::movables;
            for (const auto& car : cars) DriveOut(car.Get());
            break;
        }
        case Ending::Skipped:
            GameController::SkipLevel();
            break;
        case Ending::SkipKey:
            engine::InputQueue::Main().KeyDown(GameController::SKIP_KEY);
            Step();
            break;
    }
    EXPECT_TRUE(GameController::WinStage);
    EXPECT_EQ(GameController::LevelPassedNum, 1);
    EXPECT_FALSE(UIPages::IsOpened(UIPages::Page::Main));
    EXPECT_EQ(analytics.wins, (std::vector<std::string>{"1"}));
    StepSeconds(0.9f);
    EXPECT_FALSE(UIPages::IsOpened(UIPages::Page::Settle));
    StepSeconds(0.2f);
    EXPECT_TRUE(UIPages::IsOpened(UIPages::Page::Settle));
    StepSeconds(1.0f);
    EXPECT_TRUE(LevelObjectsSpawner::IsMovablesEmpty());
    // The counters move only when the page is left.
    EXPECT_EQ(GameController::CurrentLevelId(), 0);
    EXPECT_EQ(Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(WonOrSkipped, FinishTest,
                         ::testing::Values(Ending::Won, Ending::Skipped, Ending::SkipKey),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

// A player's build (the shipped switches) has no skip key.
TEST_F(GameControllerTest, TheSkipKeyDoesNothingInAPlayersBuild) {
    StartLevels(2);
    engine::InputQueue::Main().KeyDown(GameController::SKIP_KEY);
    engine::InputQueue::Main().KeyUp(GameController::SKIP_KEY);
    Step(2);
    EXPECT_FALSE(GameController::WinStage);
    EXPECT_TRUE(UIPages::IsOpened(UIPages::Page::Main));
}

// The skip key skips only a level in play: not one whose defeat page is due or open, nor one
// already won (which would finish twice).
TEST_F(GameControllerTest, TheSkipKeyLeavesALostOrWonLevelAlone) {
    const testing_support::TesterBuild tester;
    StartLevels(2);
    const auto pressSkipKey = [this] {
        engine::InputQueue::Main().KeyDown(GameController::SKIP_KEY);
        engine::InputQueue::Main().KeyUp(GameController::SKIP_KEY);
        Step(2);
    };
    GameController::LevelFailed = true;  // a pedestrian was struck: its defeat page is due
    pressSkipKey();
    EXPECT_FALSE(GameController::WinStage);
    GameController::LevelFailed = false;
    UIPages::Open(UIPages::Page::Defeat);
    pressSkipKey();
    EXPECT_FALSE(GameController::WinStage);
    UIPages::Close(UIPages::Page::Defeat);
    Step();
    pressSkipKey();
    EXPECT_TRUE(GameController::WinStage);
    pressSkipKey();
    EXPECT_EQ(GameController::LevelPassedNum, 1);
    EXPECT_EQ(analytics.wins, (std::vector<std::string>{"1"}));
}

TEST_F(GameControllerTest, TheBackKeyAsksToLeaveTheApp) {
    StartLevels(1);
    engine::InputQueue::Main().KeyDown(engine::Key::Space);
    Step(3);
    EXPECT_EQ(app.exitRequests, 0);
    engine::InputQueue::Main().KeyDown(engine::Key::Escape);
    Step(3);  // once per key press, not per frame held
    EXPECT_EQ(app.exitRequests, 1);
}

TEST_F(GameControllerTest, DeveloperNavigationMovesBothCounters) {
    StartLevels(3, 3);
    GameController::PrevLevelDev();
    EXPECT_EQ(GameController::ActualLevelId(), 1);
    EXPECT_EQ(GameController::CurrentLevelId(), 1);
    EXPECT_EQ(LevelController::CurrentLevel(), &db->levels[1]);
    GameController::inColliderCar = 2;
    GameController::FirstLevelDev();
    EXPECT_EQ(GameController::ActualLevelId(), 0);
    EXPECT_EQ(GameController::CurrentLevelId(), 0);
    EXPECT_EQ(GameController::inColliderCar, 0);
    // Without the start stage the level is spawned at full size at once.
    ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 2);
    EXPECT_EQ(LevelObjectsSpawner::GetCar(0)->GetTransform()->LocalScale(), engine::Vec3(1.0f));
    GameController::PreviousLevel();  // already at the first level: stays
    EXPECT_EQ(GameController::ActualLevelId(), 0);
}

// Login days count starts on a different day of the month, saved in the record file.
TEST_F(GameControllerTest, LoginDaysCountStartsOnANewDayOfTheMonth) {
    struct Start {
        int dayOfMonth;
        int expectedDays;
    };
    // The first start, a second start the same day, the next day, and the same day of the
    // month a month later (only the day of the month is compared).
    const std::vector<Start> starts{{5, 1}, {5, 1}, {6, 2}, {6, 2}};
    for (const Start& s : starts) {
        // An app start: the record is read from its file again.
        Vantor::RecordManager::Reset();
        Vantor::RecordManager::Init();
        GameController::dayOfMonthSource = [d = s.dayOfMonth] { return d; };
        GameController::CheckLoginDay();
        EXPECT_EQ(Vantor::RecordManager::Data.loginDayNum, s.expectedDays)
            << "day " << s.dayOfMonth;
        EXPECT_EQ(Vantor::RecordManager::Data.day, s.dayOfMonth);
    }
}

TEST_F(GameControllerTest, CoinsMayGoNegativeAndSurviveARestart) {
    StartLevels(1);
    GameController::SetCoinsCount(0);
    GameController::CollectCoins(120);
    GameController::SpendCoins(500);
    EXPECT_EQ(GameController::CoinsCount(), -380);
    Brenvale::PrefsSettings::Load();  // what the next app start reads
    EXPECT_EQ(GameController::CoinsCount(), -380);
}

}  // namespace

namespace {

TEST_F(GameControllerTest, CoinsAndTheLevelCounterStopAtTheInt32Limits) {
    StartLevels(3);
    constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
    constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
    const struct {
        int32_t balance;
        int32_t collect;
        int32_t spend;
        int32_t expected;
    } cases[] = {
        {MAX - 5, 10, 0, MAX},
        {MAX, MAX, 0, MAX},
        {MIN + 1, 0, 5, MIN},
        {MIN, 0, MAX, MIN},
        {0, 0, MIN, MAX},  // spending a negative amount is collecting it
        {100, 20, 30, 90},
    };
    for (const auto& c : cases) {
        GameController::SetCoinsCount(c.balance);
        GameController::CollectCoins(c.collect);
        GameController::SpendCoins(c.spend);
        EXPECT_EQ(GameController::CoinsCount(), c.expected) << c.balance;
    }
    // The level counter stops one short, so that the level number shown (+ 1) fits too.
    for (const int32_t stored : {MAX - 1, MAX}) {
        GameController::SetCurrentLevelId(stored);
        LevelController::DestroyLevel();
        GameController::CalculateNextLevel(false);
        EXPECT_EQ(GameController::CurrentLevelId(), MAX - 1);
    }
}

// The level-complete payout writes the coins with a marker in one commit; the counter's move
// clears it. A kill between the two leaves the marker, and the next start moves past the paid
// level instead of playing and paying it again.
TEST_F(GameControllerTest, APaidLevelIsNotPaidAgainAfterAKillBeforeTheCounterMoved) {
    StartLevels(5);
    GameController::SetCurrentLevelId(2);
    GameController::SetActualLevelId(2);
    GameController::SetCoinsCount(100);
    GameController::PayLevel(50);
    EXPECT_EQ(GameController::CoinsCount(), 150);
    EXPECT_EQ(engine::Prefs::GetInt(GameController::PAID_LEVEL_KEY, -1), 2);

    // Killed here; the next start:
    GameController::SettlePaidLevel();
    EXPECT_EQ(GameController::CurrentLevelId(), 3);
    EXPECT_EQ(GameController::ActualLevelId(), 3);
    EXPECT_FALSE(engine::Prefs::HasKey(GameController::PAID_LEVEL_KEY));
    EXPECT_EQ(GameController::CoinsCount(), 150);
    GameController::SettlePaidLevel();  // nothing more
    EXPECT_EQ(GameController::CurrentLevelId(), 3);

    // The normal way: paid, then the page is left; no marker stays.
    GameController::PayLevel(50);
    LeaveCompletePage();
    EXPECT_EQ(GameController::CurrentLevelId(), 4);
    EXPECT_FALSE(engine::Prefs::HasKey(GameController::PAID_LEVEL_KEY));

    // A stale marker of another level moves nothing.
    engine::Prefs::SetInt(GameController::PAID_LEVEL_KEY, 1);
    GameController::SettlePaidLevel();
    EXPECT_EQ(GameController::CurrentLevelId(), 4);
    EXPECT_FALSE(engine::Prefs::HasKey(GameController::PAID_LEVEL_KEY));
}

}  // namespace

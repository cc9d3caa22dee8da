// Scripted headless play of the whole game scene: levels won one after another, and a start
// at a given level number.
#include <gtest/gtest.h>

#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/input/UITouchHandler.h"
#include "game/level/LevelController.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/traffic/MovableController.h"
#include "scenario/GameWorld.h"

namespace {

using game_testing::GameWorld;

class ScenarioTest : public GameWorld {};

TEST_F(ScenarioTest, WinsThreeLevelsInARowByDrivingEveryCarOut) {
    Start(Database({RowLevel(2, 1), RowLevel(3, 2, true), RowLevel(4, 3)}));
    for (int level = 0; level < 3; ++level) {
        Settle();
        ASSERT_TRUE(UITouchHandler::Enabled) << "level " << level;
        ASSERT_EQ(LevelController::CurrentLevel(), &db->levels[static_cast<size_t>(level)]);
        ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), level + 2);
        while (!LevelObjectsSpawner::IsMovablesEmpty()) DriveOut(LevelObjectsSpawner::GetCar(0));
        EXPECT_TRUE(GameController::WinStage);
        StepSeconds(1.2f);
        ASSERT_TRUE(UIPages::IsOpened(UIPages::Page::Settle));
        // The level-complete page: back to the pools, then the next level.
        UIPages::Close(UIPages::Page::Settle);
        LevelController::DestroyLevel();
        GameController::NextLevel(true);
        EXPECT_FALSE(GameController::WinStage);
        EXPECT_FALSE(UITouchHandler::Enabled);
    }
    Settle();
    EXPECT_EQ(GameController::CurrentLevelId(), 3);
    EXPECT_EQ(GameController::LevelPassedNum, 3);
    EXPECT_EQ(analytics.starts, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(analytics.wins, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ScenarioTest, StartsAtTheGivenLevelNumberAndRunsFiveSeconds) {
    std::vector<nlohmann::json> levels;
    for (int i = 0; i < 6; ++i) levels.push_back(RowLevel(1 + i, i % 3, i % 2 == 0));
    Start(Database(levels), 5);
    Step(300);
    EXPECT_EQ(LevelController::CurrentLevel(), &db->levels[4]);
    EXPECT_EQ(GameController::CurrentLevelId(), 4);
    EXPECT_EQ(GameController::ActualLevelId(), 4);
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 5);
    EXPECT_EQ(LevelObjectsSpawner::peoples.size(), 1u);
    EXPECT_TRUE(UITouchHandler::Enabled);
    EXPECT_EQ(analytics.starts, (std::vector<std::string>{"5"}));
    EXPECT_EQ(Errors(), 0);
}

}  // namespace

// Scripted headless play of the whole game scene: levels won one after another, and a start
// at a given level number.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameController.h"
#include "game/flow/GameScene.h"
#include "game/flow/UIPages.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/MovableController.h"
#include "game/play/UITouchHandler.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AnalyticsManager.h"
#include "kit/bridge/AppManager.h"
#include "kit/pages/UIManager.h"
#include "support/GameWorld.h"
#include "support/TempContent.h"

namespace {

using game_testing::GameWorld;

class ScenarioTest : public GameWorld {};

TEST_F(ScenarioTest, WinsThreeLevelsInARowByDrivingEveryCarOut) {
    // The first argument of RowLevel is the number of cars, so the three levels hold 2, 3 and 4 of
    // them, which the count check in the loop relies on as level + 2.
    Start(Database({RowLevel(2, 1), RowLevel(3, 2, true), RowLevel(4, 3)}));
    for (int level = 0; level < 3; ++level) {
        // The level change at the end of each pass leaves touch disabled, so the start has to play
        // out before the next line can expect it enabled.
        Settle();
        ASSERT_TRUE(UITouchHandler::Enabled) << "level " << level;
        ASSERT_EQ(LevelController::CurrentLevel(), &db->levels[static_cast<size_t>(level)]);
        ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), level + 2);
        while (!LevelObjectsSpawner::IsMovablesEmpty()) DriveOut(LevelObjectsSpawner::GetCar(0));
        // The win is flagged as soon as the last car is out, while the level-complete page is
        // looked for only after a further 1.2 seconds.
        EXPECT_TRUE(GameController::WinStage);
        StepSeconds(1.2f);
        ASSERT_TRUE(UIPages::IsOpened(UIPages::Page::Settle));
        // The level-complete page: back to the pools, then the next level.
        UIPages::Close(UIPages::Page::Settle);
        // The level just won is torn down before NextLevel builds its successor, so the car count
        // at the top of the loop sees the new cars alone.
        LevelController::DestroyLevel();
        GameController::NextLevel(true);
        EXPECT_FALSE(GameController::WinStage);
        EXPECT_FALSE(UITouchHandler::Enabled);
    }
    // The third win moves on past the end of the three-level database: the zero-based id becomes 3
    // although the last index is 2, and play still starts. Analytics counts from one, so this
    // start is reported as "4", with no win to match it.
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
    // The start number counts from one: 5 selects index 4, built by RowLevel(5, 1, true), hence
    // the five cars and the id of 4 expected below.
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

namespace {

// The scene as the program loads it: registered with the scene manager and built from the
// content folder's assets (here a copy whose database lists six test levels).
class LoadedSceneTest : public GameWorld {
protected:
    void SetUp() override {
        // The database is read before it is overwritten, and only its list of level files is
        // replaced, so the rest of its settings stay as they are in the content folder.
        nlohmann::json database = engine::Resources::RequireJson("LevelDatabase");
        database["levelFiles"] = {"levels/scene_test"};
        nlohmann::json file;
        // The json value starts out null; indexing turns it into an object and push_back turns
        // "levels" into an array, so neither needs setting up.
        for (int i = 0; i < 6; ++i) file["levels"].push_back(RowLevel(1 + i, i % 3, i % 2 == 0));
        content_.Write("LevelDatabase", database.dump(2));
        content_.Write("levels/scene_test", file.dump(2));
    }
    // As a member it is constructed before SetUp runs, so the folder is in place when the two
    // files are written.
    testing_support::TempContent content_{testing_support::TempContent::From::Shipped};
};

TEST_F(LoadedSceneTest, TheRegisteredGameSceneStartsLevelFiveAndRunsThreeHundredFrames) {
    GameScene::Options options;
    options.levelNumber = 5;
    GameScene::Register(options);
    ASSERT_TRUE(engine::SceneManager::LoadScene(GameScene::NAME));
    Step(300);
    const LevelDatabase* levels = GameController::LevelDatabase();
    ASSERT_NE(levels, nullptr);
    // Six levels show that the replaced list was loaded and not the shipped one.
    ASSERT_EQ(levels->LevelsCount(), 6);
    EXPECT_EQ(LevelController::CurrentLevel(), levels->GetLevel(4));
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 5);
    EXPECT_TRUE(UITouchHandler::Enabled);
    EXPECT_TRUE(UIPages::IsOpened(UIPages::Page::Main));
    EXPECT_TRUE(UIPages::IsOpened(UIPages::Page::FlyCoin));  // overlays for the whole game
    EXPECT_TRUE(UIPages::IsOpened(UIPages::Page::Emoji));
    ASSERT_NE(Vantor::UIManager::RootCanvas(), nullptr);
    EXPECT_EQ(Vantor::UIManager::RootCanvas()->WorldCamera(), engine::Camera::Main());
    EXPECT_EQ(analytics.starts, (std::vector<std::string>{"5"}));
    EXPECT_EQ(Errors(), 0) << FirstError();
}

TEST_F(LoadedSceneTest, WithoutTheSplashTheSceneBindsTheHostlessServices) {
    // The handlers are cleared first so that finding them non-null after the load proves the scene
    // bound its own.
    Vantor::AdsManager::SetHandler(nullptr);
    Vantor::AnalyticsManager::SetHandler(nullptr);
    Vantor::AppManager::SetHandler(nullptr);
    GameScene::Register();
    ASSERT_TRUE(engine::SceneManager::LoadScene(GameScene::NAME));
    Step(120);
    EXPECT_NE(Vantor::AppManager::Handler(), nullptr);
    EXPECT_NE(Vantor::AdsManager::Handler(), nullptr);
    EXPECT_NE(Vantor::AnalyticsManager::Handler(), nullptr);
    // With default options the scene starts on the first level.
    EXPECT_EQ(LevelController::CurrentLevel(), GameController::LevelDatabase()->GetLevel(0));
    EXPECT_EQ(Errors(), 0) << FirstError();
}

}  // namespace

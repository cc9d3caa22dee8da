// The level controller on the headless game scene: the input delay, the win test, the replay
// and retry sequences, the environment swap and the finishing-car gap rule.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/flow/GameController.h"
#include "game/play/EnvironmentController.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/MovableController.h"
#include "game/play/ObstacleController.h"
#include "game/play/PeopleController.h"
#include "game/play/UITouchHandler.h"
#include "game/store/StoreController.h"
#include "support/GameWorld.h"

namespace {

using game_testing::GameWorld;

// Plays small levels through the static game state and checks which cars are still listed, where
// they stand and whether the level counts as won. A test starts a database, in most cases lets it
// settle, sends cars off with DriveOut, and then triggers a replay, a skin change or the next
// level. LevelObjectsSpawner's list is the shared record of what is left: it shrinks as cars
// leave, so index 0 then means another car. FinishingGapTest reuses the fixture but places two
// cars by hand, so that the waiting rule can be asked directly without any driving.
class LevelControllerTest : public GameWorld {
protected:
    // Takes record indices in the order the car list should have. The count is asserted first so
    // that GetCar is not asked for a missing car; a failed ASSERT leaves only this helper, and the
    // calling test runs on.
    void ExpectOnStartingCells(const std::vector<int>& records) {
        const Level* level = LevelController::CurrentLevel();
        ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), static_cast<int>(records.size()));
        for (size_t i = 0; i < records.size(); ++i) {
            MovableController* car = LevelObjectsSpawner::GetCar(static_cast<int>(i));
            // With records {1, 2}, car 0 of the list must carry record 1 of the level, which is
            // how a departed first car shows up.
            const MovableObjectData& record =
                level->movableObjects[static_cast<size_t>(records[i])];
            EXPECT_EQ(car->Data, record) << "car " << i;
            const engine::Vec3 expected = StartingPosition(record, level->size.y);
            EXPECT_NEAR(glm::distance(car->Position(), expected), 0.0f, 1e-4f) << "car " << i;
            EXPECT_TRUE(car->GetGameObject()->ActiveSelf()) << "car " << i;
            EXPECT_EQ(car->GetTransform()->LocalScale(), engine::Vec3(1.0f)) << "car " << i;
        }
    }
};

TEST_F(LevelControllerTest, InputIsEnabledOneSecondAfterTheBounceIn) {
    Start(Database({RowLevel(2)}));
    EXPECT_FALSE(UITouchHandler::Enabled);
    // The two checks bracket the delay: still off at 0.95 s, on by 1.05 s.
    StepSeconds(0.95f);
    EXPECT_FALSE(UITouchHandler::Enabled);
    StepSeconds(0.1f);
    EXPECT_TRUE(UITouchHandler::Enabled);
}

TEST_F(LevelControllerTest, TheLastCarToLeaveWinsTheLevelEvenWhileObjectsStillBounce) {
    Start(Database({RowLevel(2, 3)}));
    Step(2);  // objects are still popping in
    DriveOut(LevelObjectsSpawner::GetCar(0));
    EXPECT_FALSE(GameController::WinStage);
    // Index 0 again, because the first car has left the list and the second one has moved up.
    DriveOut(LevelObjectsSpawner::GetCar(0));
    EXPECT_TRUE(GameController::WinStage);
    EXPECT_FALSE(UITouchHandler::Enabled);
    // Three obstacles need about 0.3 + 2 x 3 x 0.016 = 0.4 s to bounce out, so 1.5 s is ample.
    StepSeconds(1.5f);
    EXPECT_TRUE(LevelObjectsSpawner::obstacles.empty());  // bounced out
}

TEST_F(LevelControllerTest, ALevelWithoutCarsIsNotWonByItself) {
    // No cars and two obstacles. An empty car list alone must not win, or such a level would end
    // as soon as it started.
    Start(Database({RowLevel(0, 2)}));
    Settle();
    EXPECT_FALSE(GameController::WinStage);
    GameController::SkipLevel();
    EXPECT_TRUE(GameController::WinStage);
}

TEST_F(LevelControllerTest, ACarNotInTheListIsStillResetAndTheListKept) {
    Start(Database({RowLevel(2)}));
    Settle();
    MovableController* car = LevelObjectsSpawner::GetCar(0);
    DriveOut(car);
    // Raised again by hand so that the second report has something visible to reset.
    car->IsFinishing = true;
    LevelController::MovableFinished(car);  // a second report
    EXPECT_FALSE(car->IsFinishing);
    // Only the first report takes a car off. If the second removed one too, the list would be
    // empty and the level wrongly won.
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1);
    EXPECT_FALSE(GameController::WinStage);
}

// The retry keeps departed cars gone and puts the others back, wherever they stood; the full
// replay brings every car of the record back.
TEST_F(LevelControllerTest, RetryPutsTheRemainingCarsBackAndKeepsDepartedOnesGone) {
    Start(Database({RowLevel(3)}));
    Settle();
    MovableController* departed = LevelObjectsSpawner::GetCar(0);
    MovableController* moved = LevelObjectsSpawner::GetCar(1);
    MovableController* still = LevelObjectsSpawner::GetCar(2);
    DriveOut(departed);
    // Both remaining cars are moved off their cells; otherwise a retry that did nothing would
    // pass.
    moved->SetPosition({1.5f, 0.0f, 3.0f});  // slid a few cells
    still->SetPosition({2.5f, 0.0f, 5.0f});

    GameController::ReplayLevelRetry();
    EXPECT_TRUE(LevelController::isReplaying);
    GameController::ReplayLevelRetry();  // ignored while one runs
    StepSeconds(3.0f);
    EXPECT_FALSE(LevelController::isReplaying);

    // Record 0 has departed, so the list now starts with record 1.
    ExpectOnStartingCells({1, 2});
    EXPECT_EQ(LevelObjectsSpawner::GetCar(0), moved);  // the same objects, not new copies
    EXPECT_EQ(LevelObjectsSpawner::GetCar(1), still);
    // The departed car stays where its route ended.
    EXPECT_TRUE(departed->GetGameObject()->ActiveSelf());
    // Far outside the grid, so a retry that reset this car as well would be noticed.
    EXPECT_EQ(departed->Position(), engine::Vec3(-20.0f, 0.0f, -20.0f));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(LevelControllerTest, ReplayBringsEveryCarOfTheRecordBack) {
    Start(Database({RowLevel(3, 0, true)}));
    Settle();
    DriveOut(LevelObjectsSpawner::GetCar(0));
    // One car gone and another displaced: the replay has to repair both cases.
    LevelObjectsSpawner::GetCar(0)->SetPosition({1.5f, 0.0f, 3.0f});
    GameController::ReplayLevel();
    StepSeconds(3.0f);
    EXPECT_FALSE(LevelController::isReplaying);
    ExpectOnStartingCells({0, 1, 2});
    ASSERT_EQ(LevelObjectsSpawner::peoples.size(), 1u);
    EXPECT_EQ(LevelObjectsSpawner::peoples[0]->GetTransform()->LocalScale(), engine::Vec3(1.0f));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(LevelControllerTest, SelectingACarSkinMidLevelPutsEveryCarBack) {
    Start(Database({RowLevel(3)}));
    Settle();
    // A Ref turns false once its object is destroyed, which the last check relies on; a plain
    // pointer would dangle there.
    engine::Ref<MovableController> departed = LevelObjectsSpawner::GetCar(0);
    DriveOut(departed.Get());
    LevelObjectsSpawner::GetCar(0)->SetPosition({1.5f, 0.0f, 3.0f});

    Brenvale::StoreController::UnlockProduct(2);  // the taxi skin: owned and selected
    EXPECT_EQ(GameController::CarsSkinId(), 2);
    // Checked without stepping a frame, since the car skin is applied within the unlock call. The
    // old copies are only checked for a frame later.
    ExpectOnStartingCells({0, 1, 2});
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(LevelObjectsSpawner::GetCar(i)->Name().find("Car_taxi"), std::string::npos);
    }
    Step(1);
    EXPECT_FALSE(departed);  // the old skin's copies went with their pools
    EXPECT_EQ(Errors(), 0);
}

TEST_F(LevelControllerTest, ChangingTheEnvironmentOnTheCompletePageKeepsTheRoadLayout) {
    // A 9 x 12 grid with a single car and no obstacles, so driving that one car out wins the
    // level.
    Start(Database({nlohmann::json{{"size", {9, 12}},
                                   {"movableObjects", {{0, 0, 0, 0}}},
                                   {"obstacles", nlohmann::json::array()}}}));
    Settle();
    DriveOut(LevelObjectsSpawner::GetCar(0));
    ASSERT_TRUE(GameController::WinStage);
    // Copied by value before the swap, as the old environment is gone from the scene afterwards.
    const engine::Vec3 topRoad = LevelController::Environment()->topRoad->Position();
    EnvironmentController* old = LevelController::Environment();

    Brenvale::StoreController::UnlockProduct(11);  // the park environment
    Step(2);                                       // environment skins apply on the next frame
    EnvironmentController* fresh = LevelController::Environment();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_NE(fresh->Name().find("park"), std::string::npos);
    EXPECT_EQ(fresh->topRoad->Position(), topRoad);
    EXPECT_EQ(engine::Scene::Current().Find("Environment_city (Clone)"), nullptr);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(LevelControllerTest, ALongBounceOutDoesNotTakeAwayTheNextLevelsObjects) {
    // 25 obstacles bounce out for 0.3 s + 2 x 25 x 0.016 s = 1.1 s, longer than the 1 s before
    // the complete page opens; the player leaves the page at once.
    Start(Database({RowLevel(2, 25), RowLevel(2, 3)}));
    Settle();
    while (!LevelObjectsSpawner::IsMovablesEmpty()) DriveOut(LevelObjectsSpawner::GetCar(0));
    // At 1.02 s the complete page is open, yet the bounce-out has about 0.08 s left to run when
    // the level is destroyed.
    StepSeconds(1.02f);
    LevelController::DestroyLevel();
    GameController::NextLevel(true);
    Settle();
    ASSERT_EQ(LevelController::CurrentLevel(), &db->levels[1]);
    ASSERT_EQ(LevelObjectsSpawner::obstacles.size(), 3u);
    for (const auto& obstacle : LevelObjectsSpawner::obstacles) {
        // A bounce-out left running from the first level would show here as an obstacle switched
        // off or shrunk.
        EXPECT_TRUE(obstacle->GetGameObject()->ActiveSelf());
        EXPECT_EQ(obstacle->GetTransform()->LocalScale(), engine::Vec3(1.0f));
    }
}

// ---- finishing cars ---------------------------------------------------------------------------

class FinishingGapTest : public LevelControllerTest {
protected:
    // Both cars are marked as finishing without having been driven, so each test only has to set
    // roads and positions. The pointers are taken after Settle and hold because no test here swaps
    // a skin or the environment.
    void SetUp() override {
        Start(Database({RowLevel(2)}));
        Settle();
        env = LevelController::Environment();
        ASSERT_NE(env, nullptr);
        a = LevelObjectsSpawner::GetCar(0);
        b = LevelObjectsSpawner::GetCar(1);
        a->IsFinishing = b->IsFinishing = true;
    }
    EnvironmentController* env = nullptr;
    MovableController* a = nullptr;
    MovableController* b = nullptr;
};

TEST_F(FinishingGapTest, GapTableByRoads) {
    engine::Transform* top = env->topRoad;
    engine::Transform* right = env->rightRoad;
    engine::Transform* bottom = env->bottomRoad;
    engine::Transform* left = env->leftOutRoad;
    engine::Transform* other = env->GetTransform();  // none of the four roads
    struct Row {
        engine::Transform* a;
        std::vector<int> gapsForTopRightBottomLeft;
    };
    // Rows are the asking car's road, columns the other car's. The same road needs 13, the road
    // that feeds into it needs 2 (top into right, right into bottom, bottom into left-out), and
    // the rest need 0. An unknown road gets the full 13 against all four.
    const std::vector<Row> table{
        {top, {13, 0, 0, 0}},  {right, {2, 13, 0, 0}},    {bottom, {0, 2, 13, 0}},
        {left, {0, 0, 2, 13}}, {other, {13, 13, 13, 13}},
    };
    const std::vector<engine::Transform*> bs{top, right, bottom, left};
    for (size_t r = 0; r < table.size(); ++r) {
        for (size_t c = 0; c < bs.size(); ++c) {
            EXPECT_EQ(LevelController::FinishingGap(*env, table[r].a, bs[c]),
                      table[r].gapsForTopRightBottomLeft[c])
                << "row " << r << " column " << c;
        }
    }
}

TEST_F(FinishingGapTest, ACarAheadOnTheTopRoadWaitsForOneTenUnitsBehindItButNotTheOtherWayRound) {
    // Both cars are 3 cells long here.
    static const MovableObject van{"Van", 1, {1, 3}, 1};
    // The data holds a pointer to the van, which is static so that it outlives the test body. Its
    // size of {1, 3} supplies the 3 added to the gap.
    a->Data.movableObject = b->Data.movableObject = &van;
    a->Road = b->Road = env->topRoad;
    const engine::Vec3 finish = LevelController::GetFinishPosition(env->topRoad);
    const engine::Vec3 along(-1.0f, 0.0f, 0.0f);
    // Both cars lie on one line through the finish, at 5 and 15 units, so they are 10 apart.
    a->SetPosition(finish - along * 5.0f);                           // nearer the finish
    b->SetPosition(finish - along * 15.0f);                          // 10 units behind it
    EXPECT_TRUE(LevelController::IsOtherFinishingMovableClose(*a));  // 10 < 13 + 3
    // The distance is the same seen from the other car, but only the one nearer the finish waits.
    // If both did, neither would ever move on.
    EXPECT_FALSE(LevelController::IsOtherFinishingMovableClose(*b));
    b->IsWaitingForOtherCarToPass = true;  // a waiting car is no reason to wait
    EXPECT_FALSE(LevelController::IsOtherFinishingMovableClose(*a));
    b->IsWaitingForOtherCarToPass = false;
    b->IsFinishing = false;  // nor one that is not finishing
    EXPECT_FALSE(LevelController::IsOtherFinishingMovableClose(*a));
}

TEST_F(FinishingGapTest, ARightRoadCarKeepsTwoUnitsToATopRoadCar) {
    a->Road = env->rightRoad;
    const engine::Vec3 finish = LevelController::GetFinishPosition(env->rightRoad);
    a->SetPosition(finish + engine::Vec3(0.0f, 0.0f, 1.0f));
    // Cars of 2 cells: the threshold is g + 2.
    b->SetPosition(finish + engine::Vec3(0.0f, 0.0f, 6.0f));  // 5 units from a
    // The car stays where it is and only its road changes, so the different answers come from the
    // gap alone: 2 for the top road, 13 for the right.
    b->Road = env->topRoad;
    EXPECT_FALSE(LevelController::IsOtherFinishingMovableClose(*a));  // 5 >= 2 + 2
    b->Road = env->rightRoad;
    EXPECT_TRUE(LevelController::IsOtherFinishingMovableClose(*a));  // 5 < 13 + 2
    b->SetPosition(finish + engine::Vec3(0.0f, 0.0f, 4.0f));         // 3 units from a
    b->Road = env->topRoad;
    EXPECT_TRUE(LevelController::IsOtherFinishingMovableClose(*a));  // 3 < 2 + 2
}

}  // namespace

// The spawner and its pools on the headless game scene: pool names, the staggered bounce
// sequences, the first level's grey cars and arrows, records without a pool, pedestrian skins.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/PoolManager.h"
#include "game/flow/GameController.h"
#include "game/play/CarBody.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/LevelPoolHandler.h"
#include "game/play/MovableController.h"
#include "game/play/ObstacleController.h"
#include "game/play/PeopleController.h"
#include "game/store/PeopleSkinProduct.h"
#include "game/store/StoreController.h"
#include "support/GameWorld.h"

namespace {

using game_testing::GameWorld;

class SpawnerTest : public GameWorld {
protected:
    // Runs a sequence on the level controller in 1 ms frames; returns when each object first
    // showed (scale above zero) and when the sequence ended, in seconds from its start.
    struct Timeline {
        std::vector<double> shown;
        double ended = -1;
    };

    template <typename T>
    Timeline Run(engine::Task task, const std::vector<engine::Ref<T>>& (*list)()) {
        constexpr float DT = 0.001f;
        const double start = engine::Time::TimeSinceStart();
        engine::TaskHandle handle = LevelController::instance->StartFrameTask(std::move(task));
        const auto objects = list();
        Timeline timeline;
        timeline.shown.assign(objects.size(), -1);
        for (int frame = 0; frame < 3000 && timeline.ended < 0; ++frame) {
            Step(1, DT);
            const double now = engine::Time::TimeSinceStart() - start;
            for (size_t i = 0; i < objects.size(); ++i) {
                if (timeline.shown[i] < 0 && objects[i]->GetTransform()->LocalScale().x > 0.0f) {
                    timeline.shown[i] = now;
                }
            }
            if (!handle.Running()) timeline.ended = now;
        }
        return timeline;
    }

    static const std::vector<engine::Ref<MovableController>>& Cars() {
        return LevelObjectsSpawner::movables;
    }
    static const std::vector<engine::Ref<ObstacleController>>& Obstacles() {
        return LevelObjectsSpawner::obstacles;
    }
};

TEST_F(SpawnerTest, PoolsAreNamedAfterCarSizesAndObstacleIndices) {
    Start(Database({RowLevel(2)}));
    for (const char* name :
         {"Movable_1x2", "Movable_1x3", "Movable_1x4", "Movable_2x3", "Obstacle_0", "Obstacle_4",
          "Obstacle_8", "Obstacle_9", "nowCarParticle", "tutorialArror"}) {
        EXPECT_TRUE(Brenvale::PoolManager::PoolExists(name)) << name;
    }
    EXPECT_FALSE(Brenvale::PoolManager::PoolExists("Obstacle_10"));
    EXPECT_EQ(LevelPoolHandler::obstaclePools.size(), 9u);
    EXPECT_EQ(LevelPoolHandler::peoplePools.size(), 1u);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SpawnerTest, ThreeCarsPopInAtFiftyMillisecondStepsAndTheSequenceCoversTheLastPop) {
    Start(Database({RowLevel(3)}));
    Settle();
    LevelController::DestroyLevel();
    // The spawn puts the cars at scale zero first; the list is rebuilt by the task itself.
    engine::Task task = LevelObjectsSpawner::SpawnBounceCars();
    auto timeline = Run<MovableController>(std::move(task), &SpawnerTest::Cars);
    ASSERT_EQ(timeline.shown.size(), 3u);
    // The first pop is stepped in the first frame; then one pop every 0.05 s.
    EXPECT_NEAR(timeline.shown[0], 0.001, 0.0015);
    EXPECT_NEAR(timeline.shown[1], 0.050, 0.002);
    EXPECT_NEAR(timeline.shown[2], 0.100, 0.002);
    // Three step waits, then 0.5 s + 3 x 0.05 s: the last pop (0.5 s long) is over by then.
    EXPECT_NEAR(timeline.ended, 0.15 + 0.65, 0.003);
    for (const auto& car : LevelObjectsSpawner::movables) {
        EXPECT_EQ(car->GetTransform()->LocalScale(), engine::Vec3(1.0f));
    }
}

TEST_F(SpawnerTest, TwelveObstaclesPopAtSixteenMillisecondSteps) {
    Start(Database({RowLevel(2, 12)}));
    Settle();
    LevelController::DestroyLevel();
    engine::Task task = LevelObjectsSpawner::SpawnBounceObstacles();
    auto timeline = Run<ObstacleController>(std::move(task), &SpawnerTest::Obstacles);
    ASSERT_EQ(timeline.shown.size(), 12u);
    for (size_t i = 2; i < timeline.shown.size(); ++i) {
        EXPECT_NEAR(timeline.shown[i] - timeline.shown[i - 1], 0.016, 0.0015) << "obstacle " << i;
    }
    // No final wait: the walk ends with the last step wait.
    EXPECT_NEAR(timeline.ended, 12 * 0.016, 0.003);
}

TEST_F(SpawnerTest, HiddenCarsEndInactiveAtFullScaleAndLeaveTheList) {
    Start(Database({RowLevel(3)}));
    Settle();
    const auto cars = LevelObjectsSpawner::movables;
    engine::TaskHandle handle =
        LevelController::instance->StartFrameTask(LevelObjectsSpawner::HideBounceCars());
    StepSeconds(0.45f);
    // 3 x 0.03 s steps and 0.3 s + 3 x 0.03 s: 0.48 s.
    EXPECT_TRUE(handle.Running());
    StepSeconds(0.1f);
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(LevelObjectsSpawner::IsMovablesEmpty());
    StepSeconds(0.2f);
    for (const auto& car : cars) {
        EXPECT_FALSE(car->GetGameObject()->ActiveSelf());
        EXPECT_EQ(car->GetTransform()->LocalScale(), engine::Vec3(1.0f));
    }
}

TEST_F(SpawnerTest, TheFirstLevelGreysAllButTheLastCarAndShowsOnlyTheThirdArrow) {
    Start(Database({RowLevel(4)}));  // a fresh player: CurrentLevelID 0
    Settle();
    auto check = [this](const char* when) {
        ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 4) << when;
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& car = *LevelObjectsSpawner::GetCar(i)->GetGameObject();
            const std::string colour = CarBody::ColorName(car);
            if (i < 3) {
                EXPECT_EQ(colour, db->GrayMaterial.name) << when << " car " << i;
            } else {
                EXPECT_NE(colour, db->GrayMaterial.name) << when << " car " << i;
                EXPECT_FALSE(colour.empty());
            }
            // One arrow per car, as its third child.
            ASSERT_EQ(car.ChildCount(), 3) << when << " car " << i;
            EXPECT_EQ(CarBody::IsArrowVisible(*car.Child(LevelObjectsSpawner::ARROW_CHILD_INDEX)),
                      i == 2)
                << when << " car " << i;
        }
    };
    check("after the start");
    // A replay spawns the cars again; the arrows of the first spawn are not left behind.
    GameController::ReplayLevel();
    StepSeconds(3.0f);
    check("after a replay");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SpawnerTest, LaterLevelsPaintEveryCarFromThePaletteWithoutArrows) {
    Start(Database({RowLevel(3), RowLevel(3)}), 2);
    Settle();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& car = *LevelObjectsSpawner::GetCar(i)->GetGameObject();
        EXPECT_NE(CarBody::ColorName(car), db->GrayMaterial.name);
        EXPECT_EQ(car.ChildCount(), 2);
    }
}

TEST_F(SpawnerTest, ARecordWhoseKindHasNoPoolIsSkippedWithAnErrorNamingLevelAndRecord) {
    nlohmann::json level = RowLevel(3);
    level["movableObjects"][1] = {3, 1, 2, 0};  // the 2x3 truck
    Start(Database({level}));
    Settle();
    const MovableObject* truck = db->GetMovableObject(3);
    Brenvale::PoolManager::DestroyPool(LevelPoolHandler::movablePools.at(truck));
    LevelPoolHandler::movablePools.erase(truck);
    errorLog.Clear();

    LevelObjectsSpawner::SpawnCars(true);
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 2);
    ASSERT_EQ(errorLog.lines.size(), 1u);
    EXPECT_NE(errorLog.lines[0].find("level index 0"), std::string::npos) << errorLog.lines[0];
    EXPECT_NE(errorLog.lines[0].find("movableObjects[1]"), std::string::npos) << errorLog.lines[0];
    EXPECT_NE(errorLog.lines[0].find("Truck"), std::string::npos) << errorLog.lines[0];
}

TEST_F(SpawnerTest, PedestrianSkinShowsOneModelChildAsItsCollidablePart) {
    Start(Database({RowLevel(2, 0, true)}));
    Settle();
    ASSERT_EQ(LevelObjectsSpawner::peoples.size(), 1u);
    auto* skin =
        dynamic_cast<Brenvale::PeopleSkinProduct*>(Brenvale::StoreController::GetProduct(22));
    ASSERT_NE(skin, nullptr);
    GameController::SetPeopleSkin(skin);
    EXPECT_EQ(GameController::PeopleSkinId(), 22);
    PeopleController* person = LevelObjectsSpawner::peoples[0].Get();
    engine::GameObject* object = person->GetGameObject();
    for (int i = 0; i < object->ChildCount(); ++i) {
        EXPECT_EQ(object->Child(i)->ActiveSelf(), i == 3) << "child " << i;
    }
    EXPECT_EQ(person->collidablePart, object->Child(3)->GetTransform());
    EXPECT_EQ(person->GetTransform()->LocalScale(), engine::Vec3(1.0f));
}

}  // namespace

// The pedestrian on the headless game scene with physics: the walk along the way points, the
// stop at a standing car and the resume once the way is clear, the strike by a moving car and
// the delayed defeat page.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/FrameTaskItem.h"
#include "game/core/FrameTaskMgr.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/model/ConfigManager.h"
#include "game/model/LevelDatabase.h"
#include "game/play/PeopleController.h"
#include "support/TrafficWorld.h"

namespace {

using engine::Vec3;
using traffic_testing::LevelOf;
using traffic_testing::TrafficWorld;

constexpr int MARKER = LevelDatabase::PEDESTRIAN_MARKER;

class PeopleTest : public TrafficWorld {
protected:
    static PeopleController* Person() {
        return LevelObjectsSpawner::peoples.empty() ? nullptr
                                                    : LevelObjectsSpawner::peoples[0].Get();
    }
    static engine::Animator* SkinAnimator(PeopleController* p) {
        engine::GameObject* o = p->GetGameObject();
        for (int i = 0; i < o->ChildCount(); ++i) {
            if (o->Child(i)->ActiveSelf()) return o->Child(i)->GetComponent<engine::Animator>();
        }
        return nullptr;
    }
};

TEST_F(PeopleTest, APathOfOnePointLeavesThePedestrianStandingStill) {
    Play({LevelOf(6, 6, {{0, 5, 0, 0}}, {{MARKER, 2, 5, 0}}, {{2, 5}})});
    PeopleController* p = Person();
    ASSERT_NE(p, nullptr);
    const Vec3 start = p->Position();
    StepSeconds(3.0f);
    EXPECT_NEAR(glm::distance(p->Position(), start), 0.0f, 1e-5f);
}

TEST_F(PeopleTest, APathOfTwoPointsIsWalkedThereAndBackAtTwoUnitsASecond) {
    // Row 5 from column 0 to column 4: 4 units, 2 s each way.
    Play({LevelOf(6, 6, {{0, 5, 0, 0}}, {{MARKER, 0, 5, 0}}, {{0, 5}, {4, 5}})});
    PeopleController* p = Person();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->wayPos.size(), 2u);
    const Vec3 a = p->wayPos[0], b = p->wayPos[1];
    // Walking since it spawned; half a second later it is a unit further, facing +x.
    const float x0 = p->Position().x;
    StepSeconds(0.5f);
    EXPECT_NEAR(p->Position().x - x0, 1.0f, 0.05f);
    EXPECT_NEAR(p->EulerAngles().y, 90.0f, 1e-3f);
    float farthest = 0.0f, nearestAgain = 100.0f;
    for (int i = 0; i < 60 * 4; ++i) {
        Step();
        farthest = std::max(farthest, p->Position().x);
        if (farthest > b.x - 0.05f) nearestAgain = std::min(nearestAgain, p->Position().x);
    }
    EXPECT_NEAR(farthest, b.x, 0.05f);
    EXPECT_LT(nearestAgain, a.x + 1.5f);  // on its way back
}

TEST_F(PeopleTest, WalkingIntoAStandingCarStopsItUntilTheWayIsClear) {
    // The path runs along row 5; a car stands across it in column 3 (rows 4-5).
    Play({LevelOf(6, 6, {{0, 3, 4, 0}, {0, 5, 0, 0}}, {{MARKER, 0, 5, 0}}, {{0, 5}, {5, 5}})});
    PeopleController* p = Person();
    MovableController* car = Car(0);
    StepSeconds(2.0f);
    ASSERT_TRUE(p->isPersonStoped);
    EXPECT_FALSE(p->isKnockDown);
    const float stoppedAt = p->Position().x;
    EXPECT_LT(stoppedAt, car->Position().x - 0.5f);
    EXPECT_EQ(SkinAnimator(p)->CurrentStateName(), "Blocked");
    StepSeconds(1.0f);
    EXPECT_NEAR(p->Position().x, stoppedAt, 1e-4f);
    EXPECT_FALSE(GameController::LevelFailed);

    // The car drives up and out of the way: the walk goes on where it was held.
    car->TryMove({0, -60});
    StepSeconds(0.5f);
    EXPECT_FALSE(p->isPersonStoped);
    EXPECT_EQ(SkinAnimator(p)->CurrentStateName(), "Walk");
    EXPECT_GT(p->Position().x, stoppedAt + 0.5f);
    EXPECT_FALSE(GameController::LevelFailed);
    float farthest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Step();
        farthest = std::max(farthest, p->Position().x);
    }
    EXPECT_NEAR(farthest, p->wayPos[1].x, 0.05f);
}

TEST_F(PeopleTest, AMovingCarStrikesThePedestrianAndTheDefeatPageFollowsAfterTheDelay) {
    // The pedestrian stands in column 3, row 4; a car above it backs down into it.
    Play({LevelOf(6, 6, {{0, 3, 0, 0}, {0, 5, 0, 0}}, {{MARKER, 3, 4, 0}}, {{3, 4}})});
    PeopleController* p = Person();
    MovableController* car = Car(0);
    GameController::LevelFailed = false;
    car->TryMove({0, 60});  // finger down: backwards along -z
    float struckAt = -1.0f;
    for (int i = 0; i < 120 && struckAt < 0; ++i) {
        Step();
        if (p->isKnockDown) struckAt = static_cast<float>(i);
    }
    ASSERT_GE(struckAt, 0.0f);
    EXPECT_TRUE(GameController::LevelFailed);
    EXPECT_FALSE(GameController::canReSetLevel);
    EXPECT_FALSE(car->isMoving);
    EXPECT_EQ(Count(&AudioConfig::blood), 1);
    // Facing the car that came down at it (-z): yaw 0.
    EXPECT_NEAR(p->EulerAngles().y, 0.0f, 1e-3f);
    Step();
    EXPECT_EQ(SkinAnimator(p)->CurrentStateName(), "Fall");
    // Skin 0 throws the car back, along its backward drive.
    ASSERT_NE(car->carAnimator, nullptr);
    EXPECT_EQ(car->carAnimator->CurrentStateName(), "ThrownBack");

    const float delay = ConfigManager::GameConfig()->defeatPageDelayTime;
    StepSeconds(delay - 0.2f);
    EXPECT_FALSE(UIPages::IsOpened(UIPages::Page::Defeat));
    StepSeconds(0.3f);
    EXPECT_TRUE(UIPages::IsOpened(UIPages::Page::Defeat));
    // A struck pedestrian stays down: the clear-way check never resumes it.
    StepSeconds(1.0f);
    EXPECT_TRUE(p->isKnockDown);
}

TEST_F(PeopleTest, KnockDownFacesTheOncomingCar) {
    Play({LevelOf(6, 6, {{0, 5, 0, 0}}, {{MARKER, 2, 2, 0}}, {{2, 2}})});
    PeopleController* p = Person();
    const std::pair<Vec3, float> cases[] = {
        {{0, 0, -1}, 0.0f}, {{0, 0, 1}, 180.0f}, {{-1, 0, 0}, 90.0f}, {{1, 0, 0}, 270.0f}};
    for (const auto& [direction, yaw] : cases) {
        p->KnockDown(direction);
        EXPECT_NEAR(p->EulerAngles().y, yaw, 1e-3f);
    }
}

TEST_F(PeopleTest, DisableStopsTheWalk) {
    Play({LevelOf(6, 6, {{0, 5, 0, 0}}, {{MARKER, 0, 5, 0}}, {{0, 5}, {4, 5}})});
    PeopleController* p = Person();
    StepSeconds(0.5f);
    p->Disable();
    const Vec3 held = p->Position();
    StepSeconds(1.0f);
    EXPECT_NEAR(glm::distance(p->Position(), held), 0.0f, 1e-5f);
    EXPECT_TRUE(p->wayPos.empty());
}

// The pooled pedestrian is placed again for every level: each placement must replace its walk,
// not leave the last one registered with its state object.
TEST_F(PeopleTest, PlacingThePedestrianAgainReplacesItsWalk) {
    Play({LevelOf(6, 6, {{0, 5, 0, 0}}, {{MARKER, 0, 5, 0}}, {{0, 5}, {4, 5}})});
    PeopleController* p = Person();
    ASSERT_NE(p, nullptr);
    auto& tasks = *Brenvale::FrameTaskMgr::Instance();
    const auto items = [this] {
        std::vector<Brenvale::FrameTaskItem*> found;
        scene.FindObjectsOfType(found);
        return found.size();
    };
    Step();
    const size_t registered = tasks.RegisteredCount(), objects = items();
    for (int i = 0; i < 5; ++i) {
        p->Init(p->Data);
        StepSeconds(0.25f);
    }
    EXPECT_EQ(tasks.RegisteredCount(), registered);
    // The last walk is the live one.
    const float x0 = p->Position().x;
    StepSeconds(0.5f);
    EXPECT_NEAR(p->Position().x - x0, 1.0f, 0.05f);
    // The old walks end (and go with their objects) once the segment they wait on is over.
    StepSeconds(2.0f);
    EXPECT_EQ(items(), objects);
    EXPECT_EQ(tasks.OnceCount(), 0u);
}

}  // namespace

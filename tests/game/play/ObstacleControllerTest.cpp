// Obstacles and road props: the struck reaction (tilt, animation by side, effect), the moving
// gate that closes only on a clear way, the exit barrier's car count, the traffic light, the
// arrow sign, the building sign and the delayed disabler.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/GameController.h"
#include "game/play/ArrowSign.h"
#include "game/play/BuildingSign.h"
#include "game/play/DelayedObjectDisabler.h"
#include "game/play/EnvironmentController.h"
#include "game/play/EnvironmentPoleDown.h"
#include "game/play/EnvironmentPoleUp.h"
#include "game/play/EnvironmentTemplates.h"
#include "game/play/ObstacleCollisionParticle.h"
#include "game/play/ObstacleController.h"
#include "game/play/TrafficLight.h"
#include "support/TrafficWorld.h"

namespace {

using engine::Vec3;
using traffic_testing::LevelOf;
using traffic_testing::TrafficWorld;

// Each test builds a small level with Play and LevelOf, whose rows give kind, column, row and
// angle, and then takes plain pointers to what was spawned. It acts on them through swipes, direct
// Collide calls, trigger callbacks or taps, advances game time with Step and StepSeconds, and
// reads back flags, colliders and animator state names. Animation states are read after at least
// one step, while flags such as IsTilting are checked right after the call. The barrier tests also
// depend on the static car count in GameController, so they reset it before any car passes.
constexpr int CONE = 0;
constexpr int GATE = 7;  // the catalogue's moving barrier gate

class ObstacleTest : public TrafficWorld {
protected:
    static ObstacleController* Obstacle(int i) {
        return LevelObjectsSpawner::obstacles[static_cast<size_t>(i)].Get();
    }
    // Needs a child named "Body" with an Animator under the collidable part, since neither lookup
    // is checked before use.
    static std::string_view StruckState(ObstacleController* o) {
        auto* body = o->collidablePart->GetGameObject()->FindChild("Body");
        return body->GetComponent<engine::Animator>()->CurrentStateName();
    }
};

// Headings run from +z towards +x, so {1, 0, 0} is 90 and {-1, 0, 0} is 270. Only the difference
// to the obstacle's yaw matters: in the last case 180 - 180 = 0, which gives the same state as an
// unturned obstacle struck along +z.
struct SideCase {
    int obstacleAngle;
    Vec3 carDirection;
    const char* state;  // struck animation state
};

class StruckSideTest : public ObstacleTest, public testing::WithParamInterface<SideCase> {};

TEST_P(StruckSideTest, TheCarsHeadingSeenFromTheObstaclePicksTheAnimation) {
    const SideCase c = GetParam();
    // The level's car stands in column 5, away from the cone, and is never swiped. The strike
    // comes from the direct Collide call, so the direction passed in is the only input.
    Play({LevelOf(6, 6, {{0, 5, 0, 0}}, {{CONE, 2, 2, c.obstacleAngle}})});
    ObstacleController* o = Obstacle(0);
    o->Collide(c.carDirection);
    EXPECT_TRUE(o->IsTilting);
    // The tilt flag is set within Collide itself, but the animator is given a frame before its
    // state name is read.
    Step();
    EXPECT_EQ(StruckState(o), c.state) << "obstacle " << c.obstacleAngle << " car ("
                                       << c.carDirection.x << ", " << c.carDirection.z << ")";
}

// psi = car heading - obstacle yaw: 0 -> "180", 90 -> "90", 180 -> "Collided", 270 -> "270".
INSTANTIATE_TEST_SUITE_P(
    Sides, StruckSideTest,
    testing::Values(SideCase{90, {1, 0, 0}, "Collided 180"},  // heading 90, yaw 90
                    SideCase{0, {0, 0, 1}, "Collided 180"},   // heading 0
                    SideCase{0, {1, 0, 0}, "Collided 90"},    // heading 90
                    SideCase{0, {0, 0, -1}, "Collided"},      // heading 180
                    SideCase{0, {-1, 0, 0}, "Collided 270"},  // heading 270
                    SideCase{180, {0, 0, -1}, "Collided 180"}));

TEST_F(ObstacleTest, AStruckObstacleTiltsOnceAndComesBackUpright) {
    Play({LevelOf(4, 8, {{0, 0, 5, 0}}, {{CONE, 0, 1, 0}})});
    ObstacleController* o = Obstacle(0);
    MovableController* car = Car(0);
    car->TryMove({0, -60});
    // The tilt starts and ends within these 60 frames, so the flag, the lean and the particle
    // count are gathered frame by frame; a single reading at the end would find the cone upright
    // again.
    bool tilted = false;
    float lean = 0.0f;
    int puffs = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        tilted |= o->IsTilting;
        puffs = std::max(puffs, o->collisionParticle->particle->ParticleCount());
        // The z part of the rotated up axis is the sine of the lean along the car's path. The
        // absolute value accepts either direction, and the 0.05 required below is a lean of about
        // 2.9 degrees.
        lean = std::max(lean, std::abs((o->collidablePart->LocalRotation() * Vec3(0, 1, 0)).z));
    }
    EXPECT_TRUE(tilted);
    EXPECT_GT(lean, 0.05f);
    EXPECT_FALSE(o->IsTilting);
    EXPECT_NEAR(glm::length(o->collidablePart->LocalEulerAngles()), 0.0f, 1e-3f);
    EXPECT_GT(puffs, 0);
}

TEST_F(ObstacleTest, AGateAboutToCloseOnACarWaitsUntilTheWayIsClear) {
    // A gate in column 1 row 3; a car below it drives up through the open gate and stops
    // against the car at the top, inside the gate. The gate opens at once and would close
    // 3 s later.
    Play({LevelOf(4, 8, {{0, 1, 5, 0}, {0, 1, 0, 0}}, {{GATE, 1, 3, 0}})});
    ObstacleController* gate = Obstacle(0);
    MovableController* car = Car(0);
    ASSERT_TRUE(gate->isMoving);
    ASSERT_NE(gate->blockingCollider, nullptr);
    EXPECT_FALSE(gate->blockingCollider->Enabled());
    car->TryMove({0, -60});
    StepSeconds(0.5f);
    // The blocker fills rows 0-1, so the car rests on rows 2-3 and its rear cell is the gate's
    // cell. The test stops here if the car rests elsewhere, because the checks on waiting would
    // then prove nothing.
    ASSERT_NEAR(glm::distance(car->Position(), At(0, {1, 2})), 0.0f, 1e-4f);
    EXPECT_TRUE(gate->IsCarInTheWay());
    StepSeconds(2.5f);  // well past the closing time
    EXPECT_FALSE(gate->blockingCollider->Enabled());
    // The car backs out of the park; the gate closes right after it has gone.
    car->TryMove({0, 60});
    bool closed = false;
    // Both times stay at -1 until their event is seen. If the gate closed with the car still
    // inside, clearedAt would remain -1 and the difference would be at least 1 s, so the upper
    // limit of 0.12 s catches that case even though the lower check passes.
    float clearedAt = -1.0f, closedAt = -1.0f;
    for (int i = 0; i < 120 && !closed; ++i) {
        Step();
        // The way is polled before the collider, so clearing and closing seen in the same frame
        // give equal times, which the check accepts. The 0.12 s limit leaves the gate about seven
        // frames to notice.
        if (clearedAt < 0 && !gate->IsCarInTheWay()) clearedAt = static_cast<float>(i) / 60.0f;
        closed = gate->blockingCollider->Enabled();
        if (closed) closedAt = static_cast<float>(i) / 60.0f;
    }
    ASSERT_TRUE(closed);
    EXPECT_GE(closedAt, clearedAt);
    EXPECT_LE(closedAt - clearedAt, 0.12f);
}

TEST_F(ObstacleTest, AClosedGateStopsACarLikeAnyObstacle) {
    // The car waits until the gate has closed (3 s), then drives up into it.
    Play({LevelOf(4, 8, {{0, 1, 5, 0}}, {{GATE, 1, 1, 0}})});
    ObstacleController* gate = Obstacle(0);
    // Two seconds suffice because Play itself has already used up part of the three: the arrow
    // sign test counts 1.95 s after stepping only 0.45 s.
    StepSeconds(2.0f);
    ASSERT_TRUE(gate->blockingCollider->Enabled());
    Car(0)->TryMove({0, -60});
    StepSeconds(0.6f);
    EXPECT_NEAR(glm::distance(Car(0)->Position(), At(0, {1, 2})), 0.0f, 1e-4f);
}

// ---- exit barrier -----------------------------------------------------------------------------

class BarrierTest : public TrafficWorld {
protected:
    engine::GameObject* Barrier() {
        return LevelController::Environment()->barrierPole->GetGameObject();
    }
    engine::Animator* PoleAnimator() { return Barrier()->GetComponent<engine::Animator>(); }
};

TEST_F(BarrierTest, ThePoleStaysUpUntilTheLastOfTwoCarsHasPassed) {
    Play({LevelOf(4, 6, {{0, 0, 0, 0}})});
    // The count is static and would otherwise carry over whatever was left in it before this test.
    GameController::inColliderCar = 0;
    auto* up = Barrier()->FindChild("PoleUp")->GetComponent<EnvironmentPoleUp>();
    auto* down = Barrier()->FindChild("PoleDown")->GetComponent<EnvironmentPoleDown>();
    auto* someCar = Car(0)->GetComponent<engine::BoxCollider>();
    // The same collider enters twice to play two cars, which works because the count goes by
    // events and not by distinct cars.
    up->OnTriggerEnter(*someCar);
    up->OnTriggerEnter(*someCar);
    StepSeconds(0.5f);
    EXPECT_EQ(PoleAnimator()->CurrentStateName(), "Up");
    EXPECT_EQ(GameController::inColliderCar, 2);
    // The first exit leaves one car counted, so the pole must not move; only the second brings the
    // count to zero and starts the lowering.
    down->OnTriggerExit(*someCar);
    StepSeconds(0.1f);
    EXPECT_EQ(PoleAnimator()->CurrentStateName(), "Up");
    down->OnTriggerExit(*someCar);
    StepSeconds(0.1f);
    EXPECT_EQ(PoleAnimator()->CurrentStateName(), "Lowering");
    EXPECT_EQ(GameController::inColliderCar, 0);
    EXPECT_EQ(FinishSounds(), 2);
}

TEST_F(BarrierTest, CarsLeavingByTheLeftOutRoadLiftThePoleAndCountBackToZero) {
    // Two cars leave to the left one after the other and drive up the left-out road.
    Play({LevelOf(4, 6, {{0, 2, 1, 270}, {0, 2, 4, 270}, {0, 3, 3, 0}})});
    GameController::inColliderCar = 0;
    // A positive x component sends a car towards negative x, which for angle 270 is nose first.
    // The third car is never swiped and accounts for the one left in the list at the end.
    Car(0)->TryMove({60, 0});
    StepSeconds(0.3f);
    Car(1)->TryMove({60, 0});
    bool lifted = false;
    for (int i = 0; i < 360; ++i) {
        Step();
        const std::string_view state = PoleAnimator()->CurrentStateName();
        // Either state counts as lifted, and it has to be caught during the run. The car count is
        // compared only after all six seconds, since it is above zero while a car is passing.
        lifted |= state == "Lifting" || state == "Up";
    }
    EXPECT_TRUE(lifted);
    EXPECT_EQ(GameController::inColliderCar, 0);
    EXPECT_EQ(FinishSounds(), 2);
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1);
}

// ---- props ------------------------------------------------------------------------------------

class PropTest : public TrafficWorld {
protected:
    template <typename T>
    T* Prop() {
        return LevelController::Environment()->GetGameObject()->GetComponentInChildren<T>();
    }
};

TEST_F(PropTest, TappingTheTrafficLightTwiceWithinTwoSecondsRocksItOnce) {
    Play({LevelOf(4, 6, {{0, 0, 0, 0}})});
    auto* light = Prop<TrafficLight>();
    ASSERT_NE(light, nullptr);
    StepSeconds(2.1f);
    light->Tap();
    const double first = light->lastTimeTap;
    Step();
    EXPECT_EQ(light->animator->CurrentStateName(), "Tap Rotation");
    StepSeconds(1.0f);
    light->Tap();
    // Exact equality shows that an ignored tap leaves the timestamp alone. The two seconds
    // therefore run from the last accepted tap, and the third tap, about 2.1 s after the first, is
    // taken.
    EXPECT_EQ(light->lastTimeTap, first);
    StepSeconds(1.1f);
    light->Tap();
    EXPECT_GT(light->lastTimeTap, first);
}

TEST_F(PropTest, TheIdleSwayWaitsTwoSecondsAfterATap) {
    Play({LevelOf(4, 6, {{0, 0, 0, 0}})});
    auto* light = Prop<TrafficLight>();
    StepSeconds(0.6f);                       // two seconds since the light was made
    // The negative value doubles as a marker: it stays below zero until a sway writes its own
    // time. No frame may pass between this line and the tap, or the overdue sway could start
    // first.
    light->lastTimeSlightRotation = -100.0;  // a sway is long due
    light->Tap();
    const double tapped = light->lastTimeTap;
    StepSeconds(1.9f);
    EXPECT_LT(light->lastTimeSlightRotation, 0.0);
    StepSeconds(0.2f);
    EXPECT_GE(light->lastTimeSlightRotation, tapped + 2.0);
}

TEST_F(PropTest, ALampFlickersGreyForASecond) {
    Play({LevelOf(4, 6, {{0, 0, 0, 0}})});
    auto* light = Prop<TrafficLight>();
    engine::GameObject* colored[] = {light->topColoredLight, light->middleColoredLight,
                                     light->bottomColoredLight};
    engine::GameObject* grey[] = {light->topGrayLight, light->middleGrayLight,
                                  light->bottomGrayLight};
    int flickers = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Step();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NE(colored[i]->ActiveSelf(), grey[i]->ActiveSelf());
            // A lamp stays grey for many frames, so it is counted only while the flick time is at
            // most one frame old. Without this condition a single one-second flicker would add
            // about 60.
            if (!colored[i]->ActiveSelf() &&
                light->lastTimeLightFlicked >= engine::Time::TimeSinceStart() - 1.0 / 60.0) {
                ++flickers;
            }
        }
    }
    // Every 5 s with even odds: about six of twelve chances in a minute.
    EXPECT_GE(flickers, 2);
    // Sixty seconds at one chance per 5 s allow twelve at most. With independent even odds, fewer
    // than two flickers has a probability of 13/4096, about 0.3 percent.
    EXPECT_LE(flickers, 12);
}

TEST_F(PropTest, FourArrowTapsRespectingTheGapsPlayTheFourTopArrowsAndWrap) {
    Play({LevelOf(4, 6, {{0, 0, 0, 0}})});
    auto* sign = Prop<ArrowSign>();
    ASSERT_NE(sign, nullptr);
    const char* states[] = {"Top Arrow First", "Top Arrow Second", "Top Arrow Third",
                            "Top Arrow Fourth"};
    const float gaps[] = {2.0f, 1.0f, 1.0f, 2.0f};  // needed before each tap
    StepSeconds(0.45f);                             // 1.95 s since the sign was made
    // For the second arrow, one frame and 0.9 s have passed since the accepted tap, so the first
    // try at about 0.92 s is below the 1 s gap; 0.1 s later it is about 1.02 s and the tap counts.
    // After the fourth arrow, (3 + 1) % 4 brings the state back to 0.
    for (int i = 0; i < 4; ++i) {
        sign->Tap();  // just too soon: ignored
        EXPECT_EQ(sign->arrowState, i);
        StepSeconds(0.1f);
        sign->Tap();
        Step();
        EXPECT_EQ(sign->animator->CurrentStateName(), std::string_view(states[i]));
        EXPECT_EQ(sign->arrowState, (i + 1) % 4);
        if (i < 3) StepSeconds(gaps[i + 1] - 0.1f);
    }
}

TEST_F(PropTest, OnlyTheFirstTapTakesTheBuildingSignDown) {
    Play({LevelOf(4, 6, {{0, 0, 0, 0}})});
    auto* sign = Prop<BuildingSign>();
    ASSERT_NE(sign, nullptr);
    sign->Tap();
    EXPECT_TRUE(sign->hasFallen);
    StepSeconds(1.0f);
    EXPECT_EQ(sign->animator->CurrentStateName(), "Fallen");
    sign->Tap();
    // Checked straight after the tap with no frame in between, so a trigger set by it would still
    // be pending.
    EXPECT_FALSE(sign->animator->IsTriggerSet("Has Fallen Trigger"));
}

TEST_F(PropTest, PropsSitOnThePropLayerWithColliders) {
    Play({LevelOf(4, 6, {{0, 0, 0, 0}})});
    for (engine::GameObject* prop :
         {Prop<TrafficLight>()->GetGameObject(), Prop<ArrowSign>()->GetGameObject(),
          Prop<BuildingSign>()->GetGameObject()}) {
        EXPECT_EQ(prop->Layer(), EnvironmentTemplates::PROP_LAYER) << prop->Name();
        EXPECT_NE(prop->GetComponent<engine::BoxCollider>(), nullptr) << prop->Name();
    }
}

TEST_F(PropTest, TheDelayedDisablerSwitchesItsObjectOffAfterItsDelayEachTime) {
    Play({LevelOf(4, 6, {{0, 0, 0, 0}})});
    engine::GameObject* o = engine::GameObject::Create("Flash");
    // The delay is assigned after the component has been added, and this value must still be the
    // one that applies: the object is on at 0.4 s and off at 0.6 s.
    o->AddComponent<DelayedObjectDisabler>()->delay = 0.5f;
    StepSeconds(0.4f);
    EXPECT_TRUE(o->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(o->ActiveSelf());
    // Switching the object on again must start a fresh countdown, not reuse the one that has run
    // out.
    o->SetActive(true);
    StepSeconds(0.6f);
    EXPECT_FALSE(o->ActiveSelf());
}

}  // namespace

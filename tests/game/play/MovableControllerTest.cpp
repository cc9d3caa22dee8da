// Cars on the headless game scene with physics: the swipe's axis rule, driving, the strike and
// the snap back onto the grid, the bounce, the tilt of struck cars, the flash and grey-out.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "game/model/GridPlacement.h"
#include "game/play/MovableController.h"
#include "game/play/TrafficTemplates.h"
#include "support/TrafficWorld.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using traffic_testing::LevelOf;
using traffic_testing::TrafficWorld;

class CarTest : public TrafficWorld {};

// ---- the swipe's axis rule ------------------------------------------------------------------

struct AxisCase {
    int angle;
    Vec2 delta;  // press minus current position
    Vec3 direction;
    bool backwards;
};

class AxisRuleTest : public CarTest, public testing::WithParamInterface<AxisCase> {};

TEST_P(AxisRuleTest, TheDecidingComponentAndItsSignPickTheDirection) {
    const AxisCase c = GetParam();
    Play({LevelOf(6, 6, {{0, 2, 2, c.angle}})});
    MovableController* car = Car(0);
    car->TryMove(c.delta);
    EXPECT_TRUE(car->isMoving);
    EXPECT_TRUE(engine::math::Approximately(car->movementDirection, c.direction))
        << "angle " << c.angle << " got (" << car->movementDirection.x << ", "
        << car->movementDirection.z << ")";
    EXPECT_EQ(car->isMovingBackwards, c.backwards) << "angle " << c.angle;
}

// A car lying along z follows only vertical drags, one along x only horizontal ones; a positive
// component (finger moved left or down) sends it towards negative x or z.
INSTANTIATE_TEST_SUITE_P(
    EveryAngle, AxisRuleTest,
    testing::Values(AxisCase{0, {80, -60}, {0, 0, 1}, false},    // finger up: forwards
                    AxisCase{0, {-80, 60}, {0, 0, -1}, true},    // finger down: backwards
                    AxisCase{180, {0, -60}, {0, 0, 1}, true},    // nose down, finger up
                    AxisCase{-180, {0, 60}, {0, 0, -1}, false},  // nose down, finger down
                    AxisCase{90, {-60, 200}, {1, 0, 0}, false},  // finger right
                    AxisCase{90, {60, -200}, {-1, 0, 0}, true},
                    AxisCase{270, {-60, 0}, {1, 0, 0}, true},
                    AxisCase{-90, {60, 0}, {-1, 0, 0}, false},
                    AxisCase{-270, {-60, 0}, {1, 0, 0}, false}));

TEST_F(CarTest, ASwipeWhileMovingOrBouncingIsIgnored) {
    Play({LevelOf(4, 8, {{0, 0, 5, 0}, {0, 0, 0, 0}})});
    MovableController* car = Car(0);
    car->TryMove({0, -60});
    car->TryMove({0, 60});
    EXPECT_TRUE(engine::math::Approximately(car->movementDirection, {0, 0, 1}));
    car->isMoving = false;
    car->isCollisionMovement = true;
    car->TryMove({0, 60});
    EXPECT_FALSE(car->isMoving);
}

// ---- the snap back onto the grid -------------------------------------------------------------

struct SnapCase {
    float travelled;  // cells driven before the contact
    int cells;        // cells the car ends up from its start
};

class SnapTest : public CarTest, public testing::WithParamInterface<SnapCase> {};

TEST_P(SnapTest, AThirdOfACellIsTakenOffAgainstTheDirection) {
    const SnapCase c = GetParam();
    Play({LevelOf(4, 8, {{0, 0, 5, 0}, {0, 2, 5, 0}})});
    MovableController* car = Car(0);
    const Vec3 start = car->Position();
    car->TryMove({0, -60});  // forwards, +z
    car->SetPosition(start + Vec3(0, 0, c.travelled));
    engine::Collision hit;
    hit.gameObject = Car(1)->GetGameObject();
    hit.collider = nullptr;
    car->OnCollisionEnter(hit);
    EXPECT_NEAR(car->Position().z, start.z + static_cast<float>(c.cells), 1e-5f)
        << "travelled " << c.travelled;
    EXPECT_NEAR(car->Position().x, start.x, 1e-5f);
    EXPECT_TRUE(car->isCollisionMovement);
}

// Less than about five sixths of a cell returns to the start; more reaches the next cell.
INSTANTIATE_TEST_SUITE_P(OneThirdRule, SnapTest,
                         testing::Values(SnapCase{0.8f, 0}, SnapCase{0.9f, 1}, SnapCase{0.3f, 0},
                                         SnapCase{1.8f, 1}, SnapCase{1.9f, 2}, SnapCase{2.65f, 2}));

// ---- driving into a blocker ------------------------------------------------------------------

TEST_F(CarTest, ACarSlidesToTheCellBeforeItsBlockerAndBouncesBack) {
    // Column 0: car 1 on rows 0-1, car 0 on rows 5-6, driving up towards it.
    Play({LevelOf(4, 8, {{0, 0, 5, 0}, {0, 0, 0, 0}})});
    MovableController* car = Car(0);
    MovableController* blocker = Car(1);
    const Vec3 rest = At(0, {0, 2});
    car->TryMove({0, -60});
    float farthest = car->Position().z;
    bool blockerTilted = false, snapped = false;
    for (int i = 0; i < 60; ++i) {
        Step();
        farthest = std::max(farthest, car->Position().z);
        blockerTilted |= blocker->IsTilting;
        snapped |= car->isCollisionMovement;
    }
    EXPECT_TRUE(snapped);
    EXPECT_TRUE(blockerTilted);
    EXPECT_FALSE(car->isMoving);
    EXPECT_FALSE(car->isCollisionMovement);
    EXPECT_NEAR(glm::distance(car->Position(), rest), 0.0f, 1e-4f);
    // The bounce went towards the blocker, about 0.3 past the rest cell.
    EXPECT_GT(farthest, rest.z + 0.2f);
    EXPECT_LT(farthest, rest.z + 0.4f);
    EXPECT_NEAR(glm::distance(blocker->Position(), At(1, {0, 0})), 0.0f, 1e-4f);
    EXPECT_EQ(Horns(), 1);
    EXPECT_EQ(EmojiCount(car, EmojiType::Hit), 1);
    EXPECT_EQ(EmojiCount(blocker, EmojiType::Hit), 1);
    // The next swipe works again: backwards down to the bottom edge is clear, so it leaves.
    car->TryMove({0, 60});
    EXPECT_TRUE(car->isMoving);
}

TEST_F(CarTest, AtTopSpeedACarStillStopsOnTheCellBeforeTheBlocker) {
    // A 15-row park: 12 free cells ahead, so the car reaches its top speed before the strike.
    Play({LevelOf(3, 15, {{0, 1, 13, 0}, {0, 1, 0, 0}})});
    MovableController* car = Car(0);
    car->TryMove({0, -60});
    float top = 0.0f;
    int frames = 0;
    while (!car->isCollisionMovement && frames < 120) {
        Step();
        top = std::max(top, car->speed);
        ++frames;
    }
    EXPECT_FLOAT_EQ(top, TrafficTemplates::CAR_MAX_SPEED);
    // Eleven cells in well under a second.
    EXPECT_LT(frames, 40);
    StepSeconds(0.5f);
    EXPECT_NEAR(glm::distance(car->Position(), At(0, {1, 2})), 0.0f, 1e-4f);
}

TEST_F(CarTest, AnObstacleStopsACarAndSoundsItsHit) {
    // A cone (kind 0) in column 0 row 1; the car below it on rows 5-6.
    Play({LevelOf(4, 8, {{0, 0, 5, 0}}, {{0, 0, 1, 0}})});
    MovableController* car = Car(0);
    car->TryMove({0, -60});
    StepSeconds(1.0f);
    EXPECT_NEAR(glm::distance(car->Position(), At(0, {0, 2})), 0.0f, 1e-4f);
    EXPECT_EQ(Count(&AudioConfig::obstacleHitAudioClip), 1);
    EXPECT_EQ(Horns(), 0);
}

TEST_F(CarTest, TwoCarsSwipedAndStoppedTogetherVibrateOnceForTheSwipesAndOnceForTheStrikes) {
    // Two cars side by side, each below a cone: swiped in one frame, they strike in one step.
    Play({LevelOf(4, 8, {{0, 0, 5, 0}, {0, 1, 5, 0}}, {{0, 0, 1, 0}, {0, 1, 1, 0}})});
    Car(0)->TryMove({0, -60});
    Car(1)->TryMove({0, -60});
    StepSeconds(1.0f);
    EXPECT_NEAR(glm::distance(Car(0)->Position(), At(0, {0, 2})), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(Car(1)->Position(), At(1, {1, 2})), 0.0f, 1e-4f);
    EXPECT_EQ(Count(&AudioConfig::obstacleHitAudioClip), 2);
    // The short vibration takes one cue per 0.07 s of game time.
    EXPECT_EQ(audio.vibrations,
              (std::vector<std::int64_t>{Clips().shortVibration, Clips().shortVibration}));
}

TEST_F(CarTest, TwoStandingCarsStruckInOneStepTiltOnceEachAndTheMoverSoundsOnce) {
    // A 2x3 truck on columns 0-1 drives up into two cars standing side by side.
    Play({LevelOf(4, 9, {{3, 0, 5, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}})});
    MovableController* truck = Car(0);
    int tiltStarts[2] = {0, 0};
    bool wasTilting[2] = {false, false};
    truck->TryMove({0, -60});
    for (int i = 0; i < 90; ++i) {
        Step();
        for (int k = 0; k < 2; ++k) {
            const bool now = Car(k + 1)->IsTilting;
            if (now && !wasTilting[k]) ++tiltStarts[k];
            wasTilting[k] = now;
        }
    }
    EXPECT_EQ(tiltStarts[0], 1);
    EXPECT_EQ(tiltStarts[1], 1);
    EXPECT_EQ(Horns(), 1);
    EXPECT_FALSE(Car(1)->IsTilting);
    EXPECT_NEAR(glm::distance(truck->Position(), At(0, {0, 2})), 0.0f, 1e-4f);
}

TEST_F(CarTest, ACarStillScalingInPassesThroughContactsWithoutReacting) {
    Play({LevelOf(4, 8, {{0, 0, 5, 0}, {0, 0, 0, 0}})});
    MovableController* car = Car(0);
    car->TryMove({0, -60});
    car->GetTransform()->SetLocalScale(Vec3(0.99f));
    engine::Collision hit;
    hit.gameObject = Car(1)->GetGameObject();
    car->OnCollisionEnter(hit);
    EXPECT_FALSE(car->isCollisionMovement);
    EXPECT_FALSE(Car(1)->IsTilting);
    EXPECT_TRUE(car->isMoving);
}

TEST_F(CarTest, TheHitBubbleShowsOncePerFourSecondWindow) {
    Play({LevelOf(4, 8, {{0, 0, 5, 0}, {0, 0, 0, 0}})});
    MovableController* car = Car(0);
    for (int swipe = 0; swipe < 3; ++swipe) {
        car->TryMove({0, -60});
        StepSeconds(0.6f);
    }
    EXPECT_EQ(EmojiCount(car, EmojiType::Hit), 1);
    StepSeconds(3.0f);
    car->TryMove({0, -60});
    StepSeconds(0.6f);
    EXPECT_EQ(EmojiCount(car, EmojiType::Hit), 2);
}

// ---- the tilt --------------------------------------------------------------------------------

TEST_F(CarTest, TheTiltFollowsTheKeyframesAndEndsOnTheStartingAngles) {
    Play({LevelOf(4, 8, {{0, 0, 5, 0}})});
    MovableController* car = Car(0);
    engine::Transform* body = car->collidablePart;
    const Vec3 rest = body->LocalEulerAngles();
    EXPECT_NEAR(rest.y, 90.0f, 1e-3f);
    // Pushed from behind along +z: it leans forwards (about its right axis) by the first
    // keyframe's offset, then back.
    car->Collide({0, 0, 1});
    EXPECT_TRUE(car->IsTilting);
    float most = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Step();
        const Vec3 r = body->LocalRotation() * Vec3(0, 1, 0);
        most = std::max(most, r.z);  // the body's up axis leans towards +z
    }
    EXPECT_GT(most, std::sin(glm::radians(5.0f)));
    EXPECT_FALSE(car->IsTilting);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(body->LocalEulerAngles(), rest, 1e-3f)));
}

// ---- flash and grey-out ----------------------------------------------------------------------

TEST_F(CarTest, ASwipeFlashesTheBodyAndTheFlashEndsAtZero) {
    Play({LevelOf(4, 8, {{0, 0, 5, 0}, {0, 0, 0, 0}})});
    MovableController* car = Car(0);
    car->TryMove({0, -60});
    float peak = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Step();
        peak = std::max(
            peak, car->movableRenderer->PropertyBlock().GetColor(MovableController::AlbedoId()).r);
    }
    EXPECT_NEAR(peak, 0.4f, 0.02f);
    EXPECT_EQ(car->movableRenderer->PropertyBlock().GetColor(MovableController::AlbedoId()).a,
              0.0f);
}

TEST_F(CarTest, GreyOutFadesOverASecondBothWays) {
    Play({LevelOf(4, 8, {{0, 0, 5, 0}})});
    MovableController* car = Car(0);
    const auto grey = [car] {
        return car->movableRenderer->PropertyBlock().GetFloat(
            MovableController::GrayscaleIntensityId());
    };
    car->SetInteractable(false);
    EXPECT_FALSE(car->IsInteractable);
    StepSeconds(0.5f);
    EXPECT_NEAR(grey(), 0.5f, 0.05f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(grey(), 1.0f);
    car->SetInteractable(false);  // same value: nothing starts
    car->SetInteractable(true);
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(grey(), 0.0f);
}

// ---- placement agrees with the level tool's cells ---------------------------------------------

TEST_F(CarTest, PlacementCoversTheCellsTheLevelToolComputes) {
    // Every angle and car kind: the collider's world box covers exactly the model's cells.
    Play({LevelOf(10, 10,
                  {{0, 1, 1, 0},
                   {1, 3, 3, 90},
                   {2, 6, 5, 180},
                   {3, 1, 6, 270},
                   {0, 8, 8, -90},
                   {1, 8, 1, -180},
                   {0, 5, 9, -270}})});
    const Level* level = LevelController::CurrentLevel();
    for (int i = 0; i < LevelObjectsSpawner::MovablesCount(); ++i) {
        const MovableObjectData& r = level->movableObjects[static_cast<size_t>(i)];
        const CellRect cells =
            GridPlacement::Cells(r.movableObject->size, r.position, r.angle, level->size.y);
        const Vec3 centre = Car(i)->Position();
        const bool alongX = r.angle % 180 != 0;
        const float ex =
            static_cast<float>(alongX ? r.movableObject->size.y : r.movableObject->size.x);
        const float ez =
            static_cast<float>(alongX ? r.movableObject->size.x : r.movableObject->size.y);
        EXPECT_NEAR(centre.x - ex / 2, static_cast<float>(cells.x0), 1e-4f) << "car " << i;
        EXPECT_NEAR(centre.x + ex / 2, static_cast<float>(cells.x1), 1e-4f) << "car " << i;
        EXPECT_NEAR(centre.z + ez / 2, static_cast<float>(level->size.y - cells.y0), 1e-4f)
            << "car " << i;
        EXPECT_NEAR(centre.z - ez / 2, static_cast<float>(level->size.y - cells.y1), 1e-4f)
            << "car " << i;
    }
}

}  // namespace

// The touch handler on the headless game scene, fed through the input queue and the UI's
// pointer dispatch: the 50-pixel threshold, one move per press, the axis rule, the switches,
// and taps on roadside props.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Desktop.h"
#include "engine/input/InputQueue.h"
#include "game/flow/GameController.h"
#include "game/play/EnvironmentController.h"
#include "game/play/TrafficLight.h"
#include "game/play/UITouchHandler.h"
#include "support/TrafficWorld.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using traffic_testing::LevelOf;
using traffic_testing::TouchWorld;

// Plays finger and mouse input over a level with two cars, one lying along z and one along x, and
// checks when a drag turns into a move and in which direction. Input is given in screen pixels, so
// tests first project a car or prop with ScreenOf, then either call Swipe or queue single pointer
// events stamped with the frame that is to deliver them. Stepping the scene lets the handler act
// on them. The handler's static switches and GameController::LevelFailed are shared between tests.
class TouchTest : public TouchWorld {
protected:
    // The last number of each car is its rotation: car 0 at 0 lies along z and car 1 at 90 along
    // x. The axis tests depend on this order.
    void SetUp() override { Play({LevelOf(6, 8, {{0, 2, 3, 0}, {0, 4, 2, 90}})}); }
    static UITouchHandler* Handler() {
        return engine::Scene::Current().FindObjectOfType<UITouchHandler>();
    }
};

TEST_F(TouchTest, ADragOfExactlyFiftyPixelsDoesNothingAndFiftyPointOneMoves) {
    MovableController* car = Car(0);
    // Whole pixels, so the drag is exactly 50 long.
    const Vec2 at = glm::round(ScreenOf(car));
    // The limit is exclusive, so 50 is refused and 50.1 accepted. The first drag must leave the
    // car where it is, because the second starts from the same screen point.
    Swipe(at, at + Vec2(0.0f, 50.0f), 1);
    EXPECT_FALSE(car->isMoving);
    EXPECT_FALSE(UITouchHandler::CanReplay);
    Swipe(at, at + Vec2(0.0f, 50.1f), 1);
    EXPECT_TRUE(car->isMoving);
    EXPECT_TRUE(engine::math::Approximately(car->movementDirection, {0, 0, 1}));
    EXPECT_TRUE(UITouchHandler::CanReplay);
}

TEST_F(TouchTest, ADiagonalSwipeOnACarAlongZUsesOnlyTheVerticalComponent) {
    MovableController* car = Car(0);
    const Vec2 at = ScreenOf(car);
    // The drag is about 310 pixels long and its vertical part alone is 80, so the 50-pixel limit
    // plays no role. Only the sign of y counts: -80 drives the car towards -z, and the larger 300
    // to the right is ignored.
    Swipe(at, at + Vec2(300.0f, -80.0f));  // mostly right, a little down
    EXPECT_TRUE(car->isMoving);
    EXPECT_TRUE(engine::math::Approximately(car->movementDirection, {0, 0, -1}));
}

TEST_F(TouchTest, ACarAlongXFollowsTheHorizontalComponent) {
    MovableController* car = Car(1);
    const Vec2 at = ScreenOf(car);
    // The mirror case: x is -120, so the car goes towards -x although the finger moved further up.
    Swipe(at, at + Vec2(-120.0f, 300.0f));  // mostly up, a little left
    EXPECT_TRUE(car->isMoving);
    EXPECT_TRUE(engine::math::Approximately(car->movementDirection, {-1, 0, 0}));
}

TEST_F(TouchTest, OneSwipeMovesTheCarOnceEvenIfTheFingerGoesOn) {
    MovableController* car = Car(0);
    const Vec2 at = ScreenOf(car);
    UITouchHandler* touch = Handler();
    // Both stamps are taken from the same frame count, so the press arrives in the first of the
    // two steps and the move in the second. No release is queued, which keeps the finger down
    // while isMouseDown is already false.
    engine::InputQueue::Main().PointerDown(at, 0, engine::Time::FrameCount() + 1);
    engine::InputQueue::Main().PointerMove(at + Vec2(0, 80), 0, engine::Time::FrameCount() + 2);
    Step(2);
    EXPECT_TRUE(car->isMoving);
    EXPECT_FALSE(touch->isMouseDown);
    // Without this reset the flag would still be true from the first move, and a second one could
    // not be noticed.
    car->isMoving = false;  // as if it had stopped at once
    engine::InputQueue::Main().PointerMove(at + Vec2(0, -200), 0, engine::Time::FrameCount() + 1);
    engine::InputQueue::Main().PointerUp(at + Vec2(0, -200), 0, engine::Time::FrameCount() + 1);
    Step(1);
    EXPECT_FALSE(car->isMoving);
}

TEST_F(TouchTest, PressesAreIgnoredWhileInputIsOffAndDragsAfterAStrike) {
    MovableController* car = Car(0);
    const Vec2 at = ScreenOf(car);
    UITouchHandler::Enabled = false;
    // At 120 pixels both swipes are well over the limit, so only the switch under test can be what
    // stops the car.
    Swipe(at, at + Vec2(0.0f, 120.0f));
    EXPECT_FALSE(car->isMoving);
    UITouchHandler::Enabled = true;
    GameController::LevelFailed = true;
    Swipe(at, at + Vec2(0.0f, 120.0f));
    EXPECT_FALSE(car->isMoving);
    // The flag is static and is put back so that later tests do not start in a failed level.
    GameController::LevelFailed = false;
}

TEST_F(TouchTest, APressOnANonInteractableCarKeepsThePreviousSelection) {
    UITouchHandler* touch = Handler();
    MovableController* first = Car(0);
    MovableController* grey = Car(1);
    grey->SetInteractable(false);
    engine::InputQueue::Main().PointerDown(ScreenOf(first), 0, engine::Time::FrameCount() + 1);
    Step(1);
    ASSERT_TRUE(touch->isMouseDown);
    // Called directly, with no release in between, so the first car's drag is still open when the
    // second press lands. Refusing the grey car must neither end that drag nor change its target.
    touch->PointerDown(ScreenOf(grey));
    EXPECT_EQ(touch->dragData.Movable.Get(), first);
    EXPECT_TRUE(touch->isMouseDown);
}

TEST_F(TouchTest, AReleaseOverTheTrafficLightTapsItEvenAfterPressingElsewhere) {
    auto* light =
        LevelController::Environment()->GetGameObject()->GetComponentInChildren<TrafficLight>();
    ASSERT_NE(light, nullptr);
    StepSeconds(1.0f);  // more than two seconds since the light was made
    // The light's own position is raised by 1.3 units, so that the projected point falls on the
    // lamp rather than at its foot.
    const Vec2 lamp = ScreenOf(light->GetTransform()->Position() + Vec3(0.0f, 1.3f, 0.0f));
    const Vec2 ground = ScreenOf(Vec3(1.0f, 0.0f, 1.0f));
    const double before = light->lastTimeTap;
    // The finger goes down on open ground and comes up on the lamp. A later lastTimeTap is the
    // proof that the release alone decides what is tapped.
    Swipe(ground, lamp, 3);
    EXPECT_GT(light->lastTimeTap, before);
    // Taps are heard even while presses are off.
    UITouchHandler::Enabled = false;
    // Waiting 2.1 s keeps the second tap more than two seconds after the first.
    StepSeconds(2.1f);
    const double second = light->lastTimeTap;
    Swipe(ground, lamp, 3);
    EXPECT_GT(light->lastTimeTap, second);
}

TEST_F(TouchTest, TheMouseOverASwipeableCarLightsItAndShowsTheHand) {
    UITouchHandler::HoverFeedback = true;
    MovableController* car = Car(0);
    auto& q = engine::InputQueue::Main();
    const Vec2 over = ScreenOf(car);
    // A move without a press, which is how a hovering mouse differs from a dragging finger.
    q.PointerMove(over, 0, engine::Time::FrameCount() + 1);
    Step(2);
    EXPECT_EQ(Handler()->HoveredCar(), car);
    EXPECT_TRUE(car->Hovered());
    EXPECT_EQ(engine::Desktop::Cursor(), engine::CursorShape::Hand);
    // A car that cannot be touched now (the tutorial's other cars) gets neither.
    car->SetInteractable(false);
    // The mouse has not moved since. One frame is enough to drop the highlight and the hand
    // cursor, so the hover state follows the car's interactable flag and not just pointer events.
    // Switching the flag back restores it the same way.
    Step(1);
    EXPECT_FALSE(car->Hovered());
    EXPECT_EQ(engine::Desktop::Cursor(), engine::CursorShape::Arrow);
    car->SetInteractable(true);
    Step(1);
    EXPECT_TRUE(car->Hovered());
    // Off the cars, over the road.
    q.PointerMove({2.0f, 2.0f}, 0, engine::Time::FrameCount() + 1);
    Step(2);
    EXPECT_EQ(Handler()->HoveredCar(), nullptr);
    EXPECT_FALSE(car->Hovered());
    EXPECT_EQ(engine::Desktop::Cursor(), engine::CursorShape::Arrow);
    // Static like the other switches, so it is turned off again for the tests that follow.
    UITouchHandler::HoverFeedback = false;
}

}  // namespace

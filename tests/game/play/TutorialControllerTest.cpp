// The tutorial on the headless game scene: the swipe direction rule, one car at a time, the
// hand, wrong swipes rejected within a drag, the recolouring of the next car, and the end.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/flow/GameController.h"
#include "game/model/LevelDatabase.h"
#include "game/model/TutorialDatabase.h"
#include "game/play/CarBody.h"
#include "game/play/TutorialController.h"
#include "game/play/UITouchHandler.h"
#include "support/TrafficWorld.h"

namespace {

using engine::Vec2;
using traffic_testing::LevelOf;
using traffic_testing::TouchWorld;
using Dir = TutorialInfo::SwipeDirection;

struct DirectionCase {
    Vec2 delta;
    Dir direction;
};

class DirectionRuleTest : public testing::TestWithParam<DirectionCase> {};

TEST_P(DirectionRuleTest, HorizontalOnlyWhenStrictlyWider) {
    EXPECT_EQ(TutorialController::DirectionOf(GetParam().delta), GetParam().direction);
}

// Deltas are press minus current: (-60, 60) is a finger moved right and down.
INSTANTIATE_TEST_SUITE_P(
    Swipes, DirectionRuleTest,
    testing::Values(DirectionCase{{-60, 60}, Dir::Down}, DirectionCase{{60, 10}, Dir::Left},
                    DirectionCase{{-60, -10}, Dir::Right}, DirectionCase{{10, -60}, Dir::Top},
                    DirectionCase{{-5, 70}, Dir::Down}, DirectionCase{{70, -70}, Dir::Top}));

// The first level: car 2 leaves to the right, car 1 upwards, car 0 (backing) to the left.
class TutorialTest : public TouchWorld {
protected:
    void StartTutorial(std::vector<TutorialInfo::TutorialStep> steps) {
        Start(Database({LevelOf(4, 5, {{0, 2, 4, 90}, {0, 1, 2, 0}, {0, 2, 1, 90}}),
                        LevelOf(4, 5, {{0, 1, 2, 0}})}));
        auto tutorials = std::make_shared<TutorialDatabase>();
        TutorialInfo info;
        info.level = &db->levels[0];
        info.steps = std::move(steps);
        tutorials->tutorials.push_back(info);
        TutorialController::instance->database = tutorials;
        Settle();
    }
    static bool Grey(MovableController* car) {
        return CarBody::ColorName(*car->GetGameObject()) ==
               GameController::LevelDatabase()->GrayMaterial.name;
    }
    static bool ArrowShown(MovableController* car) {
        return CarBody::IsArrowVisible(*car->GetGameObject()->Child(2));
    }
};

TEST_F(TutorialTest, OnlyTheStepsCarTakesSwipesAndTheHandShowsTheWay) {
    StartTutorial({{2, Dir::Right}, {1, Dir::Top}, {0, Dir::Left}});
    ASSERT_TRUE(TutorialController::Active);
    EXPECT_EQ(TutorialController::CurrentStepId, 0);
    EXPECT_TRUE(TutorialController::instance->tutorialCanvas->Enabled());
    EXPECT_TRUE(Car(2)->IsInteractable);
    EXPECT_FALSE(Car(1)->IsInteractable);
    EXPECT_FALSE(Car(0)->IsInteractable);
    StepSeconds(0.7f);
    EXPECT_GT(TutorialController::instance->pointerImage->Alpha(), 0.9f);
    // A swipe on a car of a later step does nothing.
    const Vec2 at = ScreenOf(Car(1));
    Swipe(at, at + Vec2(0, 200));
    EXPECT_FALSE(Car(1)->isMoving);
    EXPECT_EQ(TutorialController::CurrentStepId, 0);
}

TEST_F(TutorialTest, AWrongSwipeKeepsTheSelectionSoTheSameDragCanStillTurnRight) {
    StartTutorial({{2, Dir::Right}, {1, Dir::Top}, {0, Dir::Left}});
    MovableController* car = Car(2);
    UITouchHandler* touch = engine::Scene::Current().FindObjectOfType<UITouchHandler>();
    const Vec2 at = ScreenOf(car);
    auto& q = engine::InputQueue::Main();
    const auto frame = engine::Time::FrameCount();
    q.PointerDown(at, 0, frame + 1);
    Step(1);
    q.PointerMove(at + Vec2(0, 120), 0, frame + 2);  // up: the wrong way
    Step(1);
    EXPECT_FALSE(car->isMoving);
    EXPECT_TRUE(touch->isMouseDown);
    EXPECT_EQ(TutorialController::CurrentStepId, 0);
    q.PointerMove(at + Vec2(300, 120), 0, frame + 3);  // now mostly right
    q.PointerUp(at + Vec2(300, 120), 0, frame + 3);
    Step(1);
    EXPECT_TRUE(car->isMoving);
    EXPECT_TRUE(engine::math::Approximately(car->movementDirection, {1, 0, 0}));
    EXPECT_EQ(TutorialController::CurrentStepId, 1);
    EXPECT_FALSE(UITouchHandler::CanReplay);  // tutorial swipes do not count
    EXPECT_EQ(touch->guideDragTime, 1);
}

TEST_F(TutorialTest, TheNextCarTakesAColourAndItsArrowAndTheEndFreesEveryCar) {
    StartTutorial({{2, Dir::Right}, {1, Dir::Top}, {0, Dir::Left}});
    // The first level: every car but the last is grey; only car 2 shows its arrow.
    EXPECT_TRUE(Grey(Car(1)));
    EXPECT_FALSE(ArrowShown(Car(1)));
    EXPECT_TRUE(ArrowShown(Car(2)));

    const Vec2 first = ScreenOf(Car(2));
    Swipe(first, first + Vec2(250, 0));
    EXPECT_EQ(TutorialController::CurrentStepId, 1);
    EXPECT_FALSE(ArrowShown(Car(2)));
    EXPECT_TRUE(ArrowShown(Car(1)));
    EXPECT_TRUE(Grey(Car(1)));  // recoloured once the hand has faded out
    StepSeconds(0.6f);
    EXPECT_FALSE(Grey(Car(1)));
    EXPECT_TRUE(Car(1)->IsInteractable);
    EXPECT_FALSE(Car(0)->IsInteractable);

    StepSeconds(0.5f);  // car 2 is out of the way
    const Vec2 second = ScreenOf(Car(1));
    Swipe(second, second + Vec2(0, 250));
    EXPECT_TRUE(Car(1)->isMoving);
    StepSeconds(1.2f);
    const Vec2 third = ScreenOf(Car(0));
    Swipe(third, third + Vec2(-250, 0));
    EXPECT_TRUE(Car(0)->isMoving);
    EXPECT_FALSE(TutorialController::Active);
    EXPECT_EQ(TutorialController::CurrentStepId, -1);
    EXPECT_TRUE(TutorialController::instance->tutorialCanvas->Enabled());
    StepSeconds(0.55f);
    EXPECT_FALSE(TutorialController::instance->tutorialCanvas->Enabled());
}

TEST_F(TutorialTest, ALevelWithoutATutorialLeavesEveryCarFreeAndTheCanvasHidden) {
    StartTutorial({{2, Dir::Right}});
    GameController::SkipLevel();
    StepSeconds(1.5f);
    GameController::NextLevel(true);
    StepSeconds(1.5f);
    EXPECT_FALSE(TutorialController::Active);
    EXPECT_FALSE(TutorialController::instance->tutorialCanvas->Enabled());
    EXPECT_TRUE(Car(0)->IsInteractable);
}

}  // namespace

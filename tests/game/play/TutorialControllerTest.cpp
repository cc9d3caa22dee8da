// The tutorial on the headless game scene: the swipe direction rule, one car at a time, the
// hand, wrong swipes rejected within a drag, the recolouring of the next car, and the end.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/flow/GameController.h"
#include "game/model/LevelDatabase.h"
#include "game/model/TutorialDatabase.h"
#include "game/play/CarBody.h"
#include "game/play/GameState.h"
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

// Every step of every shipped tutorial, on the shipped levels: the arrow over the car (where
// there is one), the hand's slide, the swipe accepted and the way the car then drives all
// point the same way on the screen.
class ShippedTutorialTest : public TouchWorld {
protected:
    // The way the hand slides while it shows: its motion summed over frames in which it is
    // visible before and after (it jumps back to the start only while faded out).
    Dir HandTravel() {
        const engine::ui::Image* image = TutorialController::instance->pointerImage;
        auto* hand = engine::ui::RectTransform::Of(image->GetGameObject());
        Vec2 travel{};
        for (int i = 0; i < 60 * 5; ++i) {
            const Vec2 before = hand->AnchoredPosition();
            const bool shownBefore = image->Alpha() >= 0.5f;
            Step(1);
            if (shownBefore && image->Alpha() >= 0.5f) travel += hand->AnchoredPosition() - before;
        }
        EXPECT_GT(glm::length(travel), 20.0f) << "the hand never slid";
        return TutorialController::ScreenDirection(travel);
    }
    static Vec2 Travel(Dir d) {
        switch (d) {
            case Dir::Left: return {-250, 0};
            case Dir::Right: return {250, 0};
            case Dir::Top: return {0, 250};
            case Dir::Down: return {0, -250};
        }
        return {};
    }
    static Dir Opposite(Dir d) {
        switch (d) {
            case Dir::Left: return Dir::Right;
            case Dir::Right: return Dir::Left;
            case Dir::Top: return Dir::Down;
            case Dir::Down: return Dir::Top;
        }
        return d;
    }
};

TEST_F(ShippedTutorialTest, ArrowHandAcceptedSwipeAndTheCarsWayAgreeOnEveryStep) {
    const std::shared_ptr<const LevelDatabase> shipped = LevelDatabase::Load();
    const auto tutorials = TutorialDatabase::Load(*shipped);
    ASSERT_FALSE(tutorials->tutorials.empty());
    Start(shipped, 1);
    Settle();
    for (const TutorialInfo& info : tutorials->tutorials) {
        const int levelIndex = static_cast<int>(info.level - shipped->levels.data());
        SCOPED_TRACE("tutorial of level " + std::to_string(levelIndex + 1));
        // On to the tutorial's level as a player gets there: level by level.
        while (GameState::CurrentLevelId() < levelIndex) {
            if (!GameState::WinStage) GameController::SkipLevel();
            StepSeconds(2.0f);
            GameController::NextLevel(true);
            StepSeconds(2.0f);
        }
        ASSERT_EQ(GameState::CurrentLevelId(), levelIndex);
        ASSERT_TRUE(TutorialController::Active);
        for (int i = 0; i < info.StepsCount(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Dir want = info.GetStep(i).direction;
            ASSERT_EQ(TutorialController::CurrentStepId, i);
            MovableController* car = TutorialController::steps[static_cast<size_t>(i)].movable.Get();
            ASSERT_NE(car, nullptr);
            if (const auto arrow = TutorialController::ArrowScreenDirection(car)) {
                EXPECT_EQ(*arrow, want) << "arrow";
            } else {
                EXPECT_NE(levelIndex, 0) << "the first level's cars carry arrows";
            }
            EXPECT_EQ(HandTravel(), want) << "hand";
            const Vec2 from = ScreenOf(car);
            Swipe(from, from + Travel(Opposite(want)));
            EXPECT_FALSE(car->isMoving) << "the opposite swipe is refused";
            Swipe(from, from + Travel(want));
            ASSERT_TRUE(car->isMoving) << "accepted swipe";
            StepSeconds(0.15f);
            EXPECT_EQ(TutorialController::ScreenDirection(ScreenOf(car) - from), want) << "car";
            StepSeconds(2.5f);  // out of the way, and the next step set up
        }
        EXPECT_FALSE(TutorialController::Active);
    }
}

TEST_F(ShippedTutorialTest, ARefusedSwipeShakesTheCarAndReplaysTheHandAtOnce) {
    const std::shared_ptr<const LevelDatabase> shipped = LevelDatabase::Load();
    Start(shipped, 1);
    Settle();
    ASSERT_TRUE(TutorialController::Active);
    MovableController* car = TutorialController::steps[0].movable.Get();
    const Dir want = TutorialController::steps[0].direction;
    engine::Transform* body = car->movableRenderer->GetGameObject()->GetTransform();
    const engine::Vec3 rest = body->LocalPosition();
    StepSeconds(1.2f);  // the hand is mid-slide
    auto* hand = engine::ui::RectTransform::Of(
        TutorialController::instance->pointerImage->GetGameObject());
    const Vec2 midSlide = hand->AnchoredPosition();

    const Vec2 from = ScreenOf(car);
    Swipe(from, from + Travel(Opposite(want)), 3);
    EXPECT_FALSE(car->isMoving);
    EXPECT_GT(glm::length(body->LocalPosition() - rest), 0.01f) << "the car shakes";
    EXPECT_NE(hand->AnchoredPosition(), midSlide) << "the hand starts over";
    StepSeconds(0.5f);
    EXPECT_TRUE(engine::math::Approximately(body->LocalPosition(), rest)) << "and comes to rest";
}

}  // namespace

// The desktop's keys on the headless game scene, pressed through the input queue: Esc during
// play opens the pause panel and the game's time stops, Esc again resumes; Esc closes an open
// panel before it pauses; Enter takes the level-complete page on to the next level; R starts the
// level over; Ctrl+Q writes the progress and asks the program to end.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/MovableController.h"
#include "game/play/UITouchHandler.h"
#include "game/screens/DesktopKeys.h"
#include "game/screens/PausePage.h"
#include "kit/core/RecordManager.h"
#include "support/GamePages.h"
#include "support/GameWorld.h"

namespace {

using Page = UIPages::Page;
using engine::Key;

class DesktopKeysScenarioTest : public game_testing::GameWorld,
                                protected testing_support::GamePages {
protected:
    DesktopKeysScenarioTest() {
        engine::Input::Reset();
        inputHook = engine::Input::Install(loop);
        DesktopKeys::Install();
    }
    ~DesktopKeysScenarioTest() override {
        GameController::desktopKeys = nullptr;
        loop.RemoveHook(inputHook);
        engine::InputQueue::Main().Clear();
        engine::Input::Reset();
        engine::Time::SetTimeScale(1.0f);
    }

    // Presses and releases keys (held together, in order) over two frames.
    void Keys(std::initializer_list<Key> keys) {
        auto& q = engine::InputQueue::Main();
        for (Key k : keys) q.Push(engine::InputEvent::KeyEvent(engine::InputEventType::KeyDown, k));
        Step(1);
        for (Key k : keys) q.Push(engine::InputEvent::KeyEvent(engine::InputEventType::KeyUp, k));
        Step(1);
    }

    engine::FrameLoop::HookId inputHook = 0;
    engine::ui::UISystem ui{loop};
};

TEST_F(DesktopKeysScenarioTest, EscPausesTheGamesTimeAndEscAgainResumesIt) {
    Start(Database({RowLevel(2), RowLevel(2)}));
    Settle();
    MovableController* car = LevelObjectsSpawner::GetCar(0);
    car->TryMove({0, -100});  // the finger went up: the car drives off
    StepSeconds(0.05f);
    ASSERT_TRUE(car->isMoving);

    Keys({Key::Escape});
    ASSERT_TRUE(PausePage::IsOpened());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    const engine::Vec3 stopped = car->Position();
    const double gameTime = engine::Time::TimeSinceStart();
    StepSeconds(1.0f);
    EXPECT_TRUE(engine::math::Approximately(car->Position(), stopped)) << "the car stands still";
    EXPECT_DOUBLE_EQ(engine::Time::TimeSinceStart(), gameTime);
    EXPECT_FALSE(engine::Input::QuitRequested()) << "Esc never leaves the game on the desktop";

    Keys({Key::Escape});
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    StepSeconds(0.5f);  // the panel animates out
    EXPECT_FALSE(PausePage::IsOpened());
    EXPECT_FALSE(engine::math::Approximately(car->Position(), stopped)) << "and drives on";
    EXPECT_EQ(Errors(), 0) << FirstError();
}

TEST_F(DesktopKeysScenarioTest, EscClosesTheOpenPanelBeforeItPauses) {
    Start(Database({RowLevel(2), RowLevel(2)}));
    Settle();
    UIPages::Open(Page::Settings);
    StepSeconds(0.5f);
    Keys({Key::Escape});
    StepSeconds(0.5f);
    EXPECT_FALSE(UIPages::IsOpened(Page::Settings));
    EXPECT_FALSE(PausePage::IsOpened());
    Keys({Key::Escape});
    EXPECT_TRUE(PausePage::IsOpened());
}

TEST_F(DesktopKeysScenarioTest, EnterTakesTheLevelCompletePageOnAndRRestartsTheLevel) {
    Start(Database({RowLevel(2), RowLevel(3)}));
    Settle();
    while (!LevelObjectsSpawner::IsMovablesEmpty()) DriveOut(LevelObjectsSpawner::GetCar(0));
    StepSeconds(1.1f);
    ASSERT_TRUE(UIPages::IsOpened(Page::Settle));
    StepSeconds(2.0f);  // its Next button has grown in
    Keys({Key::Return});
    StepSeconds(3.0f);
    EXPECT_FALSE(UIPages::IsOpened(Page::Settle));
    EXPECT_EQ(GameController::CurrentLevelId(), 1);
    Settle();
    ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 3);

    DriveOut(LevelObjectsSpawner::GetCar(0));
    UITouchHandler::CanReplay = true;  // as after the player's first swipe
    StepSeconds(0.5f);
    ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 2);
    Keys({Key::R});
    StepSeconds(2.0f);
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 3) << "the level started over";
    EXPECT_EQ(GameController::CurrentLevelId(), 1);
}

TEST_F(DesktopKeysScenarioTest, CtrlQWritesTheProgressAndAsksToEnd) {
    Start(Database({RowLevel(2), RowLevel(2)}));
    Settle();
    Vantor::RecordManager::Data.RewardSliderValue = 42;  // not yet written
    Keys({Key::Q});
    EXPECT_FALSE(engine::Input::QuitRequested()) << "Q alone is no quit";
    Keys({Key::LeftControl, Key::Q});
    EXPECT_TRUE(engine::Input::QuitRequested());
    Vantor::RecordManager::Data = {};
    Vantor::RecordManager::Load();
    EXPECT_EQ(Vantor::RecordManager::Data.RewardSliderValue, 42);
}

}  // namespace

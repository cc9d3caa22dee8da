// The game screen's UI controller and heads-up display: the start-up fade, the safe area, the
// replay and skip buttons and the developer panel.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/Scene.h"
#include "game/flow/GameController.h"
#include "game/play/GameUIController.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/UIController.h"
#include "game/play/UIControllerTemplates.h"
#include "game/play/UITouchHandler.h"
#include "kit/bridge/AdsManager.h"
#include "support/GameWorld.h"

namespace {

using engine::Vec2;
using game_testing::GameWorld;

// Runs the in-game screen's controller against small generated levels, with no input queue
// involved: button handlers are called directly and simulated time is stepped until a fade, slide
// or level change is over. Row makes the level data, and Begin starts the game on it and only then
// builds the interface, so the statics UIController::instance and its gameUI are usable after
// Begin and not before. Other static state, such as the cached safe area, WinStage and the advert
// switches, outlives a test, so the fixture or the test puts it back. The floating message test
// skips Begin on purpose, to run with no controller at all.
nlohmann::json Row(int cars) {
    // Each pair that starts with a string becomes an object key. The empty lists are spelled
    // json::array() because bare braces would give null instead of an empty array.
    nlohmann::json level = {{"size", {4, 6}},
                            {"movableObjects", nlohmann::json::array()},
                            {"obstacles", nlohmann::json::array()}};
    // The second number is the car's index, so no two cars get the same position: Row(2) gives {0,
    // 0, 2, 0} and {0, 1, 2, 0}.
    for (int i = 0; i < cars; ++i) level["movableObjects"].push_back({0, i, 2, 0});
    return level;
}

class HudTest : public GameWorld {
protected:
    // A test that needs a special safe area must set it on the Screen before calling this. The
    // cached offset is dropped first, so the interface built here works it out afresh, and the
    // closing Step runs one frame before the test looks at anything.
    void Begin(int levels = 2) {
        UIController::ResetSafeArea();
        Start(Database(std::vector<nlohmann::json>(static_cast<size_t>(levels), Row(2))));
        root = UIControllerTemplates::Build();
        Step();
    }
    // Done in the destructor, so it also happens when an ASSERT leaves the test early. Both the
    // screen's rectangle and the offset derived from it must go, or the next test would start with
    // a shifted panel.
    ~HudTest() override {
        engine::Screen::ClearSafeArea();
        UIController::ResetSafeArea();
    }
    static GameUIController* Hud() { return UIController::instance->gameUI; }
    static Vec2 Anchored(engine::ui::Button* b) {
        return engine::ui::RectTransform::Of(b->GetGameObject())->AnchoredPosition();
    }
    engine::GameObject* root = nullptr;
};

TEST_F(HudTest, TheBlackFadeEndsHalfASecondAfterTheFirstFrameWithItsCanvasOff) {
    Begin();
    ASSERT_NE(UIController::instance, nullptr);
    EXPECT_TRUE(UIController::instance->blackFadeCanvas->Enabled());
    // Halfway through the half second the alpha should be near 0.5; the wide bounds of 0.3 and 0.7
    // leave room for frame rounding. The next wait brings the total to 0.55 s, just past the end.
    StepSeconds(0.25f);
    const float mid = UIController::instance->blackFadePanel->Alpha();
    EXPECT_GT(mid, 0.3f);
    EXPECT_LT(mid, 0.7f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(UIController::instance->blackFadePanel->Alpha(), 0.0f);
    EXPECT_FALSE(UIController::instance->blackFadeCanvas->Enabled());
}

TEST_F(HudTest, TheSafeAreaOffsetIsComputedOnceAndMovesThePanelDown) {
    engine::Screen::SetSafeArea({0, 0, 1080, 1840});
    Begin();
    EXPECT_FLOAT_EQ(UIController::SafeAreaTopOffset(), 80.0f);
    // Anchored y grows upwards, so an offset of 80 from the top shows as -80.
    EXPECT_FLOAT_EQ(Hud()->safeAreaPanel->AnchoredPosition().y, -80.0f);
    // The area shrinks by a further 140, so a fresh calculation would no longer give 80. Getting
    // 80 again proves that the first result was kept.
    engine::Screen::SetSafeArea({0, 0, 1080, 1700});
    EXPECT_FLOAT_EQ(UIController::SafeAreaTopOffset(), 80.0f);  // cached
}

TEST_F(HudTest, ReplayWorksOnlyAfterASwipeAndSlidesTheButtonOut) {
    Begin();
    Settle();
    // No car has been swiped yet, so CanReplay is still off and the click must have no effect.
    // Setting the flag by hand below stands for a swipe.
    Hud()->OnReplayClick();
    EXPECT_FALSE(LevelController::isReplaying);
    UITouchHandler::CanReplay = true;
    Hud()->OnReplayClick();
    EXPECT_TRUE(LevelController::isReplaying);
    StepSeconds(0.6f);
    EXPECT_NEAR(Anchored(Hud()->replayButton).x, GameUIController::BUTTON_HIDDEN, 1e-3f);
    // The slide is over after 0.6 s but the replay itself runs longer, hence the second wait
    // before isReplaying is checked.
    StepSeconds(2.0f);
    EXPECT_FALSE(LevelController::isReplaying);
    // It comes back once the player has moved a car again.
    UITouchHandler::CanReplay = true;
    // No method of the display is called here: raising the flag and letting frames pass is enough
    // to bring the button back.
    StepSeconds(0.6f);
    EXPECT_NEAR(Anchored(Hud()->replayButton).x, 0.0f, 1e-3f);
}

TEST_F(HudTest, ButtonVisibilitySlidesThemOffTheirEdges) {
    Begin();
    UIController::SetReplayButtonVisibility(false);
    UIController::SetSkipButtonVisibility(false);
    StepSeconds(0.6f);
    // The two buttons leave by opposite sides, replay to +200 and skip to -200. The check on y
    // shows that the skip button keeps its height of 470 while it is hidden.
    EXPECT_NEAR(Anchored(Hud()->replayButton).x, 200.0f, 1e-3f);
    EXPECT_NEAR(Anchored(Hud()->skipButton).x, -200.0f, 1e-3f);
    EXPECT_NEAR(Anchored(Hud()->skipButton).y, 470.0f, 1e-3f);
    UIController::SetSkipButtonVisibility(true);
    StepSeconds(0.6f);
    EXPECT_NEAR(Anchored(Hud()->skipButton).x, 0.0f, 1e-3f);
}

TEST_F(HudTest, SkipNeedsAWatchedVideo) {
    Begin();
    Settle();
    // With no handler there is no video to show, so the click must end in the message and leave
    // the level unwon.
    Vantor::AdsManager::SetHandler(nullptr);
    Hud()->OnSkipClick();
    EXPECT_FALSE(GameController::WinStage);
    EXPECT_EQ(UIController::lastFloatingMessage, UIController::NO_VIDEO_MESSAGE);
    Vantor::AdsManager::SetHandler(&ads);
    // With adverts hidden the skip is granted within the click itself, so no frames are stepped.
    // The switch is turned off again before the check, so a failure cannot leave it on for later
    // tests.
    Vantor::AdsManager::SetHideAllAds(true);
    Hud()->OnSkipClick();
    Vantor::AdsManager::SetHideAllAds(false);
    EXPECT_TRUE(GameController::WinStage);
}

TEST_F(HudTest, TheDeveloperPanelMovesBetweenLevelsOnlyBeforeAWin) {
    Begin(3);
    Settle();
    Hud()->OnNextLevelDevClick();
    // A level change takes some frames, so each click is followed by Settle before the level id is
    // read.
    Settle();
    EXPECT_EQ(GameController::CurrentLevelId(), 1);
    Hud()->OnPrevLevelDevClick();
    Settle();
    EXPECT_EQ(GameController::CurrentLevelId(), 0);
    // Set by hand in place of a real win. The next click must then leave the id at 0, although
    // levels 1 and 2 exist.
    GameController::WinStage = true;
    Hud()->OnNextLevelDevClick();
    EXPECT_EQ(GameController::CurrentLevelId(), 0);
    GameController::WinStage = false;
    Hud()->OnHideDevPanelClick();
    EXPECT_FALSE(Hud()->devPanel->ActiveSelf());
}


// The shipped game's heads-up display is a page, with no UI controller: a floating message
// (a hint without coins, no video) must still show, above the pages, and go away again.
class FloatingMessageTest : public GameWorld {};

TEST_F(FloatingMessageTest, WithoutAHeadsUpCanvasItFloatsOnACanvasAboveThePagesAndGoes) {
    Start(Database({Row(2)}));
    Step();
    // Guards the premise: with a controller present, the message could take another route and the
    // test would prove nothing about this one.
    ASSERT_EQ(UIController::instance, nullptr);
    UIController::ShowFloatingMessage("A hint costs 60 coins");
    auto* canvas = engine::Scene::Current().FindObjectOfType<engine::ui::Canvas>(false);
    std::vector<engine::ui::Canvas*> canvases;
    engine::Scene::Current().FindObjectsOfType(canvases, false);
    engine::GameObject* message = nullptr;
    // The scene may hold several canvases, so the right one is recognised by its FloatingMessage
    // child. The canvas found above is only a starting value and is replaced here.
    for (engine::ui::Canvas* c : canvases) {
        if (engine::GameObject* m = c->GetGameObject()->FindChild("FloatingMessage")) {
            message = m;
            canvas = c;
        }
    }
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->ActiveInHierarchy());
    EXPECT_EQ(canvas->SortingOrder(), FLOATING_MESSAGE_SORTING_ORDER);
    auto* text = message->FindChild("Text")->GetComponent<engine::ui::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "A hint costs 60 coins");

    // A second message reuses the canvas; both are gone once faded.
    UIController::ShowFloatingMessage("Network error. Please try again later");
    std::vector<engine::ui::Canvas*> after;
    engine::Scene::Current().FindObjectsOfType(after, false);
    // An equal count means that the second message added no canvas of its own.
    EXPECT_EQ(after.size(), canvases.size());
    // Only the canvas is used after this wait. The message pointer refers to an object that should
    // be gone by then.
    StepSeconds(2.0f);
    EXPECT_EQ(canvas->GetGameObject()->FindChild("FloatingMessage"), nullptr);
}

}  // namespace

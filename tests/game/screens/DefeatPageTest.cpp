// The defeat page on the headless game: what opening reports and shows, the free restart and
// the retry after a video.
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/play/LevelController.h"
#include "game/play/UITouchHandler.h"
#include "game/screens/DefeatPage.h"
#include "kit/core/RecordManager.h"

namespace {

using Page = UIPages::Page;
using screens_testing::ScreensWorld;

// The tests put the game into a lost state through static fields of the game, touch and record
// classes, open the page, and read the outcome from recorded events, ads, sounds and the cars on
// the board. Lose() is the common start and fills those fields before the page opens, because the
// opening reads and changes some of them. From there two ways lead back into play: the free
// restart, which brings back all four cars, and the video retry, which keeps the three that are
// left. Both run over several seconds of stepped frames, so the tests wait before they look at the
// final state.
class DefeatPageTest : public ScreensWorld {
protected:
    // Level 3 lost with one of its cars already gone and the gift bar at 40.
    DefeatPage* Lose() {
        // The second argument is the level number, which returns in the "LevelFailed 3" event.
        StartLevels(4, 3);
        // With one of four cars gone, a restart (4 cars) and a retry (3 cars) can be told apart by
        // the count alone.
        DriveOut(LevelObjectsSpawner::GetCar(0));
        Vantor::RecordManager::Data.RewardSliderValue = 40;
        GameController::SetCoinsCount(230);
        GameController::LevelFailed = true;
        // Starts false so that the tests can see that a watched video turns it true and a closed
        // one does not.
        GameController::canReSetLevel = false;
        UITouchHandler::CanReplay = true;
        UIPages::Open(Page::Defeat);
        return PageOf<DefeatPage>(Page::Defeat);
    }
};

TEST_F(DefeatPageTest, OpeningReportsTheFailureAndShowsTheBarAsItIs) {
    DefeatPage* page = Lose();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(GameController::LevelFailed);
    // Opening the page records one RVClick by itself, before any press. The video test below
    // counts on this.
    const std::vector<std::string> expected{"LevelFailed 3 ''", "RVClick RVDefeatRetry",
                                            "Page Defeat game"};
    std::vector<std::string> seen;
    for (const auto& call : events.calls) {
        // rfind with start position 0 can match only at the very beginning, so this is a prefix
        // test. Other events may come in between without failing the comparison, but the order of
        // these three counts.
        if (call.rfind("LevelFailed", 0) == 0 || call.rfind("RVClick", 0) == 0 ||
            call.rfind("Page Defeat", 0) == 0) {
            seen.push_back(call);
        }
    }
    EXPECT_EQ(seen, expected);
    EXPECT_FLOAT_EQ(page->rewardSlider->Value(), 0.4f);
    EXPECT_EQ(page->rewardSliderText->GetText(), "40%");
    EXPECT_EQ(page->coinText->GetText(), "230");
    EXPECT_EQ(Sounds(&AudioConfig::fail), 1);
    // A second look after two seconds catches a bar that would be animated upwards later.
    StepSeconds(2.0f);
    // Losing adds nothing to the bar.
    EXPECT_EQ(Vantor::RecordManager::Data.RewardSliderValue, 40);
    EXPECT_FLOAT_EQ(page->rewardSlider->Value(), 0.4f);
}

TEST_F(DefeatPageTest, WithoutAReadyVideoOnlyTheFreeRestartIsClickable) {
    ads_.rewardReady = false;
    DefeatPage* page = Lose();
    // By 1.6 s the restart button has grown in fully, as the next test shows.
    StepSeconds(1.6f);
    EXPECT_FALSE(page->retryLeftStepsBtn->IsInteractable());
    EXPECT_TRUE(page->retryBtn->IsInteractable());
}

TEST_F(DefeatPageTest, TheRestartButtonGrowsInAfterASecondAndReplaysTheWholeLevel) {
    DefeatPage* page = Lose();
    EXPECT_FLOAT_EQ(page->retryBtn->GetTransform()->LocalScale().x, 0.0f);
    // The two waits bracket the growth: still nothing at 0.9 s, full size at 0.9 + 0.7 = 1.6 s.
    StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(page->retryBtn->GetTransform()->LocalScale().x, 0.0f);
    StepSeconds(0.7f);
    EXPECT_FLOAT_EQ(page->retryBtn->GetTransform()->LocalScale().x, 1.0f);
    Tap(page->retryBtn.Get());
    EXPECT_TRUE(LevelController::isReplaying);
    StepSeconds(4.0f);
    EXPECT_FALSE(IsOpen(Page::Defeat));
    EXPECT_FALSE(LevelController::isReplaying);
    // Every car of the record is back, the one that had left as well.
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 4);
}

TEST_F(DefeatPageTest, RestartWaitsWhileACarIsStillMoving) {
    DefeatPage* page = Lose();
    // Has to follow Lose(), which sets the flag to true. The missing button sound shows that the
    // refusal comes before the press has any effect.
    UITouchHandler::CanReplay = false;
    page->Retry();
    EXPECT_TRUE(IsOpen(Page::Defeat));
    EXPECT_FALSE(LevelController::isReplaying);
    EXPECT_EQ(Sounds(&AudioConfig::buttonSound), 0);
}

TEST_F(DefeatPageTest, AWatchedVideoRetriesWithTheCarsStillOnTheBoard) {
    DefeatPage* page = Lose();
    page->retryLeftSteps();
    EXPECT_EQ(ads_.Count("ShowRewardVideo RVDefeatRetry"), 1);
    // One from the opening and one from this press.
    EXPECT_EQ(events.Count("RVClick RVDefeatRetry"), 2);
    ads_.Watch();
    // Both flags are checked before any frame is stepped: the reward takes effect inside the ad's
    // callback.
    EXPECT_TRUE(GameController::canReSetLevel);
    EXPECT_TRUE(LevelController::isReplaying);
    StepSeconds(4.0f);
    EXPECT_FALSE(IsOpen(Page::Defeat));
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 3);
}

TEST_F(DefeatPageTest, AVideoClosedEarlyLeavesThePageAndTheLevelAsTheyWere) {
    DefeatPage* page = Lose();
    page->retryLeftSteps();
    ads_.CloseEarly();
    // Gives a wrongly started replay time to show itself.
    StepSeconds(2.0f);
    EXPECT_TRUE(IsOpen(Page::Defeat));
    EXPECT_FALSE(LevelController::isReplaying);
    EXPECT_FALSE(GameController::canReSetLevel);
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 3);
}

}  // namespace

// Scripted headless play through the screens, with the host-less ads and their test canvas:
// win a level, watch the gift bar fill and the present page open by itself, take the gift for
// a video, take five times the coins for another, and go on to the next level. Every press is
// a tap through the UI system on where the button is drawn.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/screens/MainPage.h"
#include "game/screens/PresentPage.h"
#include "game/screens/SettlePage.h"
#include "game/store/StoreController.h"
#include "kit/bridge/AdsDummyCanvas.h"
#include "kit/bridge/AdsDummyHandler.h"
#include "kit/bridge/AdsManager.h"
#include "kit/core/RecordManager.h"
#include "support/GamePages.h"
#include "support/GameWorld.h"
#include "support/ReadyDummyAds.h"
#include "support/StubHandlers.h"

namespace {

using Page = UIPages::Page;

class ScreensScenarioTest : public game_testing::GameWorld, protected testing_support::GamePages {
protected:
    ScreensScenarioTest() {
        readyAds.Init();
        Vantor::AdsManager::SetHandler(&readyAds);
    }
    ~ScreensScenarioTest() override { Vantor::AdsManager::SetHandler(nullptr); }

    // Presses a button where it is drawn; false when something else takes the press.
    bool Tap(const engine::ui::Button* button) { return Press(ui, button); }
    // The test canvas's "watched" button of the rewarded video.
    bool WatchVideo() {
        Vantor::AdsDummyCanvas* canvas = readyAds.Dummy().Canvas();
        if (!canvas || !canvas->rewardedVideoObject->ActiveSelf()) return false;
        return Tap(canvas->getVideoReward.Get());
    }

    testing_support::ReadyDummyAds readyAds;
    engine::ui::UISystem ui{loop};
};

TEST_F(ScreensScenarioTest, WinTakeTheGiftAndFiveTimesTheCoinsThenPlayTheNextLevel) {
    Start(Database({RowLevel(2), RowLevel(3)}));
    Settle();
    ASSERT_TRUE(UIPages::IsOpened(Page::Main));
    Vantor::RecordManager::Data.RewardSliderValue = 90;

    // Win: every car drives out; the level-complete page follows the completion effect.
    while (!LevelObjectsSpawner::IsMovablesEmpty()) DriveOut(LevelObjectsSpawner::GetCar(0));
    StepSeconds(1.1f);
    ASSERT_TRUE(UIPages::IsOpened(Page::Settle));
    auto* settle = PageOf<SettlePage>(Page::Settle);
    EXPECT_EQ(settle->normalCoinText->GetText(), "+10");
    EXPECT_EQ(settle->rewardCoinText->GetText(), "+50");

    // The bar climbs from 90 to 100 and the present page opens by itself.
    StepSeconds(0.5f);
    EXPECT_FALSE(UIPages::IsOpened(Page::Present));
    EXPECT_GT(settle->rewardSlider->Value(), 0.9f);
    StepSeconds(1.0f);
    ASSERT_TRUE(UIPages::IsOpened(Page::Present));
    EXPECT_FLOAT_EQ(settle->rewardSlider->Value(), 1.0f);
    auto* present = PageOf<PresentPage>(Page::Present);
    const int gift = PresentPage::ChosenProductId();
    ASSERT_NE(gift, PresentPage::NO_GIFT);
    EXPECT_FALSE(Brenvale::StoreController::IsProductUnlocked(gift));

    // The gift for a video, watched on the test canvas.
    StepSeconds(0.5f);
    ASSERT_TRUE(Tap(present->nextLevelBtn.Get()));
    ASSERT_TRUE(WatchVideo());
    EXPECT_TRUE(Brenvale::StoreController::IsProductUnlocked(gift));
    const Brenvale::StoreProduct* product = Brenvale::StoreController::GetProduct(gift);
    EXPECT_EQ(Brenvale::StoreController::GetSelectedProductSkinID(product->type), gift);
    StepSeconds(0.5f);
    EXPECT_FALSE(UIPages::IsOpened(Page::Present));
    EXPECT_FLOAT_EQ(settle->rewardSlider->Value(), 0.0f);

    // Five times the coins for a second video; they fly, and the next level starts.
    ASSERT_TRUE(Tap(settle->moreCoinsBtn.Get()));
    ASSERT_TRUE(WatchVideo());
    EXPECT_EQ(GameController::CoinsCount(), 50);
    StepSeconds(1.0f);
    EXPECT_TRUE(UIPages::IsOpened(Page::Settle));
    StepSeconds(2.5f);
    EXPECT_FALSE(UIPages::IsOpened(Page::Settle));
    EXPECT_EQ(settle->coinText->GetText(), "50");
    EXPECT_EQ(GameController::CurrentLevelId(), 1);
    EXPECT_EQ(LevelController::CurrentLevel(), &db->levels[1]);
    ASSERT_TRUE(UIPages::IsOpened(Page::Main));
    EXPECT_EQ(PageOf<MainPage>(Page::Main)->levelText->GetText(), "Level 2");
    Settle();
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 3);

    // The bar started again and was saved with the level.
    Vantor::RecordManager::Data = {};
    Vantor::RecordManager::Load();
    EXPECT_EQ(Vantor::RecordManager::Data.RewardSliderValue, 0);
    EXPECT_EQ(Errors(), 0) << FirstError();
}

}  // namespace

// The level-complete page on the headless game: the coin reward, the video for five times the
// coins, the gift bar and its present page, leaving for the next level.
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/model/GameConfig.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/MovableController.h"
#include "game/screens/PresentPage.h"
#include "game/screens/SettlePage.h"
#include "game/store/StoreController.h"
#include "kit/core/Localization.h"
#include "kit/core/RecordManager.h"

namespace {

using Page = UIPages::Page;
using screens_testing::ScreensWorld;

class SettlePageTest : public ScreensWorld {
protected:
    // Looked up afresh on each call, so it must be called after the level is won; before that
    // there is no open page to fetch.
    SettlePage* Settle() const { return PageOf<SettlePage>(Page::Settle); }
    // After the mask timer and the grow-in of the normal button.
    void LetTheButtonsIn() { StepSeconds(1.6f); }
};

// One row of the reward table. The shown level number is completedLevels + 1, and video is five
// times normal: with 1 level completed the number is 2, which gives 20 coins, or 100 with the
// video.
struct RewardCase {
    int completedLevels;
    int normal;
    int video;
};

class SettleRewardTest : public SettlePageTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(SettleRewardTest, PaysTenCoinsPerShownLevelNumberAtMostOneHundredFifty) {
    const RewardCase c = GetParam();
    // The second argument is the level number shown to the player, hence one more than the levels
    // completed.
    StartLevels(2, c.completedLevels + 1);
    WinLevel();
    ASSERT_TRUE(IsOpen(Page::Settle));
    SettlePage* page = Settle();
    EXPECT_EQ(page->curLevelCoins, c.normal);
    EXPECT_EQ(page->normalCoinText->GetText(), "+" + std::to_string(c.normal));
    EXPECT_EQ(page->rewardCoinText->GetText(), "+" + std::to_string(c.video));
    // The static formula takes the completed count, not the shown number, and must agree with what
    // the open page displays.
    EXPECT_EQ(SettlePage::LevelCoins(c.completedLevels), c.normal);
}

// The rows surround the cap: 13 completed gives 14 * 10 = 140, 14 gives exactly 150, and 15 would
// give 160 but is held at 150. The last row shows that the cap still holds far beyond it.
INSTANTIATE_TEST_SUITE_P(Levels, SettleRewardTest,
                         testing::Values(RewardCase{0, 10, 50}, RewardCase{1, 20, 100},
                                         RewardCase{13, 140, 700}, RewardCase{14, 150, 750},
                                         RewardCase{15, 150, 750}, RewardCase{60, 150, 750}));

TEST_F(SettlePageTest, TheNormalButtonPaysTheRewardAndMovesOnToTheNextLevel) {
    StartLevels();
    // A balance other than zero shows that the reward is added to it: 100 + 10 = 110.
    GameController::SetCoinsCount(100);
    WinLevel();
    SettlePage* page = Settle();
    ASSERT_TRUE(IsOpen(Page::Settle));
    // The normal button appears late, so a tap before this wait would not reach it.
    LetTheButtonsIn();
    Tap(page->nextLevelBtn.Get());
    // Paid at once; the counter rolls while the coins fly.
    EXPECT_EQ(GameController::CoinsCount(), 110);
    EXPECT_EQ(Sounds(&AudioConfig::coin), 1);
    // Long enough for the rolling counter to land on the paid balance, while the page is still
    // there to be read. The further second below lets the page leave.
    StepSeconds(2.5f);
    EXPECT_EQ(page->coinText->GetText(), "110");
    StepSeconds(1.0f);
    EXPECT_FALSE(IsOpen(Page::Settle));
    EXPECT_EQ(GameController::CurrentLevelId(), 1);
    EXPECT_TRUE(IsOpen(Page::Main));
    // Compared by address with the second entry of the database, so the level itself has changed
    // and not just its number.
    EXPECT_EQ(LevelController::CurrentLevel(), &db->levels[1]);
    EXPECT_EQ(Errors(), 0) << FirstError();
}

TEST_F(SettlePageTest, WithoutAReadyVideoOnlyTheNormalButtonTakesAPress) {
    // Set before the win, so the page already finds no video when it sets up its buttons.
    ads_.rewardReady = false;
    StartLevels();
    WinLevel();
    SettlePage* page = Settle();
    LetTheButtonsIn();
    EXPECT_FALSE(page->moreCoinsBtn->IsInteractable());
    EXPECT_TRUE(page->nextLevelBtn->IsInteractable());
    Tap(page->moreCoinsBtn.Get());
    // The tap on the disabled button must not even ask for a video. The ordinary reward stays
    // available after it.
    EXPECT_EQ(ads_.Count("ShowRewardVideo RVSettleMoreCoins"), 0);
    Tap(page->nextLevelBtn.Get());
    EXPECT_EQ(GameController::CoinsCount(), 10);
}

TEST_F(SettlePageTest, AWatchedVideoPaysFiveTimesAndAClosedOnePaysNothing) {
    StartLevels();
    WinLevel();
    SettlePage* page = Settle();
    LetTheButtonsIn();
    ASSERT_TRUE(page->moreCoinsBtn->IsInteractable());

    Tap(page->moreCoinsBtn.Get());
    EXPECT_EQ(ads_.Count("ShowRewardVideo RVSettleMoreCoins"), 1);
    EXPECT_EQ(events.Count("RVClick RVSettleMoreCoins"), 1);
    ads_.CloseEarly();
    // As long as the wait after the watched video below, in which the page does leave. Staying
    // open here therefore means that the early close did not start the exit.
    StepSeconds(4.0f);
    EXPECT_EQ(GameController::CoinsCount(), 0);
    EXPECT_TRUE(IsOpen(Page::Settle));
    EXPECT_EQ(GameController::CurrentLevelId(), 0);
    // The base reward must survive a cancelled video, because the second try multiplies it again:
    // 10 * 5 = 50.
    EXPECT_EQ(page->curLevelCoins, 10);

    Tap(page->moreCoinsBtn.Get());
    ads_.Watch();
    EXPECT_EQ(GameController::CoinsCount(), 50);
    StepSeconds(4.0f);
    EXPECT_FALSE(IsOpen(Page::Settle));
    EXPECT_EQ(GameController::CurrentLevelId(), 1);
}

TEST_F(SettlePageTest, TheBarClimbsTenPointsInTicksAndIsSavedWhenThePageIsLeft) {
    StartLevels();
    // Has to be set before the win, because the page takes the bar's starting point from the
    // record as it opens.
    Vantor::RecordManager::Data.RewardSliderValue = 30;
    WinLevel();
    SettlePage* page = Settle();
    EXPECT_EQ(page->rewardSliderText->GetText(), "30%");
    // The record already holds the new value while the text still shows the old one. The climb is
    // only display, so leaving early cannot lose the ten points.
    EXPECT_EQ(Vantor::RecordManager::Data.RewardSliderValue, 40);
    StepSeconds(0.5f);
    EXPECT_GT(page->rewardSlider->Value(), 0.3f);
    EXPECT_LT(page->rewardSlider->Value(), 0.4f);
    StepSeconds(1.0f);
    EXPECT_NEAR(page->rewardSlider->Value(), 0.4f, 0.015f);
    EXPECT_EQ(page->rewardSliderText->GetText(), "40%");
    // Just over one point a tick: nine or ten ticks for ten points.
    EXPECT_GE(Sounds(&AudioConfig::percentage), 9);
    EXPECT_LE(Sounds(&AudioConfig::percentage), 10);
    EXPECT_FALSE(IsOpen(Page::Present));
    EXPECT_FALSE(page->presentBtn->IsInteractable());

    page->NextLevel();
    // The copy in memory is wiped first, so the 40 read back can only come from what NextLevel
    // saved.
    Vantor::RecordManager::Data = {};
    Vantor::RecordManager::Load();
    EXPECT_EQ(Vantor::RecordManager::Data.RewardSliderValue, 40);
}

TEST_F(SettlePageTest, ABarFromNinetyFillsAndOpensThePresentPageWithoutATap) {
    StartLevels();
    // 90 plus the ten points of a win reaches 100, the full bar, which is what opens the present
    // page.
    Vantor::RecordManager::Data.RewardSliderValue = 90;
    WinLevel();
    SettlePage* page = Settle();
    // Half a second is still in the middle of the climb. The present page may open only once the
    // bar has reached its end.
    StepSeconds(0.5f);
    EXPECT_FALSE(IsOpen(Page::Present));
    StepSeconds(1.0f);
    ASSERT_TRUE(IsOpen(Page::Present));
    EXPECT_EQ(page->rewardSliderText->GetText(), "Get Reward!");
    Vantor::Localization::SetCurrentLanguage("Chinese (Simplified)");
    EXPECT_EQ(page->rewardSliderText->GetText(), "领取奖励") << "follows the language";
    // The language is global, so it is set back to English for the checks and tests that follow.
    Vantor::Localization::SetCurrentLanguage("English");
    EXPECT_TRUE(page->presentBtn->IsInteractable());
    EXPECT_TRUE(page->ADImage->Enabled());
    EXPECT_EQ(events.Count("RVShow RVSettleSkinUnlock"), 2);  // the bar, then the page
    // The gift costs a video here.
    EXPECT_FALSE(PresentPage::isNoADReward);
    EXPECT_NE(PresentPage::ChosenProductId(), PresentPage::NO_GIFT);

    // Leaving without the gift still starts the bar again.
    PageOf<PresentPage>(Page::Present)->Close();
    // Called directly to leave the page at once. The full bar is spent although the gift was never
    // taken.
    page->NextLevel();
    EXPECT_EQ(Vantor::RecordManager::Data.RewardSliderValue, 0);
    EXPECT_EQ(page->sliderValue, 0.0f);
}

TEST_F(SettlePageTest, AGiftTakenOnThePresentPageEmptiesTheBar) {
    StartLevels();
    Vantor::RecordManager::Data.RewardSliderValue = 90;
    WinLevel();
    StepSeconds(1.5f);
    ASSERT_TRUE(IsOpen(Page::Present));
    // Read before the video, so the check below asks about the product that was on offer at that
    // moment.
    const int gift = PresentPage::ChosenProductId();
    // On the present page this asks for the video. The gift is handed over only when Watch reports
    // it as seen.
    PageOf<PresentPage>(Page::Present)->NextLevel();
    ads_.Watch();
    SettlePage* page = Settle();
    EXPECT_TRUE(Brenvale::StoreController::IsProductUnlocked(gift));
    EXPECT_EQ(page->rewardSlider->Value(), 0.0f);
    EXPECT_EQ(page->rewardSliderText->GetText(), "0%");
    EXPECT_FALSE(page->presentBtn->IsInteractable());
    EXPECT_FALSE(page->ADImage->Enabled());
    StepSeconds(0.3f);
    EXPECT_FALSE(IsOpen(Page::Present));
    EXPECT_TRUE(IsOpen(Page::Settle));
}

TEST_F(SettlePageTest, TheGiftButtonAfterItsVideoReopensTheSameGiftForFree) {
    StartLevels();
    Vantor::RecordManager::Data.RewardSliderValue = 90;
    WinLevel();
    StepSeconds(1.5f);
    const int gift = PresentPage::ChosenProductId();
    PageOf<PresentPage>(Page::Present)->Close();
    StepSeconds(0.5f);
    SettlePage* page = Settle();
    // With the present page closed, the full bar's own button plays the video first. The page then
    // opens with the gift already paid for, hence isNoADReward.
    Tap(page->presentBtn.Get());
    EXPECT_EQ(ads_.Count("ShowRewardVideo RVSettleSkinUnlock"), 1);
    ads_.Watch();
    ASSERT_TRUE(IsOpen(Page::Present));
    EXPECT_TRUE(PresentPage::isNoADReward);
    // Reopening must not draw another product: the player gets the gift shown before the video.
    EXPECT_EQ(PresentPage::ChosenProductId(), gift);
}

TEST_F(SettlePageTest, OpeningClosesTheStoreAndTheSettingsAndSignInPages) {
    bool storeShowing = true;
    int storeCloses = 0;
    // Stands in for a real store. The opener is null because only the showing state and the
    // closing are used, and closing clears the flag so that the store then reports itself shut.
    StoreScreenLink::Bind({nullptr, [&] { return storeShowing; },
                           [&] {
                               ++storeCloses;
                               storeShowing = false;
                           }});
    StartLevels();
    UIPages::Open(Page::Settings);
    UIPages::Open(Page::SignIn);
    WinLevel();
    StepSeconds(0.5f);  // the settings page's closing animation
    EXPECT_EQ(storeCloses, 1);
    EXPECT_FALSE(IsOpen(Page::Settings));
    EXPECT_FALSE(IsOpen(Page::SignIn));
    EXPECT_EQ(ads_.Count("HideBanner"), 1);
    EXPECT_EQ(events.Count("Page Settle game"), 1);
    EXPECT_EQ(events.Count("RVShow RVSettleMoreCoins"), 1);
}

class SettleReviewTest : public SettlePageTest, public testing::WithParamInterface<int> {};

TEST_P(SettleReviewTest, AsksForAStoreReviewOnlyAtTheConfiguredLevelNumber) {
    const int shownLevel = GetParam();
    StartLevels(2, shownLevel);
    WinLevel();
    // Taken from the configuration, so the test follows a changed value. If it is 5, level 5
    // expects one request and levels 4 and 6 expect none.
    const int reviewLevel = ScreenConfig::Game().fiveStarsReview;
    EXPECT_EQ(services.storeReviews, shownLevel == reviewLevel ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, SettleReviewTest, testing::Values(4, 5, 6));

TEST_F(SettlePageTest, WithEverySkinOwnedTheBarStaysEmpty) {
    StartLevels();
    Vantor::RecordManager::Data.RewardSliderValue = 90;
    auto& owned = Brenvale::StoreController::savedData.unlockedProductsIds;
    // Emptied first, because products owned from the start would otherwise be listed twice.
    owned.clear();
    for (const auto& product : Brenvale::StoreController::Database()->products) {
        owned.push_back(product->id);
    }
    // Makes sure that the list really counts as complete; without it the empty bar below could
    // have another cause.
    ASSERT_TRUE(Vantor::RecordManager::Data.AllSkinGet());
    WinLevel();
    StepSeconds(2.0f);
    SettlePage* page = Settle();
    // The stored 90 is dropped to 0 and not raised to 100, since there is no gift left to fill the
    // bar for.
    EXPECT_EQ(Vantor::RecordManager::Data.RewardSliderValue, 0);
    EXPECT_EQ(page->rewardSliderText->GetText(), "0%");
    EXPECT_FALSE(IsOpen(Page::Present));
}

// The swipes of the won level against its par (two cars, one swipe each): at par a perfect badge,
// above it none; the record keeps the best, also when a later win takes more swipes.
TEST_F(SettlePageTest, ShowsTheSwipesAgainstParAndKeepsTheBest) {
    StartLevels(3);
    StepSeconds(1.5f);  // input on
    // Both cars swiped for real (the count is the player's), then taken out.
    for (int i = 0; i < 2; ++i) LevelObjectsSpawner::GetCar(i)->TryMove({0.0f, 100.0f});
    EXPECT_EQ(LevelController::swipes, 2);
    WinLevel();
    ASSERT_TRUE(IsOpen(Page::Settle));
    SettlePage* page = Settle();
    EXPECT_EQ(page->parText->GetText(), "2 swipes \u00b7 par 2");
    EXPECT_TRUE(page->perfectBadge->ActiveSelf());
    // The key is the id of the won level, 0 for the first one.
    EXPECT_EQ(Vantor::RecordManager::Data.bestSwipes.at(0), 2);

}

// Won above par: no badge; the best of an earlier win stays in the record.
TEST_F(SettlePageTest, AboveParNoBadgeAndTheEarlierBestStays) {
    StartLevels(3);
    Vantor::RecordManager::Data.bestSwipes = {{0, 2}};
    // Set directly, without moving cars. With par 2 and an earlier best of 2, a win in 5 must
    // leave the record at 2.
    LevelController::swipes = 5;
    WinLevel();
    ASSERT_TRUE(IsOpen(Page::Settle));
    SettlePage* page = Settle();
    EXPECT_EQ(page->parText->GetText(), "5 swipes \u00b7 par 2");
    EXPECT_FALSE(page->perfectBadge->ActiveSelf());
    EXPECT_EQ(Vantor::RecordManager::Data.bestSwipes.at(0), 2);
    // A negative par means that none is known, and the line then leaves out the par part.
    EXPECT_EQ(SettlePage::SwipesLine(7, -1), "7 swipes");
    EXPECT_EQ(Errors(), 0) << FirstError();
}

}  // namespace

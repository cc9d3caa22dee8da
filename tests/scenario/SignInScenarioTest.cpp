// Scripted headless play of the daily sign-in, with the host-less ads and their test canvas:
// the page opening by itself after the third win of the first start, claims from the main
// page's button (coins, double coins for a video, the seventh day's gift or its 1000 coins, the
// second week), and claims gathered over days the game was not started, across restarts from
// the same data folder. Every press is a tap through the UI system on where the button is drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/screens/MainPage.h"
#include "game/screens/PresentPage.h"
#include "game/screens/ScreenTween.h"
#include "game/screens/SettlePage.h"
#include "game/screens/SignInPage.h"
#include "game/screens/SignInPageContentField.h"
#include "game/store/StoreController.h"
#include "game/store/StoreDatabase.h"
#include "kit/bridge/AdsDummyCanvas.h"
#include "kit/bridge/AdsDummyHandler.h"
#include "kit/bridge/AdsManager.h"
#include "kit/core/GameEvent.h"
#include "kit/core/Messenger.h"
#include "kit/core/RecordManager.h"
#include "kit/core/Singleton.h"
#include "kit/pages/UIManager.h"
#include "support/GamePages.h"
#include "support/GameWorld.h"
#include "support/ReadyDummyAds.h"
#include "support/StubHandlers.h"

namespace {

using Page = UIPages::Page;

class SignInScenarioTest : public game_testing::GameWorld, protected testing_support::GamePages {
protected:
    SignInScenarioTest() {
        readyAds.Init();
        Vantor::AdsManager::SetHandler(&readyAds);
        rewardTimesHeard_ = Vantor::Callback<>([this] { ++rewardTimesBroadcasts; });
        Vantor::Messenger::AddListener(Vantor::GameEvent::On_REWARD_TIME_UPDATE, rewardTimesHeard_);
    }
    ~SignInScenarioTest() override {
        Vantor::Messenger::RemoveListener(Vantor::GameEvent::On_REWARD_TIME_UPDATE,
                                          rewardTimesHeard_);
        Vantor::AdsManager::SetHandler(nullptr);
    }

    // The game on two-car levels, from level `number`, started on `dayOfMonth`.
    void StartOn(int dayOfMonth, int number) {
        GameController::dayOfMonthSource = [dayOfMonth] { return dayOfMonth; };
        Start(Database({RowLevel(2), RowLevel(2), RowLevel(2), RowLevel(2), RowLevel(2)}), number);
        Settle();
    }
    // The app quits and starts again on another day: the scene goes, the record is read from
    // the data folder again, the counters of the run start over.
    void Restart(int dayOfMonth, int number) {
        scene.Clear();
        // The kit's singletons went with the scene; a new process starts without them.
        Vantor::SingletonBase::ResetAll();
        readyAds.Init();
        Vantor::UIManager::Reset();
        Vantor::RecordManager::Reset();
        GameController::ResetSharedState();
        StartOn(dayOfMonth, number);
    }

    bool Tap(const engine::ui::Button* button) { return Press(ui, button); }
    bool WatchVideo() {
        Vantor::AdsDummyCanvas* canvas = readyAds.Dummy().Canvas();
        if (!canvas || !canvas->rewardedVideoObject->ActiveSelf()) return false;
        return Tap(canvas->getVideoReward.Get());
    }
    SignInPage* SignIn() { return PageOf<SignInPage>(Page::SignIn); }

    // Wins the level in play and leaves the level-complete page by its button.
    void WinLevel() {
        while (!LevelObjectsSpawner::IsMovablesEmpty()) DriveOut(LevelObjectsSpawner::GetCar(0));
        StepSeconds(1.1f);
        ASSERT_TRUE(UIPages::IsOpened(Page::Settle));
        StepSeconds(2.5f);
        ASSERT_TRUE(Tap(PageOf<SettlePage>(Page::Settle)->nextLevelBtn.Get()));
        StepSeconds(4.0f);
        ASSERT_FALSE(UIPages::IsOpened(Page::Settle));
    }
    // Opens the sign-in page with the main page's button and lets its entrance run.
    void OpenFromMainPage() {
        ASSERT_TRUE(UIPages::IsOpened(Page::Main));
        ASSERT_TRUE(Tap(PageOf<MainPage>(Page::Main)->signInButton.Get()));
        StepSeconds(1.6f);
        ASSERT_TRUE(UIPages::IsOpened(Page::SignIn));
    }
    // Presses today's plain claim (the gift day's button on a gift day) and lets the coins
    // fly in and the page close.
    void Claim(bool video = false) {
        SignInPage* page = SignIn();
        if (video) {
            ASSERT_TRUE(Tap(page->clickRewardBtn.Get()));
            ASSERT_TRUE(WatchVideo());
        } else if (page->clickPresentBtn->GetGameObject()->ActiveSelf()) {
            ASSERT_TRUE(Tap(page->clickPresentBtn.Get()));
        } else {
            ASSERT_TRUE(Tap(page->clickNormalBtn.Get()));
        }
        StepSeconds(4.5f);
    }
    int Claims() const { return Vantor::RecordManager::Data.GETRewardTimes(); }
    // The record as the next start reads it.
    Vantor::RecordData SavedRecord() {
        const Vantor::RecordData inMemory = Vantor::RecordManager::Data;
        Vantor::RecordManager::Load();
        const Vantor::RecordData saved = Vantor::RecordManager::Data;
        Vantor::RecordManager::Data = inMemory;
        return saved;
    }
    static void OwnEverySkin(bool every) {
        auto& owned = Brenvale::StoreController::savedData.unlockedProductsIds;
        if (!every) return;
        owned.clear();
        for (const auto& product : Brenvale::StoreController::Database()->products) {
            owned.push_back(product->id);
        }
        ASSERT_TRUE(Vantor::RecordManager::Data.AllSkinGet());
    }

    testing_support::ReadyDummyAds readyAds{false};  // no interstitial between the claims
    engine::ui::UISystem ui{loop};
    int rewardTimesBroadcasts = 0;

private:
    Vantor::Callback<> rewardTimesHeard_;
};

TEST_F(SignInScenarioTest, FirstStartOpensTheCalendarAfterTheThirdWinAndPaysTheFirstDay) {
    StartOn(1, 1);
    EXPECT_EQ(Vantor::RecordManager::Data.loginDayNum, 1);
    EXPECT_EQ(Claims(), 0);
    for (int win = 1; win <= 2; ++win) {
        WinLevel();
        EXPECT_FALSE(UIPages::IsOpened(Page::SignIn)) << "after win " << win;
    }
    WinLevel();
    ASSERT_TRUE(UIPages::IsOpened(Page::SignIn));
    SignInPage* page = SignIn();
    EXPECT_EQ(page->GetTransform()->LocalScale(), engine::Vec3(1));

    // Day 1 pulses with both coin buttons; the week's rewards are written in the cells.
    const auto& calendar = db->challengeRewardDatas;
    EXPECT_TRUE(page->contentFields[0]->activeAnim->IsPlaying());
    for (int i = 1; i < SignInPage::WEEK_DAYS; ++i) {
        EXPECT_FALSE(page->contentFields[i]->activeAnim->IsPlaying()) << "day " << i + 1;
        EXPECT_FALSE(page->contentFields[i]->Ticked()) << "day " << i + 1;
    }
    EXPECT_EQ(page->contentFields[0]->rewardText->GetText(),
              "+" + std::to_string(calendar[0].RewardIndex));
    EXPECT_TRUE(page->clickRewardBtn->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(page->clickNormalBtn->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(page->clickPresentBtn->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(page->clickCloseBtn->GetGameObject()->ActiveSelf());

    // The main page's sign-in button pulses until the claim is taken.
    MainPage* main = PageOf<MainPage>(Page::Main);
    EXPECT_TRUE(main->signInAnim->IsPlaying());
    const int before = GameController::CoinsCount();
    ASSERT_TRUE(Tap(page->clickNormalBtn.Get()));
    EXPECT_EQ(GameController::CoinsCount(), before + calendar[0].RewardIndex);
    EXPECT_EQ(Claims(), 1);
    EXPECT_EQ(rewardTimesBroadcasts, 1);
    EXPECT_FALSE(main->signInAnim->IsPlaying());
    EXPECT_EQ(main->signInButton->GetTransform()->LocalScale(), engine::Vec3(1));
    EXPECT_TRUE(page->contentFields[0]->Ticked());
    EXPECT_EQ(SavedRecord().GETRewardTimes(), 1);
    // A second press while the coins fly lands on the mask.
    EXPECT_FALSE(Tap(page->clickNormalBtn.Get()));
    // The coins fly in; 0.6 s later the page shrinks away.
    StepSeconds(2.0f);
    EXPECT_TRUE(UIPages::IsOpened(Page::SignIn));
    StepSeconds(2.5f);
    EXPECT_FALSE(UIPages::IsOpened(Page::SignIn));
    EXPECT_EQ(GameController::CoinsCount(), before + calendar[0].RewardIndex);
    EXPECT_EQ(Claims(), 1);

    // Opened again the same day: the day is ticked and only the close button shows.
    OpenFromMainPage();
    page = SignIn();
    EXPECT_TRUE(page->contentFields[0]->Ticked());
    EXPECT_FALSE(page->contentFields[0]->activeAnim->IsPlaying());
    EXPECT_TRUE(page->clickCloseBtn->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(page->clickNormalBtn->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(Tap(page->clickCloseBtn.Get()));
    StepSeconds(0.5f);
    EXPECT_FALSE(UIPages::IsOpened(Page::SignIn));
    EXPECT_EQ(Errors(), 0) << FirstError();
}

// Claims from the main page's button with the record at a given point of the calendar.
TEST_F(SignInScenarioTest, ClaimsPayTheDayOfTheCalendarTheRecordHasReached) {
    struct Case {
        const char* what;
        int claimsTaken;
        bool video;
        bool everySkinOwned;
        int expectedCoins;  // -1: the calendar entry of the claim
        bool presentOpens;
    };
    const Case cases[] = {
        {"the video claim of a 50-coin day pays 100", 0, true, false, 100, false},
        {"the seventh claim with skins locked gives a skin and no coins", 6, false, false, 0, true},
        {"the seventh claim with every skin owned pays 1000", 6, false, true, 1000, false},
        {"the eighth claim uses entry 7", 7, false, false, -1, false},
        {"a second-week video claim doubles entry 8", 8, true, false, -2, false},
    };
    StartOn(1, 2);
    const auto& calendar = db->challengeRewardDatas;
    ASSERT_EQ(calendar[0].RewardIndex, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& record = Vantor::RecordManager::Data;
        record.SetGETRewardTimes(c.claimsTaken);
        record.loginDayNum = c.claimsTaken + 1;
        Brenvale::StoreController::savedData.unlockedProductsIds.clear();
        OwnEverySkin(c.everySkinOwned);
        const int before = GameController::CoinsCount();
        const int giftsBefore = Brenvale::StoreController::savedData.unlockedProductsIds.size();

        OpenFromMainPage();
        SignInPage* page = SignIn();
        const int day = c.claimsTaken % SignInPage::WEEK_DAYS;
        EXPECT_TRUE(page->contentFields[day]->activeAnim->IsPlaying());
        for (int i = 0; i < day; ++i) EXPECT_TRUE(page->contentFields[i]->Ticked()) << i;
        EXPECT_EQ(page->clickPresentBtn->GetGameObject()->ActiveSelf(),
                  calendar[c.claimsTaken].RewardType == RewardType::Skin);
        Claim(c.video);

        const int expected = c.expectedCoins == -1   ? calendar[c.claimsTaken].RewardIndex
                             : c.expectedCoins == -2 ? 2 * calendar[c.claimsTaken].RewardIndex
                                                     : c.expectedCoins;
        EXPECT_EQ(GameController::CoinsCount() - before, expected);
        EXPECT_EQ(Claims(), c.claimsTaken + 1);
        EXPECT_EQ(SavedRecord().GETRewardTimes(), c.claimsTaken + 1);
        EXPECT_FALSE(UIPages::IsOpened(Page::SignIn));
        EXPECT_EQ(UIPages::IsOpened(Page::Present), c.presentOpens);
        if (c.presentOpens) {
            // The gift is free: one press takes it.
            auto* present = PageOf<PresentPage>(Page::Present);
            EXPECT_FALSE(present->closeBtn->GetGameObject()->ActiveSelf());
            ASSERT_TRUE(Tap(present->nextLevelBtn.Get()));
            StepSeconds(0.5f);
            EXPECT_EQ(Brenvale::StoreController::savedData.unlockedProductsIds.size(),
                      static_cast<size_t>(giftsBefore + 1));
            EXPECT_FALSE(UIPages::IsOpened(Page::Present));
        }
        if (c.claimsTaken + 1 == SignInPage::WEEK_DAYS) {
            // The finished week: all seven cells ticked, nothing to claim.
            OpenFromMainPage();
            for (int i = 0; i < SignInPage::WEEK_DAYS; ++i) {
                EXPECT_TRUE(SignIn()->contentFields[i]->Ticked()) << i;
            }
            EXPECT_TRUE(SignIn()->clickCloseBtn->GetGameObject()->ActiveSelf());
            ASSERT_TRUE(Tap(SignIn()->closeBtn.Get()));
            StepSeconds(0.5f);
        }
    }
    EXPECT_EQ(Errors(), 0) << FirstError();
}

// Days the game was not started earn nothing, but claims not taken wait: each opening pays one.
TEST_F(SignInScenarioTest, ClaimsGatherOverSkippedDaysAndAreTakenOnePerOpening) {
    StartOn(3, 2);
    OpenFromMainPage();
    Claim();
    EXPECT_EQ(Claims(), 1);
    const int afterFirst = GameController::CoinsCount();

    // Started again the same day: no new claim. Then on the 5th and the 9th, not claimed.
    Restart(3, 2);
    EXPECT_EQ(Vantor::RecordManager::Data.loginDayNum, 1);
    Restart(5, 2);
    Restart(9, 2);
    EXPECT_EQ(Vantor::RecordManager::Data.loginDayNum, 3);
    EXPECT_EQ(Claims(), 1);
    EXPECT_EQ(GameController::CoinsCount(), afterFirst);

    const auto& calendar = db->challengeRewardDatas;
    OpenFromMainPage();
    EXPECT_TRUE(SignIn()->contentFields[1]->activeAnim->IsPlaying());
    Claim();
    EXPECT_EQ(GameController::CoinsCount(), afterFirst + calendar[1].RewardIndex);
    OpenFromMainPage();
    EXPECT_TRUE(SignIn()->contentFields[1]->Ticked());
    EXPECT_TRUE(SignIn()->contentFields[2]->activeAnim->IsPlaying());
    Claim();
    EXPECT_EQ(GameController::CoinsCount(),
              afterFirst + calendar[1].RewardIndex + calendar[2].RewardIndex);
    EXPECT_EQ(Claims(), 3);

    // Everything claimed, and still so after another start the same day.
    Restart(9, 2);
    EXPECT_EQ(Claims(), 3);
    OpenFromMainPage();
    EXPECT_TRUE(SignIn()->clickCloseBtn->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Errors(), 0) << FirstError();
}

}  // namespace

// The ads manager's switches and rules, the interstitial notice and the rewarded-video button.
#include <gtest/gtest.h>

#include <chrono>

#include "BridgeFixture.h"
#include "RecordingHandlers.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kit/bridge/AdButton.h"
#include "kit/bridge/AdsDummyHandler.h"
#include "kit/bridge/AdsInterVideoTipCanvas.h"
#include "kit/bridge/GMSurface.h"
#include "support/TesterBuild.h"

namespace bridge_test {
namespace {

using Vantor::AdsManager;
using Vantor::BannerPos;

class AdsManagerTest : public BridgeFixture {
protected:
    // Binds the recorder directly instead of going through AdsManager::Init, which would choose a
    // handler of its own. Requests then end up as text lines in ads.calls.
    void SetUp() override { AdsManager::SetHandler(&ads); }
    RecordingAdsHandler ads;
};

TEST_F(AdsManagerTest, HideAllAdsPaysTheRewardAtOnceWithoutAVideo) {
    AdsManager::SetHideAllAds(true);
    // Turning the switch on has already recorded a HideBanner, which would spoil the empty check
    // below.
    ads.calls.clear();
    int rewards = 0;
    AdsManager::ShowRewardVideo("RVSettleMoreCoins", "RVSettleMoreCoins", [&] { ++rewards; });
    // The callback runs inside ShowRewardVideo. No frame is stepped here, so a reward paid later
    // would fail this check.
    EXPECT_EQ(rewards, 1);  // before returning
    EXPECT_FALSE(AdsManager::IsRewardVideoPlayed);
    EXPECT_TRUE(ads.calls.empty());
}

TEST_F(AdsManagerTest, EmptySceneIdDoesNothing) {
    // Each request carries a valid key, so the empty scene id alone must stop it. For the rewarded
    // video that means no reward and no played flag either.
    int rewards = 0;
    AdsManager::ShowRewardVideo("key", "", [&] { ++rewards; });
    AdsManager::ShowBanner("key", "");
    AdsManager::ShowInterVideo("key", "", false);
    AdsManager::ShowNativeAd("key", "", 1, 2, 3, 4);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(AdsManager::IsRewardVideoPlayed);
    EXPECT_TRUE(ads.calls.empty());
}

TEST_F(AdsManagerTest, RequestsReachTheHandlerWithSceneIdFirst) {
    AdsManager::ShowBanner("BannerKey", "BannerMain", BannerPos::Top);
    AdsManager::ShowInterVideo("InterKey", "InterReset", false);
    AdsManager::ShowNativeAd("NativeKey", "Native", 10, 20, 30, 40);
    AdsManager::ShowRewardVideo("RVKey", "RVSignMoreCoins", [] {});
    AdsManager::HideBanner();
    AdsManager::HideNativeAd();
    AdsManager::ShowSplash();
    // The manager takes the key first and the scene id second, while the handler gets them the
    // other way round: ("BannerKey", "BannerMain", Top) is recorded as "BannerMain BannerKey Top".
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowBanner BannerMain BannerKey Top",
                                                   "ShowInterVideo InterReset InterKey",
                                                   "ShowNativeAd Native NativeKey 10 20 30 40",
                                                   "ShowRewardVideo RVSignMoreCoins RVKey",
                                                   "HideBanner", "HideNativeAd", "ShowSplash"}));
    EXPECT_TRUE(AdsManager::IsRewardVideoPlayed);
}

TEST_F(AdsManagerTest, AdFreeBlocksEverythingButRewardedVideos) {
    AdsManager::SetIsAdFree(true);
    EXPECT_EQ(ads.calls, std::vector<std::string>{"HideBanner"});  // turning it on hides the banner
    ads.calls.clear();
    AdsManager::ShowBanner("BannerMain", "BannerMain");
    AdsManager::ShowInterVideo("InterLevelFinish", "InterLevelFinish", false);
    // Asking for the notice makes no difference: the ad-free check stops the request with and
    // without it.
    AdsManager::ShowInterVideo("InterLevelFinish", "InterLevelFinish", true);
    AdsManager::ShowNativeAd("Native", "Native", 0, 0, 10, 10);
    EXPECT_TRUE(ads.calls.empty());
    AdsManager::ShowRewardVideo("RVDefeatRetry", "RVDefeatRetry", [] {});
    EXPECT_EQ(ads.calls, std::vector<std::string>{"ShowRewardVideo RVDefeatRetry RVDefeatRetry"});
    // The switch is a kit preference: it survives a restart.
    Vantor::GameSettingsPrefs::ClearCaches();
    // With the caches cleared, the value has to come from the preference store again.
    EXPECT_TRUE(AdsManager::IsAdFree());
}

TEST_F(AdsManagerTest, HideAllAdsHidesTheBannerAndBlocksEveryKind) {
    AdsManager::SetHideAllAds(true);
    EXPECT_EQ(ads.calls, std::vector<std::string>{"HideBanner"});
    ads.calls.clear();
    AdsManager::ShowBanner("BannerMain", "BannerMain");
    AdsManager::ShowInterVideo("InterReset", "InterReset", false);
    AdsManager::ShowNativeAd("Native", "Native", 0, 0, 10, 10);
    EXPECT_TRUE(ads.calls.empty());
}

TEST_F(AdsManagerTest, InterstitialThatIsNotReadyIsDropped) {
    ads.interReady = false;
    // The request asks for the notice, yet none is created: readiness is checked before the notice
    // is shown, so the player never sees an announcement for an ad that cannot follow.
    AdsManager::ShowInterVideo("InterReset", "InterReset", true);
    EXPECT_TRUE(ads.calls.empty());
    EXPECT_EQ(AdsManager::TipCanvas(), nullptr);
}

TEST_F(AdsManagerTest, WithoutHandlerNothingIsReadyButTheRewardRequestIsNoted) {
    AdsManager::SetHandler(nullptr);
    EXPECT_FALSE(AdsManager::IsRewardVideoReady());
    EXPECT_FALSE(AdsManager::IsInterVideoReady());
    int rewards = 0;
    AdsManager::ShowRewardVideo("RV", "RV", [&] { ++rewards; });
    EXPECT_EQ(rewards, 0);
    // The flag records that a video was asked for, not that it was shown or paid: it is set here
    // although no handler exists and the reward count stays 0.
    EXPECT_TRUE(AdsManager::IsRewardVideoPlayed);
}

TEST_F(AdsManagerTest, DailyCountersResetOnANewDayOnly) {
    using namespace std::chrono;
    // Noon of today, so an hour either way stays on the same day.
    const auto noon = Vantor::GameSettingsPrefs::StartOfDay(system_clock::now()) + hours(12);
    AdsManager::SetTodayInterVideoShowTimes(3);
    AdsManager::SetTodayRewardVideoShowTimes(4);
    // 13:00 against 11:00 of the same day: both counters keep their values.
    AdsManager::ResetDailyCountersIfNewDay(noon + hours(1), noon - hours(1));
    EXPECT_EQ(AdsManager::TodayInterVideoShowTimes(), 3);
    EXPECT_EQ(AdsManager::TodayRewardVideoShowTimes(), 4);
    // Noon today against noon yesterday is another calendar day, so both counters go back to 0.
    AdsManager::ResetDailyCountersIfNewDay(noon, noon - hours(24));
    EXPECT_EQ(AdsManager::TodayInterVideoShowTimes(), 0);
    EXPECT_EQ(AdsManager::TodayRewardVideoShowTimes(), 0);
}

TEST_F(AdsManagerTest, InitComparesTodayWithTheLastLeaveTime) {
    using namespace std::chrono;
    AdsManager::SetTodayInterVideoShowTimes(2);
    // Noon of today: whatever the time now, the same calendar day.
    const auto todayNoon = Vantor::GameSettingsPrefs::StartOfDay(system_clock::now()) + hours(12);
    Vantor::GameSettingsPrefs::SetDateTime("LeaveTime", todayNoon);
    AdsManager::Init();
    EXPECT_EQ(AdsManager::TodayInterVideoShowTimes(), 2);
    // Two days back from noon is another date at whatever hour the test runs. Init can be called
    // again within a test and compares afresh with the stored time.
    Vantor::GameSettingsPrefs::SetDateTime("LeaveTime", todayNoon - hours(48));
    AdsManager::Init();
    EXPECT_EQ(AdsManager::TodayInterVideoShowTimes(), 0);
}

TEST_F(AdsManagerTest, InitWithoutHostBindsTheHostLessHandlerAndClearsTheRewardFlag) {
    const testing_support::TesterBuild tester;
    // Set beforehand so that the check below proves Init clears the flag, and not just that it
    // started out false.
    AdsManager::IsRewardVideoPlayed = true;
    AdsManager::Init();
    auto* dummy = dynamic_cast<Vantor::AdsDummyHandler*>(AdsManager::Handler());
    // Must be an ASSERT, since the next lines dereference the pointer.
    ASSERT_NE(dummy, nullptr);
    EXPECT_TRUE(dummy->IsInitialized());
    EXPECT_NE(dummy->Canvas(), nullptr);
    EXPECT_FALSE(AdsManager::IsRewardVideoPlayed);
    // A tester build: the ads commands are registered.
    EXPECT_EQ(Vantor::KitServices::GMDrawers().size(), 1u);
}

// The frame counts add up at 60 frames per second: 59 frames are 0.98 s, 62 are 1.03 s, 88 are
// 1.47 s and 91 are 1.52 s. Each pair of checks thus brackets one deadline, the request at 1.0 s
// and the hiding at 1.5 s.
TEST_F(AdsManagerTest, NoticeRequestsTheAdOnceAfterOneSecondAndHidesAfterOneAndAHalf) {
    AdsManager::ShowInterVideo("InterKey", "InterReset", true);
    auto* notice = AdsManager::TipCanvas();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(ads.calls.empty());

    Step(59);  // 0.98 s
    EXPECT_TRUE(ads.calls.empty());
    Step(3);  // past 1.0 s
    EXPECT_EQ(ads.calls, std::vector<std::string>{"ShowInterVideo InterReset InterKey"});
    EXPECT_TRUE(notice->GetGameObject()->ActiveSelf());
    Step(26);  // 1.47 s
    EXPECT_TRUE(notice->GetGameObject()->ActiveSelf());
    Step(3);  // past 1.5 s
    EXPECT_FALSE(notice->GetGameObject()->ActiveSelf());
    // One more second shows that the hidden notice does not send its request a second time.
    Step(60);
    EXPECT_EQ(ads.calls.size(), 1u);

    // The same notice serves the next request, and survives scene loads.
    AdsManager::ShowInterVideo("InterKey", "InterLevelFinish", true);
    // The same pointer means the first notice was shown again rather than a second one built.
    EXPECT_EQ(AdsManager::TipCanvas(), notice);
    EXPECT_TRUE(notice->GetGameObject()->Root()->IsPersistent());
}

TEST_F(AdsManagerTest, NoticeTimingIgnoresTheGameTimeScale) {
    // With the scale at 0 scaled time stands still, so a notice counting scaled time would never
    // send its request. 62 frames are 1.03 s of unscaled time, just past the deadline.
    engine::Time::SetTimeScale(0.0f);
    AdsManager::ShowInterVideo("InterKey", "InterReset", true);
    Step(62);
    EXPECT_EQ(ads.calls.size(), 1u);
}

// Records what the ads drawer draws and presses the buttons it is told to.
class RecordingSurface : public Vantor::GMSurface {
public:
    std::vector<std::string> drawn;
    std::string press;
    void Space(float pixels) override { drawn.push_back(fmt::format("space {}", pixels)); }
    void Label(std::string_view text) override { drawn.push_back(std::string(text)); }
    // Answers true for the button whose text equals press, which the drawer takes as a click in
    // that same pass. The brackets go only into the record, so press must hold the bare text.
    bool Button(std::string_view text) override {
        drawn.push_back("[" + std::string(text) + "]");
        return text == press;
    }
};

TEST_F(AdsManagerTest, DebugCommandsShowAndToggleBothSwitches) {
    RecordingSurface gui;
    AdsManager::RegisterGMHelper(gui);
    EXPECT_EQ(gui.drawn,
              (std::vector<std::string>{"space 10", "去除激励之外的广告:  False",
                                        "去除所有广告: False", "space 5", "[开/关 激励之外的广告]",
                                        "space 5", "[开/关 所有广告]", "space 10"}));
    // Drawing and pressing happen in one pass, so each press needs its own call to
    // RegisterGMHelper.
    gui.press = "开/关 激励之外的广告";
    AdsManager::RegisterGMHelper(gui);
    EXPECT_TRUE(AdsManager::IsAdFree());
    // Replacing the text also keeps the first button from being pressed again, which would switch
    // ad-free back off.
    gui.press = "开/关 所有广告";
    AdsManager::RegisterGMHelper(gui);
    EXPECT_TRUE(AdsManager::HideAllAds());
    // Each switch hides the banner when it is turned on, hence one entry per press.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"HideBanner", "HideBanner"}));
}

class AdButtonTest : public AdsManagerTest {
protected:
    // Builds the button with its icons and animator inside one construction scope, so the scene id
    // is set before the scope closes. When this returns, the button has already made its first
    // readiness check, which is why tests set ads.rewardReady beforehand.
    Vantor::AdButton* MakeButton(std::string sceneId) {
        engine::ConstructionScope scope;
        auto* object = engine::GameObject::CreateWith<engine::ui::RectTransform>("RVButton");
        // Nothing here hands the icons or the animator to the button; it has to find them in this
        // object tree itself.
        adIcon = engine::GameObject::CreateWith<engine::ui::RectTransform>("adIcon", object);
        adIcon->AddComponent<engine::ui::Image>();
        loadingIcon =
            engine::GameObject::CreateWith<engine::ui::RectTransform>("loadingIcon", object);
        loadingIcon->AddComponent<engine::ui::Image>();
        animator = object->AddComponent<engine::Animator>();
        auto* button = object->AddComponent<Vantor::AdButton>();
        button->AdSceneId = std::move(sceneId);
        return button;
    }
    void SetUp() override {
        // The base SetUp binds the ads recorder; without this call the button would have no
        // handler to ask.
        AdsManagerTest::SetUp();
        Vantor::AnalyticsManager::SetHandler(&analytics);
    }
    RecordingAnalyticsHandler analytics;
    engine::GameObject* adIcon = nullptr;
    engine::GameObject* loadingIcon = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(AdButtonTest, PollsEveryThreeSecondsUntilTheVideoIsReady) {
    // Ready from 7 s of real time on: checks at 0, 3, 6 see nothing, the one at 9 s sees it.
    ads.rewardReady = [] { return engine::Time::UnscaledTime() >= 7.0; };
    auto* button = MakeButton("RVSignMoreCoins");
    // The first check happens on creation, not after the first interval.
    EXPECT_EQ(ads.rewardReadyQueries, 1);
    EXPECT_FALSE(button->Interactable());
    EXPECT_FALSE(adIcon->ActiveSelf());
    EXPECT_TRUE(loadingIcon->ActiveSelf());
    EXPECT_FALSE(animator->Enabled());

    // Running time is 2.9 s here, then 3.1 s, 6.1 s, 8.9 s and 9.2 s, so the steps stop just
    // before or just after a check is due.
    StepSeconds(2.9f);
    EXPECT_EQ(ads.rewardReadyQueries, 1);
    StepSeconds(0.2f);
    EXPECT_EQ(ads.rewardReadyQueries, 2);
    StepSeconds(3.0f);
    EXPECT_EQ(ads.rewardReadyQueries, 3);
    EXPECT_FALSE(button->Interactable());
    // The video has been ready for 1.9 s by now, but the button only learns of it at the 9 s
    // check.
    StepSeconds(2.8f);  // 8.9 s
    EXPECT_FALSE(button->Interactable());
    StepSeconds(0.3f);
    EXPECT_EQ(ads.rewardReadyQueries, 4);
    EXPECT_TRUE(button->Interactable());
    EXPECT_TRUE(adIcon->ActiveSelf());
    EXPECT_FALSE(loadingIcon->ActiveSelf());
    EXPECT_TRUE(animator->Enabled());
    // The show is reported once, when the video becomes ready, and not for the earlier checks that
    // failed.
    EXPECT_EQ(analytics.calls, std::vector<std::string>{"OnRVButtonShow RVSignMoreCoins"});
    // Ready: no more polling.
    StepSeconds(7.0f);
    EXPECT_EQ(ads.rewardReadyQueries, 4);
}

TEST_F(AdButtonTest, ClickGoesBackToLoadingAndResumesPolling) {
    auto* button = MakeButton("RVSettleMoreCoins");
    // The recorder answers ready unless told otherwise, so the very first check enables the
    // button.
    ASSERT_TRUE(button->Interactable());
    button->onClick.Invoke();
    // The video still counts as ready, yet the button goes to loading: a click does not check
    // again at once but waits for the next poll.
    EXPECT_FALSE(button->Interactable());
    EXPECT_FALSE(adIcon->ActiveSelf());
    EXPECT_TRUE(loadingIcon->ActiveSelf());
    EXPECT_EQ(analytics.calls, (std::vector<std::string>{"OnRVButtonShow RVSettleMoreCoins",
                                                         "OnRVButtonClick RVSettleMoreCoins"}));
    // Just over one 3 s interval, enough for one new check.
    StepSeconds(3.1f);
    EXPECT_TRUE(button->Interactable());
}

TEST_F(AdButtonTest, WithoutSceneIdItWorksAndOnlyLogs) {
    auto* button = MakeButton("");
    button->onClick.Invoke();
    EXPECT_TRUE(analytics.calls.empty());
    // One warning each in place of the show report and the click report.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
    EXPECT_TRUE(log.lines[0].starts_with("Ad Scene Id is NONE."));
}

TEST_F(AdButtonTest, DisabledAdButtonNeitherPollsNorReports) {
    // Never ready, so the button is in its loading state when it gets disabled and the loading
    // icon has something to lose.
    ads.rewardReady = [] { return false; };
    auto* button = MakeButton("RVSignMoreCoins");
    button->SetAdEnabled(false);
    EXPECT_FALSE(adIcon->ActiveSelf());
    EXPECT_FALSE(loadingIcon->ActiveSelf());
    // Creation has already made a check, so the count is compared with this value and not with 0.
    const int queries = ads.rewardReadyQueries;
    // Long enough for the polls at 3 s and 6 s, had polling gone on.
    StepSeconds(7.0f);
    button->onClick.Invoke();
    EXPECT_EQ(ads.rewardReadyQueries, queries);
    EXPECT_TRUE(analytics.calls.empty());
}

}  // namespace
}  // namespace bridge_test

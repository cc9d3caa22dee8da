// Stand-ins for the phone services that answer and do nothing: no ad is ready and no event
// goes anywhere; the app is "Unpark" on channel "test", with every switch off and every remote
// value empty. Test handlers derive from them and override what they record or steer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "kit/bridge/IAdsHandler.h"
#include "kit/bridge/IAnalyticsHandler.h"
#include "kit/bridge/IAppHandler.h"

namespace testing_support {

// Keeps no state except the reward video id. A derived handler that reports ads as ready must
// override the matching show method too if the test is to notice the request.
class StubAds : public Vantor::IAdsHandler {
public:
    // Returns a reference to the member, so it lasts as long as the handler and shows any id set
    // later.
    const std::string& RewardVideoId() const override { return rewardVideoId_; }
    void SetRewardVideoId(std::string id) override { rewardVideoId_ = std::move(id); }
    void Init() override {}
    void ShowSplash() override {}
    void ShowBanner(std::string_view, std::string_view, Vantor::BannerPos) override {}
    void HideBanner() override {}
    bool IsInterVideoReady() override { return false; }
    void ShowInterVideo(std::string_view, std::string_view) override {}
    bool IsRewardVideoReady() override { return false; }
    // The callback is dropped without being called, so code waiting for the outcome of a video
    // hears nothing, neither success nor failure.
    void ShowRewardVideo(std::string_view, std::string_view, Vantor::RewardCallback) override {}
    bool IsNativeAdReady() override { return false; }
    void ShowNativeAd(std::string_view, std::string_view, std::int32_t, std::int32_t, std::int32_t,
                      std::int32_t) override {}
    void HideNativeAd() override {}

private:
    // Empty until SetRewardVideoId() is called.
    std::string rewardVideoId_;
};

// Each event has an empty body, so a derived recorder overrides just the events it checks, as
// RecordingAnalytics does with level starts and wins.
class StubAnalytics : public Vantor::IAnalyticsHandler {
public:
    void Init() override {}
    void Register(std::string_view) override {}
    void Login(std::string_view) override {}
    void Signin(std::int32_t) override {}
    void OnUserLv(std::int32_t) override {}
    void OnUnlockLevel(std::string_view, std::string_view) override {}
    void OnLevelStart(std::string_view, std::string_view) override {}
    void OnLevelGiveUp(std::string_view, std::string_view) override {}
    void OnLevelFailed(std::string_view, std::string_view) override {}
    void OnLevelWin(std::string_view, std::string_view) override {}
    void OnUMengLevelEvent(std::string_view, std::string_view, bool) override {}
    void OnRVButtonShow(std::string_view) override {}
    void OnRVButtonClick(std::string_view) override {}
    void OnUMengGamePageEvent(std::string_view, bool) override {}
    void OnUMengAdEvent(std::string_view, std::string_view, std::string_view) override {}
    // The overloads share one name: a derived class that overrides one of them hides the others
    // for calls made through its own type, though calls through the interface still reach them.
    void OnCustomEvent(std::string_view, Vantor::AnalyticsSDK) override {}
    void OnCustomEvent(std::string_view, std::string_view, std::string_view,
                       Vantor::AnalyticsSDK) override {}
    void OnCustomEvent(std::string_view, const Vantor::EventParams&,
                       Vantor::AnalyticsSDK) override {}
};

// Answers are constants that ignore the key, so a lookup gives the same result whichever name is
// asked for. FakeApp replaces the integer lookup with a map and still gives 0 for a key it does
// not hold.
class StubApp : public Vantor::IAppHandler {
public:
    void Init() override {}
    std::string GetAppName() override { return "Unpark"; }
    std::string GetChannelName() override { return "test"; }
    // Returns to the caller, so the test process goes on and code after an exit request still
    // runs.
    void ExitGame() override {}
    void RequestStoreReview() override {}
    void LeisureGameSubject() override {}
    void ShowUserProtocol() override {}
    void ShowPrivacyPolicy() override {}
    bool GetSwitchState(std::string_view) override { return false; }
    std::string GetString(std::string_view) override { return {}; }
    std::int32_t GetInt(std::string_view) override { return 0; }
    float GetFloat(std::string_view) override { return 0.0f; }
    bool GetBool(std::string_view) override { return false; }
};

}  // namespace testing_support

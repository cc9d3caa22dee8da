// Recording handlers: fake ad and analytics handlers that note their calls as text and answer
// readiness from fields the test sets.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "support/StubHandlers.h"

namespace bridge_test {

// Shows, hides and Init go into one list in call order, so a test can check the sequence across ad
// kinds. Readiness queries are left out of it, and polling does not disturb the expected list.
class RecordingAdsHandler : public testing_support::StubAds {
public:
    std::vector<std::string> calls;
    bool interReady = true;
    // A function lets the answer change from one query to the next. It must not be empty, since
    // calling an empty std::function throws.
    std::function<bool()> rewardReady = [] { return true; };
    // Holds the latest reward callback for the test to run, as the handler never calls it itself.
    // A second show replaces it.
    Vantor::RewardCallback pending;
    int rewardReadyQueries = 0;

    void Init() override { calls.push_back("Init"); }
    void ShowSplash() override { calls.push_back("ShowSplash"); }
    void ShowBanner(std::string_view scene, std::string_view key, Vantor::BannerPos pos) override {
        calls.push_back(fmt::format("ShowBanner {} {} {}", scene, key, Vantor::BannerPosName(pos)));
    }
    void HideBanner() override { calls.push_back("HideBanner"); }
    bool IsInterVideoReady() override { return interReady; }
    void ShowInterVideo(std::string_view scene, std::string_view key) override {
        calls.push_back(fmt::format("ShowInterVideo {} {}", scene, key));
    }
    // The query is counted before the answer is computed, so the count already includes the
    // current query when rewardReady runs.
    bool IsRewardVideoReady() override {
        ++rewardReadyQueries;
        return rewardReady();
    }
    void ShowRewardVideo(std::string_view scene, std::string_view key,
                         Vantor::RewardCallback callback) override {
        calls.push_back(fmt::format("ShowRewardVideo {} {}", scene, key));
        pending = std::move(callback);
    }
    bool IsNativeAdReady() override { return true; }
    void ShowNativeAd(std::string_view scene, std::string_view key, std::int32_t x, std::int32_t y,
                      std::int32_t w, std::int32_t h) override {
        calls.push_back(fmt::format("ShowNativeAd {} {} {} {} {} {}", scene, key, x, y, w, h));
    }
    void HideNativeAd() override { calls.push_back("HideNativeAd"); }
};

// Each OnCustomEvent overload leaves its own text, which shows the overload that was picked. Only
// the map form records the SDK, and keys and values are not kept.
class RecordingAnalyticsHandler : public testing_support::StubAnalytics {
public:
    std::vector<std::string> calls;

    void OnRVButtonShow(std::string_view scene) override {
        calls.push_back(fmt::format("OnRVButtonShow {}", scene));
    }
    void OnRVButtonClick(std::string_view scene) override {
        calls.push_back(fmt::format("OnRVButtonClick {}", scene));
    }
    void OnCustomEvent(std::string_view id, Vantor::AnalyticsSDK) override {
        calls.push_back(fmt::format("OnCustomEvent {}", id));
    }
    void OnCustomEvent(std::string_view id, std::string_view, std::string_view,
                       Vantor::AnalyticsSDK) override {
        calls.push_back(fmt::format("OnCustomEvent {} key/value", id));
    }
    void OnCustomEvent(std::string_view id, const Vantor::EventParams&,
                       Vantor::AnalyticsSDK sdk) override {
        calls.push_back(fmt::format("OnCustomEvent {} map {}", id, Vantor::AnalyticsSDKName(sdk)));
    }
};

}  // namespace bridge_test

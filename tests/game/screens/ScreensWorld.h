// ScreensWorld: the headless game scene with the real screen templates, a UI system for taps,
// and stand-ins for the phone services that the tests steer: rewarded videos that are ready
// or not and are watched or closed on request, analytics and app services that note calls,
// and the sounds the pages start, noted by clip.
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/model/AudioConfig.h"
#include "game/model/ConfigManager.h"
#include "game/play/LevelObjectsSpawner.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AnalyticsManager.h"
#include "kit/bridge/AppManager.h"
#include "support/AudioRecorder.h"
#include "support/GamePages.h"
#include "support/GameWorld.h"
#include "support/StubHandlers.h"

namespace screens_testing {

// Rewarded videos wait for the test to watch them or close them.
class ScreenAds final : public testing_support::StubAds {
public:
    bool rewardReady = true;
    std::vector<std::string> calls;
    Vantor::RewardCallback pending;

    // The player watched the video to the end.
    void Watch() {
        Vantor::RewardCallback reward = std::move(pending);
        pending = nullptr;
        if (reward) reward();
    }
    // The player closed the video before its end.
    void CloseEarly() { pending = nullptr; }
    int Count(std::string_view call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    void ShowBanner(std::string_view scene, std::string_view key, Vantor::BannerPos pos) override {
        calls.push_back(fmt::format("ShowBanner {} {} {}", scene, key, Vantor::BannerPosName(pos)));
    }
    void HideBanner() override { calls.push_back("HideBanner"); }
    bool IsInterVideoReady() override { return true; }
    void ShowInterVideo(std::string_view scene, std::string_view) override {
        calls.push_back(fmt::format("ShowInterVideo {}", scene));
    }
    bool IsRewardVideoReady() override { return rewardReady; }
    void ShowRewardVideo(std::string_view scene, std::string_view,
                         Vantor::RewardCallback callback) override {
        calls.push_back(fmt::format("ShowRewardVideo {}", scene));
        pending = std::move(callback);
    }
};

// Notes the reports the pages make, as short texts.
class ScreenAnalytics final : public testing_support::StubAnalytics {
public:
    std::vector<std::string> calls;
    int Count(std::string_view call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    void OnLevelStart(std::string_view id, std::string_view) override {
        calls.push_back(fmt::format("LevelStart {}", id));
    }
    void OnLevelFailed(std::string_view id, std::string_view scene) override {
        calls.push_back(fmt::format("LevelFailed {} '{}'", id, scene));
    }
    void OnLevelWin(std::string_view id, std::string_view) override {
        calls.push_back(fmt::format("LevelWin {}", id));
    }
    void OnRVButtonShow(std::string_view scene) override {
        calls.push_back(fmt::format("RVShow {}", scene));
    }
    void OnRVButtonClick(std::string_view scene) override {
        calls.push_back(fmt::format("RVClick {}", scene));
    }
    void OnUMengGamePageEvent(std::string_view page, bool passive) override {
        calls.push_back(fmt::format("Page {} {}", page, passive ? "game" : "user"));
    }
    void OnCustomEvent(std::string_view id, Vantor::AnalyticsSDK sdk) override {
        calls.push_back(fmt::format("Custom {} {}", id, Vantor::AnalyticsSDKName(sdk)));
    }
    void OnCustomEvent(std::string_view id, std::string_view, std::string_view,
                       Vantor::AnalyticsSDK) override {
        calls.push_back(fmt::format("Custom {} key/value", id));
    }
    void OnCustomEvent(std::string_view id, const Vantor::EventParams&,
                       Vantor::AnalyticsSDK) override {
        calls.push_back(fmt::format("Custom {} map", id));
    }
};

// App services on a channel the test names; counts review prompts, more-games pages, the
// agreement and privacy pages and requests to leave the game.
class ScreenApp final : public testing_support::StubApp {
public:
    std::string channel = "test";
    int storeReviews = 0;
    int leisureGames = 0;
    int userProtocols = 0;
    int privacyPolicies = 0;
    int exits = 0;
    // The remote switches that answer true.
    std::vector<std::string> switchesOn;

    std::string GetChannelName() override { return channel; }
    bool GetBool(std::string_view key) override {
        return std::find(switchesOn.begin(), switchesOn.end(), key) != switchesOn.end();
    }
    void ShowUserProtocol() override { ++userProtocols; }
    void ShowPrivacyPolicy() override { ++privacyPolicies; }
    void RequestStoreReview() override { ++storeReviews; }
    void LeisureGameSubject() override { ++leisureGames; }
    void ExitGame() override { ++exits; }
};

class ScreensWorld : public game_testing::GameWorld, protected testing_support::GamePages {
protected:
    ScreensWorld() {
        Vantor::AdsManager::SetHandler(&ads_);
        Vantor::AnalyticsManager::SetHandler(&events);
        Vantor::AppManager::SetHandler(&services);
    }
    ~ScreensWorld() override {
        Vantor::AdsManager::SetHandler(nullptr);
        Vantor::AnalyticsManager::SetHandler(nullptr);
        Vantor::AppManager::SetHandler(nullptr);
    }

    // Plays the first of `levels` levels of two cars each (more cars further on).
    void StartLevels(int levels = 4, std::optional<int> levelNumber = {}) {
        std::vector<nlohmann::json> records;
        for (int i = 0; i < levels; ++i) records.push_back(RowLevel(2 + i % 3));
        Start(Database(records), levelNumber);
        Settle();
    }

    // Drives every car out and waits until the level-complete page has opened.
    void WinLevel() {
        while (!LevelObjectsSpawner::IsMovablesEmpty()) DriveOut(LevelObjectsSpawner::GetCar(0));
        StepSeconds(GameController::ParticleDuration() + 0.1f);
    }

    static bool IsOpen(UIPages::Page page) { return UIPages::IsOpened(page); }

    // A tap in the middle of a button, through the UI system (so covers and masks count).
    void Tap(const engine::ui::Button* button) { Press(ui, button); }

    // Sounds started of the clip that this field of the audio configuration names.
    int Sounds(std::string AudioConfig::*clip) const {
        return audio.Sounds(ConfigManager::AudioConfig()->*clip);
    }

    ScreenAds ads_;
    ScreenAnalytics events;
    ScreenApp services;
    testing_support::AudioRecorder audio;
    engine::ui::UISystem ui{loop};
};

}  // namespace screens_testing

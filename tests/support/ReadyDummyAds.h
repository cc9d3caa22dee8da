// ReadyDummyAds: the host-less ad handler with its rewarded video always ready (on its own it
// answers readiness with a coin toss), for scenarios that press the video buttons. Its
// interstitials are ready as the host-less handler says, or never when a scenario must not
// meet one.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "kit/bridge/AdsDummyHandler.h"
#include "support/StubHandlers.h"

namespace testing_support {

class ReadyDummyAds final : public StubAds {
public:
    explicit ReadyDummyAds(bool interstitials = true) : interstitials_(interstitials) {}

    Vantor::AdsDummyHandler& Dummy() const { return *Vantor::AdsDummyHandler::Instance(); }

    const std::string& RewardVideoId() const override { return Dummy().RewardVideoId(); }
    void SetRewardVideoId(std::string id) override { Dummy().SetRewardVideoId(std::move(id)); }
    void Init() override { Dummy().Init(); }
    void ShowBanner(std::string_view s, std::string_view k, Vantor::BannerPos p) override {
        Dummy().ShowBanner(s, k, p);
    }
    void HideBanner() override { Dummy().HideBanner(); }
    bool IsInterVideoReady() override { return interstitials_ && Dummy().IsInterVideoReady(); }
    void ShowInterVideo(std::string_view s, std::string_view k) override {
        Dummy().ShowInterVideo(s, k);
    }
    bool IsRewardVideoReady() override { return true; }
    void ShowRewardVideo(std::string_view s, std::string_view k,
                         Vantor::RewardCallback callback) override {
        Dummy().ShowRewardVideo(s, k, std::move(callback));
    }

private:
    bool interstitials_;
};

}  // namespace testing_support

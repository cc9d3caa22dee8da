// AdsDummyHandler: ads without a host SDK (desktop): logs every request and plays it on the
// test canvas "UI/AdsDummyCanvas"; interstitials are always ready, rewarded videos and native
// ads are ready on a coin toss.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "kit/bridge/IAdsHandler.h"
#include "kit/core/Singleton.h"

namespace Vantor {

class AdsDummyCanvas;

class AdsDummyHandler : public Singleton<AdsDummyHandler>, public IAdsHandler {
public:
    const std::string& RewardVideoId() const override { return rewardVideoId; }
    void SetRewardVideoId(std::string id) override { rewardVideoId = std::move(id); }

    void Init() override;
    void ShowSplash() override {}
    void ShowBanner(std::string_view sceneId, std::string_view adKey, BannerPos pos) override;
    void HideBanner() override;
    bool IsInterVideoReady() override;
    void ShowInterVideo(std::string_view sceneId, std::string_view adKey) override;
    bool IsRewardVideoReady() override;
    void ShowRewardVideo(std::string_view sceneId, std::string_view adKey,
                         RewardCallback callback) override;
    bool IsNativeAdReady() override;
    void ShowNativeAd(std::string_view sceneId, std::string_view adKey, std::int32_t x,
                      std::int32_t y, std::int32_t width, std::int32_t height) override;
    void HideNativeAd() override;

    // The test canvas's reward button: pays the pending reward (if any) and clears it.
    void OnRewardVideoWatched();

    bool IsInitialized() const { return isInitialized; }
    AdsDummyCanvas* Canvas() const;

private:
    std::string rewardVideoId;
    RewardCallback adVideoCallback;
    engine::Ref<AdsDummyCanvas> adsDummyCanvas;
    bool isInitialized = false;
};

}  // namespace Vantor

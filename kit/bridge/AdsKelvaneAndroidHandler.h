// AdsKelvaneAndroidHandler: ads through the publisher SDK in the host app; every operation is a
// static call of the host activity, and the host reports a watched rewarded video with the
// message "OnRewardVideoWatched" to this handler's scene object.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/bridge/HostActivity.h"
#include "kit/bridge/HostMessageReceiver.h"
#include "kit/bridge/IAdsHandler.h"
#include "kit/core/Singleton.h"

namespace Vantor {

class AdsKelvaneAndroidHandler : public Singleton<AdsKelvaneAndroidHandler>,
                                 public IAdsHandler,
                                 public HostMessageReceiver {
public:
    static constexpr std::string_view REWARD_MESSAGE = "OnRewardVideoWatched";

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

    // The host's reward message: pays the pending reward (if any) and clears it.
    void OnRewardVideoWatched();
    bool OnHostMessage(std::string_view message) override;

    // True while a reward waits for the host's message.
    bool HasPendingReward() const { return static_cast<bool>(adVideoCallback); }

    // The bound host class; shared by every instance, set by Init.
    static inline std::shared_ptr<HostActivity> mainActivity;

private:
    static HostActivity& Activity();

    std::string rewardVideoId;
    RewardCallback adVideoCallback;
};

}  // namespace Vantor

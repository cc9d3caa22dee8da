// IAdsHandler: what the ads manager asks of the platform's ad service.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kit/bridge/BannerPos.h"

namespace Vantor {

// Paid out when a rewarded video has been watched to the end.
using RewardCallback = std::function<void()>;

class IAdsHandler {
public:
    virtual ~IAdsHandler() = default;

    // Scene id of the rewarded video in progress.
    virtual const std::string& RewardVideoId() const = 0;
    virtual void SetRewardVideoId(std::string id) = 0;

    virtual void Init() = 0;
    virtual void ShowSplash() = 0;
    virtual void ShowBanner(std::string_view sceneId, std::string_view adKey, BannerPos pos) = 0;
    virtual void HideBanner() = 0;
    virtual bool IsInterVideoReady() = 0;
    virtual void ShowInterVideo(std::string_view sceneId, std::string_view adKey) = 0;
    virtual bool IsRewardVideoReady() = 0;
    virtual void ShowRewardVideo(std::string_view sceneId, std::string_view adKey,
                                 RewardCallback callback) = 0;
    virtual bool IsNativeAdReady() = 0;
    virtual void ShowNativeAd(std::string_view sceneId, std::string_view adKey, std::int32_t x,
                              std::int32_t y, std::int32_t width, std::int32_t height) = 0;
    virtual void HideNativeAd() = 0;
};

}  // namespace Vantor

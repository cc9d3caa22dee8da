// AppConfig: the per-app settings of the kit: names, splash artwork, the web addresses of the
// user agreement and the privacy policy, the ad-service and analytics identifiers and the
// age-rating notice. Identifiers and keys are deployment settings and never logged.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace Vantor {

struct AppConfig {
    static constexpr std::string_view TYPE_NAME = "AppConfig";

    std::string AppName1;
    std::string AppName2;
    std::string SoftwareRegistration = "2021SRXXXXXXX";
    // Sprite names the renderer draws.
    std::string Logo;
    std::string Logo2;
    std::string LogoTW;
    std::string LogoEn;
    std::string SplashBg;
    engine::Color SplashBgColor{0.13f, 0.13f, 0.13f, 1.0f};
    // http(s) addresses opened in the browser where the host app has no user centre.
    std::string ProtocolURL;
    std::string PrivacyURL;
    float AdCheckInterval = 10;
    float AdLoadInterval = 20;
    std::string TopOnAppId;
    std::string TopOnAppKey;
    std::string TopOnSplashPlacementId;
    std::string TopOnBannerPlacementId;
    std::string TopOnInterPlacementId;
    std::string TopOnRewardVideoPlacementId;
    std::string AdMobAppId;
    std::string AdMbbSplashUnitId;
    std::string AdMobBannerUnitId;
    std::string AdMobInterUnitId;
    std::string AdMobRewardVideoUnitId;
    std::string AdMobNativeUnitId;
    std::string AdMobTestDeviceId;
    std::string UMengAppKey;
    std::string UMengChannelId = "AppStore";
    std::string TrackingIOAppKey;
    std::string TrackingIOChannelId = "AppStore";
    std::string AdjustToken;
    std::string KelvaneWebConfigKey;
    std::string CADPADesc = DefaultCADPADesc();

    // The age-rating notice the class starts with (lines end in "\r\n").
    static std::string DefaultCADPADesc();

    // Missing fields keep the values above; a wrong type throws AssetError.
    static std::unique_ptr<AppConfig> Parse(const nlohmann::json& asset, const std::string& file);
};

}  // namespace Vantor

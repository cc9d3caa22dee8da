// AdsManager: the game's one way to ask for ads (banner, interstitial, rewarded video, native,
// splash). Owns the switches that suppress ads and forwards each request, with its ad scene
// id, to the platform's ad handler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "kit/bridge/BannerPos.h"
#include "kit/bridge/IAdsHandler.h"
#include "kit/core/GameSettingsPrefs.h"

namespace engine {
class Component;
}

namespace Vantor {

class AdsInterVideoTipCanvas;
class GMSurface;

class AdsManager {
public:
    // Day reset, handler set-up (the phone handler when a host app is attached, the host-less
    // one otherwise) and debug commands.
    static void Init();

    // Suppresses every ad; rewarded videos are then granted at once. Memory only.
    static bool HideAllAds() { return hideAllAds; }
    static void SetHideAllAds(bool value);
    // Suppresses every ad except rewarded videos. Kit preference "IsAdFree".
    static bool IsAdFree();
    static void SetIsAdFree(bool value);
    // Whether the splash asks for a splash ad. Kit preference "CanShowSplash".
    static bool CanShowSplash();
    static void SetCanShowSplash(bool value);
    // Daily counters, zeroed by Init on the first start of a new day.
    static std::int32_t TodayInterVideoShowTimes();
    static void SetTodayInterVideoShowTimes(std::int32_t value);
    static std::int32_t TodayRewardVideoShowTimes();
    static void SetTodayRewardVideoShowTimes(std::int32_t value);

    static void ShowSplash();
    // Arguments are (ad key, scene id, ...); the handler takes (scene id, ad key, ...).
    static void ShowBanner(std::string_view adKey, std::string_view sceneId,
                           BannerPos pos = BannerPos::Bottom);
    static void HideBanner();
    static bool IsInterVideoReady();
    // With showTips a short notice comes first and requests the ad itself after 1 s.
    static void ShowInterVideo(std::string_view adKey, std::string_view sceneId, bool showTips);
    static bool IsRewardVideoReady();
    static void ShowRewardVideo(std::string_view adKey, std::string_view sceneId,
                                RewardCallback callback);
    static void ShowNativeAd(std::string_view adKey, std::string_view sceneId, std::int32_t x,
                             std::int32_t y, std::int32_t width, std::int32_t height);
    static void HideNativeAd();

    // Debug-console commands: the two ad switches.
    static void RegisterGMHelper(GMSurface& gui);

    // The bound handler, or nullptr (before Init, or once its object is gone).
    static IAdsHandler* Handler();
    // Binds a handler directly (platform glue, tests); nullptr unbinds. A component handler
    // is dropped automatically when its object is destroyed.
    static void SetHandler(IAdsHandler* handler);

    // Zeroes the daily counters when `now` and `leaveTime` fall on different days ("yy-MM-dd"
    // in local time).
    static void ResetDailyCountersIfNewDay(DateTime now, DateTime leaveTime);

    // Set when a rewarded video has been requested; cleared by Init and by the flow controller
    // when a level starts with the transition.
    static inline bool IsRewardVideoPlayed = false;

    // Back to the state of a new process (tests): switches in memory off, no handler, no notice.
    static void Reset();

    // The notice screen, created on first use (nullptr before).
    static AdsInterVideoTipCanvas* TipCanvas();

private:
    static inline bool hideAllAds = false;
    static inline IAdsHandler* adsHandler = nullptr;
    static inline engine::Ref<engine::Component> adsHandlerObject;
    static inline bool adsHandlerIsComponent = false;
    static inline engine::Ref<AdsInterVideoTipCanvas> adsInterVideoTipCanvas;
};

}  // namespace Vantor

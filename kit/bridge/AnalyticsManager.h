// AnalyticsManager: the game's one way to report what players do (levels, pages, rewarded-video
// buttons, custom events). Drops empty reports and forwards the rest to the platform's
// analytics handler; level events also go out in UMeng's naming scheme.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Ref.h"
#include "kit/bridge/AnalyticsSDK.h"
#include "kit/bridge/IAnalyticsHandler.h"

namespace engine {
class Component;
}

namespace Vantor {

class AnalyticsManager {
public:
    // Binds the phone handler when a host app is attached, the host-less one otherwise.
    static void Init();

    static void Register(std::string_view accountId);
    static void Login(std::string_view accountId);
    static void Signin(std::int32_t day);
    static void OnUserLv(std::int32_t level);
    // Level ids are the level number shown to the player, as decimal text.
    static void OnUnlockLevel(std::string_view levelId, std::string_view scene);
    static void OnLevelStart(std::string_view levelId, std::string_view scene);
    static void OnLevelGiveUp(std::string_view levelId, std::string_view scene);
    static void OnLevelFailed(std::string_view levelId, std::string_view scene);
    static void OnLevelWin(std::string_view levelId, std::string_view scene);
    static void OnUMengLevelEvent(std::string_view levelId, std::string_view levelStatus,
                                  bool rePlay);
    static void OnRVButtonShow(std::string_view sceneId);
    static void OnRVButtonClick(std::string_view sceneId);
    static void OnUMengGamePageEvent(std::string_view pageName, bool passive);
    static void OnCustomEvent(std::string_view eventId, AnalyticsSDK sdk);
    static void OnCustomEvent(std::string_view eventId, std::string_view key,
                              std::string_view value, AnalyticsSDK sdk);
    static void OnCustomEvent(std::string_view eventId, const EventParams& params,
                              AnalyticsSDK sdk);

    // The bound handler, or nullptr (before Init, or once its object is gone).
    static IAnalyticsHandler* Handler();
    // Binds a handler directly (platform glue, tests); nullptr unbinds.
    static void SetHandler(IAnalyticsHandler* handler);

private:
    static inline IAnalyticsHandler* analyticsHandler = nullptr;
    static inline engine::Ref<engine::Component> analyticsHandlerObject;
    static inline bool analyticsHandlerIsComponent = false;
};

}  // namespace Vantor

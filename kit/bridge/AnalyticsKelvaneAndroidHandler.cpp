/*
 * Turns analytics reports into static calls on the host app's activity class. Init binds that
 * class into the shared mainActivity, and Activity hands it to the methods that reach the host, so
 * Init has to run first. Level reports call a host method directly, while UMeng-style reports are
 * packed into one text value and passed to the key/value OnCustomEvent. There the parameters
 * become a host map, and services refused by TakesParams are dropped.
 */
#include "kit/bridge/AnalyticsKelvaneAndroidHandler.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "kit/bridge/AndroidUtils.h"
#include "kit/bridge/HostBridge.h"

namespace Vantor {

// Throws HostCallError instead of dereferencing a null pointer when Init has not bound the class.
// Host calls go through here, so a report sent too early fails with a message that names the
// class.
HostActivity& AnalyticsKelvaneAndroidHandler::Activity() {
    if (!mainActivity) {
        throw HostCallError("AnalyticsKelvaneAndroidHandler: host class " +
                            std::string(HostActivity::CLASS_NAME) + " is not bound (Init first)");
    }
    return *mainActivity;
}

// mainActivity is static, so binding again replaces the class used by later calls.
void AnalyticsKelvaneAndroidHandler::Init() {
    mainActivity = HostBridge::BindClass(HostActivity::CLASS_NAME);
}

// Log only: the host is not told, so this works even before Init.
void AnalyticsKelvaneAndroidHandler::OnUserLv(std::int32_t level) {
    engine::Log::Info("OnUserLv {}", level);
}

void AnalyticsKelvaneAndroidHandler::OnUnlockLevel(std::string_view levelId, std::string_view) {
    engine::Log::Info("OnUnlockLevel {}", levelId);
    Activity().CallStatic("OnUnlockLevel", {std::string(levelId)});
}

void AnalyticsKelvaneAndroidHandler::OnLevelStart(std::string_view levelId,
                                                  std::string_view scene) {
    engine::Log::Info("OnLevelStart {} {}", levelId, scene);
    Activity().CallStatic("OnLevelStart", {std::string(levelId), std::string(scene)});
}

// The scene is logged but not sent; of the level calls, only OnLevelStart passes it to the host.
void AnalyticsKelvaneAndroidHandler::OnLevelGiveUp(std::string_view levelId,
                                                   std::string_view scene) {
    engine::Log::Info("OnLevelGiveUp {} {}", levelId, scene);
    Activity().CallStatic("OnLevelGiveUp", {std::string(levelId)});
}

void AnalyticsKelvaneAndroidHandler::OnLevelFailed(std::string_view levelId,
                                                   std::string_view scene) {
    engine::Log::Info("OnLevelFailed {} {}", levelId, scene);
    Activity().CallStatic("OnLevelFailed", {std::string(levelId)});
}

// The host method is named OnLevelFinish, not OnLevelWin; the string has to match the host's name.
void AnalyticsKelvaneAndroidHandler::OnLevelWin(std::string_view levelId, std::string_view scene) {
    engine::Log::Info("OnLevelWin {} {}", levelId, scene);
    Activity().CallStatic("OnLevelFinish", {std::string(levelId)});
}

// Packs the report into one value: level "12", status "failed" and rePlay false give
// "level_12_failed_1". A replay ends in "0" and a first play in "1".
void AnalyticsKelvaneAndroidHandler::OnUMengLevelEvent(std::string_view levelId,
                                                       std::string_view levelStatus, bool rePlay) {
    const std::string value = "level_" + std::string(levelId) + "_" + std::string(levelStatus) +
                              "_" + (rePlay ? "0" : "1");
    OnCustomEvent("level_Analytics", "level", value, AnalyticsSDK::UMeng);
}

// A shown button is reported as "clickBtn_" and a click as "showPage_": the dashboards count
// them under these names.
void AnalyticsKelvaneAndroidHandler::OnRVButtonShow(std::string_view sceneId) {
    OnCustomEvent("rewardAdPage_Analytics", "rewardAdPage", "clickBtn_" + std::string(sceneId),
                  AnalyticsSDK::UMeng);
}

void AnalyticsKelvaneAndroidHandler::OnRVButtonClick(std::string_view sceneId) {
    OnCustomEvent("rewardAdPage_Analytics", "rewardAdPage", "showPage_" + std::string(sceneId),
                  AnalyticsSDK::UMeng);
}

// The suffix tells who opened the page: "shop" with passive true gives "shop_game", with false
// "shop_user". Event id and key are the same text.
void AnalyticsKelvaneAndroidHandler::OnUMengGamePageEvent(std::string_view pageName, bool passive) {
    OnCustomEvent("gamePage_Analytics", "gamePage_Analytics",
                  std::string(pageName) + "_" + (passive ? "game" : "user"), AnalyticsSDK::UMeng);
}

// The parts are joined in the order status, type, scene: "show", "banner" and "main" give
// "show_banner_main". An empty part still leaves its underscore.
void AnalyticsKelvaneAndroidHandler::OnUMengAdEvent(std::string_view adStatus,
                                                    std::string_view adType,
                                                    std::string_view sceneId) {
    OnCustomEvent("ad_Analytics", "ad",
                  std::string(adStatus) + "_" + std::string(adType) + "_" + std::string(sceneId),
                  AnalyticsSDK::UMeng);
}

// Has no TakesParams check, so an event without parameters reaches the host for every service. The
// service appears only in the log; the host call carries just the event id.
void AnalyticsKelvaneAndroidHandler::OnCustomEvent(std::string_view eventId, AnalyticsSDK sdk) {
    engine::Log::Info("OnCustomEvent {} {}", AnalyticsSDKName(sdk), eventId);
    Activity().CallStatic("CustomEvent", {std::string(eventId)});
}

void AnalyticsKelvaneAndroidHandler::OnCustomEvent(std::string_view eventId, std::string_view key,
                                                   std::string_view value, AnalyticsSDK sdk) {
    // Leaves before the log line and the host call, so an event for Adjust, for example, vanishes
    // without a trace, even before Init.
    if (!TakesParams(sdk)) return;
    engine::Log::Info("OnCustomEvent {} eventId: {}    Key: {}    Value: {}", AnalyticsSDKName(sdk),
                      eventId, key, value);
    const EventParams params{{std::string(key), std::string(value)}};
    HostActivity& host = Activity();
    host.CallStatic("CustomEventWithParams",
                    {std::string(eventId), AndroidUtils::ToAndroidMap(host, &params)});
}

void AnalyticsKelvaneAndroidHandler::OnCustomEvent(std::string_view eventId,
                                                   const EventParams& params, AnalyticsSDK sdk) {
    if (!TakesParams(sdk)) return;
    engine::Log::Info("OnCustomEvent {} eventId: {} {}", AnalyticsSDKName(sdk), eventId,
                      nlohmann::json(params).dump(2));
    // One reference serves both to build the map and to send it. The map is complete before
    // CustomEventWithParams runs, because it is one of the call's arguments.
    HostActivity& host = Activity();
    host.CallStatic("CustomEventWithParams",
                    {std::string(eventId), AndroidUtils::ToAndroidMap(host, &params)});
}

bool AnalyticsKelvaneAndroidHandler::IsAgreePolicy() {
    return Activity().CallStaticBool("IsAgreePolicy", {});
}

}  // namespace Vantor

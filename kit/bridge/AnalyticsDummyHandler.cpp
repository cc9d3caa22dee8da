/*
 * Writes reports to the debug log and sends nothing to a host, so the game can keep reporting
 * where no host app is attached. AnalyticsManager binds this handler and forwards its calls here.
 * Nothing is stored between calls, so the methods depend on no set-up and no order.
 */
#include "kit/bridge/AnalyticsDummyHandler.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Vantor {

void AnalyticsDummyHandler::OnUserLv(std::int32_t level) {
    engine::Log::Debug("OnUserLv {}", level);
}

// The scene parameter is unnamed and left out of the log line, unlike in the other level reports.
void AnalyticsDummyHandler::OnUnlockLevel(std::string_view levelId, std::string_view) {
    engine::Log::Debug("OnUnlockLevel {}", levelId);
}

void AnalyticsDummyHandler::OnLevelStart(std::string_view levelId, std::string_view scene) {
    engine::Log::Debug("OnLevelStart {} {}", levelId, scene);
}

void AnalyticsDummyHandler::OnLevelGiveUp(std::string_view levelId, std::string_view scene) {
    engine::Log::Debug("OnLevelGiveUp {} {}", levelId, scene);
}

void AnalyticsDummyHandler::OnLevelFailed(std::string_view levelId, std::string_view scene) {
    engine::Log::Debug("OnLevelFailed {} {}", levelId, scene);
}

void AnalyticsDummyHandler::OnLevelWin(std::string_view levelId, std::string_view scene) {
    engine::Log::Debug("OnLevelWin {} {}", levelId, scene);
}

void AnalyticsDummyHandler::OnRVButtonShow(std::string_view sceneId) {
    engine::Log::Debug("OnRVButtonShow {}", sceneId);
}

void AnalyticsDummyHandler::OnRVButtonClick(std::string_view sceneId) {
    engine::Log::Debug("OnRVButtonClick {}", sceneId);
}

void AnalyticsDummyHandler::OnCustomEvent(std::string_view eventId, AnalyticsSDK sdk) {
    engine::Log::Debug("OnCustomEvent {} {}", AnalyticsSDKName(sdk), eventId);
}

void AnalyticsDummyHandler::OnCustomEvent(std::string_view eventId, std::string_view key,
                                          std::string_view value, AnalyticsSDK sdk) {
    engine::Log::Debug("OnCustomEvent {} eventId: {}    Key: {}    Value: {}", AnalyticsSDKName(sdk),
                      eventId, key, value);
}

// The parameters are logged as JSON indented by two spaces, so one report can span several lines.
// That text is built before Debug is called, whatever the log then does with it.
void AnalyticsDummyHandler::OnCustomEvent(std::string_view eventId, const EventParams& params,
                                          AnalyticsSDK sdk) {
    engine::Log::Debug("OnCustomEvent {} eventId: {} {}", AnalyticsSDKName(sdk), eventId,
                      nlohmann::json(params).dump(2));
}

}  // namespace Vantor

#include "kit/bridge/AnalyticsDummyHandler.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Vantor {

void AnalyticsDummyHandler::OnUserLv(std::int32_t level) {
    engine::Log::Info("OnUserLv {}", level);
}

void AnalyticsDummyHandler::OnUnlockLevel(std::string_view levelId, std::string_view) {
    engine::Log::Info("OnUnlockLevel {}", levelId);
}

void AnalyticsDummyHandler::OnLevelStart(std::string_view levelId, std::string_view scene) {
    engine::Log::Info("OnLevelStart {} {}", levelId, scene);
}

void AnalyticsDummyHandler::OnLevelGiveUp(std::string_view levelId, std::string_view scene) {
    engine::Log::Info("OnLevelGiveUp {} {}", levelId, scene);
}

void AnalyticsDummyHandler::OnLevelFailed(std::string_view levelId, std::string_view scene) {
    engine::Log::Info("OnLevelFailed {} {}", levelId, scene);
}

void AnalyticsDummyHandler::OnLevelWin(std::string_view levelId, std::string_view scene) {
    engine::Log::Info("OnLevelWin {} {}", levelId, scene);
}

void AnalyticsDummyHandler::OnRVButtonShow(std::string_view sceneId) {
    engine::Log::Info("OnRVButtonShow {}", sceneId);
}

void AnalyticsDummyHandler::OnRVButtonClick(std::string_view sceneId) {
    engine::Log::Info("OnRVButtonClick {}", sceneId);
}

void AnalyticsDummyHandler::OnCustomEvent(std::string_view eventId, AnalyticsSDK sdk) {
    engine::Log::Info("OnCustomEvent {} {}", AnalyticsSDKName(sdk), eventId);
}

void AnalyticsDummyHandler::OnCustomEvent(std::string_view eventId, std::string_view key,
                                          std::string_view value, AnalyticsSDK sdk) {
    engine::Log::Info("OnCustomEvent {} eventId: {}    Key: {}    Value: {}", AnalyticsSDKName(sdk),
                      eventId, key, value);
}

void AnalyticsDummyHandler::OnCustomEvent(std::string_view eventId, const EventParams& params,
                                          AnalyticsSDK sdk) {
    engine::Log::Info("OnCustomEvent {} eventId: {} {}", AnalyticsSDKName(sdk), eventId,
                      nlohmann::json(params).dump(2));
}

}  // namespace Vantor

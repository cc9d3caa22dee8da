// AnalyticsDummyHandler: analytics without a host SDK: every report is only logged.
#pragma once

#include <string_view>

#include "kit/bridge/IAnalyticsHandler.h"
#include "kit/core/Singleton.h"

namespace Vantor {

// The host-less implementation of IAnalyticsHandler, shared through Singleton. Methods with an
// empty body here drop their report without a log line; the others are defined in the .cpp file
// and log it.
class AnalyticsDummyHandler : public Singleton<AnalyticsDummyHandler>, public IAnalyticsHandler {
public:
    // Nothing has to be bound, so reports may arrive before this call; the phone handler must bind
    // its host class first.
    void Init() override {}
    void Register(std::string_view) override {}
    void Login(std::string_view) override {}
    void Signin(std::int32_t) override {}
    void OnUserLv(std::int32_t level) override;
    void OnUnlockLevel(std::string_view levelId, std::string_view scene) override;
    void OnLevelStart(std::string_view levelId, std::string_view scene) override;
    void OnLevelGiveUp(std::string_view levelId, std::string_view scene) override;
    void OnLevelFailed(std::string_view levelId, std::string_view scene) override;
    void OnLevelWin(std::string_view levelId, std::string_view scene) override;
    // Because this is empty, AnalyticsManager::OnLevelStart, which reports a level twice, leaves a
    // single log line here.
    void OnUMengLevelEvent(std::string_view, std::string_view, bool) override {}
    void OnRVButtonShow(std::string_view sceneId) override;
    void OnRVButtonClick(std::string_view sceneId) override;
    void OnUMengGamePageEvent(std::string_view, bool) override {}
    void OnUMengAdEvent(std::string_view, std::string_view, std::string_view) override {}
    void OnCustomEvent(std::string_view eventId, AnalyticsSDK sdk) override;
    void OnCustomEvent(std::string_view eventId, std::string_view key, std::string_view value,
                       AnalyticsSDK sdk) override;
    void OnCustomEvent(std::string_view eventId, const EventParams& params,
                       AnalyticsSDK sdk) override;
};

}  // namespace Vantor

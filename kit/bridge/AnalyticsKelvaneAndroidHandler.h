// AnalyticsKelvaneAndroidHandler: analytics through the publisher SDK in the host app. Level
// events go to the host's level methods; UMeng-style reports become key/value custom events.
#pragma once

#include <memory>
#include <string_view>

#include "kit/bridge/HostActivity.h"
#include "kit/bridge/IAnalyticsHandler.h"
#include "kit/core/Singleton.h"

namespace Vantor {

class AnalyticsKelvaneAndroidHandler : public Singleton<AnalyticsKelvaneAndroidHandler>,
                                       public IAnalyticsHandler {
public:
    void Init() override;
    void Register(std::string_view) override {}
    void Login(std::string_view) override {}
    void Signin(std::int32_t) override {}
    void OnUserLv(std::int32_t level) override;
    void OnUnlockLevel(std::string_view levelId, std::string_view scene) override;
    void OnLevelStart(std::string_view levelId, std::string_view scene) override;
    void OnLevelGiveUp(std::string_view levelId, std::string_view scene) override;
    void OnLevelFailed(std::string_view levelId, std::string_view scene) override;
    void OnLevelWin(std::string_view levelId, std::string_view scene) override;
    void OnUMengLevelEvent(std::string_view levelId, std::string_view levelStatus,
                           bool rePlay) override;
    void OnRVButtonShow(std::string_view sceneId) override;
    void OnRVButtonClick(std::string_view sceneId) override;
    void OnUMengGamePageEvent(std::string_view pageName, bool passive) override;
    void OnUMengAdEvent(std::string_view adStatus, std::string_view adType,
                        std::string_view sceneId) override;
    void OnCustomEvent(std::string_view eventId, AnalyticsSDK sdk) override;
    void OnCustomEvent(std::string_view eventId, std::string_view key, std::string_view value,
                       AnalyticsSDK sdk) override;
    void OnCustomEvent(std::string_view eventId, const EventParams& params,
                       AnalyticsSDK sdk) override;

    // Whether the user accepted the privacy policy in the host (nothing in the game asks).
    bool IsAgreePolicy();

    static inline std::shared_ptr<HostActivity> mainActivity;

private:
    static HostActivity& Activity();
    // Only these services get parameter events from the host SDK.
    static bool TakesParams(AnalyticsSDK sdk) {
        return sdk == AnalyticsSDK::Default || sdk == AnalyticsSDK::UMeng;
    }
};

}  // namespace Vantor

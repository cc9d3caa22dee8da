// IAnalyticsHandler: what the analytics manager asks of the platform's analytics services.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "kit/bridge/AnalyticsSDK.h"

namespace Vantor {

// Parameters of a custom event, sent in key order.
using EventParams = std::map<std::string, std::string>;

// Pure interface with no state or defaults: a concrete handler has to implement every call below,
// including all three custom event overloads.
class IAnalyticsHandler {
public:
    // Virtual, so deleting a handler through this interface runs the concrete class's destructor.
    virtual ~IAnalyticsHandler() = default;

    virtual void Init() = 0;
    // The text parameters here and below are views: they do not own their characters, so a handler
    // that sends later has to copy them first.
    virtual void Register(std::string_view accountId) = 0;
    virtual void Login(std::string_view accountId) = 0;
    virtual void Signin(std::int32_t day) = 0;
    virtual void OnUserLv(std::int32_t level) = 0;
    virtual void OnUnlockLevel(std::string_view levelId, std::string_view scene) = 0;
    virtual void OnLevelStart(std::string_view levelId, std::string_view scene) = 0;
    virtual void OnLevelGiveUp(std::string_view levelId, std::string_view scene) = 0;
    virtual void OnLevelFailed(std::string_view levelId, std::string_view scene) = 0;
    virtual void OnLevelWin(std::string_view levelId, std::string_view scene) = 0;
    // The status travels as free text, so the compiler cannot catch a misspelt one.
    virtual void OnUMengLevelEvent(std::string_view levelId, std::string_view levelStatus,
                                   bool rePlay) = 0;
    virtual void OnRVButtonShow(std::string_view sceneId) = 0;
    virtual void OnRVButtonClick(std::string_view sceneId) = 0;
    virtual void OnUMengGamePageEvent(std::string_view pageName, bool passive) = 0;
    virtual void OnUMengAdEvent(std::string_view adStatus, std::string_view adType,
                                std::string_view sceneId) = 0;
    // The overloads differ only in their parameters. A subclass that overrides just some of them
    // hides the others from calls made through the subclass type.
    virtual void OnCustomEvent(std::string_view eventId, AnalyticsSDK sdk) = 0;
    virtual void OnCustomEvent(std::string_view eventId, std::string_view key,
                               std::string_view value, AnalyticsSDK sdk) = 0;
    // A map holds each key once, so an event cannot carry two values for the same key.
    virtual void OnCustomEvent(std::string_view eventId, const EventParams& params,
                               AnalyticsSDK sdk) = 0;
};

}  // namespace Vantor

/*
 * Checks each report and passes it to the bound handler, chosen in Init by whether a host bridge
 * is installed. The forwarding methods fetch the handler anew through Handler, so with none bound
 * a report is silently dropped. Level start, failure and win are sent twice: once as a level
 * report and once through OnUMengLevelEvent. The binding is static state, shared by all callers
 * and replaced by SetHandler.
 */
#include "kit/bridge/AnalyticsManager.h"

#include "engine/core/Component.h"
#include "kit/bridge/AnalyticsDummyHandler.h"
#include "kit/bridge/AnalyticsKelvaneAndroidHandler.h"
#include "kit/bridge/HostBridge.h"

namespace Vantor {

// Binds first, then initialises the handler. The phone handler throws on host calls until its own
// Init has run, and SetHandler does not run it.
void AnalyticsManager::Init() {
    if (HostBridge::IsInstalled()) {
        auto* handler = AnalyticsKelvaneAndroidHandler::Instance();
        SetHandler(handler);
        handler->Init();
    } else {
        auto* handler = AnalyticsDummyHandler::Instance();
        SetHandler(handler);
        handler->Init();
    }
}

// The raw pointer would dangle once a component's object is destroyed, so the Ref is tested first.
// Other handlers, such as the singletons, are not tracked and must outlive their binding.
IAnalyticsHandler* AnalyticsManager::Handler() {
    if (analyticsHandlerIsComponent && !analyticsHandlerObject) return nullptr;
    return analyticsHandler;
}

// The cast finds out whether the handler is also a component. For nullptr it yields nullptr, so
// unbinding clears the pointer, the flag and the Ref together.
void AnalyticsManager::SetHandler(IAnalyticsHandler* handler) {
    analyticsHandler = handler;
    auto* component = dynamic_cast<engine::Component*>(handler);
    analyticsHandlerIsComponent = component != nullptr;
    analyticsHandlerObject = component;
}

// An empty account id is not filtered out here, nor in Login.
void AnalyticsManager::Register(std::string_view accountId) {
    if (auto* h = Handler()) h->Register(accountId);
}

void AnalyticsManager::Login(std::string_view accountId) {
    if (auto* h = Handler()) h->Login(accountId);
}

void AnalyticsManager::Signin(std::int32_t day) {
    if (auto* h = Handler()) h->Signin(day);
}

void AnalyticsManager::OnUserLv(std::int32_t level) {
    if (auto* h = Handler()) h->OnUserLv(level);
}

void AnalyticsManager::OnUnlockLevel(std::string_view levelId, std::string_view scene) {
    if (levelId.empty()) return;
    if (auto* h = Handler()) h->OnUnlockLevel(levelId, scene);
}

// The second report always passes rePlay as false, so the phone handler sends level "12" as
// "level_12_start_1".
void AnalyticsManager::OnLevelStart(std::string_view levelId, std::string_view scene) {
    if (levelId.empty()) return;
    if (auto* h = Handler()) h->OnLevelStart(levelId, scene);
    OnUMengLevelEvent(levelId, "start", false);
}

// Sends no UMeng level event, unlike start, failure and win.
void AnalyticsManager::OnLevelGiveUp(std::string_view levelId, std::string_view scene) {
    if (levelId.empty()) return;
    if (auto* h = Handler()) h->OnLevelGiveUp(levelId, scene);
}

void AnalyticsManager::OnLevelFailed(std::string_view levelId, std::string_view scene) {
    if (levelId.empty()) return;
    if (auto* h = Handler()) h->OnLevelFailed(levelId, scene);
    OnUMengLevelEvent(levelId, "failed", false);
}

// The UMeng status for a win is "success".
void AnalyticsManager::OnLevelWin(std::string_view levelId, std::string_view scene) {
    if (levelId.empty()) return;
    if (auto* h = Handler()) h->OnLevelWin(levelId, scene);
    OnUMengLevelEvent(levelId, "success", false);
}

void AnalyticsManager::OnUMengLevelEvent(std::string_view levelId, std::string_view levelStatus,
                                         bool rePlay) {
    // Checked again because callers can also reach this method directly.
    if (levelId.empty()) return;
    if (auto* h = Handler()) h->OnUMengLevelEvent(levelId, levelStatus, rePlay);
}

void AnalyticsManager::OnRVButtonShow(std::string_view sceneId) {
    if (sceneId.empty()) return;
    if (auto* h = Handler()) h->OnRVButtonShow(sceneId);
}

void AnalyticsManager::OnRVButtonClick(std::string_view sceneId) {
    if (sceneId.empty()) return;
    if (auto* h = Handler()) h->OnRVButtonClick(sceneId);
}

void AnalyticsManager::OnUMengGamePageEvent(std::string_view pageName, bool passive) {
    if (pageName.empty()) return;
    if (auto* h = Handler()) h->OnUMengGamePageEvent(pageName, passive);
}

void AnalyticsManager::OnCustomEvent(std::string_view eventId, AnalyticsSDK sdk) {
    if (eventId.empty()) return;
    if (auto* h = Handler()) h->OnCustomEvent(eventId, sdk);
}

void AnalyticsManager::OnCustomEvent(std::string_view eventId, std::string_view key,
                                     std::string_view value, AnalyticsSDK sdk) {
    if (eventId.empty() || key.empty() || value.empty()) return;
    if (auto* h = Handler()) h->OnCustomEvent(eventId, key, value, sdk);
}

// Only an empty map is refused; empty keys or values inside it are passed on.
void AnalyticsManager::OnCustomEvent(std::string_view eventId, const EventParams& params,
                                     AnalyticsSDK sdk) {
    if (params.empty() || eventId.empty()) return;
    if (auto* h = Handler()) h->OnCustomEvent(eventId, params, sdk);
}

}  // namespace Vantor

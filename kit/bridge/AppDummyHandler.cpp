/*
 * Answers the app services locally when no host is attached; AppManager::Init binds it and then
 * forwards the game's calls here. The legal pages take their address from the AppConfig asset and
 * quietly do nothing when that asset is not available. Boolean switches come from a JSON asset and
 * fall back to true.
 */
#include "kit/bridge/AppDummyHandler.h"

#include "engine/core/Log.h"
#include "kit/bridge/AppConfig.h"
#include "kit/bridge/AppManager.h"
#include "kit/bridge/ExternalBrowser.h"
#include "kit/bridge/RateCanvas.h"
#include "kit/core/ResourcesManager.h"

namespace Vantor {

std::string AppDummyHandler::GetChannelName() {
#if defined(__linux__)
    return "LinuxPlayer";
#elif defined(__APPLE__)
    return "OSXPlayer";
#else
    return "WindowsPlayer";
#endif
}

void AppDummyHandler::RequestStoreReview() {
    RateCanvas* prompt = RateCanvas::Create();
    if (prompt == nullptr) return;  // the missing template is logged
    // The stored flag makes later AppManager::RequestStoreReview calls return before they reach
    // this handler.
    prompt->OnOpen([] { AppManager::SetIsStoreReviewed(true); });
}

bool AppDummyHandler::GetBool(std::string_view key) {
    // The asset is optional, so its absence is tested first and answered with true, without an
    // error.
    if (ResourcesManager::ResolveAssetPath(REMOTE_DEFAULTS).empty()) return true;
    const nlohmann::json* defaults = ResourcesManager::GetAssetJson(REMOTE_DEFAULTS);
    if (defaults == nullptr || !defaults->is_object()) return true;
    const auto it = defaults->find(std::string(key));
    if (it == defaults->end()) return true;
    // A value such as 1 or "false" is not converted: it is logged and the answer is true.
    if (!it->is_boolean()) {
        engine::Log::Error("AppDummyHandler: {} field \"{}\" is {}, not true or false",
                           REMOTE_DEFAULTS, key, it->dump());
        return true;
    }
    return it->get<bool>();
}

void AppDummyHandler::LeisureGameSubject() {
    engine::Log::Info("LeisureGameSubject");
}

void AppDummyHandler::ShowUserProtocol() {
    if (auto config = ResourcesManager::GetAsset<AppConfig>()) {
        ExternalBrowser::Open(config->ProtocolURL, "AppConfig.ProtocolURL");
    }
}

void AppDummyHandler::ShowPrivacyPolicy() {
    if (auto config = ResourcesManager::GetAsset<AppConfig>()) {
        ExternalBrowser::Open(config->PrivacyURL, "AppConfig.PrivacyURL");
    }
}

}  // namespace Vantor

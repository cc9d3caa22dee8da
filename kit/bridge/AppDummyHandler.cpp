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
    prompt->OnOpen([] { AppManager::SetIsStoreReviewed(true); });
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

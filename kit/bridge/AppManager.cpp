/*
 * Routes the game's app-service calls to one bound handler, chosen in Init by whether a host
 * bridge is installed. The forwarding methods fetch the handler through Required, which logs and
 * gives nullptr when none is usable, and they then return an empty or zero value. The reviewed
 * flag lives in the preferences and needs no handler.
 */
#include "kit/bridge/AppManager.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "kit/bridge/AppDummyHandler.h"
#include "kit/bridge/AppKelvaneAndroidHandler.h"
#include "kit/bridge/HostBridge.h"
#include "kit/core/GameSettingsKey.h"
#include "kit/core/GameSettingsPrefs.h"

namespace Vantor {

void AppManager::Init() {
    if (HostBridge::IsInstalled()) {
        auto* handler = AppKelvaneAndroidHandler::Instance();
        // The handler is bound before its own Init runs, so code reached from that Init can
        // already call AppManager.
        SetHandler(handler);
        handler->Init();
    } else {
        auto* handler = AppDummyHandler::Instance();
        SetHandler(handler);
        handler->Init();
    }
}

IAppHandler* AppManager::Handler() {
    // A handler that is also a component can be destroyed with its object, leaving appHandler
    // dangling. The Ref detects this; other handlers have no such object and are returned as they
    // are.
    if (appHandlerIsComponent && !appHandlerObject) return nullptr;
    return appHandler;
}

void AppManager::SetHandler(IAppHandler* handler) {
    appHandler = handler;
    // Casts across from the interface to Component. A null handler gives a null component, which
    // clears the flag, so Handler() then returns nullptr.
    auto* component = dynamic_cast<engine::Component*>(handler);
    appHandlerIsComponent = component != nullptr;
    appHandlerObject = component;
}

IAppHandler* AppManager::Required(std::string_view operation) {
    IAppHandler* h = Handler();
    if (h == nullptr) engine::Log::Error("AppManager.{} called before AppManager.Init", operation);
    return h;
}

bool AppManager::IsStoreReviewed() {
    return GameSettingsPrefs::GetBool(GameSettingsKey::IsStoreReviewed, false);
}

void AppManager::SetIsStoreReviewed(bool value) {
    GameSettingsPrefs::SetBool(GameSettingsKey::IsStoreReviewed, value);
}

std::string AppManager::GetAppName() {
    auto* h = Required("GetAppName");
    return h ? h->GetAppName() : std::string();
}

std::string AppManager::GetChannelName() {
    auto* h = Required("GetChannelName");
    return h ? h->GetChannelName() : std::string();
}

void AppManager::ExitGame() {
    if (auto* h = Required("ExitGame")) h->ExitGame();
}

void AppManager::RequestStoreReview() {
    // Tested before Required, so a reviewed game logs no error here even without a handler.
    if (IsStoreReviewed()) return;
    if (auto* h = Required("RequestStoreReview")) h->RequestStoreReview();
}

void AppManager::ShowUserProtocol() {
    if (auto* h = Required("ShowUserProtocol")) h->ShowUserProtocol();
}

void AppManager::ShowPrivacyPolicy() {
    if (auto* h = Required("ShowPrivacyPolicy")) h->ShowPrivacyPolicy();
}

void AppManager::LeisureGameSubject() {
    if (auto* h = Required("LeisureGameSubject")) h->LeisureGameSubject();
}

bool AppManager::GetSwitchState(std::string_view switchName) {
    auto* h = Required("GetSwitchState");
    // Without a handler a switch reads as off, whereas the bound AppDummyHandler answers true.
    return h != nullptr && h->GetSwitchState(switchName);
}

std::string AppManager::GetString(std::string_view key) {
    auto* h = Required("GetString");
    return h ? h->GetString(key) : std::string();
}

std::int32_t AppManager::GetInt(std::string_view key) {
    auto* h = Required("GetInt");
    return h ? h->GetInt(key) : 0;
}

float AppManager::GetFloat(std::string_view key) {
    auto* h = Required("GetFloat");
    return h ? h->GetFloat(key) : 0.0f;
}

bool AppManager::GetBool(std::string_view key) {
    auto* h = Required("GetBool");
    return h != nullptr && h->GetBool(key);
}

}  // namespace Vantor

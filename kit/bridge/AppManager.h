// AppManager: the game's one way to the host's app services: app and channel names, leaving
// the game, the store-review prompt, the user agreement and privacy pages, more games, and
// remote configuration (switches and typed values).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "kit/bridge/IAppHandler.h"

namespace engine {
class Component;
}

namespace Vantor {

class AppManager {
public:
    // Binds the phone handler when a host app is attached, the host-less one otherwise.
    static void Init();

    // Kit preference "IsStoreReviewed": once set, the review prompt never shows again.
    static bool IsStoreReviewed();
    static void SetIsStoreReviewed(bool value);

    // The calls below need Init: before it they log an error and answer empty / 0 / false.
    static std::string GetAppName();
    static std::string GetChannelName();
    static void ExitGame();
    // Only while the store has not been reviewed.
    static void RequestStoreReview();
    static void ShowUserProtocol();
    static void ShowPrivacyPolicy();
    static void LeisureGameSubject();
    static bool GetSwitchState(std::string_view switchName);
    static std::string GetString(std::string_view key);
    static std::int32_t GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static bool GetBool(std::string_view key);

    // The bound handler, or nullptr (before Init, or once its object is gone).
    static IAppHandler* Handler();
    // Binds a handler directly (platform glue, tests); nullptr unbinds.
    static void SetHandler(IAppHandler* handler);

private:
    // The handler, or nullptr after logging that `operation` came before Init.
    static IAppHandler* Required(std::string_view operation);

    static inline IAppHandler* appHandler = nullptr;
    static inline engine::Ref<engine::Component> appHandlerObject;
    static inline bool appHandlerIsComponent = false;
};

}  // namespace Vantor

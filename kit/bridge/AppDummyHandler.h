// AppDummyHandler: app services without a host SDK (desktop): fixed remote values, the review
// prompt without a remote switch, and the user agreement and privacy policy opened in the
// system browser from the addresses in AppConfig.
#pragma once

#include <string>
#include <string_view>

#include "kit/bridge/IAppHandler.h"
#include "kit/core/Singleton.h"

namespace Vantor {

class AppDummyHandler : public Singleton<AppDummyHandler>, public IAppHandler {
public:
    static constexpr std::string_view PRODUCT_NAME = "Unpark";
    static constexpr std::string_view REMOTE_DEFAULTS = "RemoteConfigDefaults";

    void Init() override {}
    std::string GetAppName() override { return std::string(PRODUCT_NAME); }
    // The running platform's name.
    std::string GetChannelName() override;
    void ExitGame() override {}
    void RequestStoreReview() override;
    void LeisureGameSubject() override;
    void ShowUserProtocol() override;
    void ShowPrivacyPolicy() override;
    bool GetSwitchState(std::string_view) override { return true; }
    std::string GetString(std::string_view) override { return {}; }
    std::int32_t GetInt(std::string_view) override { return 0; }
    float GetFloat(std::string_view) override { return 0.0f; }
    // The remote switches a host would send: the content asset "RemoteConfigDefaults" when it
    // names the key as true or false, true otherwise.
    bool GetBool(std::string_view key) override;
};

}  // namespace Vantor

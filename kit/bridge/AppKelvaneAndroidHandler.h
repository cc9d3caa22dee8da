// AppKelvaneAndroidHandler: app services through the publisher SDK in the host app: names,
// leaving, the review prompt, the user centre, more games and remote configuration.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/bridge/HostActivity.h"
#include "kit/bridge/IAppHandler.h"
#include "kit/core/Singleton.h"

namespace Vantor {

class AppKelvaneAndroidHandler : public Singleton<AppKelvaneAndroidHandler>, public IAppHandler {
public:
    void Init() override;
    std::string GetAppName() override;
    std::string GetChannelName() override;
    void ExitGame() override;
    // Shows the review prompt when the host's "showMarket" switch is on.
    void RequestStoreReview() override;
    void LeisureGameSubject() override;
    void ShowUserProtocol() override;
    void ShowPrivacyPolicy() override;
    bool GetSwitchState(std::string_view switchName) override;
    std::string GetString(std::string_view key) override;
    std::int32_t GetInt(std::string_view key) override;
    float GetFloat(std::string_view key) override;
    bool GetBool(std::string_view key) override;

    void OnApplicationQuit() override;

    static inline std::shared_ptr<HostActivity> mainActivity;

private:
    static HostActivity& Activity();
};

}  // namespace Vantor

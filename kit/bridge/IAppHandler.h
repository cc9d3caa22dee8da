// IAppHandler: the platform's app services: names, leaving, store review, web pages and
// remote configuration.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Vantor {

// Pure interface: a platform class has to implement every call before it can be created.
class IAppHandler {
public:
    virtual ~IAppHandler() = default;

    virtual void Init() = 0;
    virtual std::string GetAppName() = 0;
    virtual std::string GetChannelName() = 0;
    virtual void ExitGame() = 0;
    virtual void RequestStoreReview() = 0;
    virtual void LeisureGameSubject() = 0;
    virtual void ShowUserProtocol() = 0;
    virtual void ShowPrivacyPolicy() = 0;
    virtual bool GetSwitchState(std::string_view switchName) = 0;
    // This getter and the three below return a bare value with no found flag or fallback argument,
    // so the signature cannot tell a missing key from a real empty text, 0 or false.
    virtual std::string GetString(std::string_view key) = 0;
    virtual std::int32_t GetInt(std::string_view key) = 0;
    virtual float GetFloat(std::string_view key) = 0;
    virtual bool GetBool(std::string_view key) = 0;
};

}  // namespace Vantor

// RealNameAuthConfig: where the verification service is and how the client talks to it (data
// asset "RealNameAuthConfig"): the service's https host, an optional CA file trusted instead of
// the system's bundle, and the connect and whole-request timeouts. Never logged.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Vantor {

struct RealNameAuthConfig {
    static constexpr std::string_view TYPE_NAME = "RealNameAuthConfig";
    static constexpr std::string_view PATH = "/kelvanesdk/api/v5/ios/antiaddiction/realname/verify";

    // "https://host[:port]" without a path; empty: verification is not available.
    std::string Host;
    std::string CAFile;
    float ConnectTimeout = 10.0f;
    float RequestTimeout = 20.0f;

    // Missing fields keep the values above; a wrong type throws AssetError.
    static std::unique_ptr<RealNameAuthConfig> Parse(const nlohmann::json& asset,
                                                     const std::string& file);
};

}  // namespace Vantor

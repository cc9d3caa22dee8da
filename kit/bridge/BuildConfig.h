// BuildConfig: the per-build switches of the kit: debug console and debug texts, start-up
// language and the first scene the splash loads.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Vantor {

struct BuildConfig {
    static constexpr std::string_view TYPE_NAME = "BuildConfig";

    bool IsGMEnabled = true;
    bool AdDebug = true;
    bool AnalyticsDebug = true;
    // A DefaultLanguage value of the localisation (0 = follow the system).
    std::int32_t Language = 0;
    std::string FirstSceneName = "Game";

    // Missing fields keep the values above; a wrong type throws AssetError.
    static std::unique_ptr<BuildConfig> Parse(const nlohmann::json& asset, const std::string& file);
};

}  // namespace Vantor

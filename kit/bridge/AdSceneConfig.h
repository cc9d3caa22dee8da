// AdSceneConfig: the game's ad scene ids, page ids for page events, and the two remote keys of
// the level-end interstitial rule. Each placement passes its text as ad key and scene id.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Vantor {

struct AdSceneConfig {
    static constexpr std::string_view TYPE_NAME = "AdSceneConfig";

    std::string BannerMain = "BannerMain";
    std::string InterSwitchIn = "InterSwitchIn";
    std::string InterLevelFinish = "InterLevelFinish";
    std::string InterReset = "InterReset";
    std::string RVSignMoreCoins = "RVSignMoreCoins";
    std::string RVSettleMoreCoins = "RVSettleMoreCoins";
    std::string RVSettleSkinUnlock = "RVSettleSkinUnlock";
    std::string RVDefeatRetry = "RVDefeatRetry";
    std::string RVShopMoreCoins = "RVShopMoreCoins";
    std::string FirstOpenMenuUI = "FirstOpenMenuUI";
    std::string Guide = "Guide";
    std::string Main = "Main";
    std::string Setting = "Setting";
    std::string Settle = "Settle";
    std::string Store = "Store";
    std::string Present = "Present";
    std::string Defeat = "Defeat";
    std::string SignIn = "SignIn";
    std::string VideoEndLevelThresholdKey = "end";
    std::string VideoEndFrequencyKey = "end_fre";

    // Missing fields keep the values above; a wrong type throws AssetError.
    static std::unique_ptr<AdSceneConfig> Parse(const nlohmann::json& asset,
                                                const std::string& file);

    // The game's asset (platform folder first), loaded on first use; the built-in ids when the
    // game ships none or it cannot be read.
    static const AdSceneConfig& Loaded();
    // Forgets the loaded asset (tests, content reload); the next use loads it again.
    static void ForgetLoaded();
};

}  // namespace Vantor

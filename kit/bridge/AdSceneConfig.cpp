/*
 * Fills a set of named ad and page ids from a JSON asset and keeps one parsed copy for the whole
 * process. Loaded builds that copy on demand and hands out a reference to it; ForgetLoaded drops
 * it so that the next call builds it anew.
 */
#include "kit/bridge/AdSceneConfig.h"

#include "kit/bridge/AssetFields.h"
#include "kit/core/ResourcesManager.h"

namespace Vantor {

std::unique_ptr<AdSceneConfig> AdSceneConfig::Parse(const nlohmann::json& asset,
                                                    const std::string& file) {
    AssetFields f(asset, file);
    auto c = std::make_unique<AdSceneConfig>();
    f.Text("BannerMain", c->BannerMain);
    f.Text("InterSwitchIn", c->InterSwitchIn);
    f.Text("InterLevelFinish", c->InterLevelFinish);
    f.Text("InterReset", c->InterReset);
    f.Text("RVSignMoreCoins", c->RVSignMoreCoins);
    f.Text("RVSettleMoreCoins", c->RVSettleMoreCoins);
    f.Text("RVSettleSkinUnlock", c->RVSettleSkinUnlock);
    f.Text("RVDefeatRetry", c->RVDefeatRetry);
    f.Text("RVShopMoreCoins", c->RVShopMoreCoins);
    f.Text("FirstOpenMenuUI", c->FirstOpenMenuUI);
    f.Text("Guide", c->Guide);
    f.Text("Main", c->Main);
    f.Text("Setting", c->Setting);
    f.Text("Settle", c->Settle);
    f.Text("Store", c->Store);
    f.Text("Present", c->Present);
    f.Text("Defeat", c->Defeat);
    f.Text("SignIn", c->SignIn);
    f.Text("VideoEndLevelThresholdKey", c->VideoEndLevelThresholdKey);
    f.Text("VideoEndFrequencyKey", c->VideoEndFrequencyKey);
    return c;
}

namespace {

std::unique_ptr<AdSceneConfig>& LoadedConfig() {
    static std::unique_ptr<AdSceneConfig> config;
    return config;
}

}  // namespace

const AdSceneConfig& AdSceneConfig::Loaded() {
    auto& config = LoadedConfig();
    if (!config) {
        // Without an asset path GetAsset is not called at all, and the defaults below take over.
        if (!ResourcesManager::ResolveAssetPath(TYPE_NAME).empty()) {
            config = ResourcesManager::GetAsset<AdSceneConfig>();
        }
        // Covers a missing path and a null result alike, so the dereference below has an object in
        // either case.
        if (!config) config = std::make_unique<AdSceneConfig>();
    }
    return *config;
}

// Destroys the shared object, so a reference obtained from Loaded earlier must not be used
// afterwards.
void AdSceneConfig::ForgetLoaded() {
    LoadedConfig().reset();
}

}  // namespace Vantor

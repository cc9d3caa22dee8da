#include "game/screens/ScreenConfig.h"

#include <memory>

#include "game/model/ConfigManager.h"
#include "game/model/GameConfig.h"
#include "kit/bridge/AdSceneConfig.h"
#include "kit/bridge/BuildConfig.h"
#include "kit/bridge/KitServices.h"
#include "kit/core/ResourcesManager.h"

namespace {

std::unique_ptr<Vantor::AdSceneConfig>& CachedAdScenes() {
    static std::unique_ptr<Vantor::AdSceneConfig> config;
    return config;
}

}  // namespace

const Vantor::AdSceneConfig& ScreenConfig::AdScenes() {
    auto& config = CachedAdScenes();
    if (!config) {
        if (!Vantor::ResourcesManager::ResolveAssetPath(Vantor::AdSceneConfig::TYPE_NAME).empty()) {
            config = Vantor::ResourcesManager::GetAsset<Vantor::AdSceneConfig>();
        }
        if (!config) config = std::make_unique<Vantor::AdSceneConfig>();
    }
    return *config;
}

const GameConfig& ScreenConfig::Game() {
    static const GameConfig defaults;
    const GameConfig* loaded = ConfigManager::GameConfig();
    return loaded ? *loaded : defaults;
}

bool ScreenConfig::TesterButtons() {
    const Vantor::BuildConfig* build = Vantor::KitServices::Build();
    return build != nullptr && build->IsGMEnabled;
}

void ScreenConfig::Reset() {
    CachedAdScenes().reset();
}

/*
 * Gives pages read-only settings by asking the kit and the configuration manager on each call.
 */
#include "game/screens/ScreenConfig.h"

#include "game/model/ConfigManager.h"
#include "game/model/GameConfig.h"
#include "kit/bridge/AdSceneConfig.h"
#include "kit/bridge/BuildConfig.h"
#include "kit/bridge/KitServices.h"

const Vantor::AdSceneConfig& ScreenConfig::AdScenes() {
    return Vantor::AdSceneConfig::Loaded();
}

// Only the defaults are cached here, so a configuration loaded later is picked up by the next
// call.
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
    Vantor::AdSceneConfig::ForgetLoaded();
}

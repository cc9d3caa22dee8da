// ScreenConfig: the configuration the pages read: the ad scene and page ids, the game
// configuration (review level, volumes) and whether tester buttons show. Each falls back to
// its built-in values when its asset is missing or cannot be read.
#pragma once

class GameConfig;
namespace Vantor {
struct AdSceneConfig;
}

class ScreenConfig {
public:
    // The "AdSceneConfig" asset (platform folder first), loaded once.
    static const Vantor::AdSceneConfig& AdScenes();
    // The "GameConfig" asset through the configuration manager.
    static const ::GameConfig& Game();
    // Tester buttons (a day forward, the completion effect) show in builds with the debug
    // console switched on.
    static bool TesterButtons();
    // Forgets the cached ad scene ids (tests, content reload).
    static void Reset();
};

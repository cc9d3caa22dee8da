// ConfigManager: the cached configuration assets that are loaded by resource path.
#pragma once

#include "game/model/AudioConfig.h"
#include "game/model/GameConfig.h"
#include "game/model/LazyConfig.h"

class ConfigManager {
public:
    // The "GameConfig" asset, loaded on the first read; nullptr while it cannot be loaded.
    static const ::GameConfig* GameConfig() { return gameConfig.Get(); }
    // The "AudioConfig" asset (clip names and vibration lengths), likewise.
    static const ::AudioConfig* AudioConfig() { return audioConfig.Get(); }
    // Further assets follow the same pattern: a LazyConfig member and a one-line getter.

    // Empties every cache (tests, content reload); the next read loads again.
    static void Reset() { LazyConfigRegistry::ResetAll(); }

private:
    inline static LazyConfig<::GameConfig> gameConfig{"GameConfig", &::GameConfig::Parse};
    inline static LazyConfig<::AudioConfig> audioConfig{"AudioConfig", &::AudioConfig::Parse};
};

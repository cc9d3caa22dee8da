// AudioConfig: the game's sound cues as clip names (found among the synthesised clips when
// played), the background-music list and the two vibration lengths.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Rng;
}

class AudioConfig {
public:
    std::string buttonSound;
    std::string finishAudioClip;
    std::string obstacleHitAudioClip;
    std::string drivingAwayAudioClip;
    std::string finalCoinCollectClip;
    std::string bounceSpawnAudioClip;
    std::string bounceHideAudioClip;
    std::string hornShort;
    std::string hornLong;
    std::string success;
    std::string percentage;
    std::string coin;
    std::string blood;
    std::string fail;
    std::string storeEnter;
    std::string storeOut;
    std::string skin;
    std::string skinButton;
    std::string randomResult;
    std::vector<std::string> musicAudioClips;
    // Milliseconds.
    std::int64_t shortVibration = 30;
    std::int64_t longVibration = 300;

    // One of musicAudioClips drawn with rng, or "" when the list is empty.
    std::string GetRandomMusic(engine::Rng& rng) const;

    // Missing fields stay empty (that cue is silent) or keep their default length; a field of
    // the wrong type or a negative length throws LevelDataError.
    static std::unique_ptr<AudioConfig> Parse(const nlohmann::json& asset, const std::string& file);
};

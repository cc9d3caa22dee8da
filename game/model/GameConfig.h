// GameConfig: volumes, the review level, the defeat delay and store preview placement.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

class GameConfig {
public:
    int32_t fiveStarsReview = 1;
    float bgmVolumePercentage = 0.8f;
    float successVolumePercentage = 0.8f;
    float failVolumePercentage = 0.8f;
    float passVolumePercentage = 0.8f;
    float defeatPageDelayTime = 1.0f;
    glm::vec2 carSmallImageSize{240, 240};
    glm::vec2 carSmallImagePos{0, 0};
    glm::vec2 environmentSmallImageSize{240, 240};
    glm::vec2 environmentSmallImagePos{0, 0};
    glm::vec2 peopleSmallImageSize{240, 240};
    glm::vec2 peopleSmallImagePos{0, 0};
    glm::vec2 particleSmallImageSize{240, 240};
    glm::vec2 particleSmallImagePos{0, 0};

    // Missing fields keep their defaults; a field of the wrong type throws LevelDataError.
    static std::unique_ptr<GameConfig> Parse(const nlohmann::json& asset, const std::string& file);
};

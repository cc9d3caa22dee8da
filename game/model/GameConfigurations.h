// GameConfigurations: car tuning figures and the tilt stages played on a strike.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/CollisionData.h"

class GameConfigurations {
public:
    float maxSpeed = 0.0f;
    float acceleration = 0.0f;
    std::vector<::CollisionData> collisionData;  // played in array order

    float MaxSpeed() const { return maxSpeed; }
    float Acceleration() const { return acceleration; }
    const std::vector<::CollisionData>& CollisionData() const { return collisionData; }

    // Throws LevelDataError naming file, field and value.
    static std::unique_ptr<GameConfigurations> Load(std::string_view path = "GameConfigurations");
    static std::unique_ptr<GameConfigurations> TryLoad(
        std::string_view path = "GameConfigurations");
    static std::unique_ptr<GameConfigurations> Parse(const nlohmann::json& asset,
                                                     const std::string& file);
};

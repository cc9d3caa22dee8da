// ObstacleData: a placed obstacle or pedestrian marker of a level (kind, cell, angle), by value.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "game/model/Obstacle.h"

struct ObstacleData {
    const ::Obstacle* obstacle = nullptr;  // the catalogue entry; identity is the kind
    glm::ivec2 position{0, 0};             // anchor cell (column, row)
    int32_t angle = 0;                     // degrees about the vertical axis, a multiple of 90

    const ::Obstacle* Obstacle() const { return obstacle; }
    glm::ivec2 Position() const { return position; }
    int32_t Angle() const { return angle; }

    bool operator==(const ObstacleData&) const = default;
};

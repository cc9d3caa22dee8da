// Obstacle: one obstacle kind of the catalogue (footprint, name, movement steps of a moving kind).
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "game/model/MovementData.h"

struct Obstacle {
    std::string name;       // names the kind for the renderer and its pool
    glm::ivec2 size{1, 1};  // footprint in cells: x across, y along
    bool isMoving = false;  // runs movementData in a loop (a gate that opens and closes)
    std::vector<MovementData> movementData;
    int catalogueIndex = -1;  // position in LevelDatabase::obstacles

    glm::ivec2 Size() const { return size; }
};

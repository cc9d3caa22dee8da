// Level: one car park layout (grid size, obstacles and pedestrian markers, cars, walking path).
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "game/model/MovableObjectData.h"
#include "game/model/ObstacleData.h"

class Level {
public:
    glm::ivec2 size{15, 15};                        // columns, rows
    std::vector<ObstacleData> obstacles;            // in spawn order, pedestrian markers included
    std::vector<MovableObjectData> movableObjects;  // in spawn order; index = car id
    std::vector<glm::ivec2> wayPoints;              // the pedestrian's path; element 0 is its start

    const std::vector<MovableObjectData>& MovableObjects() const { return movableObjects; }
    const std::vector<glm::ivec2>& WayPoints() const { return wayPoints; }
    glm::ivec2 Size() const { return size; }
    int ObstaclesCount() const { return static_cast<int>(obstacles.size()); }
    // A copy of record index; index must be in range.
    ObstacleData GetObstacle(int index) const;
};

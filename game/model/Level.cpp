#include "game/model/Level.h"

#include <cassert>

ObstacleData Level::GetObstacle(int index) const {
    assert(index >= 0 && index < ObstaclesCount());
    return obstacles[static_cast<size_t>(index)];
}

/*
 * Reads a placed obstacle by index; when the range check fails and returns, the result has a null
 * kind.
 */
#include "game/model/Level.h"

#include "engine/core/Assert.h"

ObstacleData Level::GetObstacle(int index) const {
    if (!UNPARK_ASSERT(index >= 0 && index < ObstaclesCount(),
                       "GetObstacle({}) of a level of {} obstacles; loop to ObstaclesCount()",
                       index, ObstaclesCount())) {
        return {};
    }
    return obstacles[static_cast<size_t>(index)];
}

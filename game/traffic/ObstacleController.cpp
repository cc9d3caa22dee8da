/*
 * Places a pooled obstacle from its level record through GridPlacement, and stops its tasks and
 * tilt state when it is released.
 */
#include "game/traffic/ObstacleController.h"

#include "engine/core/Transform.h"
#include "game/flow/Level.h"
#include "game/level/LevelController.h"
#include "game/traffic/GridPlacement.h"

void ObstacleController::Init(const ObstacleData& data) {
    Data = data;
    const Level* level = LevelController::CurrentLevel();
    // No obstacle type means a 1x1 footprint; no level, below, means height 0.
    const glm::ivec2 size = data.obstacle ? data.obstacle->size : glm::ivec2(1, 1);
    offset = GridPlacement::Place(*GetTransform(), size, data.position, data.angle,
                                  level ? level->size.y : 0);
    IsTilting = false;
}

void ObstacleController::Disable() {
    IsTilting = false;
    StopAllFrameTasks();
}

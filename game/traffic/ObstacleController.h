// ObstacleController: the component on an obstacle of a level: its record and its place on
// the grid.
//
// For now this holds the placement and the reset the spawner needs. The struck tilt, the
// moving kinds' step loop and the blocking collider are added to this class later; extend it
// rather than replace it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "game/flow/ObstacleData.h"

class ObstacleController : public engine::Component {
public:
    ObstacleData Data;  // the level record
    bool IsTilting = false;
    engine::Vec3 offset{0.0f};  // half the footprint turned by the yaw

    // Places a pooled obstacle on its cell of the current level.
    void Init(const ObstacleData& data);
    // Stops everything before the obstacle goes back to its pool.
    void Disable();
};

// PeopleController: the component on a pedestrian: its record, its place on the grid and the
// skin model that is its collidable part.
//
// For now this holds the placement and the reset the spawner needs. The walk along the way
// points, the stop and resume on car contact and the fall are added to this class later;
// extend it rather than replace it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "game/flow/ObstacleData.h"

namespace engine {
class Transform;
}

class PeopleController : public engine::Component {
public:
    ObstacleData Data;  // the level record (a pedestrian marker)
    bool IsTilting = false;
    engine::Vec3 offset{0.0f};                    // half the footprint turned by the yaw
    engine::Transform* collidablePart = nullptr;  // the active skin model

    // Places a pooled pedestrian on its cell of the current level.
    void Init(const ObstacleData& data);
    // Stops everything before the pedestrian goes back to its pool.
    void Disable();
};

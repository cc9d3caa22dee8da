// ObstacleController: the component on an obstacle of a level: its place on the grid, its
// reaction when a car drives into it (tilt, struck animation, effect) and, for the moving
// kinds, the loop of steps that shifts its moving part and switches its blocking collider.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/MathUtil.h"
#include "game/model/MovementData.h"
#include "game/model/ObstacleData.h"

namespace engine {
class BoxCollider;
class Transform;
}  // namespace engine
class ObstacleCollisionAnimation;
class ObstacleCollisionParticle;

class ObstacleController : public engine::Component {
public:
    engine::Transform* collidablePart = nullptr;               // tilts when struck
    ObstacleCollisionAnimation* collisionAnimation = nullptr;  // optional
    ObstacleCollisionParticle* collisionParticle = nullptr;    // optional
    // Runs movementData in a loop. Set on the template, or taken from the obstacle kind when
    // the template leaves the steps empty.
    bool isMoving = false;
    engine::Transform* movablePart = nullptr;         // moved by the steps (local position)
    engine::BoxCollider* blockingCollider = nullptr;  // on while the obstacle blocks its cells
    std::vector<MovementData> movementData;
    bool IsTilting = false;
    ObstacleData Data;          // the level record
    engine::Vec3 offset{0.0f};  // half the footprint turned by the yaw

    static constexpr int CAR_LAYER = 8;
    static constexpr float CLEAR_WAY_RETRY = 0.1f;  // seconds between two looks at the box

    // Places a pooled obstacle on its cell of the current level; a moving one starts its loop.
    void Init(const ObstacleData& data);
    // Stops everything before the obstacle goes back to its pool.
    void Disable();
    // A moving car (heading along direction) drove into it.
    void Collide(engine::Vec3 direction);
    // Whether a car stands in the blocking collider's box.
    bool IsCarInTheWay() const;

    engine::Task Move();
    engine::Task Collision(float xRotation, float zRotation);
};

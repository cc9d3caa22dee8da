// MovableController: the component on every car of a level: its record, its place on the grid
// and the flags the level runtime reads.
//
// For now this holds the placement, the reset and the flags the level runtime needs (spawner,
// level controller, win test). Driving, collisions, the bounce, the tilt, the grey-out fade and
// the exit route are added to this class later; extend it rather than replace it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "game/flow/MovableObjectData.h"

namespace engine {
class Transform;
}

class MovableController : public engine::Component {
public:
    MovableObjectData Data;  // the level record of this car
    bool IsInteractable = true;
    bool IsFinishing = false;  // on its exit route
    bool IsWaitingForOtherCarToPass = false;
    bool IsTilting = false;
    engine::Transform* Road = nullptr;  // the road the car drives out on, once it reached one

    float speed = 0.0f;
    engine::Vec3 offset{0.0f};  // half the footprint turned by the yaw
    engine::Vec3 movementDirection{0.0f};
    bool isMoving = false;
    bool isCollisionMovement = false;
    bool justOnRoad = false;

    // Places a pooled car on its starting cell of the current level and resets it to rest.
    void Init(const MovableObjectData& data);
    // Resets the car before it goes back to its pool (or when it has left the level).
    void Disable();
    // Whether the car accepts swipes.
    void SetInteractable(bool interactable);

    engine::Vec3 Position() const;
    void SetPosition(const engine::Vec3& position);
};

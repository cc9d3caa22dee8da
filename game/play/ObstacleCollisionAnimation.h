// ObstacleCollisionAnimation: plays an obstacle's struck animation, chosen by the side the car
// came from (the car's heading seen from the obstacle).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {
class Animator;
}

class ObstacleCollisionAnimation : public engine::Component {
public:
    engine::Animator* animator = nullptr;  // found on the same object on creation

    static int CollidedTrigger();
    static int Collided90Trigger();
    static int Collided180Trigger();
    static int Collided270Trigger();

    // d: (0,0,-1) "Collided 180 Degrees Trigger", (0,0,1) "Collided Trigger", (-1,0,0)
    // "Collided 90 Degrees Trigger", (1,0,0) "Collided 270 Degrees Trigger"; else nothing.
    void Collide(engine::Vec3 d);

protected:
    void Awake() override;
};

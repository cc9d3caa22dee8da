// ObstacleCollisionParticle: the effect an obstacle plays when a car drives into it,
// optionally turned towards the car's heading.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {
class ParticleSystem;
}

class ObstacleCollisionParticle : public engine::Component {
public:
    engine::ParticleSystem* particle = nullptr;
    bool changeRotation = false;         // template setting
    engine::Vec3 initialRotation{0.0f};  // the effect's local Euler angles on creation

    // Turns the effect to initialRotation + rotation (when changeRotation) and plays it.
    void Collide(engine::Vec3 rotation);

protected:
    void Start() override;

private:
    bool recorded_ = false;
    void Record();
};

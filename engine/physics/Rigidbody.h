// Rigidbody: marks an object as a moving body. Colliders on it and on its children report
// their contacts to this object, and contacts are only reported for pairs in which at least
// one side has a rigid body. There is no dynamics: velocities are kept for the game to set
// and read (a car zeroes its velocity on impact) but nothing integrates them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

class Rigidbody : public Component {
public:
    Vec3 Velocity() const { return velocity_; }
    void SetVelocity(const Vec3& v) { velocity_ = v; }
    Vec3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vec3& v) { angularVelocity_ = v; }
    bool IsKinematic() const { return kinematic_; }
    void SetIsKinematic(bool kinematic) { kinematic_ = kinematic; }

    // Moves the body's object (colliders follow at the next physics step or query).
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

private:
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    bool kinematic_ = false;
};

}  // namespace engine

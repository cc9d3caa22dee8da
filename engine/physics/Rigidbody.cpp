/*
 * Both moves write the pose straight to the object's transform, leaving the stored velocities
 * unchanged.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"

namespace engine {

void Rigidbody::MovePosition(const Vec3& position) {
    GetTransform()->SetPosition(position);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    GetTransform()->SetRotation(rotation);
}

}  // namespace engine

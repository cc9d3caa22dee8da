// Collision: what a collision callback is told about the other side of a contact: its
// collider, its owning object and rigid body, and the contact points (none on Exit).
#pragma once

#include <array>

#include "engine/core/MathUtil.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    // Points out of the other collider towards this one.
    Vec3 normal{0, 0, 0};
    // Negative while the shapes overlap (penetration depth), 0 when they just touch.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's owning object
    Rigidbody* rigidbody = nullptr;    // the other side's rigid body, if any
    Transform* transform = nullptr;    // the owning object's transform
    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contacts{};

    const ContactPoint& GetContact(int index) const { return contacts[index]; }
};

}  // namespace engine

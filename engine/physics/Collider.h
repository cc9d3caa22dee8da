// Collider: base of the shapes that take part in physics: a trigger flag, the rigid body
// that owns it, and its registration with the physics world while it is active and enabled.
// Inactive objects and disabled colliders are not in the world: no contacts, no query hits.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/OrientedBox.h"

namespace engine {

class GameObject;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports OnTriggerEnter/Exit instead of collisions. Read at every step; a
    // pair keeps the kind it had when it began.
    bool IsTrigger() const { return trigger_; }
    void SetIsTrigger(bool trigger) { trigger_ = trigger; }

    // The first Rigidbody on this object or above it; nullptr when none.
    Rigidbody* AttachedRigidbody() const;
    // The object contacts are reported to and ray hits name: the rigid body's object, else
    // this collider's own object.
    GameObject* OwnerObject() const;

    // The collider's shape in world space, from its transform's world pose and lossy scale.
    virtual OrientedBox WorldBox() const = 0;
    // Bumped when the shape changes in local terms (centre, size).
    std::uint32_t ShapeVersion() const { return shapeVersion_; }

    // True while registered with a physics world (active, enabled and a world exists).
    bool InWorld() const { return world_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void MarkShapeChanged() { ++shapeVersion_; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int body_ = -1;
    std::uint32_t shapeVersion_ = 1;
    bool trigger_ = false;
};

}  // namespace engine

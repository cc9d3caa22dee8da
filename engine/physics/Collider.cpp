/*
 * Joins the current physics world on enable and leaves it on disable or destruction; the world's
 * Remove clears world_, so a destructor that follows OnDisable has nothing left to undo.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    auto* go = GetGameObject();
    return go ? go->GetComponentInParent<Rigidbody>() : nullptr;
}

GameObject* Collider::OwnerObject() const {
    if (auto* rb = AttachedRigidbody()) return rb->GetGameObject();
    return GetGameObject();
}

void Collider::OnEnable() {
    if (auto* world = PhysicsWorld::Current()) world->Add(*this);
}

void Collider::OnDisable() {
    // Leaves the world it joined, which need not be the current one.
    if (world_) world_->Remove(*this);
}

}  // namespace engine

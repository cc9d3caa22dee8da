// PhysicsWorld: the collision world (Bullet's, collision only, no dynamics). Installed on
// a frame loop's physics hook, after each fixed step it copies collider poses from their
// transforms, finds the touching pairs and delivers Enter and Exit once per pair to the
// components of both owning objects. While it delivers, the world is locked: colliders
// enabled, disabled or destroyed by a callback join or leave once delivery has ended.
//
// Contact rules:
//  - A pair reports only when at least one side has a Rigidbody (on the collider's object
//    or above it) and the two colliders do not share one; the layer matrix
//    (Physics::IgnoreLayerCollision) can mute pairs.
//  - A pair with a trigger reports OnTriggerEnter/Exit(other collider), other pairs
//    OnCollisionEnter/Exit(Collision). Callbacks go to the enabled components of each
//    side's owning object: the rigid body's object, else the collider's own object.
//  - Leaving the world (object deactivated, collider disabled or destroyed) ends the
//    collider's pairs silently, with no Exit on either side; if it comes back still
//    touching, the pair begins again with a new Enter.
//  - Order within a step: all Exits, then all Enters, each in order of registration of the
//    pair's colliders; within a pair the earlier-registered side hears first.
//
// Index: life and hook - stepping - queries - registration (Collider calls these).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/physics/Physics.h"

struct btBroadphasePair;
struct btDispatcherInfo;
class btCollisionDispatcher;
class btPersistentManifold;

namespace engine {

class Collider;

class PhysicsWorld {
public:
    // A world that the caller steps by hand.
    PhysicsWorld();
    // A world stepped by the loop's physics hook. Destroy the world before its loop.
    explicit PhysicsWorld(FrameLoop& loop, int hookOrder = 0);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world new colliders join: the last one constructed that is still alive.
    static PhysicsWorld* Current();

    // One physics step: sync poses, detect, deliver Enter/Exit.
    void Step();
    // Copies transforms that moved (or shapes that changed) into the collision world.
    void SyncTransforms();

    bool Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit* hit,
                 QueryTriggers triggers = QueryTriggers::Collide);
    int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                   std::uint32_t layerMask, std::vector<Collider*>& results,
                   QueryTriggers triggers = QueryTriggers::Collide);
    bool CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                  std::uint32_t layerMask, QueryTriggers triggers = QueryTriggers::Collide);

    // True while contact callbacks run.
    bool IsLocked() const { return locked_ > 0; }
    // Colliders in the world (pending joins not counted).
    int ColliderCount() const;
    // Pairs touching after the last step.
    int TouchingPairCount() const;

    // Registration, called by Collider on enable/disable/destruction.
    void Add(Collider& collider);
    void Remove(Collider& collider);

private:
    struct Impl;
    struct Event;
    void Construct();
    void Detect();
    void Deliver();
    void ApplyPending();
    void DropPairsOf(int body);
    bool Eligible(int bodyA, int bodyB) const;
    // Bullet's narrow phase for one pair, skipped when the pair cannot report or is unchanged.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    // The event of a pair whose narrow phase just ran, when it touches and may report.
    void Gather(const btPersistentManifold& manifold);
    void CallSide(int self, int other, const Event& event);

    std::unique_ptr<Impl> impl_;
    FrameLoop* loop_ = nullptr;
    FrameLoop::HookId hook_ = 0;
    int locked_ = 0;
};

}  // namespace engine

// Physics: the static query front of the current physics world: ray casts and oriented-box
// overlaps filtered by layer mask, plus the layer collision matrix. Triggers are hit by
// queries unless the caller passes QueryTriggers::Ignore.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the owning object: the rigid body's, else the collider's
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the owning object's transform
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
};

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider on the mask that the ray enters within maxDistance. Colliders
    // the ray starts inside are not hit. False (and hit untouched) without a world.
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity,
                        std::uint32_t layerMask = LayerMask::kEverything, RaycastHit* hit = nullptr,
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = LayerMask::kEverything,
                        QueryTriggers triggers = QueryTriggers::Collide) {
        return Raycast(ray, maxDistance, layerMask, hit, triggers);
    }
    // Colliders on the mask that overlap or touch the box, in registration order, written
    // into `results` (cleared first; no allocation once it has grown). Returns the count.
    static int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                          std::uint32_t layerMask, std::vector<Collider*>& results,
                          QueryTriggers triggers = QueryTriggers::Collide);
    // Whether any collider on the mask overlaps or touches the box.
    static bool CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                         std::uint32_t layerMask = LayerMask::kEverything,
                         QueryTriggers triggers = QueryTriggers::Collide);

    // Contacts between two layers on/off (on by default for every pair of layers). Queries
    // are not affected.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Bumped by every change to the matrix above, so that a world can tell it stands.
    static std::uint32_t LayerCollisionVersion();
    static void ResetLayerCollisions();
    // Copies moved transforms into the world now (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace engine

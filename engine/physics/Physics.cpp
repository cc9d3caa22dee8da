/*
 * Forwards each query to the current physics world and answers "nothing found" when there is none.
 * The layer matrix lives here rather than in a world, so its settings outlast any one world and
 * can be made before one exists. A world reads it for each candidate pair and compares its version
 * to tell whether a step can be skipped.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Bit b of row a set means layers a and b make no contacts; both rows are written together, so
// either order of lookup agrees.
std::uint32_t g_layerIgnore[32] = {};
std::uint32_t g_layerIgnoreVersion = 0;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, RaycastHit* hit,
                      QueryTriggers triggers) {
    auto* world = PhysicsWorld::Current();
    return world && world->Raycast(ray, maxDistance, layerMask, hit, triggers);
}

int Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                        std::uint32_t layerMask, std::vector<Collider*>& results,
                        QueryTriggers triggers) {
    auto* world = PhysicsWorld::Current();
    if (!world) {
        // Hits left from an earlier call must not pass for results of this one.
        results.clear();
        return 0;
    }
    return world->OverlapBox(center, halfExtents, rotation, layerMask, results, triggers);
}

bool Physics::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                       std::uint32_t layerMask, QueryTriggers triggers) {
    auto* world = PhysicsWorld::Current();
    return world && world->CheckBox(center, halfExtents, rotation, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // A layer outside 0..31 would index past the table and shift out of range.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
    // Without the bump, a step in which nothing moved would keep the pairs found under the old
    // matrix. It also counts calls that alter nothing.
    ++g_layerIgnoreVersion;
    if (ignore) {
        // Ignoring layers 2 and 5 sets bit 5 in row 2 and bit 2 in row 5.
        g_layerIgnore[layerA] |= 1u << layerB;
        g_layerIgnore[layerB] |= 1u << layerA;
    } else {
        g_layerIgnore[layerA] &= ~(1u << layerB);
        g_layerIgnore[layerB] &= ~(1u << layerA);
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (g_layerIgnore[layerA] >> layerB) & 1u;
}

void Physics::ResetLayerCollisions() {
    for (auto& row : g_layerIgnore) row = 0;
    ++g_layerIgnoreVersion;
}

std::uint32_t Physics::LayerCollisionVersion() {
    return g_layerIgnoreVersion;
}

void Physics::SyncTransforms() {
    if (auto* world = PhysicsWorld::Current()) world->SyncTransforms();
}

}  // namespace engine

// OrientedBox: a box in world space (centre, half extents, rotation) and the exact tests
// the physics queries run on it: ray entry and box-box overlap (separating axes).
#pragma once

#include "engine/core/MathUtil.h"

namespace engine {

struct OrientedBox {
    Vec3 center{0, 0, 0};
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    Quat rotation{1, 0, 0, 0};

    // Where a ray enters the box, within maxDistance. A ray that starts inside the box does
    // not hit it (so a ray cast from inside a collider ignores that collider); a ray that
    // starts on the surface heading in hits at distance 0.
    bool Raycast(const Ray& ray, float maxDistance, float* distance, Vec3* normal) const;
    // True when the boxes overlap or touch (a gap of exactly zero counts as touching).
    bool Overlaps(const OrientedBox& other) const;
    bool Contains(const Vec3& point) const;
    // The world axis-aligned bounds.
    void Bounds(Vec3* min, Vec3* max) const;
};

}  // namespace engine

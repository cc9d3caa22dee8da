// BoxCollider: a box collider: centre and size in the object's local space, scaled by its
// transform's lossy scale and placed by its world pose.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const Vec3& center, const Vec3& size) : center_(center), size_(size) {}

    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& center);
    Vec3 Size() const { return size_; }
    void SetSize(const Vec3& size);

    OrientedBox WorldBox() const override;

private:
    Vec3 center_{0, 0, 0};
    Vec3 size_{1, 1, 1};
};

}  // namespace engine

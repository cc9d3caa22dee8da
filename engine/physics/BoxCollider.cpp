/*
 * Moves the box or changes its size in local space; each setter bumps the shape version, so the
 * physics world calls WorldBox again at its next sync.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

namespace engine {

void BoxCollider::SetCenter(const Vec3& center) {
    center_ = center;
    MarkShapeChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    MarkShapeChanged();
}

OrientedBox BoxCollider::WorldBox() const {
    const Transform* t = GetTransform();
    OrientedBox box;
    box.center = t->TransformPoint(center_);
    box.rotation = t->Rotation();
    // A mirroring scale must not give negative extents: size 2 at scale -3 becomes 3.
    box.halfExtents = glm::abs(size_ * t->LossyScale()) * 0.5f;
    return box;
}

}  // namespace engine

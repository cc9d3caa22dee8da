// PooledObjectSettings: how a pool prepares the copy it hands out - activate it or not, which
// kind of activity marks a copy as in use, and the parent, position, local position, Euler
// angles and local scale to apply (each only when set). Setters return the same settings.
#pragma once

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Vantor {

class PooledObjectSettings {
public:
    // Every apply flag starts false.
    explicit PooledObjectSettings(bool activate = true, bool useActiveOnHierarchy = false)
        : activate(activate), useActiveOnHierarchy(useActiveOnHierarchy) {}

    PooledObjectSettings& SetActivate(bool value) {
        activate = value;
        return *this;
    }
    PooledObjectSettings& SetPosition(const engine::Vec3& value) {
        position = value;
        applyPosition = true;
        return *this;
    }
    PooledObjectSettings& SetLocalPosition(const engine::Vec3& value) {
        localPosition = value;
        applyLocalPosition = true;
        return *this;
    }
    PooledObjectSettings& SetEulerRotation(const engine::Vec3& degrees) {
        eulerRotation = degrees;
        applyEulerRotation = true;
        return *this;
    }
    PooledObjectSettings& SetLocalScale(const engine::Vec3& value) {
        localScale = value;
        applyLocalScale = true;
        return *this;
    }
    PooledObjectSettings& SetParrent(engine::Transform* value) {
        parrent = value;
        applyParrent = true;
        return *this;
    }

    bool activate;
    // In use = active in the scene hierarchy (true) or active by itself (false).
    bool useActiveOnHierarchy;
    engine::Vec3 position{0};
    bool applyPosition = false;
    engine::Vec3 localPosition{0};
    bool applyLocalPosition = false;
    engine::Vec3 eulerRotation{0};  // world Euler angles, degrees
    bool applyEulerRotation = false;
    engine::Vec3 localScale{1};
    bool applyLocalScale = false;
    engine::Ref<engine::Transform> parrent;
    bool applyParrent = false;
};

}  // namespace Vantor

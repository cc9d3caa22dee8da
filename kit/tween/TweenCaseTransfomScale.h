// TweenCaseTransfomScale: scales a transform's local scale (ScaleTo).
#pragma once

#include "engine/core/Transform.h"
#include "kit/tween/TweenCaseValue.h"

namespace Vantor {

// Fixes the start at the local scale held on construction and replaces it with each eased value,
// since the result is an absolute scale and not a factor.
class TweenCaseTransfomScale : public TweenCaseValue<engine::Transform, engine::Vec3> {
public:
    TweenCaseTransfomScale(engine::Transform* target, const engine::Vec3& result)
        : TweenCaseValue(target, result) {
        if (target) startValue = target->LocalScale();
    }

protected:
    void Apply(const engine::Vec3& value) override { Raw()->SetLocalScale(value); }
};

}  // namespace Vantor

// TweenCaseTransfomLocalMove: moves a transform's local position (LocalMoveTo).
#pragma once

#include "engine/core/Transform.h"
#include "kit/tween/TweenCaseValue.h"

namespace Vantor {

// Fixes the start at the local position held on construction and writes both axes and overshoot
// through SetLocalPosition, relative to the parent; a null target skips the read.
class TweenCaseTransfomLocalMove : public TweenCaseValue<engine::Transform, engine::Vec3> {
public:
    TweenCaseTransfomLocalMove(engine::Transform* target, const engine::Vec3& result)
        : TweenCaseValue(target, result) {
        if (target) startValue = target->LocalPosition();
    }

protected:
    void Apply(const engine::Vec3& value) override { Raw()->SetLocalPosition(value); }
};

}  // namespace Vantor

// TweenCaseTransfomPosition: moves a transform's world position (MoveTo).
#pragma once

#include "engine/core/Transform.h"
#include "kit/tween/TweenCaseValue.h"

namespace Vantor {

// Fixes the start at the world position held on construction and overwrites it through SetPosition
// each step, so other movement meanwhile is lost; a null target skips the read.
class TweenCaseTransfomPosition : public TweenCaseValue<engine::Transform, engine::Vec3> {
public:
    TweenCaseTransfomPosition(engine::Transform* target, const engine::Vec3& result)
        : TweenCaseValue(target, result) {
        if (target) startValue = target->Position();
    }

protected:
    void Apply(const engine::Vec3& value) override { Raw()->SetPosition(value); }
};

}  // namespace Vantor
